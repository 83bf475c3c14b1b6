// The node strip on the headless display: pages of the ruler, go_to_node's
// clamping and the panels and picture that follow it, paging by the arrows,
// the range bands of the lit ruler and the labels.
#include <gtest/gtest.h>

#include "editor_window_fixture.h"
#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/node_strip.h"

namespace hf::geometry::editor_test {
namespace {

class NodeStrip : public EditorWindowTest {
 protected:
  // A curve of `points` nodes in an open editor whose ruler holds `slots`.
  void open_with(int32_t points, int32_t slots) {
    curves_.add_curve(1, skewed_points(points));
    ASSERT_EQ(copy_2d_curve_to_editor(*s_, curves_.store, 1), 0);
    if (points > 1) {
      ASSERT_EQ(draw_curve_in_editor(*s_, 1, points), 0);
    } else {
      open_line_editor_window(*s_);
    }
    ASSERT_NE(editor_id_, 0);
    // Narrow the ruler so that it holds `slots` slots of 6 pixels.
    line_editor_state& st = s_->state;
    const float right = st.ruler_corners[0].x + 2 * st.scale_x + 6.0f * static_cast<float>(slots) + 3;
    st.ruler_corners[1].x = st.ruler_corners[2].x = right;
    ASSERT_EQ(node_slots_that_fit(st), slots);
  }
  void expect_page(int32_t first, int32_t last, int32_t current) {
    EXPECT_EQ(s_->state.first_shown_node, first);
    EXPECT_EQ(s_->state.last_shown_node, last);
    EXPECT_EQ(s_->state.current_node, current);
  }
};

// Ten slots and 25 nodes: pages 0-9, 10-19 and 20-25.
TEST_F(NodeStrip, PagesOfTenSlots) {
  open_with(25, 10);
  go_to_node(*s_, 23, 0);
  expect_page(20, 25, 23);
  EXPECT_EQ(s_->state.shown_slots, 10);
  go_to_node(*s_, 13, 0);
  expect_page(10, 19, 13);
  page_node_strip(*s_, 1);
  expect_page(20, 25, 23);
  page_node_strip(*s_, 1);  // the last page: nothing
  expect_page(20, 25, 23);
  page_node_strip(*s_, 2);
  expect_page(20, 25, 23);
  go_to_node(*s_, 21, 0);
  page_node_strip(*s_, -1);
  expect_page(10, 19, 11);
  page_node_strip(*s_, -1);
  expect_page(0, 9, 1);
  page_node_strip(*s_, -1);  // the first page: nothing
  expect_page(0, 9, 1);
  // Paging forward from the middle of the last full page stops at N.
  go_to_node(*s_, 17, 0);
  page_node_strip(*s_, 1);
  expect_page(20, 25, 25);
}

// go_to_node clamps to 0 .. N; the EDIT panel and the red stretch of the
// curve follow the current node.
TEST_F(NodeStrip, GoToNodeClampsAndThePanelsFollow) {
  open_with(25, 10);
  go_to_node(*s_, 99, 0);
  expect_page(20, 25, 25);
  EXPECT_EQ(s_->state.edit_node, 25);
  const editor_point p25 = s_->buffer.points[24];
  EXPECT_FLOAT_EQ(s_->state.old_x, p25.x);
  EXPECT_FLOAT_EQ(s_->state.old_y, p25.y);
  for (int32_t k = 1; k <= 24; ++k) EXPECT_TRUE(editor_bit(s_->buffer.red_segments, k)) << k;
  go_to_node(*s_, 6, 0);
  EXPECT_TRUE(editor_bit(s_->buffer.red_segments, 5));
  EXPECT_FALSE(editor_bit(s_->buffer.red_segments, 6));
  go_to_node(*s_, -4, 0);
  expect_page(0, 9, 0);
  EXPECT_EQ(s_->state.edit_node, 1);  // never node 0
  EXPECT_FALSE(editor_bit(s_->buffer.red_segments, 1));
  // Going to the current node again changes only the page labels.
  pictures_.clear();
  go_to_node(*s_, 0, 0);
  EXPECT_TRUE(pictures_.segments.empty());
  expect_page(0, 9, 0);
}

// move_to_node with the INSERT panel active queues the insertion of the
// points entered since the insertion point, then moves AFTER and NODE on.
TEST_F(NodeStrip, MoveToNodeLeavesAnInsertion) {
  open_with(10, 10);
  s_->state.active_panel = 10;
  s_->state.insert_after = 4;
  s_->state.insert_node = 8;  // nodes 5, 6, 7 were inserted
  move_to_node(*s_, 2);
  EXPECT_EQ(s_->state.insert_after, 2);
  EXPECT_EQ(s_->state.insert_node, 3);
  EXPECT_EQ(s_->buffer.insertion_point, 2);
  EXPECT_EQ(s_->state.edit_node, 2);
  EXPECT_EQ(s_->state.current_node, 2);
  const editor_command_queue& q = s_->queue;
  const editor_command& queued = q.current.first_node >= 0 ? q.current : q.waiting.front();
  EXPECT_EQ(queued.operation, 1);
  EXPECT_EQ(queued.first_node, 4);
  EXPECT_EQ(queued.last_node, 7);
}

// N = 0: one slot, the arrows do nothing, all three labels show 0.
TEST_F(NodeStrip, EmptyCurveHasOneSlot) {
  open_line_editor_window(*s_);  // nothing copied: N = 0
  ASSERT_NE(editor_id_, 0);
  EXPECT_EQ(s_->state.node_count, 0);
  EXPECT_EQ(s_->state.shown_slots, 1);
  expect_page(0, 0, 0);
  page_node_strip(*s_, 1);
  page_node_strip(*s_, -1);
  go_to_node(*s_, 3, 0);
  expect_page(0, 0, 0);
}

// The lit ruler shows the ZOOM range red over its upper half and the DELETE
// range black over its lower half; a ZOOM range 5 .. 22 on the page 20-25
// covers the page's first three slots, 22 .. 5 none.
TEST_F(NodeStrip, RangeBandsOfTheLitRuler) {
  open_with(25, 10);
  go_to_node(*s_, 23, 0);
  line_editor_state& st = s_->state;
  st.zoom_first = 5, st.zoom_last = 22;
  st.delete_first = 24, st.delete_last = 30;
  draw_node_ruler(*s_, 1);
  const float bottom = st.ruler_corners[0].y, top = st.ruler_corners[2].y;
  const float upper = (3 * top + bottom) / 4, lower = (top + 3 * bottom) / 4;
  const auto slot_x = [&](int32_t slot) { return node_slot_left(st, slot) + node_slot_width(st) / 2 - 1.5f; };
  EXPECT_EQ(pixel_at(slot_x(0), upper), red_pixel);
  EXPECT_EQ(pixel_at(slot_x(2), upper), red_pixel);
  EXPECT_EQ(pixel_at(slot_x(4), upper), white_pixel);
  EXPECT_EQ(pixel_at(slot_x(1), lower), white_pixel);
  EXPECT_EQ(pixel_at(slot_x(4), lower), black_pixel);
  EXPECT_EQ(pixel_at(slot_x(5), lower), black_pixel);
  EXPECT_EQ(pixel_at(node_slot_left(st, 3) + node_slot_width(st) / 2, upper), blue_pixel);  // the marker
  st.zoom_first = 22, st.zoom_last = 5;
  draw_node_ruler(*s_, 1);
  EXPECT_EQ(pixel_at(slot_x(0), upper), white_pixel);
  // Moving the marker off a lit slot repaints it in its bands.
  erase_node_marker(*s_, 3, 1, 1, 0);
  EXPECT_EQ(pixel_at(node_slot_left(st, 3) + node_slot_width(st) / 2, upper), red_pixel);
  EXPECT_EQ(pixel_at(node_slot_left(st, 3) + node_slot_width(st) / 2, lower), white_pixel);
  draw_node_ruler(*s_, 0);
  EXPECT_TRUE(is_grey(pixel_at(slot_x(0), upper)));
}

// A label replaces its old number: drawing 20 over 0 leaves exactly what
// drawing 20 on a clean band leaves.
TEST_F(NodeStrip, LabelsWipeTheirOldNumber) {
  open_with(25, 10);
  const line_editor_state& st = s_->state;
  const float left = st.strip_corners[0].x + st.arrow_width, right = left + 6 * st.char_width;
  const float bottom = (st.strip_corners[0].y + st.strip_corners[2].y) / 2 + 2, top = st.strip_corners[2].y - 3.5f;
  const auto label_pixels = [&] {
    std::vector<uint32_t> out;
    for (float x = left + 2; x < right; x += 1)
      for (float y = bottom; y < top; y += 1) out.push_back(pixel_at(x, y));
    return out;
  };
  draw_first_node_label(*s_, 0, 0);
  draw_first_node_label(*s_, 20, 0);
  const std::vector<uint32_t> over = label_pixels();
  draw_first_node_label(*s_, 0, 20);
  draw_first_node_label(*s_, 20, 0);
  EXPECT_EQ(label_pixels(), over);
  int black = 0;
  for (uint32_t p : over) black += p == black_pixel;
  EXPECT_GT(black, 10);
}

}  // namespace
}  // namespace hf::geometry::editor_test
