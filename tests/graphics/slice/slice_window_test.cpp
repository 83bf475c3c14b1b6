// The 2D slice window and its cursor driven by scripted events: the default
// placement, the cursor keys stepping columns (wrapping on a full turn) and
// points, an expose that brings the cursor back, the drag of the cursor, the
// nearest point under the pointer, and the close that keeps the placement.
#include "graphics/slice/slice_window.h"

#include <gtest/gtest.h>

#include "graphics/slice/slice_cursor.h"
#include "graphics/slice/slice_plot.h"
#include "slice/slice_fixture.h"

namespace hf::graphics::slice_test {
namespace {

namespace ev = platform::window::event;

TEST_F(SliceWindowTest, OpensAtTheDefaultPlacementInTheTopRight) {
  slice_call c = call();
  EXPECT_EQ(open_slice_window(c, 0), 0);  // closed; the placement is recalled
  EXPECT_EQ(w_->state.x, 620);
  EXPECT_EQ(w_->state.width, 400);
  const int32_t kind = open_slice_window(c, 1);
  EXPECT_EQ(kind, 14);  // the first dynamic kind
  EXPECT_EQ(open_slice_window(c, 0), kind);
  EXPECT_EQ(w_->state.width, 400);
  EXPECT_EQ(w_->state.height, 400);
  EXPECT_EQ(w_->state.x, 620);
  EXPECT_EQ(w_->state.y, 345);  // moved down: its frame opens inside the main window
  EXPECT_EQ(w_->state.pointer_origin_x, 620);
  EXPECT_GT(w_->state.char_width, 0);
  EXPECT_FLOAT_EQ(w_->state.text_offset, -(w_->state.char_height - w_->state.descent) / 2);
  EXPECT_STREQ(pw::find_window_record(slice_id())->name.data(), "2D Slice");
}

TEST_F(SliceWindowTest, EventsOfAClosedWindowAreConsumed) {
  slice_call c = call();
  for (int32_t type : {ev::expose, ev::up, ev::left_button, ev::close_requested, 12345})
    EXPECT_EQ(handle_slice_window_event(c, type, 1, 0, 0), 1);
  EXPECT_EQ(w_->state.kind, 0);
  (void)open_slice_window(c, 1);
  EXPECT_EQ(handle_slice_window_event(c, ev::character, 'a', 0, 0), 0);  // not its event
}

TEST_F(SliceWindowTest, UpAndDownStepTheColumnsAndWrapOnAFullTurn) {
  grid_layout turn = quarter_grid();
  turn.angles.push_back(360.0f);
  add_grid(1, quarter_grid());
  add_grid(2, turn);
  slice_call c = call();

  show_slice(c, 2, 5);
  ASSERT_EQ(handle_slice_window_event(c, ev::up, 1, 0, 0), 1);
  EXPECT_EQ(w_->state.shown_column, 1);  // past the last: the first
  (void)handle_slice_window_event(c, ev::down, 1, 0, 0);
  EXPECT_EQ(w_->state.shown_column, 5);
  EXPECT_EQ(beeps_, 0);

  show_slice(c, 1, 4);
  (void)handle_slice_window_event(c, ev::up, 1, 0, 0);
  EXPECT_EQ(beeps_, 1);  // no full turn: refused
  EXPECT_EQ(w_->state.shown_column, 4);
  (void)handle_slice_window_event(c, ev::down, 1, 0, 0);
  EXPECT_EQ(w_->state.shown_column, 3);
  EXPECT_EQ(next_slice_column(c, 1, 1, -1), 0);
  EXPECT_EQ(next_slice_column(c, 2, 1, -1), 5);
}

TEST_F(SliceWindowTest, LeftAndRightMoveTheCursorAlongTheColumn) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 1);
  (void)handle_slice_window_event(c, ev::left, 1, 0, 0);
  EXPECT_EQ(w_->cursor_index, 0);  // no cursor: nothing
  (void)handle_slice_window_event(c, ev::right, 1, 0, 0);
  EXPECT_EQ(w_->cursor_index, 1);  // no cursor: point 1
  (void)handle_slice_window_event(c, ev::left, 1, 0, 0);
  EXPECT_EQ(w_->cursor_index, 1);
  for (int k = 0; k < 6; ++k) (void)handle_slice_window_event(c, ev::right, 1, 0, 0);
  EXPECT_EQ(w_->cursor_index, 5);  // the last point stays
}

TEST_F(SliceWindowTest, TheCursorDrawsAndRemovesItselfExactly) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 2);
  const std::vector<uint32_t> plain = pixels_of(slice_id());
  EXPECT_EQ(slice_cursor(c, 3), 3);
  const std::vector<uint32_t> with_cursor = pixels_of(slice_id());
  EXPECT_NE(with_cursor, plain);
  EXPECT_EQ(slice_cursor(c, 3), 3);  // onto the point it is on: nothing drawn
  EXPECT_EQ(pixels_of(slice_id()), with_cursor);
  EXPECT_EQ(slice_cursor(c, 9), 3);  // no such point
  EXPECT_EQ(slice_cursor(c, slice_cursor_remove), 0);
  EXPECT_EQ(pixels_of(slice_id()), plain);
}

TEST_F(SliceWindowTest, AnExposeRedrawsAndPutsTheCursorBack) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 2);
  (void)slice_cursor(c, 4);
  const std::vector<uint32_t> shown = pixels_of(slice_id());
  platform::draw::clear_window();
  ASSERT_EQ(handle_slice_window_event(c, ev::expose, slice_id(), 0, 0), 1);
  EXPECT_EQ(w_->cursor_index, 4);
  EXPECT_EQ(w_->state.shown_column, 2);
  EXPECT_EQ(pixels_of(slice_id()), shown);
}

TEST_F(SliceWindowTest, NearestPointUnderThePointer) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 1);
  const slice_window_state& st = w_->state;
  // The pixel column of abscissa a.
  const auto px = [&st](float a) {
    return static_cast<int32_t>(std::lround((a - st.horizontal_low) / (st.horizontal_high - st.horizontal_low) *
                                                st.plot_width +
                                            st.plot_left));
  };
  EXPECT_EQ(slice_index_at_pixel(c, 0), 1);    // left of the plot
  EXPECT_EQ(slice_index_at_pixel(c, 399), 5);  // right of it
  EXPECT_EQ(slice_index_at_pixel(c, px(690)), 3);
  slice_grid grid;
  ASSERT_TRUE(bind_slice_grid(ws_, surface_count_, 1, true, grid));
  EXPECT_EQ(nearest_column_point(grid, 550.0f, 1), 2);  // halfway: the lower
  EXPECT_EQ(nearest_column_point(grid, 551.0f, 1), 3);
}

TEST_F(SliceWindowTest, DraggingTheCursorFollowsThePointer) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 1);
  const int32_t x0 = w_->state.pointer_origin_x, y0 = w_->state.pointer_origin_y + 200;
  waits_ = {{1, 400, 0}, {0, 800, 0}, {1, 10, 0}, {-1, 0, 0}};
  ASSERT_EQ(handle_slice_window_event(c, ev::left_button, 1, x0 + 5, y0), 1);
  EXPECT_EQ(w_->cursor_index, 1);  // back at the left after leaving the window
  ASSERT_EQ(waits_seen_.size(), 4u);
  EXPECT_EQ(waits_seen_[0].threshold, 2);
  EXPECT_EQ(waits_seen_[1].threshold, 1);
  EXPECT_EQ(waits_seen_[0].x_max, w_->state.x + 399);
  // A release, and the button's other values, start nothing.
  waits_ = {{1, 400, 0}};
  (void)handle_slice_window_event(c, ev::left_button, 0, x0 + 5, y0);
  EXPECT_EQ(waits_.size(), 1u);
  // The drag ends at the button's event; the cursor stays where it was.
  waits_ = {{1, 390, 0}, {-1, 0, 0}};
  (void)handle_slice_window_event(c, ev::left_button, 1, x0 + 5, y0);
  EXPECT_EQ(w_->cursor_index, 5);
}

TEST_F(SliceWindowTest, CloseFreesTheKindAndAMoveIsKept) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 1);
  const int id = slice_id();
  pw::select_window(id);
  pw::move_resize_window(100, 200, 100 + 299, 200 + 249);
  ASSERT_EQ(handle_slice_window_event(c, ev::window_moved, id, 0, 0), 1);
  EXPECT_NE(geometry_[2], 400);  // the new size is stored
  EXPECT_EQ(geometry_[2], w_->state.width);
  EXPECT_EQ(geometry_[3], w_->state.height);
  ASSERT_EQ(handle_slice_window_event(c, ev::close_requested, 0, 0, 0), 1);
  EXPECT_EQ(w_->state.kind, 0);
  EXPECT_EQ(kinds_[14], 0);
  EXPECT_EQ(pw::find_window_record(id), nullptr);
  // The next opening uses the stored placement.
  EXPECT_EQ(open_slice_window(c, 1), 14);
  EXPECT_EQ(w_->state.width, geometry_[2]);
  EXPECT_EQ(w_->state.x, geometry_[0]);
}

TEST_F(SliceWindowTest, TheRefreshPassDrawsTheMarkOnce) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 1);
  const std::vector<uint32_t> marked = pixels_of(physical_);
  request_window_refresh(*w_);
  EXPECT_EQ(w_->pending_refresh_word, slice_refresh_bit);
  serve_slice_refresh(c);  // drawn again in exclusive-or: the mark goes
  EXPECT_EQ(w_->pending_refresh_word, 0);
  EXPECT_NE(pixels_of(physical_), marked);
  serve_slice_refresh(c);
  EXPECT_NE(pixels_of(physical_), marked);
}

}  // namespace
}  // namespace hf::graphics::slice_test
