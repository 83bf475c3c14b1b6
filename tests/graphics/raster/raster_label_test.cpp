// Label text in the view image and the interior point of a face.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/raster_label.h"

namespace hf::graphics::raster_label_test {

constexpr int32_t white = 0xFFFFFF;

// A 32-bit image of w x h filled with a background, white the line colour.
struct label_raster {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_image_state im;
  label_raster(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h), 0x010101), depth(image.size()) {
    v = view_raster{image, depth, w, h, 32};
    im.colour_model = 1;
    im.line_pixel_values.fill(white);
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  // Rows and columns of the pixels that differ from the background.
  std::array<int32_t, 4> box() const {
    std::array<int32_t, 4> b{1000, -1, 1000, -1};
    for (int32_t r = 0; r < v.height; ++r) {
      for (int32_t c = 0; c < v.width; ++c) {
        if (at(r, c) == 0x010101) continue;
        b = {std::min(b[0], r), std::max(b[1], r), std::min(b[2], c), std::max(b[3], c)};
      }
    }
    return b;
  }
};

TEST(RasterLabel, OutlineOfEightIsTheRingAroundItsGlyph) {
  const std::array<uint16_t, 12> expected{0x3E00, 0x4100, 0xBE80, 0xA280, 0xA280, 0xBE80,
                                          0x4100, 0xBE80, 0xA280, 0xBE80, 0x4100, 0x3E00};
  const auto& outline = raster_glyph_outline('8');
  for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(outline[k + 3], expected[k]) << k;
  EXPECT_EQ(raster_glyph('1')[4], 0x3E00);
  EXPECT_EQ(raster_glyph('1')[11], 0x2800);
}

TEST(RasterLabel, OneCharacterCoversItsCellsAndMirrors) {
  label_raster up(40, 32);
  up.im.colour_model = 1;
  draw_raster_label(up.im, up.v, 10.7f, 20.2f, "8", 1, false);
  EXPECT_EQ(up.box(), (std::array<int32_t, 4>{9, 20, 19, 27}));
  EXPECT_EQ(up.at(11, 20), white);  // glyph row 5 (0x4100): its leftmost pixel
  EXPECT_EQ(up.at(11, 19), 0);      // the outline beside it, black
  EXPECT_EQ(up.im.line_pixel_values[0], 0);
  label_raster down(40, 32);
  draw_raster_label(down.im, down.v, 20.7f, 20.2f, "8", -1, false);
  EXPECT_EQ(down.box(), (std::array<int32_t, 4>{10, 21, 19, 27}));
  EXPECT_EQ(down.at(19, 20), white);  // mirrored about the base row
}

TEST(RasterLabel, CutAtTheEdgeAndNothingWhileSuppressed) {
  label_raster f(24, 20);
  draw_raster_label(f.im, f.v, 5.0f, 18.0f, "12", 1, false);
  EXPECT_EQ(f.box()[3], 23);
  label_raster g(24, 20);
  draw_raster_label(g.im, g.v, 5.0f, 3.0f, "12", 1, true);
  EXPECT_EQ(g.box()[1], -1);
  EXPECT_EQ(g.im.line_pixel_values[0], white);
}

TEST(RasterLabel, FacePointOfASkewedSquareSeenFaceOn) {
  int32_t flag = 0;
  std::array<float, 4> rows{2.0f, 2.0f, 12.0f, 12.0f}, columns{3.0f, 13.0f, 13.0f, 3.0f},
      depths{100.0f, 200.0f, 300.0f, 200.0f};
  const face_label p = view_face_point(flag, rows, columns, depths);
  EXPECT_EQ(p.iyo, 8);   // the middle column
  EXPECT_EQ(p.ixo, 7);   // halfway between its rows
  EXPECT_EQ(p.izo, 200);
  // A sliver quadrilateral is taken as a triangle; its code is not limited.
  flag = 0;
  rows = {2.0f, 9.0f, 12.0f, 12.0f};
  columns = {3.0f, 13.0f, 6.0f, 6.001f};
  depths = {40000.0f, 40000.0f, 40000.0f, 40000.0f};
  const face_label t = view_face_point(flag, rows, columns, depths);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(t.izo, 40000);
}

}  // namespace hf::graphics::raster_label_test
