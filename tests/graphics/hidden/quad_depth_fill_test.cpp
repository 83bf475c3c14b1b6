// Tests of the quadrilateral depth fill: the collapsed-edge switch to plane
// depth, empty row ranges that still return the edges, the depth tests, the
// pixels of a convex cell and the outline lines drawn from its edge records.
#include "graphics/hidden/quad_depth_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "raster/display_raster_fixture.h"

namespace hf::graphics::quad_depth_fill_test {

using display_raster_fixture::small_raster;

// A quadrilateral whose edges 1 and 3 have extent e and edges 2 and 4 extent l.
quad_corners strip(float e, float l) { return {{10, 10 + e, 10 + e, 10}, {10, 10, 10 + l, 10 + l}, {5, 5, 5, 5}}; }

struct collapse_case {
  float shortest, longest;
  bool collapsed;
};
constexpr collapse_case collapse_cases[] = {
    {0.01f, 20, true},
    {0.04f, 50, true},
    {0.04f, 30, false},  // not below 0.001 of the longest
    {0.06f, 100, false}, // not below 0.05
};

TEST(QuadDepthFill, CollapsedEdgeNeedsBothBounds) {
  for (const auto& c : collapse_cases) {
    SCOPED_TRACE(c.shortest);
    EXPECT_EQ(has_collapsed_edge(strip(c.shortest, c.longest)), c.collapsed);
  }
}

int count_filled(const small_raster& r) {
  return static_cast<int>(std::count_if(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; }));
}

void fill(small_raster& r, quad_fill_setup& f, int32_t& plane, int32_t limit = 32762) {
  const auto [y0, y1] = std::minmax_element(f.q.y.begin(), f.q.y.end());
  const float lo = *y0, hi = *y1;
  fill_quad_depth(f, plane, r.d, lo, hi, limit);
}

TEST(QuadDepthFill, CollapsedEdgeFillsThePlane) {
  small_raster r(40, 40);
  quad_fill_setup f;
  // The plane z = 1000 + 10 x with a collapsed top edge.
  f.q = {{5, 5.01f, 30, 5}, {5, 5, 30, 30}, {1050, 1050.1f, 1300, 1050}};
  int32_t plane = 0;
  fill(r, f, plane);
  EXPECT_EQ(plane, 1);
  ASSERT_GT(count_filled(r), 0);
  const int16_t at = r.depth[static_cast<std::size_t>(20 * 40 + 10)];
  EXPECT_NEAR(at, 1100, 1);
}

TEST(QuadDepthFill, NoRowStillReturnsTheEdges) {
  small_raster r(40, 40);
  quad_fill_setup f;
  f.q = {{5, 30, 28, 6}, {3.2f, 3.5f, 4.8f, 4.6f}, {9, 9, 9, 9}};
  int32_t plane = 0;
  fill(r, f, plane);
  EXPECT_EQ(count_filled(r), 0);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(f.edges.rec[static_cast<std::size_t>(k)].scan_case, 1);
    // Each edge joins two corners of the reordered quadrilateral.
    const auto& a = f.edges.ends[static_cast<std::size_t>(k)];
    const auto& b = f.edges.ends[static_cast<std::size_t>(k + 4)];
    EXPECT_NE(std::find(f.q.x.begin(), f.q.x.end(), a.x), f.q.x.end());
    EXPECT_NE(std::find(f.q.x.begin(), f.q.x.end(), b.x), f.q.x.end());
  }
}

TEST(QuadDepthFill, RectangleFillsItsInnerPixelsOnly) {
  small_raster r(20, 20);
  quad_fill_setup f;
  f.q = {{2.5f, 10.5f, 10.5f, 2.5f}, {2.5f, 2.5f, 8.5f, 8.5f}, {700, 700, 700, 700}};
  int32_t plane = 0;
  fill(r, f, plane);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      const bool inside = x >= 3 && x <= 9 && y >= 3 && y <= 7;
      EXPECT_EQ(r.depth[static_cast<std::size_t>(y * 20 + x)], inside ? 700 : 0);
    }
  }
}

TEST(QuadDepthFill, DepthTests) {
  {
    SCOPED_TRACE("above the limit nothing is written");
    small_raster r(20, 20);
    quad_fill_setup f;
    f.q = {{2.5f, 10.5f, 10.5f, 2.5f}, {2.5f, 2.5f, 8.5f, 8.5f}, {700, 700, 700, 700}};
    int32_t plane = 0;
    fill(r, f, plane, 699);
    EXPECT_EQ(count_filled(r), 0);
  }
  {
    SCOPED_TRACE("an equal stored depth keeps its value and mask bit");
    small_raster r(20, 20);
    r.fill(0, 19, 0, 19, 700);
    quad_fill_setup f;
    f.q = {{2.5f, 10.5f, 10.5f, 2.5f}, {2.5f, 2.5f, 8.5f, 8.5f}, {700, 700, 700, 700}};
    int32_t plane = 0;
    fill(r, f, plane);
    EXPECT_TRUE(pixel_mask_set(r.d, 5, 5));
  }
}

// A skewed cell written as the part pass writes it: the fill, then its four
// edges as lines. The lines own exactly the outline pixels (mask set), the
// fill owns the inside (mask clear) and no pixel is both.
TEST(QuadDepthFill, SkewedCellAndItsOutlineShareNoPixel) {
  small_raster r(48, 48);
  quad_fill_setup f;
  f.q = {{6.3f, 40.2f, 35.7f, 3.1f}, {4.6f, 10.5f, 41.2f, 33.9f}, {2000, 2600, 3100, 2400}};
  int32_t plane = 0;
  fill(r, f, plane);
  const int filled = count_filled(r);
  EXPECT_GT(filled, 600);
  for (std::size_t k = 0; k < 4; ++k) {
    const scan_end& a = f.edges.ends[k];
    const scan_end& b = f.edges.ends[k + 4];
    write_segment_depth(r.d, a.p, b.x, b.y, b.p, f.edges.rec[k]);
  }
  int lines = 0;
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 48; ++x) lines += pixel_mask_set(r.d, x, y) ? 1 : 0;
  }
  EXPECT_EQ(count_filled(r), filled + lines);
}

}  // namespace hf::graphics::quad_depth_fill_test
