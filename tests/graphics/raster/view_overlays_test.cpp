// The overlay passes of the view picture on small skewed rasters: locked
// rectangles, curves in front of faces, the reference grid and its nearest
// corner, and the perspective scaling of symbol points.
#include "graphics/raster/view_overlays.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics::view_overlays_test {

int32_t packed(int r, int g, int b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

// A 32-bit raster of w x h, image words 0x010101, depths `depth`.
struct pass_raster {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_image_state im;
  pass_raster(int32_t w, int32_t h, int16_t d = 0)
      : image(static_cast<std::size_t>(w * h), 0x010101), depth(image.size(), d) {
    v = view_raster{image, depth, w, h, 32};
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  int16_t depth_at(int32_t r, int32_t c) const { return depth[static_cast<std::size_t>(c * v.height + r)]; }
  int32_t count(int32_t value) const {
    int32_t n = 0;
    for (int32_t p : image) n += p == value ? 1 : 0;
    return n;
  }
};

TEST(ViewOverlays, LockedRectangleStaysBlankUnderLaterLines) {
  pass_raster s(16, 12, 50);
  view_image_pass(s.im, s.v, locked_depth_code, 3, 6, 2, 9);
  const int32_t back = packed(0, 0, 0);
  EXPECT_EQ(s.count(back), 4 * 8);
  EXPECT_EQ(s.depth_at(3, 2), 32766);
  EXPECT_EQ(s.depth_at(6, 9), 32766);
  EXPECT_EQ(s.depth_at(7, 9), 50);
  // A skewed curve across the rectangle, far in front of everything drawable.
  const std::vector<overlay_point> curve{{0.5f, 0.5f, 30000.0f}, {10.7f, 14.2f, 32000.0f}};
  view_render_pass(s.im, s.v, curve);
  const int32_t yellow = packed(255, 255, 0);
  EXPECT_GT(s.count(yellow), 8);
  EXPECT_EQ(s.count(back), 4 * 8);
  // An empty range does nothing.
  view_image_pass(s.im, s.v, locked_depth_code, 5, 4, 0, 15);
  EXPECT_EQ(s.count(back), 4 * 8);
}

TEST(ViewOverlays, CurveOnAFaceWinsAndOffRasterSegmentsAreSkipped) {
  pass_raster s(16, 12, 200);
  const int32_t yellow = packed(255, 255, 0);
  // Lying exactly on faces at depth 200: drawn 5 units in front.
  const std::vector<overlay_point> on_face{{2.3f, 1.6f, 200.0f}, {9.4f, 13.1f, 200.0f}};
  view_render_pass(s.im, s.v, on_face);
  EXPECT_EQ(s.at(2, 1), yellow);
  EXPECT_EQ(s.depth_at(2, 1), 205);
  const int32_t drawn = s.count(yellow);
  // Below 2 points, wholly left of column 0, wholly below row H: nothing more.
  view_render_pass(s.im, s.v, std::span<const overlay_point>(on_face).first(1));
  const std::vector<overlay_point> left{{2.0f, -9.0f, 300.0f}, {9.0f, -0.5f, 300.0f}};
  const std::vector<overlay_point> below{{12.5f, 2.0f, 300.0f}, {20.0f, 9.0f, 300.0f}};
  view_render_pass(s.im, s.v, left);
  view_render_pass(s.im, s.v, below);
  EXPECT_EQ(s.count(yellow), drawn);
  // Behind the faces: hidden.
  const std::vector<overlay_point> behind{{5.5f, 2.5f, 100.0f}, {5.5f, 12.5f, 100.0f}};
  view_render_pass(s.im, s.v, behind);
  EXPECT_EQ(s.count(yellow), drawn);
}

// The eight box corners of a skewed box, then one grid step (16 points).
std::vector<overlay_point> skewed_grid(float d3, float d6) {
  std::vector<overlay_point> g{{1.2f, 1.3f, 10.0f}, {1.7f, 12.6f, 20.0f}, {10.4f, 13.2f, d3},   {9.8f, 2.1f, 30.0f},
                               {2.2f, 3.3f, 15.0f}, {2.9f, 10.1f, d6},    {8.3f, 11.7f, 25.0f}, {8.1f, 4.2f, 5.0f}};
  for (int k = 0; k < 8; ++k) {
    g.push_back({5.5f, 5.5f + static_cast<float>(k % 2), 50.0f});
    g.push_back({5.5f + static_cast<float>(k / 2) * 0.2f, 7.5f, 50.0f});
  }
  return g;
}

TEST(ViewOverlays, ReferenceGridReportsTheNearestCorner) {
  struct grid_case {
    float d3, d6;
    int32_t n, corner;  // corner -7: left as it was
  };
  const grid_case cases[] = {
      {40.0f, 35.0f, 0, 3},
      {40.0f, 40.0f, 0, 3},  // a tie keeps the lower corner
      {12.0f, 90.0f, 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d6);
    pass_raster s(16, 12);
    int32_t corner = -7;
    view_reference_grid(s.im, s.v, skewed_grid(c.d3, c.d6), c.n, corner);
    EXPECT_EQ(corner, c.corner);
    const int32_t white = packed(255, 255, 255);
    EXPECT_EQ(s.at(1, 1), white);
    // The grid segment at (5, 6..7) is drawn with one grid step only.
    EXPECT_EQ(s.at(5, 7) == white, c.n == 1);
  }
  pass_raster s(16, 12);
  std::vector<overlay_point> far = skewed_grid(1.0f, 1.0f);
  for (auto& p : far) p.depth = -4e18f;
  int32_t corner = -7;
  view_reference_grid(s.im, s.v, far, 0, corner);
  EXPECT_EQ(corner, -7);
}

TEST(ViewOverlays, RasterPictureColoursFollowTheImageMode) {
  struct mode_case {
    int32_t mode;
    std::array<int, 3> back, curve, grid;
  };
  const mode_case cases[] = {{1, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}},
                             {2, {255, 255, 255}, {255, 255, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    int32_t mode = c.mode;
    platform::draw::set_image_mode(mode);
    pass_raster s(16, 12);
    view_image_pass(s.im, s.v, locked_depth_code, 0, 0, 0, 0);
    EXPECT_EQ(s.at(0, 0), packed(c.back[0], c.back[1], c.back[2]));
    view_render_pass(s.im, s.v, std::vector<overlay_point>{{5.5f, 1.5f, 10.0f}, {5.5f, 9.5f, 10.0f}});
    EXPECT_EQ(s.at(5, 3), packed(c.curve[0], c.curve[1], c.curve[2]));
    int32_t corner = 0;
    view_reference_grid(s.im, s.v, skewed_grid(40.0f, 35.0f), 0, corner);
    EXPECT_EQ(s.at(1, 1), packed(c.grid[0], c.grid[1], c.grid[2]));
    platform::draw::reset_image_state();
  }
}

TEST(ViewOverlays, PerspectiveScalingUndoesTheProjection) {
  physical_view_state view;
  physical_view_matrix matrix;
  matrix.view_matrix = {0.8f, 0.1f, -0.2f, 0.15f, 0.7f, 0.3f, 0.2f, -0.25f, 0.9f};
  for (const float perspective : {0.0f, 0.3f, 0.9f}) {
    SCOPED_TRACE(perspective);
    const screen_point p = project_point_to_screen(view, matrix, 0.31f, -0.12f, 0.27f, perspective, 1.7f);
    const screen_xyz centred = perspective_scale_2d(perspective, {p.u, p.v, p.depth});
    const screen_xyz back = perspective_scale_3d(perspective, centred);
    EXPECT_NEAR(back.u, p.u, 1e-6f);
    EXPECT_NEAR(back.v, p.v, 1e-6f);
    EXPECT_NEAR(back.depth, p.depth, 1e-6f);
  }
}

TEST(ViewOverlays, FirstNodeTableAndOutOfTableNumbers) {
  const std::vector<float> rc(3, 1.0f);
  const std::vector<int32_t> merged{1, 2, 1, 9, 0, 3};
  const projected_nodes nodes{rc, rc, rc, merged};
  EXPECT_EQ(first_node_table(nodes), (std::vector<int32_t>{0, 1, 2, 6}));
  EXPECT_EQ(nodes.merged_of(4), 0);  // merged number beyond the projection
  EXPECT_EQ(nodes.merged_of(7), 0);  // node beyond the table
  EXPECT_EQ(nodes.merged_of(3), 1);
}

}  // namespace hf::graphics::view_overlays_test
