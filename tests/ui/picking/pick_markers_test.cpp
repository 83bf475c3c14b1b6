// Pick markers drawn into a headless window: the small cross in
// exclusive-or, and the cross-hair whose parts behind the model are blue.
#include <gtest/gtest.h>

#include "../../platform/draw/test_window.h"
#include "core_pick_fixture.h"
#include "graphics/picture/feedback_drawing.h"
#include "platform/display/raster.h"
#include "ui/picking/pick_markers.h"

namespace hf::ui {
namespace {

namespace display = platform::display;

class PickMarkers : public test_support::CorePickTest {
 protected:
  static constexpr int width = 400, height = 300;
  void SetUp() override {
    CorePickTest::SetUp();
    window_ = &platform::draw::test_support::make_mapped_window("hf_pick_markers", width, height);
    g_->device.x_offset = 0;
    g_->device.y_offset = 0;
    g_->device.x_scale = width;
    g_->device.y_scale = height;
    wi_.interface_phase_word = 3;
  }
  display::raster picture() const {
    const display::raster* r = display::window_raster(window_->handle);
    return r ? *r : display::raster{};
  }
  uint32_t pixel(int x, int logical_y) const {
    const display::raster* r = display::window_raster(window_->handle);
    return r ? r->pixel(x, height - logical_y) : 0xDEADu;
  }
  platform::window::window_record* window_ = nullptr;
};

TEST_F(PickMarkers, SmallCrossTwiceInExclusiveOrLeavesThePicture) {
  const display::raster before = picture();
  graphics::set_xor_drawing(*g_, 1);
  graphics::set_face_direction_colour(*g_, 1);
  const screen_point s{0.5f, 0.5f, 0.0f};
  draw_picked_items(pc_, 200, 150, s, 5, 5, small_cross_marker);
  graphics::set_xor_drawing(*g_, 0);
  // Both strokes cover the centre, which two exclusive-or strokes restore.
  EXPECT_NE(pixel(197, 150), before.pixel(197, height - 150));
  EXPECT_NE(pixel(200, 147), before.pixel(200, height - 147));
  EXPECT_EQ(pixel(200, 150), before.pixel(200, height - 150));
  graphics::set_xor_drawing(*g_, 1);
  draw_picked_items(pc_, 200, 150, s, 5, 5, small_cross_marker);
  graphics::set_xor_drawing(*g_, 0);
  EXPECT_TRUE(picture().pixels() == before.pixels());
}

TEST_F(PickMarkers, CrossHairIsBlueWhereTheModelCoversIt) {
  // The right half of the raster holds a face nearer the eye than the point.
  offer_raster(width, height, 0.0f, 1.0f);
  for (int row = 0; row < height; ++row)
    for (int col = width / 2; col < width; ++col) raster_[static_cast<std::size_t>(row * width + col)] = 20000;
  const screen_point s{0.25f, 0.5f, 10000.0f};
  graphics::set_face_direction_colour(*g_, 1);
  draw_picked_items(pc_, 100, 150, s, 5, 5, cross_hair_marker);
  constexpr uint32_t white = 0xFFFFFF, blue = 0x0000FF;
  EXPECT_EQ(pixel(60, 150), white);   // horizontal line, uncovered
  EXPECT_EQ(pixel(300, 150), blue);   // horizontal line, behind the face
  EXPECT_EQ(pixel(100, 60), white);   // vertical line, uncovered
  // Kind 0 never uses the raster: a small cross only.
  const display::raster before = picture();
  draw_picked_items(pc_, 300, 200, {0.75f, 0.66f, 10000.0f}, 5, 5, small_cross_marker);
  EXPECT_EQ(pixel(300, 200), white);
  EXPECT_EQ(pixel(300, 100), before.pixel(300, height - 100));
}

}  // namespace
}  // namespace hf::ui
