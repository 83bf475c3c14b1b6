// The face rasteriser of the renderers with grid lines on small skewed
// rasters: reordering, coverage, hiding, triangles and lighting.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/shaded_face.h"

namespace hf::graphics::shaded_face_test {

// A 32-bit colour raster image (model 4) of w x h, lighting off.
struct shaded_raster {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_state rs = default_render_state();
  // The depth vector takes its size from image, so image must stay declared before it. The view
  // refers to these two vectors, and the tests read the results straight from them.
  shaded_raster(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h)), depth(image.size()) {
    v = view_raster{image, depth, w, h, 32};
    query_pixel_format(rs, 2);
    rs.lighting.depth_scale = 1.0f;
    rs.lighting.orientation_sign = 1.0f;
    // Comes after the pixel format is chosen, because the lighting terms are scaled to its colour
    // levels.
    refit_lighting_terms(rs);
  }
  // The image is stored row by row but the depths column by column. In a 16 x 12 raster, row 5,
  // column 7 is image[87] (5 x 16 + 7) and depth[89] (7 x 12 + 5).
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  int16_t depth_at(int32_t r, int32_t c) const { return depth[static_cast<std::size_t>(c * v.height + r)]; }
  int32_t count(int32_t value) const {
    int32_t n = 0;
    for (int32_t p : image) n += p == value ? 1 : 0;
    return n;
  }
};

// A skewed quadrilateral whose leftmost corner is given third.
shaded_face skewed_face(float depth) {
  shaded_face f;
  f.row = {1.4f, 9.6f, 6.3f, 2.2f};
  f.column = {12.7f, 11.2f, 1.6f, 4.1f};
  f.depth = {depth, depth + 6.0f, depth + 3.0f, depth};
  // The column range is supplied by the caller and must match the smallest and largest entries of
  // column.
  f.smallest_column = 1.6f;
  f.largest_column = 12.7f;
  return f;
}

TEST(ShadedFace, FlatSkewedQuadFillsStrictlyInsideAndReorders) {
  shaded_raster s(16, 12);
  s.rs.lighting.lighting_switch = 0;
  set_surface_colour(s.rs, 0.0f, 1.0f, 0.0f);
  // Not const, because the rasteriser reorders the corners in place.
  shaded_face f = skewed_face(200.0f);
  rasterise_shaded_face(s.rs, s.v, f);
  // The corners are rotated to start at the leftmost: the given order 1, 2, 3, 4 becomes 3, 4, 1,
  // 2, with rows and columns moving together.
  EXPECT_EQ(f.column[0], 1.6f);
  EXPECT_EQ(f.row[1], 2.2f);  // cyclic order kept: corner 2 lies left of corner 4
  EXPECT_EQ(f.column[3], 11.2f);
  const int32_t green = 255 * 256;
  EXPECT_EQ(s.at(5, 7), green);
  // The corner depths run from 200 to 206, so an interpolated depth inside the face cannot leave
  // that range.
  EXPECT_GE(s.depth_at(5, 7), 200);
  EXPECT_LE(s.depth_at(5, 7), 206);
  // Columns outside first .. last (2 .. 11) stay empty, and so do the corners' outsides.
  for (int32_t r = 0; r < 12; ++r) {
    EXPECT_EQ(s.at(r, 1), 0);
    EXPECT_EQ(s.at(r, 12), 0);
  }
  EXPECT_EQ(s.at(0, 0), 0);
  EXPECT_EQ(s.at(11, 2), 0);
  // The quadrilateral's area is about 58.5 pixels. The bounds leave room for boundary pixels that
  // the strict inside test drops, yet catch a half-filled or overflowing face.
  const int32_t filled = s.count(green);
  EXPECT_GT(filled, 35);
  EXPECT_LT(filled, 70);
  // Every edge record is set up.
  for (const view_edge& e : f.edges) EXPECT_GE(e.kind, 1);
}

TEST(ShadedFace, FaceBehindAnotherLeavesNoPixelAndTiesRedraw) {
  shaded_raster s(16, 12);
  s.rs.lighting.lighting_switch = 0;
  set_surface_colour(s.rs, 0.0f, 0.0f, 1.0f);
  shaded_face near = skewed_face(500.0f);
  rasterise_shaded_face(s.rs, s.v, near);
  const std::vector<int32_t> before = s.image;
  set_surface_colour(s.rs, 1.0f, 0.0f, 0.0f);
  // Larger depths are nearer to the viewer, so 100 loses to the 500 already stored at each covered
  // pixel.
  shaded_face far = skewed_face(100.0f);
  rasterise_shaded_face(s.rs, s.v, far);
  EXPECT_EQ(s.image, before);
  shaded_face same = skewed_face(500.0f);
  rasterise_shaded_face(s.rs, s.v, same);
  // Drawn again at the same depth: the later face wins.
  EXPECT_EQ(s.count(255 << 16), 0);  // blue is 65536 x 255 in model 4
  EXPECT_GT(s.count(255), 30);
}

TEST(ShadedFace, SliverBecomesTriangleInItsCornerColour) {
  shaded_raster s(16, 12);
  s.rs.lighting.lighting_switch = 2;
  set_specular_constant(s.rs, 0.0f);
  set_surface_colour(s.rs, 0.5f, 0.5f, 0.5f);
  shaded_face f;
  // The last two corners differ by 0.005 rows and 0.001 columns, close enough to be merged, which
  // turns the face into a triangle.
  f.row = {1.3f, 10.4f, 9.7f, 9.705f};
  f.column = {2.2f, 3.1f, 13.6f, 13.601f};
  f.depth = {90.0f, 100.0f, 95.0f, 95.0f};
  f.smallest_column = 2.2f;
  f.largest_column = 13.601f;
  rasterise_shaded_face(s.rs, s.v, f);
  EXPECT_EQ(f.triangle_flag, 1);
  // -1 means no drawn pixel has been met yet. If the face left the raster empty, it would remain
  // and fail the check for a positive colour.
  int32_t colour = -1;
  bool one_colour = true;
  for (int32_t p : s.image) {
    if (p == 0) continue;
    if (colour < 0) colour = p;
    one_colour = one_colour && p == colour;
  }
  EXPECT_GT(colour, 0);
  EXPECT_TRUE(one_colour);
}

TEST(ShadedFace, FaceTowardTheLightIsBrighterThanOneTurnedAway) {
  const auto mean_red = [](float near_depth, float far_depth) {
    // Each call gets a fresh raster, so the depths of the first face cannot hide the second.
    shaded_raster s(16, 12);
    s.rs.lighting.lighting_switch = 2;
    set_specular_constant(s.rs, 0.0f);
    set_light_colour(s.rs, 0.0f, 0.0f, 0.0f, 2);
    set_surface_colour(s.rs, 0.6f, 0.6f, 0.6f);
    shaded_face f;
    f.row = {1.3f, 0.7f, 9.8f, 10.6f};
    f.column = {1.4f, 12.2f, 13.7f, 2.1f};
    // The first two corners form the low-row edge and the last two the high-row edge. Swapping the
    // two depths tilts the same outline the other way.
    f.depth = {near_depth, near_depth, far_depth, far_depth};
    f.smallest_column = 1.4f;
    f.largest_column = 13.7f;
    rasterise_shaded_face(s.rs, s.v, f);
    int64_t red = 0, n = 0;
    for (int32_t p : s.image) {
      if (p == 0) continue;
      // Red is the low byte of a model 4 pixel.
      red += p & 0xFF;
      ++n;
    }
    return n > 0 ? static_cast<double>(red) / static_cast<double>(n) : -1.0;
  };
  const double toward = mean_red(100.0f, 90.0f);
  const double away = mean_red(90.0f, 100.0f);
  EXPECT_GT(toward, away + 20.0);
  // An empty raster yields -1, which could still satisfy the comparison above, so this check makes
  // sure that the darker face was drawn at all.
  EXPECT_GT(away, 0.0);
}

TEST(ShadedFace, GreyImageWritesOnlyThePixelsByte) {
  // Each word packs four pixels, so a row of 16 takes 4 words, while depth keeps one entry per
  // pixel. The 0xA5 filling differs from the face's grey, so untouched bytes can be told apart.
  std::vector<int32_t> image(4 * 12, static_cast<int32_t>(0xA5A5A5A5u));
  std::vector<int16_t> depth(16 * 12);
  const view_raster v{image, depth, 16, 12, 8};
  render_state rs = default_render_state();
  query_pixel_format(rs, 1);
  for (std::size_t p = 0; p < 4; ++p) {
    // The masks are entered by hand, so the test needs no image set-up; lane 3 gets 0xFF000000.
    rs.image.pixel_position_masks[p] = static_cast<int32_t>(0xFFu << (8 * p));
    rs.image.pixel_keep_masks[p] = ~rs.image.pixel_position_masks[p];
  }
  rs.lighting.lighting_switch = 0;
  set_surface_colour(rs, 0.5f, 0.5f, 0.5f);  // grey 127.5, rounded up
  shaded_face f = skewed_face(50.0f);
  rasterise_shaded_face(rs, v, f);
  int mixed = 0, grey = 0;
  for (int32_t w : image) {
    int kept = 0;
    for (int b = 0; b < 4; ++b) {
      const uint32_t byte = static_cast<uint32_t>(w) >> (8 * b) & 0xFFu;
      EXPECT_TRUE(byte == 0xA5u || byte == 128u) << byte;
      kept += byte == 0xA5u ? 1 : 0;
      grey += byte == 128u ? 1 : 0;
    }
    // Counts words that hold both old and new bytes. They occur where the outline cuts through a
    // word and show that a write leaves the neighbouring pixels alone.
    mixed += kept > 0 && kept < 4 ? 1 : 0;
  }
  EXPECT_GT(mixed, 4);
  EXPECT_GT(grey, 35);
  // The byte of row 5, column 7 is byte 3 of word 5 x 4 + 1.
  EXPECT_EQ(static_cast<uint32_t>(image[21]) >> 24, 128u);
}

TEST(ShadedFace, NodeRasterPixel) {
  // Row, column and depth are all cut down to whole numbers, not rounded.
  const node_pixel p = node_raster_pixel(4.7f, 9.2f, 120.9f);
  EXPECT_EQ(p.row, 4);
  EXPECT_EQ(p.column, 9);
  EXPECT_EQ(p.depth_code, 120);
  // The limit is applied before the fraction is cut off: 32762.5 would become 32762 but is already
  // too large and gives -1, while exactly 32762 is accepted.
  EXPECT_EQ(node_raster_pixel(1.0f, 1.0f, 32762.5f).depth_code, -1);
  EXPECT_EQ(node_raster_pixel(1.0f, 1.0f, 32762.0f).depth_code, 32762);
}

}  // namespace hf::graphics::shaded_face_test
