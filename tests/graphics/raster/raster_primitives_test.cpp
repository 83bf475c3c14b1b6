// Segment scan set-up, edge records and depth-tested segments of the view
// image, on small skewed rasters.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics::raster_primitives_test {

// A 32-bit raster of w x h with its depth buffer at 0 and a line colour.
struct raster_fixture {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_image_state im;
  raster_fixture(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h)), depth(image.size()) {
    v = view_raster{image, depth, w, h, 32};
    im.colour_model = 4;
    im.pixel_position_masks[0] = -1;
    im.line_pixel_values.fill(0x123456);
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  int32_t drawn() const {
    int32_t n = 0;
    for (int32_t p : image) n += p != 0 ? 1 : 0;
    return n;
  }
};

TEST(RasterPrimitives, SegmentScanCases) {
  struct row {
    scan_end e1, e2;
    int32_t scan_case;
    bool swapped;
  };
  const row rows[] = {
      {{3.7f, 2.2f}, {3.1f, 2.9f}, 1, false},  // one pixel, order kept
      {{4.5f, 9.0f}, {4.5f, 1.0f}, 2, true},   // vertical given downward
      {{1.0f, 3.0f}, {6.0f, 8.0f}, 4, false},  // 45 degrees is x-major
      {{6.0f, 8.0f}, {5.0f, 1.0f}, 5, true},
      {{9.0f, 2.0f}, {1.0f, 2.0f}, 3, true},
  };
  for (const row& t : rows) {
    scan_end a = t.e1, b = t.e2;
    const segment_scan s = setup_segment_scan(a, b);
    EXPECT_EQ(s.scan_case, t.scan_case);
    EXPECT_EQ(a.x, t.swapped ? t.e2.x : t.e1.x);
    EXPECT_EQ(s.ix1, floor_pixel(a.x));
    if (t.scan_case == 2) {
      EXPECT_GT(s.inv_span, 0.0f);
      EXPECT_LT(s.inv_dy, 0.0f);
    }
  }
  EXPECT_EQ(floor_pixel(-1.5f), -1);
}

TEST(RasterPrimitives, LineStepsOfOnePixelAndOfNoExtent) {
  line_step_values s;
  s.inv_db = 7.0f;
  setup_line_steps(1.0f, 2.0f, 1.0f, 2.0f, s);
  EXPECT_EQ(s.step_case, 1);
  EXPECT_EQ(s.step_ba, 0.0f);
  EXPECT_EQ(s.step_ab, infinite_slope);
  EXPECT_EQ(s.inv_db, 7.0f);
  setup_line_steps(1.0f, 2.1f, 4.0f, 2.6f, s);
  EXPECT_EQ(s.step_case, 1);
  EXPECT_FLOAT_EQ(s.inv_db, 2.0f);
  setup_line_steps(1.0f, 2.0f, 9.0f, 6.0f, s);
  EXPECT_EQ(s.step_case, 2);
  EXPECT_FLOAT_EQ(s.c, 1.5f);
}

TEST(RasterPrimitives, EdgeKindsAndLimitsOfFlatEdges) {
  view_edge e;
  setup_view_edge(7.0f, 3.2f, 2.0f, 3.8f, e);  // one column, given upward
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(e.first_row, 2);
  EXPECT_EQ(edge_limit_down(e, 40, 5.5f), 4);
  EXPECT_EQ(edge_limit_up(e, -3, 5.5f), 6);
  setup_view_edge(4.0f, 1.0f, 4.0f, 9.0f, e);
  EXPECT_EQ(e.kind, 4);
  setup_view_edge(1.0f, 1.5f, 9.0f, 3.5f, e);
  EXPECT_EQ(e.kind, 2);
  setup_view_edge(1.0f, 9.5f, 3.0f, 1.5f, e);
  EXPECT_EQ(e.kind, 3);
  EXPECT_EQ(e.first_column, 1);  // column-major: smaller column first
}

TEST(RasterPrimitives, DepthSegmentKeepsVisiblePixelsInsideTheRaster) {
  raster_fixture f(12, 10);
  view_edge e;
  // A skewed segment leaving the raster at the right.
  setup_view_edge(1.5f, 2.5f, 6.5f, 20.5f, e);
  draw_depth_segment(f.v, f.im, 1.5f, 2.5f, 100.0f, 6.5f, 20.5f, 200.0f, e.kind, e.column_slope, e.intercept,
                     e.row_slope);
  EXPECT_EQ(f.at(1, 2), 0x123456);  // first end
  EXPECT_GT(f.drawn(), 8);
  for (int32_t c = 0; c < 12; ++c) EXPECT_LE(f.depth[static_cast<std::size_t>(c * 10 + 9)], 0);
  // Again, nearer in front: nothing changes behind, ties redraw.
  raster_fixture g(12, 10);
  g.depth.assign(g.depth.size(), 150);
  draw_depth_segment(g.v, g.im, 1.5f, 2.5f, 100.0f, 6.5f, 2.7f, 140.0f, 1, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(g.drawn(), 0);
  draw_depth_segment(g.v, g.im, 4.2f, 5.2f, 150.9f, 4.7f, 5.9f, 32800.0f, 1, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(g.at(4, 5), 0x123456);
  EXPECT_EQ(g.depth[static_cast<std::size_t>(5 * 10 + 4)], 32761);
  // Wholly outside, or behind the eye: nothing.
  raster_fixture h(12, 10);
  draw_depth_segment(h.v, h.im, -5.0f, 1.0f, 10.0f, -2.0f, 8.0f, 10.0f, 2, 7.0f / 3.0f, 12.0f, 3.0f / 7.0f);
  draw_depth_segment(h.v, h.im, 3.0f, 1.0f, 32762.0f, 3.0f, 1.0f, 32800.0f, 1, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(h.drawn(), 0);
}

}  // namespace hf::graphics::raster_primitives_test
