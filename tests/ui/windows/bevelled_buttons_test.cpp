// Bevelled buttons drawn into a window of the headless screen: the button
// rectangle, the edges of raised and sunken frames, the face colours and
// labels that overflow their box.
#include "ui/windows/bevelled_buttons.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "headless_screen.h"
#include "platform/display/core_access.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;

TEST(BevelButtonRectangle, CornersAreNearestIntegersHalvesAwayFromZero) {
  struct rect_case {
    float cx, cy, w, h;
    button_rectangle r;
  };
  const rect_case cases[] = {
      {100, 50, 41, 20, {80, 40, 121, 60}},  // 79.5 -> 80, 120.5 -> 121
      {10, 10, 20, 10, {0, 5, 20, 15}},
      {-10, -10, 5, 5, {-13, -13, -8, -8}},  // -12.5 -> -13, -7.5 -> -8
  };
  for (const rect_case& c : cases) {
    SCOPED_TRACE(c.cx);
    EXPECT_EQ(bevel_button_rectangle(c.cx, c.cy, c.w, c.h), c.r);
  }
}

class BevelledButtons : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    window_ = pw::claim_window_record("buttons");
    ASSERT_NE(window_, 0);
    pw::set_window_size(200, 100);
    pw::open_window();
    pw::reset_window_mapping();
    init_panel_style(style_);
  }
  // The pixel at window pixel (x, y), y upward from the client area's
  // bottom edge (y = 0 lies just below the last raster row), as 0xRRGGBB.
  uint32_t at(int x, int y) {
    platform::draw::flush_gdi();
    const auto handle = pw::windows().table[static_cast<std::size_t>(window_)].handle;
    const platform::display::raster* r = platform::display::internal::client_raster(handle);
    if (r == nullptr) return 0xFFFFFFFFu;
    return r->pixel(x, r->height() - y);
  }
  static bool near(uint32_t pixel, const rgb_colour& c) {
    for (int k = 0; k < 3; ++k) {
      const int got = static_cast<int>((pixel >> (16 - 8 * k)) & 0xFF);
      if (std::abs(got - static_cast<int>(c[static_cast<std::size_t>(k)] * 255.0f + 0.5f)) > 8) return false;
    }
    return true;
  }
  int32_t window_ = 0;
  panel_style style_;
  window_registry reg_;
};

TEST_F(BevelledButtons, RaisedAndSunkenFramesLightOppositeEdges) {
  draw_bevel_frame(style_, reg_, 10, 10, 60, 40, 0);
  EXPECT_TRUE(near(at(10, 25), style_.grey_06));  // the outline
  EXPECT_TRUE(near(at(11, 25), style_.white));    // left
  EXPECT_TRUE(near(at(35, 39), style_.white));    // top
  EXPECT_TRUE(near(at(59, 25), style_.black));    // right
  EXPECT_TRUE(near(at(35, 11), style_.black));    // bottom
  EXPECT_TRUE(near(at(58, 25), style_.grey_02));  // the deep shadow one pixel in
  EXPECT_TRUE(near(at(35, 25), style_.grey_06));  // the face
  EXPECT_EQ(reg_.pending_drawing_count, 1);

  draw_bevel_frame(style_, reg_, 100, 10, 150, 40, 1);
  EXPECT_TRUE(near(at(101, 25), style_.black));
  EXPECT_TRUE(near(at(125, 39), style_.black));
  EXPECT_TRUE(near(at(149, 25), style_.white));
  EXPECT_TRUE(near(at(125, 11), style_.white));
  EXPECT_TRUE(near(at(125, 25), style_.grey_02));  // the sunken inside
}

TEST_F(BevelledButtons, FaceColoursFollowTheStateAndOtherStatesKeepTheColour) {
  const uint32_t background = at(12, 50);
  draw_button_face(style_, 2, 40, 50, 60, 30, "", 0);
  EXPECT_TRUE(near(at(20, 50), style_.basic_colours[8]));  // light blue
  EXPECT_EQ(at(12, 50), background);                       // the 4-pixel inset is untouched
  platform::draw::set_color({1, 0, 0});
  draw_button_face(style_, 3, 140, 50, 60, 30, "", 0);
  EXPECT_TRUE(near(at(120, 50), {1, 0, 0}));
  draw_button_face(style_, 5, 140, 50, 60, 30, "", 0);
  EXPECT_TRUE(near(at(120, 50), style_.basic_colours[0]));
}

TEST_F(BevelledButtons, ButtonLabelIsCentredAndAWideOneStartsLeftOfTheBox) {
  draw_bevel_button(style_, reg_, 0, 100, 50, 41, 20, "OK", 2);
  bool label = false;
  for (int x = 82; x < 120; ++x)
    for (int y = 42; y < 59; ++y) label = label || near(at(x, y), style_.basic_colours[3]);
  EXPECT_TRUE(label);  // black label pixels inside the face
  // A label wider than its box spills past the left edge.
  platform::draw::set_color({0, 0, 1});
  centre_label_in_box(style_, 150, 70, 160, 90, "WWWWWWWW", 8);
  bool left_of_box = false;
  for (int x = 100; x < 150; ++x)
    for (int y = 70; y < 95; ++y) left_of_box = left_of_box || near(at(x, y), {0, 0, 1});
  EXPECT_TRUE(left_of_box);
}

}  // namespace
}  // namespace hf::ui
