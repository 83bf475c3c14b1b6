/*
 * Feeds pointer, button and character events to the line editor and checks its state, the edited
 * points and the command lines it queues. The first group of tests sends events straight to the
 * editor's handler or clicks and types through the fixture; the second posts events to the
 * window's ring beforehand and then runs a drag, which reads them back. Nodes count from 1, so
 * node n is points[n - 1], and a newly opened editor stands at node 0, before the first point.
 * Reading generated_lines() also takes the lines out, so a second read shows just what was queued
 * since.
 */
#include "geometry/curves_2d/line_editor/line_editor_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/window/ring_events.h"
#include "editor_behaviour_fixture.h"
#include "editor_window_fixture.h"
#include "geometry/curves_2d/line_editor/range_selection.h"

namespace hf::geometry {
namespace {

namespace ev = platform::window::event;
namespace pw = platform::window;
using test_support::EditorBehaviour;

class EditorEvents : public EditorBehaviour {};

// Two left clicks on the next arrow, a right click on EDIT, "2.5" Return
// "7" Return: node 2 moves and its MLD line waits for the reader.
TEST_F(EditorEvents, EditOfNodeTwoGeneratesItsMove) {
  open_with({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  left_click(next_arrow());
  left_click(next_arrow());
  EXPECT_EQ(s.state.current_node, 2);
  right_click(edit_button());
  type("2.5\r7\r");
  // The fields are the curve, the node and the new x and y; the edit gives one line, not one per
  // typed coordinate.
  EXPECT_EQ(generated_lines(), (std::vector<std::string>{"MLD   1    2  2.50000E+00  7.00000E+00"}));
  EXPECT_EQ(s.buffer.points[1], (editor_point{2.5f, 7.0f}));
  // The Return after y completes the edit and steps on to the next node, here from 2 to 3.
  EXPECT_EQ(s.state.current_node, 3);
  EXPECT_GE(source_requests, 1);
  right_click(end_button());
  EXPECT_EQ(closes, 1);
}

TEST_F(EditorEvents, HitTestIsStrictAtEdges) {
  open_with_line(4);
  const line_editor_state& st = s.state;
  const zoom_delete_edges& z = st.zoom_delete;
  struct hit_case {
    const char* name;
    float x, y;
    int32_t control;
  };
  // Heights halfway up the ZOOM row and the DELETE row, which share the line z.middle; staying off
  // that line matters because it belongs to neither row.
  const float zoom_row = (z.middle + z.top) / 2, delete_row = (z.bottom + z.middle) / 2;
  // Control 0 means no hit. The cases placed exactly on a dividing line or outer edge expect 0,
  // while those between the lines expect their control: x at z.first_field_left hits neither the
  // ZOOM button nor the first field beside it.
  const hit_case cases[] = {
      {"ZOOM button", (z.left + z.first_field_left) / 2, zoom_row, 9},
      {"DELETE button", (z.left + z.first_field_left) / 2, delete_row, 8},
      {"ZOOM first", (z.first_field_left + z.last_field_left) / 2, zoom_row, 4},
      {"DELETE last", (z.last_field_left + z.right) / 2, delete_row, 7},
      {"panel middle line", (z.left + z.first_field_left) / 2, z.middle, 0},
      {"column edge", z.first_field_left, zoom_row, 0},
      {"panel left edge", z.left, zoom_row, 0},
      {"next arrow", next_arrow().x, next_arrow().y, 2},
      {"label band", (st.strip_corners[0].x + st.strip_corners[2].x) / 2, next_arrow().y, 0},
      {"ruler", (st.strip_corners[0].x + st.strip_corners[2].x) / 2, st.strip_corners[0].y + 1, 3},
      {"strip middle line", next_arrow().x, (st.strip_corners[0].y + st.strip_corners[2].y) / 2, 0},
      {"EDIT", edit_button().x, edit_button().y, 11},
      {"INSERT", insert_button().x, insert_button().y, 10},
      {"END", end_button().x, end_button().y, 21},
      {"REST", (st.end_row.rest_left + st.end_row.end_left) / 2, end_button().y, 23},
      {"REFRESH", (st.end_row.left + st.end_row.rest_left) / 2, end_button().y, 22},
      {"END/REST edge", st.end_row.end_left, end_button().y, 0},
      {"curve area", (st.curve_frame[0].x + st.curve_frame[2].x) / 2, (st.curve_frame[0].y + st.curve_frame[2].y) / 2,
       0},
  };
  for (const hit_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_control_at(s, c.x, c.y), c.control);
  }
}

TEST_F(EditorEvents, HoverLightsTheNewControlAndUnlightsOnLeaving) {
  open_with_line(4);
  handle_line_editor_event(s, ev::pointer_x, 0, screen_x(edit_button().x), screen_y(edit_button().y));
  EXPECT_EQ(s.state.hover_control, 11);
  handle_line_editor_event(s, ev::pointer_y, 0, screen_x(end_button().x), screen_y(end_button().y));
  EXPECT_EQ(s.state.hover_control, 21);
  // An enter event with value 0 reports the pointer leaving, so the hover must go back to 0 and
  // not stay on END.
  handle_line_editor_event(s, ev::pointer_entered, 0, 0, 0);
  EXPECT_EQ(s.state.hover_control, 0);
}

// Control+click, characters without an active panel and clicks in the
// curve area change nothing.
TEST_F(EditorEvents, IgnoredEventsChangeNothing) {
  open_with_line(4);
  handle_line_editor_event(s, ev::control_button, 1, screen_x(next_arrow().x), screen_y(next_arrow().y));
  // No panel has been activated by a click, so there is no field to take the characters or the
  // Return.
  type("12\r");
  const auto& f = s.state.curve_frame;
  left_click({(f[0].x + f[2].x) / 2, (f[0].y + f[2].y) / 2});
  EXPECT_EQ(s.state.current_node, 0);
  EXPECT_EQ(s.state.active_panel, 0);
  EXPECT_TRUE(generated_lines().empty());
}

// DELETE of nodes 4 .. 6 of 10 with the ZOOM range 2 .. 8 and node 9 current.
TEST_F(EditorEvents, DeleteRenumbersRangesAndCurrentNode) {
  open_with_line(10);
  line_editor_state& st = s.state;
  // Nine steps from node 0 make node 9 current, which lies behind the range to be deleted and so
  // has to be renumbered.
  for (int k = 0; k < 9; ++k) left_click(next_arrow());
  st.zoom_first = 2;
  st.zoom_last = 8;
  st.delete_first = 4;
  st.delete_last = 6;
  right_click(delete_button());
  EXPECT_EQ(generated_lines(), (std::vector<std::string>{"DLD   1    4    6"}));
  EXPECT_EQ(st.node_count, 7);
  EXPECT_EQ(s.buffer.point_count(), 7);
  // Old nodes 7 to 10 close the gap: the point at x = 6 was node 7 at index 6 and is now node 4 at
  // index 3.
  EXPECT_EQ(s.buffer.points[3], (editor_point{6, 0}));
  EXPECT_EQ(st.zoom_first, 2);
  // The end of the ZOOM range and the current node lie behind the three deleted nodes and drop by
  // 3: 8 becomes 5 and 9 becomes 6. The start, 2, lies before them and stays.
  EXPECT_EQ(st.zoom_last, 5);
  EXPECT_EQ(st.current_node, 6);
  // Both ends of the DELETE range collapse onto the node before the gap, 4 - 1 = 3.
  EXPECT_EQ(st.delete_first, 3);
  EXPECT_EQ(st.delete_last, 3);
  EXPECT_EQ(st.active_panel, 8);
  EXPECT_EQ(st.focus_field, 0);
}

// The current node and the DELETE range after a deletion, by rule.
TEST_F(EditorEvents, DeleteCollapsesTheRangeNextToTheGap) {
  struct delete_case {
    const char* name;
    int32_t first, last, current, new_current, collapsed;
  };
  // A current node before the range stays, one behind it drops by the number deleted (8 - 3 = 5),
  // and one inside it goes to first - 1. The range collapses to first - 1 as well. Neither falls
  // below 1, so deleting 1 .. 2 gives 1 and not 0.
  const delete_case cases[] = {
      {"from node 1, current inside", 1, 2, 1, 1, 1},
      {"current before the range", 5, 7, 3, 3, 4},
      {"current after the range", 2, 4, 8, 5, 1},
      {"current at the range's end", 5, 7, 7, 4, 4},
  };
  for (const delete_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening afresh for each case restores ten nodes and node 0 as the current one; the number of
    // arrow clicks below relies on both.
    open_with_line(10);
    for (int k = 0; k < c.current; ++k) left_click(next_arrow());
    s.state.delete_first = c.first;
    s.state.delete_last = c.last;
    right_click(delete_button());
    EXPECT_EQ(s.state.current_node, c.new_current);
    EXPECT_EQ(s.state.delete_first, c.collapsed);
    EXPECT_EQ(s.state.delete_last, c.collapsed);
    EXPECT_EQ(s.state.node_count, 10 - (c.last - c.first + 1));
    (void)generated_lines();
  }
}

// ZOOM with the range starting at node 0 fits the view to nodes 1 .. last.
TEST_F(EditorEvents, ZoomFromNodeZeroStartsAtNodeOne) {
  open_with_line(6);
  s.state.zoom_first = 0;
  s.state.zoom_last = 3;
  const auto& z = s.state.zoom_delete;
  // The middle of the ZOOM button: left of the first field and in the upper of the two rows.
  right_click({(z.left + z.first_field_left) / 2, (z.middle + z.top) / 2});
  EXPECT_EQ(s.buffer.drawn_first, 1);
  EXPECT_EQ(s.buffer.drawn_last, 3);
  EXPECT_TRUE(editor_bit(s.buffer.marked_nodes, 3));
}

TEST_F(EditorEvents, DeleteOfAnInvalidRangeOnlyBeeps) {
  open_with_line(5);
  s.state.delete_first = 3;
  // Node 6 is beyond the five nodes. The whole command is refused; the range is not cut down to 3
  // .. 5.
  s.state.delete_last = 6;
  right_click(delete_button());
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(s.buffer.point_count(), 5);
  EXPECT_TRUE(generated_lines().empty());
}

// Points inserted and then a DELETE, or INSERT again: the insertion is
// queued first, so the store sees the commands in the order of the edits.
TEST_F(EditorEvents, PendingInsertionIsQueuedBeforeDeleteAndNewInsert) {
  open_with_line(4);
  left_click(next_arrow());
  right_click(insert_button());
  // Each number ends with Return, x first and then y, so this puts (5, 5) in as node 2 behind node
  // 1.
  type("5\r5\r");
  right_click(insert_button());  // a new insertion point after the inserted node 2
  type("6\r6\r");
  s.state.delete_first = 1;
  s.state.delete_last = 1;
  right_click(delete_button());
  // The second insertion names node 2, which exists only once the first has been carried out, and
  // DLD counts nodes with both insertions in place. Another order would address the wrong nodes.
  EXPECT_EQ(generated_lines(),
            (std::vector<std::string>{"ILD   1   1  LP  5.00000E+00  5.00000E+00;",
                                      "ILD   1   2  LP  6.00000E+00  6.00000E+00;", "DLD   1    1    1"}));
  right_click(end_button());
  EXPECT_TRUE(generated_lines().empty());  // nothing queued twice
}

// edld of another curve while the window is open: the editor is set up
// afresh for it, and the insertion it was taking reaches the old curve.
TEST_F(EditorEvents, LoadingAnotherCurveSetsTheEditorUpAfresh) {
  editor_test::curve_store_fixture curves;
  curves.add_curve(1, editor_test::skewed_points(10));
  curves.add_curve(2, editor_test::skewed_points(4));
  s.services.curve_count = [&curves] { return curves.st.curve2d_count; };
  // Drawing into the picture opens the window when it is closed.
  s.services.select_viewport = [this](int32_t) {
    // A viewport request while the window is open must not open it again, which would reset the
    // editor's state.
    if (!window_open) {
      window_open = true;
      open_line_editor_window(s);
    }
    return 1;
  };
  // Starts with the window closed, so that the first load has to open it by way of
  // select_viewport.
  window_open = false;
  ASSERT_EQ(load_curve_into_editor(s, curves.store, 1), 0);
  EXPECT_EQ(s.state.node_count, 10);
  for (int k = 0; k < 7; ++k) left_click(next_arrow());
  right_click(insert_button());
  type("1\r1\r");
  // This load happens with an insertion after node 7 still pending. The old window is closed once
  // and a new one opened, with the current node, ZOOM range and panel set for the four points of
  // curve 2.
  ASSERT_EQ(load_curve_into_editor(s, curves.store, 2), 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(window_open);
  EXPECT_EQ(s.edited_curve, 2);
  EXPECT_EQ(s.state.node_count, 4);
  EXPECT_EQ(s.state.current_node, 0);
  EXPECT_EQ(s.state.zoom_last, 4);
  EXPECT_EQ(s.state.active_panel, 0);
  // The line still names curve 1 although curve 2 is now being edited: the insertion was queued
  // before the switch.
  EXPECT_EQ(generated_lines(), (std::vector<std::string>{"ILD   1   7  LP  1.00000E+00  1.00000E+00;"}));
  EXPECT_EQ(load_curve_into_editor(s, curves.store, 3), 2);  // above the highest number
  EXPECT_EQ(s.edited_curve, 2);
}

class EditorDrags : public EditorBehaviour {
 protected:
  // Empties the event ring after the base set-up, so that a drag reads only the events its test
  // posts.
  void SetUp() override {
    EditorBehaviour::SetUp();
    (void)pw::test_support::drain();
  }
  // Screen position of the ruler slot of node n on the current page.
  int32_t ruler_x(int32_t n) {
    const line_editor_state& st = s.state;
    // The slots share the ruler's width less one scale_x at either end. With the page starting at
    // node 0, node 3 has its centre 3.5 slot widths from the inner left edge.
    const float w = (st.ruler_corners[2].x - st.ruler_corners[0].x - 2 * st.scale_x) / float(st.shown_slots);
    return screen_x(st.ruler_corners[0].x + st.scale_x + (float(n - st.first_shown_node) + 0.5f) * w);
  }
  // Every event goes to the first window in the table at one fixed height, so only x tells the
  // drag which node is meant.
  void post(int32_t type, int32_t value, int32_t x) {
    pw::post_event(pw::windows().table[0], type, value, x, ui::test_support::screen_height - 1 - 700);
  }
};

TEST_F(EditorDrags, LeftDragMovesTheCurrentNode) {
  open_with_line(10);
  post(ev::pointer_motion, 0, ruler_x(3));
  post(ev::pointer_motion, 0, ruler_x(7));
  // Value 0 is the release that ends the drag. It has to be in the ring before drag_current_node
  // runs, since nothing posts events during the call.
  post(ev::left_button, 0, ruler_x(7));
  float px = 0;
  drag_current_node(s, px);
  EXPECT_EQ(s.state.current_node, 7);
  EXPECT_EQ(s.state.edit_node, 7);
  // Segment k joins nodes k and k + 1, and the red stretch ends at the current node: with node 7
  // current, segment 6 is the last red one.
  EXPECT_TRUE(editor_bit(s.buffer.red_segments, 6));
  EXPECT_FALSE(editor_bit(s.buffer.red_segments, 7));
}

// The event stream ends before the button is released: a cancel.
TEST_F(EditorDrags, EndedEventStreamCancelsTheDrags) {
  open_with_line(10);
  post(ev::pointer_motion, 0, ruler_x(6));
  float px = 0;
  drag_current_node(s, px);
  EXPECT_EQ(s.state.current_node, 0);

  // The first drag ran the stream to its end; the ring is reset so that the second one gets its
  // own motion event.
  pw::reset_event_ring();
  s.state.zoom_first = 1;
  s.state.zoom_last = 10;
  post(ev::pointer_motion, 0, ruler_x(4));
  // 9 is the identifier of ZOOM, so the drag works on the ZOOM range; the cancel must bring back 1
  // .. 10.
  drag_range(s, px, 9);
  EXPECT_EQ(s.state.zoom_first, 1);
  EXPECT_EQ(s.state.zoom_last, 10);
  EXPECT_EQ(s.state.current_node, 0);
}

TEST_F(EditorDrags, RightDragSweepsTheZoomRange) {
  open_with_line(12);
  // Node 5 is current when the drag starts and becomes the fixed end of the sweep.
  for (int k = 0; k < 5; ++k) left_click(next_arrow());
  post(ev::pointer_motion, 0, ruler_x(9));
  post(ev::pointer_motion, 0, ruler_x(2));
  post(ev::middle_button, 0, ruler_x(2));
  float px = 0;
  drag_range(s, px, 9);
  // The pointer goes to 9 and then back past the anchor to 2, so the range is 2 .. 5, its ends in
  // rising order although the sweep ran downwards. Node 9 must not stay marked from the first
  // motion.
  EXPECT_EQ(s.state.zoom_first, 2);
  EXPECT_EQ(s.state.zoom_last, 5);
  EXPECT_EQ(s.state.zoom_anchor, 5);
  EXPECT_TRUE(editor_bit(s.buffer.marked_nodes, 2));
  EXPECT_TRUE(editor_bit(s.buffer.marked_nodes, 5));
  EXPECT_FALSE(editor_bit(s.buffer.marked_nodes, 9));
}

}  // namespace
}  // namespace hf::geometry
