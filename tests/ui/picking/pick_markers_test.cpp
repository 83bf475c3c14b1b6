// Pick markers drawn into a headless window: the small cross in
// exclusive-or, and the cross-hair whose parts behind the model are blue.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "../../platform/draw/test_window.h"
#include "core_pick_fixture.h"
#include "graphics/display/view_driver.h"
#include "graphics/picture/feedback_drawing.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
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

// The software-rendered view without a pick raster: the view record of the
// window is the depth and the colours. A cross-hair of kind 1 is red where
// it passes in front of the image and blue behind it; kind -1 paints the
// line away in the image's own colours, the left half grey and the right
// half its own colour of each column, wherever the cross-hair was drawn.
TEST_F(PickMarkers, InTheSoftwareViewTheLinesAreTestedAndRepaintedByTheImage) {
  merge::merge_session session;
  cc_->merge_session = &session;
  session.phase().display_mode_word = 6;
  wi_.interface_phase_word = 4;
  // A 400 x 300 image of 32-bit pixels, row 0 at the bottom: the left half
  // grey and far, the right half coloured by its column and near.
  const int32_t words = width * height;
  std::vector<int32_t> record(static_cast<std::size_t>(graphics::view_record_header_words + words + words / 2), 0);
  const float extent_x = width - 1, extent_y = height - 1, lowest = 0.0f, scale = 1.0f;
  record[0] = width, record[1] = height, record[2] = words, record[3] = 32;
  std::memcpy(&record[4], &extent_x, 4);
  std::memcpy(&record[5], &extent_y, 4);
  std::memcpy(&record[8], &lowest, 4);
  std::memcpy(&record[9], &scale, 4);
  record[10] = width, record[11] = height;
  const auto colour_at = [](int x) { return x < width / 2 ? 0x808080 : 0x001000 + x; };
  std::vector<int16_t> depth(static_cast<std::size_t>(words));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      record[static_cast<std::size_t>(graphics::view_record_header_words + y * width + x)] = colour_at(x);
      depth[static_cast<std::size_t>(x * height + y)] = static_cast<int16_t>(x < width / 2 ? 0 : 20000);
    }
  }
  for (std::size_t i = 0; i < depth.size(); i += 2) {
    const auto lo = static_cast<uint16_t>(depth[i]), hi = static_cast<uint16_t>(depth[i + 1]);
    record[graphics::view_record_header_words + static_cast<std::size_t>(words) + i / 2] =
        static_cast<int32_t>(lo | (uint32_t{hi} << 16));
  }
  picks_->core.collectors.software_view_record = [&record] { return std::span<const int32_t>(record); };
  const screen_point s{0.25f, 0.5f, 10000.0f};
  draw_picked_items(pc_, 100, 150, s, 5, 5, cross_hair_marker);
  constexpr uint32_t red = 0xFF0000, blue = 0x0000FF;
  EXPECT_EQ(pixel(60, 150), red) << "in front of the far half";
  EXPECT_EQ(pixel(300, 150), blue) << "behind the near half";
  EXPECT_EQ(pixel(100, 60), red);
  draw_picked_items(pc_, 100, 150, s, 5, 5, plain_cross_hair_marker);
  EXPECT_EQ(pixel(60, 150), 0x808080u);
  EXPECT_EQ(pixel(300, 150), static_cast<uint32_t>(colour_at(300)));
  EXPECT_EQ(pixel(100, 60), 0x808080u);
  // With the pick raster the lines are drawn over the image as they are
  // (pixels are set whatever the drawing mode), and the plain cross-hair
  // that takes them away paints the image back.
  merge_display_mode_ = 6;
  offer_raster(width, height, 0.0f, 1.0f);
  graphics::set_xor_drawing(*g_, 1);
  draw_picked_items(pc_, 100, 150, s, 5, 5, cross_hair_marker);
  EXPECT_EQ(pixel(60, 150), red);
  EXPECT_EQ(pixel(100, 250), red);
  draw_picked_items(pc_, 100, 150, s, 5, 5, plain_cross_hair_marker);
  graphics::set_xor_drawing(*g_, 0);
  EXPECT_EQ(pixel(60, 150), 0x808080u);
  EXPECT_EQ(pixel(300, 150), static_cast<uint32_t>(colour_at(300)));
  EXPECT_EQ(pixel(100, 250), 0x808080u);
  // Without a view record nothing is repainted.
  wi_.mouse_actions.read_depth_pictures = {};
  const display::raster before = picture();
  picks_->core.collectors.software_view_record = {};
  draw_picked_items(pc_, 300, 150, {0.75f, 0.5f, 10000.0f}, 5, 5, plain_cross_hair_marker);
  EXPECT_TRUE(picture().pixels() == before.pixels());
  cc_->merge_session = nullptr;
}

}  // namespace
}  // namespace hf::ui
