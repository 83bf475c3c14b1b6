// Layout of the two-dimensional curve window and its expose.
#include "ui/windows/curve_window_layout.h"

#include <gtest/gtest.h>

#include "headless_screen.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::curve_window_layout_test {

namespace pw = platform::window;

class CurveWindowLayout : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    wi_.windows_exist = true;
    wi_.registry.gui_flag = 1;
    for (int k = 1; k <= standard_window_kinds; ++k) wi_.registry.min_size[static_cast<std::size_t>(k)] = {50, 50};
    wi_.redraw_picture_window = [this](int32_t kind) { redrawn_.push_back(kind); };
  }
  window_interface wi_;
  std::vector<int32_t> redrawn_;
};

TEST_F(CurveWindowLayout, OpensAtItsPixelSizeAndAResizeRescalesTheFrame) {
  layout_curve_window(wi_, 0, 399, 0, 299, 1);
  ASSERT_NE(wi_.registry.kind_window_id[curve_window_kind], 0);
  const curve_window_layout& l = wi_.curve_window;
  EXPECT_FLOAT_EQ(l.sx, 1.0f);
  EXPECT_FLOAT_EQ(l.sy, 1.0f);
  const std::array<std::array<float, 2>, 4> frame{{{397.5f, 297.5f}, {1.5f, 297.5f}, {1.5f, 1.5f}, {397.5f, 1.5f}}};
  EXPECT_EQ(l.frame, frame);
  EXPECT_FLOAT_EQ(l.viewport_x1, 4.0f);
  EXPECT_FLOAT_EQ(l.viewport_x2, 395.0f);
  EXPECT_FLOAT_EQ(l.viewport_y1, 4.0f);
  EXPECT_FLOAT_EQ(l.viewport_y2, 295.0f);

  // The user doubles the width: an expose keeps 400 x 300 window units and
  // halves sx, the frame width and the inset in x, which the y inset uses.
  ASSERT_NE(get_window_handle(wi_.registry, -curve_window_kind), 0);
  pw::set_window_size(800, 300);
  int w = 0, h = 0;
  pw::get_window_size(w, h);
  handle_curve_window_event(wi_, pw::event::expose);
  EXPECT_EQ(l.width_units, 400);
  EXPECT_EQ(l.height_units, 300);
  EXPECT_FLOAT_EQ(l.sx, 0.5f);
  EXPECT_FLOAT_EQ(l.sy, 1.0f);
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 300);
  EXPECT_FLOAT_EQ(l.frame_x, 1.5f);
  EXPECT_FLOAT_EQ(l.viewport_x1, 0.75f + 0.75f + 0.5f);
  EXPECT_FLOAT_EQ(l.viewport_y1, 1.5f + 0.75f + 0.5f);
  EXPECT_EQ(redrawn_, std::vector<int32_t>{curve_window_kind});
}

TEST_F(CurveWindowLayout, OtherEventsAndAMissingWindowChangeNothing) {
  curve_window_layout& l = wi_.curve_window;
  l.viewport_x1 = 7.0f;
  l.sx = 3.0f;
  handle_curve_window_event(wi_, pw::event::character);
  EXPECT_TRUE(redrawn_.empty());
  EXPECT_FLOAT_EQ(l.viewport_x1, 7.0f);
  // No window of kind 11: the size in units and the cell are kept, the
  // scales and the plotting area stay as they were.
  layout_curve_window(wi_, 10, 109, 20, 69, 0);
  EXPECT_EQ(l.width_units, 100);
  EXPECT_EQ(l.window_height, 50);
  EXPECT_EQ(l.char_width, wi_.screen.char_width);
  EXPECT_FLOAT_EQ(l.sx, 3.0f);
  EXPECT_FLOAT_EQ(l.viewport_x1, 7.0f);
  EXPECT_FALSE(l.has_viewport);
}

}  // namespace hf::ui::curve_window_layout_test
