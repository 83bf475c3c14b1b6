// Smooth-shaded faces and the display raster's depth writes on small skewed
// rasters: coverage, hiding, lighting and the limits of depth codes.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/lit_face_fill.h"

namespace hf::graphics::face_fill_test {

// A 32-bit colour raster image (model 4) of w x h, depths 0.
struct colour_raster {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_state rs = default_render_state();
  colour_raster(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h)), depth(image.size()) {
    v = view_raster{image, depth, w, h, 32};
    query_pixel_format(rs, 2);
    rs.lighting.lighting_switch = 0;
    rs.lighting.depth_scale = 1.0f;
    rs.lighting.orientation_sign = 1.0f;
    refit_lighting_terms(rs);
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  int16_t depth_at(int32_t r, int32_t c) const { return depth[static_cast<std::size_t>(c * v.height + r)]; }
  int32_t count(int32_t value) const {
    int32_t n = 0;
    for (int32_t p : image) n += p == value ? 1 : 0;
    return n;
  }
};

// A skewed quadrilateral, corners given from the third.
lit_corners skewed_quad(float depth) {
  lit_corners q;
  q.row = {9.2f, 2.3f, 1.1f, 6.4f};
  q.column = {12.6f, 10.1f, 2.2f, 3.7f};
  q.depth = {depth, depth + 8.0f, depth + 4.0f, depth};
  return q;
}

TEST(FaceFill, FlatQuadFillsItsInteriorWithDepthAndReorders) {
  colour_raster f(16, 12);
  set_surface_colour(f.rs, 1.0f, 0.5f, 0.0f);
  const int32_t flat = 255 + 256 * 128;
  lit_corners q = skewed_quad(100.0f);
  fill_lit_quad(f.rs, f.v, q, 2.2f, 12.6f);
  EXPECT_EQ(q.column[0], 2.2f);  // the leftmost corner came first
  EXPECT_EQ(q.row[1], 6.4f);     // and the lower neighbour second
  EXPECT_EQ(f.at(5, 7), flat);
  EXPECT_GE(f.depth_at(5, 7), 100);
  EXPECT_LE(f.depth_at(5, 7), 108);
  EXPECT_EQ(f.at(0, 0), 0);
  EXPECT_EQ(f.at(11, 2), 0);
  EXPECT_EQ(f.at(1, 12), 0);
  const int32_t filled = f.count(flat);
  EXPECT_GT(filled, 40);
  EXPECT_LT(filled, 70);
}

TEST(FaceFill, FaceBehindAnotherLeavesNoPixel) {
  colour_raster f(16, 12);
  set_surface_colour(f.rs, 0.0f, 0.0f, 1.0f);
  lit_corners near = skewed_quad(300.0f);
  fill_lit_quad(f.rs, f.v, near, 2.2f, 12.6f);
  const std::vector<int32_t> before = f.image;
  set_surface_colour(f.rs, 1.0f, 0.0f, 0.0f);
  lit_corners far = skewed_quad(100.0f);
  fill_lit_quad(f.rs, f.v, far, 2.2f, 12.6f);
  EXPECT_EQ(f.image, before);
  // Beyond the eye nothing is drawn either.
  colour_raster g(16, 12);
  lit_corners behind = skewed_quad(32762.0f);
  fill_lit_quad(g.rs, g.v, behind, 2.2f, 12.6f);
  EXPECT_EQ(g.count(0), 16 * 12);
  g.v.depth_limit = 150;  // the eye brought nearer
  lit_corners beyond_eye = skewed_quad(150.0f);
  fill_lit_quad(g.rs, g.v, beyond_eye, 2.2f, 12.6f);
  EXPECT_EQ(g.count(0), 16 * 12);
}

TEST(FaceFill, TriangleSkipsAnExactFirstColumn) {
  colour_raster f(12, 12);
  set_surface_colour(f.rs, 0.0f, 1.0f, 0.0f);
  f.rs.lighting.lighting_switch = 2;
  lit_corners t;
  t.row = {2.5f, 9.5f, 5.0f};
  t.column = {3.0f, 4.5f, 10.5f};
  t.depth = {50.0f, 50.0f, 50.0f};
  t.green = {200.0f, 200.0f, 200.0f};
  fill_lit_triangle(f.rs, f.v, t);
  for (int32_t r = 0; r < 12; ++r) EXPECT_EQ(f.at(r, 3), 0);
  EXPECT_EQ(f.at(5, 4), 200 * 256);
  EXPECT_EQ(f.at(5, 10), 200 * 256);
}

TEST(FaceFill, FaceTowardTheLightIsBrighterThanOneTurnedAway) {
  struct lit_result {
    int64_t red = 0;
    int32_t pixels = 0;
  };
  const auto draw = [](float near_row_depth, float far_row_depth) {
    colour_raster f(16, 12);
    f.rs.lighting.lighting_switch = 2;
    set_specular_constant(f.rs, 0.0f);
    set_light_colour(f.rs, 0.0f, 0.0f, 0.0f, 2);  // light 1 alone
    set_surface_colour(f.rs, 0.6f, 0.6f, 0.6f);
    lit_corners q;
    // Corners in the order that faces the viewer.
    q.row = {1.3f, 0.7f, 9.8f, 10.6f};
    q.column = {1.4f, 12.2f, 13.7f, 2.1f};
    q.depth = {near_row_depth, near_row_depth, far_row_depth, far_row_depth};
    fill_lit_face(f.rs, f.v, q, 1.4f, 13.7f);
    lit_result out;
    for (int32_t p : f.image) {
      if (p == 0) continue;
      out.red += p & 0xFF;
      ++out.pixels;
    }
    return out;
  };
  // Light 1 lies towards larger rows and columns and the viewer: the face
  // that rises toward small rows is turned to it.
  const lit_result toward = draw(100.0f, 90.0f);
  const lit_result away = draw(90.0f, 100.0f);
  ASSERT_GT(toward.pixels, 60);
  EXPECT_EQ(toward.pixels, away.pixels);
  EXPECT_GT(toward.red, away.red + away.pixels * 20);
  // A face with fewer than three distinct corners draws nothing.
  colour_raster g(16, 12);
  g.rs.lighting.lighting_switch = 2;
  lit_corners dot;
  dot.row = {4.0f, 4.0f, 4.0f, 4.0f};
  dot.column = {5.0f, 5.0f, 5.0f, 5.0f};
  fill_lit_face(g.rs, g.v, dot, 5.0f, 5.0f);
  EXPECT_EQ(g.count(0), 16 * 12);
}

// A display raster of w x h with its own buffers.
struct display_fixture {
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  display_fixture(int32_t w, int32_t h)
      : depth(static_cast<std::size_t>(w * h)), mask(static_cast<std::size_t>((w * h + 31) / 32)) {
    d = display_raster{depth, mask, w, h, w};
  }
  bool bit(int32_t i, int32_t j) const {
    const int32_t p = j * d.width + i;
    return (mask[static_cast<std::size_t>(p / 32)] >> (31 - p % 32) & 1u) != 0;
  }
};

TEST(DisplayDepth, PointWritesKeepCodesInSixteenBits) {
  display_fixture f(40, 8);
  write_point_depth(f.d, 5.5f, 3.5f, 40000.0f);  // would wrap: not written
  EXPECT_EQ(stored_owner(f.d, 5, 3), 0);
  EXPECT_FALSE(f.bit(5, 3));
  write_point_depth(f.d, 5.5f, 3.5f, 32762.0f);
  EXPECT_EQ(stored_owner(f.d, 5, 3), 32762);
  EXPECT_TRUE(f.bit(5, 3));
  write_point_depth(f.d, 5.5f, 3.5f, 100.0f);  // behind what is stored
  EXPECT_EQ(stored_owner(f.d, 5, 3), 32762);
  write_point_depth(f.d, 1.5f, 3.5f, 100.0f);  // too near the edge
  EXPECT_EQ(stored_owner(f.d, 1, 3), 0);
  // Pixel 0 is bit 31 of word 0; pixel 32 bit 31 of word 1.
  scan_end a{32.2f, 0.5f, 7.0f}, b{32.4f, 0.7f, 7.0f};
  const segment_scan s = setup_segment_scan(a, b);
  write_segment_depth(f.d, a.p, b.x, b.y, b.p, s);
  EXPECT_EQ(f.mask[1], 0x80000000u);
}

TEST(DisplayDepth, SegmentWritesSkewedLineAndRefusesFarCodes) {
  display_fixture f(20, 12);
  scan_end a{2.5f, 1.5f, 10.0f}, b{15.5f, 6.5f, 36000.0f};
  segment_scan s = setup_segment_scan(a, b);
  ASSERT_EQ(s.scan_case, 4);
  write_segment_depth(f.d, a.p, b.x, b.y, b.p, s);
  EXPECT_EQ(stored_owner(f.d, 2, 1), 10);
  EXPECT_FALSE(f.bit(15, 6));  // above 32762: not written
  int written = 0;
  for (int32_t i = 0; i < 20; ++i)
    for (int32_t j = 0; j < 12; ++j) written += f.bit(i, j) ? 1 : 0;
  EXPECT_GT(written, 6);
  // Wholly in the last column: nothing.
  display_fixture g(20, 12);
  scan_end c{19.5f, 1.5f, 10.0f}, e{19.5f, 9.5f, 10.0f};
  s = setup_segment_scan(c, e);
  write_segment_depth(g.d, c.p, e.x, e.y, e.p, s);
  for (uint32_t w : g.mask) EXPECT_EQ(w, 0u);
}

}  // namespace hf::graphics::face_fill_test
