// The pixel buffer of the view picture's overlays, and the redraw of the
// view picture from the image kept in the window's record.
#include "graphics/display/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../merge/merge_run_fixture.h"
#include "graphics/picture/physical_redraw.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_state.h"

namespace hf::graphics::pixel_buffer_test {
namespace {

// A skewed view of the unit cube mapped onto a 200 x 100 pixel box.
struct overlay_view {
  physical_view_state view;
  physical_view_matrix matrix;
  view_device_transform device;
  overlay_view() {
    set_view_extent(view, {0, 0, 0}, {1, 1, 1});
    rotate_view_about_axis(view.view_rotation, 2, 23.0f);
    rotate_view_about_axis(view.view_rotation, 1, -17.0f);
    device.x_offset = 10.0f;
    device.y_offset = 5.0f;
    device.x_scale = 200.0f;
    device.y_scale = 100.0f;
    // The projection matrix is built by a projection of the point lists.
    std::array<float, 1> sy{}, sx{}, d{}, p{0.5f};
    project_point_lists(view, matrix, 1, sy, sx, d, p, p, p, {1, 1, 1}, view.zoom_factor, view.perspective_angle);
  }
  void add(pixel_buffer& b, const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
           int32_t mode = 6) const {
    add_polyline_pixels(b, mode, view, matrix, device, x, y, z);
  }
};

TEST(PixelBuffer, PolylinesBecomeGaplessRunsInsideTheBox) {
  const overlay_view o;
  pixel_buffer b;
  reset_pixel_buffer(b);
  EXPECT_EQ(b.limit, pixel_buffer_size);
  o.add(b, {0.2f}, {0.3f}, {0.4f});
  EXPECT_EQ(b.count, 0);  // one point: no segment
  o.add(b, {0.2f, 0.8f, 0.5f}, {0.3f, 0.6f, 0.9f}, {0.4f, 0.1f, 0.7f}, 4);
  EXPECT_EQ(b.count, 0);  // not the view picture
  o.add(b, {0.2f, 0.8f, 0.5f}, {0.3f, 0.6f, 0.9f}, {0.4f, 0.1f, 0.7f});
  ASSERT_GT(b.count, 10);
  for (int32_t k = 1; k <= b.count; ++k) {
    EXPECT_GE(b.x[k], 10);
    EXPECT_LE(b.x[k], 210);
    EXPECT_GE(b.y[k], 5);
    EXPECT_LE(b.y[k], 105);
    if (k > 1) {
      EXPECT_FALSE(b.x[k] == b.x[k - 1] && b.y[k] == b.y[k - 1]) << k;
      EXPECT_LE(std::abs(b.x[k] - b.x[k - 1]), 1) << k;
      EXPECT_LE(std::abs(b.y[k] - b.y[k - 1]), 1) << k;
    }
  }
  // A segment of zero length at the last pixel's point adds nothing; the
  // sentinel was never painted over.
  const int32_t n = b.count;
  o.add(b, {0.5f, 0.5f}, {0.9f, 0.9f}, {0.7f, 0.7f});
  EXPECT_EQ(b.count, n);
  EXPECT_EQ(b.x[0], -1);
  EXPECT_EQ(b.y[0], -1);
}

TEST(PixelBuffer, APolylineOutsideTheWindowAddsOnlyItsInsideSegments) {
  const overlay_view o;
  pixel_buffer b;
  reset_pixel_buffer(b);
  o.add(b, {40.0f, 60.0f}, {40.0f, 60.0f}, {40.0f, 40.0f});
  EXPECT_EQ(b.count, 0);
  // Out and back: no pixel lies on the chord between exit and re-entry
  // beyond the box.
  o.add(b, {0.5f, 30.0f, 0.6f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f});
  ASSERT_GT(b.count, 0);
  for (int32_t k = 1; k <= b.count; ++k) EXPECT_LE(b.x[k], 210);
}

TEST(PixelBuffer, AFullBufferKeepsItsTenThousandPixelsUntilAReset) {
  overlay_view o;
  o.device.x_scale = 40000.0f;  // a long line across a wide box
  pixel_buffer b;
  reset_pixel_buffer(b);
  o.add(b, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(b.count, 10000);
  o.add(b, {0.0f, 1.0f}, {0.2f, 0.2f}, {0.5f, 0.5f});
  EXPECT_EQ(b.count, 10000);
  reset_pixel_buffer(b);
  EXPECT_EQ(b.count, 0);
  restore_buffered_pixels(b);  // nothing to paint
  draw_buffered_pixels(b);
}

// A 6 x 2 image of 8-bit pixels, 2 words a row, lanes in the low byte first.
std::vector<int32_t> eight_bit_record(float y_extent) {
  std::vector<int32_t> r(static_cast<std::size_t>(view_record_header_words) + 4, 0);
  r[3] = 8;
  std::memcpy(&r[5], &y_extent, sizeof(float));
  r[10] = 8;
  r[11] = 2;
  r[12] = 0x04030201;
  r[13] = 0x08070605;
  r[14] = 0x14131211;
  r[15] = 0x18171615;
  return r;
}

TEST(PixelBuffer, ImageColoursComeFromTheLanesOfTheKeptImage) {
  const image_lane_masks masks{0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u, 0, 0, 0, 0};
  pixel_buffer b;
  reset_pixel_buffer(b);
  const struct {
    int32_t x, y, up, down;
  } cases[] = {{0, 0, 0x01, 0x11}, {5, 0, 0x06, 0x16}, {3, 1, 0x14, 0x04}, {8, 0, 0, 0}, {0, 2, 0, 0}, {-1, 0, 0, 0}};
  for (const auto& c : cases) {
    ++b.count;
    b.x[b.count] = c.x;
    b.y[b.count] = c.y;
  }
  // The window's pixel row 0 is the image's last row: the image is kept
  // bottom row first and shown with its row 0 at the bottom of the window.
  sample_view_image_colours(b, 6, eight_bit_record(1.0f), masks);
  for (int32_t k = 1; k <= b.count; ++k) EXPECT_EQ(b.colour[k], cases[k - 1].down) << k;
  // An image whose y extent is not above 0 counts its rows from the start.
  sample_view_image_colours(b, 6, eight_bit_record(-1.0f), masks);
  for (int32_t k = 1; k <= b.count; ++k) EXPECT_EQ(b.colour[k], cases[k - 1].up) << k;
  // Other modes and a short record leave or zero the colours safely.
  b.colour[1] = 77;
  sample_view_image_colours(b, 4, eight_bit_record(1.0f), masks);
  EXPECT_EQ(b.colour[1], 77);
  sample_view_image_colours(b, 6, std::vector<int32_t>(3, 8), masks);
  EXPECT_EQ(b.colour[1], 0);
}

// The depths follow the image, two to a word, a column after another; rows
// from the bottom, or from the end when the y extent is not above 0.
TEST(PixelBuffer, ImageDepthsComeFromTheKeptRaster) {
  std::vector<int32_t> r = eight_bit_record(1.0f);
  r[0] = 8;  // a kept picture of the window
  r[2] = 4;
  // Columns 0..7 of 2 rows: depth(x, y) = 100 x + y, packed low half first.
  for (int32_t i = 0; i < 16; i += 2) {
    const auto lo = static_cast<uint16_t>(100 * (i / 2) + i % 2), hi = static_cast<uint16_t>(100 * (i / 2) + 1);
    r.push_back(static_cast<int32_t>(lo | (uint32_t{hi} << 16)));
  }
  const struct {
    int32_t x, y, up, down;
  } cases[] = {{0, 0, 0, 1}, {0, 1, 1, 0}, {5, 1, 501, 500}, {7, 0, 700, 701}, {8, 0, -1, -1}, {0, -1, -1, -1}};
  for (const auto& c : cases) EXPECT_EQ(view_image_depth(r, c.x, c.y), c.up) << c.x << "," << c.y;
  const float down = -1.0f;
  std::memcpy(&r[5], &down, sizeof(float));
  for (const auto& c : cases) EXPECT_EQ(view_image_depth(r, c.x, c.y), c.down) << c.x << "," << c.y;
  r[0] = 0;  // the image was made for a file
  EXPECT_EQ(view_image_depth(r, 0, 0), -1);
  EXPECT_EQ(view_image_depth(std::vector<int32_t>(3, 8), 0, 0), -1);
}

TEST(ViewRedraw, ARedrawShowsTheKeptImageAndRendersNothingAnew) {
  merge::testing::merge_run m;
  m.add_part({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  (void)m.enter("control\n");
  merge::merge_context mc = m.context();
  mc.phase.display_mode_word = 6;
  graphics_state g;
  picture_context pc{g, m.rc().io, m.rc().settings, {}, 6};
  // Headless, without a window record: nothing to show, no failure.
  redraw_physical_picture(pc, mc, 0);
  // A kept record of the window's size is shown as it is, not drawn anew.
  std::vector<int32_t> record = eight_bit_record(1.0f);
  record[0] = 64;
  record[1] = 32;
  record[2] = 4;
  const std::vector<int32_t> kept = record;
  view_picture_services services;
  services.window_record = [&record](int64_t) { return std::span<int32_t>(record); };
  services.window_size = [] { return std::array<int32_t, 2>{64, 32}; };
  redraw_physical_picture(pc, mc, 0, services);
  EXPECT_EQ(record, kept);
}

}  // namespace
}  // namespace hf::graphics::pixel_buffer_test
