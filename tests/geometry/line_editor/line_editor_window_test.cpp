// The line editor window on the headless display: its layout for curves of
// one, three and many points, the redraw's layout, and the looks of the
// buttons and range fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor_window_fixture.h"
#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/line_editor_controls.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "geometry/curves_2d/line_editor/node_strip.h"

namespace hf::geometry::editor_test {
namespace {

using ctl = line_editor_control;

class LineEditorWindow : public EditorWindowTest {};

// A 640 x 480 placement with 8 x 13 characters and a line width of 3:
// the column is 21 characters (168 pixels) wide at the right, the strip and
// frame end two line widths left of it, the ruler holds 73 slots.
TEST_F(LineEditorWindow, LayoutForOneThreeAndManyPoints) {
  struct layout_case {
    int32_t points, shown_slots;
  };
  int32_t curve = 0;
  for (const layout_case c : {layout_case{1, 2}, layout_case{3, 4}, layout_case{2000, 73}}) {
    SCOPED_TRACE(c.points);
    if (editor_id_ != 0) s_->services.close_window();
    curves_.add_curve(++curve, skewed_points(c.points));
    ASSERT_EQ(copy_2d_curve_to_editor(*s_, curves_.store, curve), 0);
    open_line_editor_window(*s_);
    ASSERT_NE(editor_id_, 0);
    const pw::window_record* rec = pw::find_window_record(editor_id_);
    EXPECT_EQ(std::string(rec->name.data()), "Line Editing");
    EXPECT_EQ(std::string(rec->label.data()), "Line Edit");

    const line_editor_state& st = s_->state;
    EXPECT_EQ(st.node_count, c.points);
    EXPECT_EQ(st.shown_slots, c.shown_slots);
    EXPECT_EQ(st.first_shown_node, 0);
    EXPECT_EQ(st.last_shown_node, c.shown_slots - 1);
    EXPECT_EQ(st.current_node, 0);
    EXPECT_EQ(st.zoom_first, 1);
    EXPECT_EQ(st.zoom_last, c.points);
    EXPECT_EQ(st.delete_first, 0);
    EXPECT_EQ(st.delete_last, 0);
    EXPECT_EQ(st.range_mode, 9);
    EXPECT_EQ(st.edit_node, 1);
    EXPECT_EQ(node_slots_that_fit(st), 73);

    EXPECT_FLOAT_EQ(st.scale_x, 1);
    EXPECT_FLOAT_EQ(st.char_width, 8);
    EXPECT_FLOAT_EQ(st.zoom_delete.left, 470.5f);
    EXPECT_FLOAT_EQ(st.zoom_delete.right - st.zoom_delete.left, 168);
    EXPECT_FLOAT_EQ(st.zoom_delete.first_field_left - st.zoom_delete.left, 80);
    EXPECT_FLOAT_EQ(st.insert_panel.button_right - st.insert_panel.left, 59);
    EXPECT_FLOAT_EQ(st.edit_panel.button_right - st.edit_panel.left, 59);
    // The strip from x0 to the frame's unsquared right edge, 4 c_h + 2 l_y
    // tall at set-up; the ZOOM/DELETE panel up to the strip's top.
    EXPECT_FLOAT_EQ(st.strip_corners[0].x, 1.5f);
    EXPECT_FLOAT_EQ(st.strip_corners[1].x, 464.5f);
    EXPECT_FLOAT_EQ(st.strip_corners[2].y, 59.5f);
    EXPECT_FLOAT_EQ(st.zoom_delete.top, 59.5f);
    // Wider than tall: the frame is squared by moving its sides inwards.
    const float fw = st.curve_frame[1].x - st.curve_frame[0].x, fh = st.curve_frame[2].y - st.curve_frame[0].y;
    EXPECT_FLOAT_EQ(fw, fh);
    EXPECT_FLOAT_EQ(st.curve_frame[0].y, 65.5f);
    EXPECT_FLOAT_EQ(st.curve_frame[2].y, 474);
    EXPECT_FLOAT_EQ(st.curve_frame[0].x, 1.5f + (463 - 408.5f) / 2);
    EXPECT_EQ(viewport_kind_, 10);
    EXPECT_FLOAT_EQ(viewport_[0], st.curve_frame[0].x + 1.5f);
    // The panels stack up the column, each 2 l_y above the previous one.
    EXPECT_FLOAT_EQ(st.insert_panel.bottom, st.zoom_delete.top + 6);
    EXPECT_FLOAT_EQ(st.edit_panel.bottom, st.insert_panel.top + 6);
    EXPECT_FLOAT_EQ(st.end_row.bottom, st.edit_panel.top + 6);
    EXPECT_FLOAT_EQ(st.end_row.top - st.end_row.bottom, 26);

    // The picture: grey strip, white label band, red arrows, the blue
    // marker in slot 0, the green frame, ZOOM as the blue range button.
    EXPECT_TRUE(is_grey(pixel_at(st.strip_corners[0].x + 6, st.strip_corners[0].y + 4)));
    EXPECT_EQ(pixel_at((st.strip_corners[0].x + st.strip_corners[1].x) / 2 + 40, st.strip_corners[2].y - 4),
              white_pixel);
    EXPECT_EQ(pixel_at(st.previous_arrow[0].x + 6, st.previous_arrow[0].y), red_pixel);
    EXPECT_EQ(pixel_at(st.next_arrow[0].x - 6, st.next_arrow[0].y), red_pixel);
    EXPECT_EQ(pixel_at(node_slot_left(st, 0) + node_slot_width(st) / 2, st.ruler_corners[0].y + 2), blue_pixel);
    EXPECT_EQ(pixel_at(st.curve_frame[0].x, (st.curve_frame[0].y + st.curve_frame[2].y) / 2), green_pixel);
    EXPECT_EQ(pixel_at(st.zoom_delete.left + 6, st.zoom_delete.top - 6), blue_pixel);
    EXPECT_TRUE(is_grey(pixel_at(st.zoom_delete.left + 6, st.zoom_delete.bottom + 6)));
  }
}

// The redraw lays the window out for the size it has: at the placement's
// size it agrees with the set-up except for the strip, 2 l_y lower; a wider
// window keeps the strip unsquared and the frame square.
TEST_F(LineEditorWindow, RedrawLaysOutForThePresentSize) {
  curves_.add_curve(1, skewed_points(12));
  ASSERT_EQ(copy_2d_curve_to_editor(*s_, curves_.store, 1), 0);
  ASSERT_EQ(draw_curve_in_editor(*s_, 1, 12), 0);  // opens the window
  ASSERT_NE(editor_id_, 0);
  EXPECT_EQ(created_, 1);
  go_to_node(*s_, 5, 0);
  const line_editor_state before = s_->state;
  redraw_line_editor_window(*s_, 1);
  const line_editor_state& st = s_->state;
  EXPECT_EQ(st.curve_frame, before.curve_frame);
  EXPECT_FLOAT_EQ(st.zoom_delete.left, before.zoom_delete.left);
  EXPECT_FLOAT_EQ(st.strip_corners[2].y, before.strip_corners[2].y - 6);
  EXPECT_FLOAT_EQ(st.zoom_delete.top, before.zoom_delete.top - 6);
  EXPECT_EQ(st.current_node, 5);
  EXPECT_EQ(st.first_shown_node, 0);
  EXPECT_EQ(st.last_shown_node, 12);
  // The curve is drawn again in the redraw, its first four segments red.
  pictures_.clear();
  redraw_line_editor_window(*s_, 1);
  ASSERT_EQ(pictures_.segments.size(), 11u);
  EXPECT_EQ(pictures_.segments[3].pen, 2);
  EXPECT_EQ(pictures_.segments[4].pen, 1);

  // A window 840 x 480 with the extent recorded as its present size.
  pw::destroy_window(editor_id_);
  editor_id_ = 0;
  placement_ = {100, 939, 100, 579};
  open_line_editor_window(*s_);
  s_->state.extent_width = 840;
  redraw_line_editor_window(*s_, 1);
  EXPECT_FLOAT_EQ(st.strip_corners[1].x, 840 - 1.5f - 168 - 6);
  const float fw = st.curve_frame[1].x - st.curve_frame[0].x, fh = st.curve_frame[2].y - st.curve_frame[0].y;
  EXPECT_FLOAT_EQ(fw, fh);
  EXPECT_GT(st.curve_frame[0].x, st.strip_corners[0].x + 100);
}

// Without a window nothing is drawn and nothing fails; the set-up values
// are taken all the same.
TEST_F(LineEditorWindow, NothingWithoutAWindow) {
  line_editor_session bare;
  open_line_editor_window(bare);
  redraw_line_editor_window(bare, 1);
  draw_control(bare, 9);
  go_to_node(bare, 3, 0);
  page_node_strip(bare, 1);
  EXPECT_EQ(bare.state.range_mode, 9);
  EXPECT_EQ(bare.state.shown_slots, 1);
  EXPECT_EQ(bare.state.current_node, 0);
}

class LineEditorControls : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    if (HasFatalFailure()) return;
    curves_.add_curve(1, skewed_points(14));
    ASSERT_EQ(copy_2d_curve_to_editor(*s_, curves_.store, 1), 0);
    open_line_editor_window(*s_);
    ASSERT_NE(editor_id_, 0);
  }
  // A pixel inside the control's filled box, clear of its text.
  uint32_t fill_of(ctl c) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(control_box(s_->state, control_id(c), x1, y1, x2, y2));
    return pixel_at(x1 + 6, y1 + 6);
  }
  uint32_t key_bar_of(ctl c) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(control_box(s_->state, control_id(c), x1, y1, x2, y2));
    return pixel_at(s_->state.zoom_delete.left + 9 * s_->state.char_width, (y1 + y2) / 2);
  }
};

// With ZOOM the range mode: lit ZOOM light blue, unlit blue; DELETE grey
// unlit and white lit; both keep their key bars.
TEST_F(LineEditorControls, RangeButtonsShowTheRangeMode) {
  struct look_case {
    int32_t c;
    ctl button;
    bool (*expect)(uint32_t);
  };
  const look_case cases[] = {
      {9, ctl::zoom_button, is_light_blue},
      {-9, ctl::zoom_button, [](uint32_t p) { return p == blue_pixel; }},
      {-8, ctl::delete_button, is_grey},
      {8, ctl::delete_button, [](uint32_t p) { return p == white_pixel; }},
      {22, ctl::refresh_button, [](uint32_t p) { return p == white_pixel; }},
      {-21, ctl::end_button, is_grey},
  };
  for (const look_case& c : cases) {
    SCOPED_TRACE(c.c);
    draw_control(*s_, c.c);
    EXPECT_TRUE(c.expect(fill_of(c.button)));
  }
  EXPECT_EQ(key_bar_of(ctl::zoom_button), red_pixel);
  EXPECT_EQ(key_bar_of(ctl::delete_button), black_pixel);
  // DELETE as the range mode turns the looks round.
  s_->state.range_mode = 8;
  draw_control(*s_, -8);
  draw_control(*s_, -9);
  EXPECT_EQ(fill_of(ctl::delete_button), blue_pixel);
  EXPECT_TRUE(is_grey(fill_of(ctl::zoom_button)));
}

// Unlit range fields are black with their number in white; identifiers
// without a box draw nothing.
TEST_F(LineEditorControls, RangeFieldsAndUnknownIdentifiers) {
  s_->state.zoom_last = 12;
  draw_control(*s_, -5);
  EXPECT_EQ(fill_of(ctl::zoom_last_field), black_pixel);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(control_box(s_->state, 5, x1, y1, x2, y2));
  int white_in_box = 0;
  for (float x = x1; x < x2; x += 1)
    for (float y = y1; y < y2; y += 1) white_in_box += pixel_at(x, y) == white_pixel;
  EXPECT_GT(white_in_box, 10);  // the digits of "  12"
  const std::vector<uint32_t> before = all_pixels();
  for (int32_t c : {3, 12, 17, -3, 0, 40}) draw_control(*s_, c);
  EXPECT_EQ(all_pixels(), before);
}

}  // namespace
}  // namespace hf::geometry::editor_test
