// Depth ranges of surfaces, curves and the current part: the block walk and
// its edge-touching blocks, the index window, the mask, the point chain, and
// the part's faces, edges, corners, eye plane and grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/view/depth_ranges.h"
#include "run/utilities/bit_fields.h"
#include "view/part_region_fixture.h"

namespace hf::graphics {
namespace {

// An ni x nj grid with screen x = (i - 1) / 10 + x0, y = (j - 1) / 10 and
// depth 100 j + i.
struct grid {
  int32_t ni, nj;
  std::vector<float> x, y, d;
  grid(int32_t ni_, int32_t nj_, float x0 = 0.0f) : ni(ni_), nj(nj_) {
    for (int32_t j = 1; j <= nj; ++j) {
      for (int32_t i = 1; i <= ni; ++i) {
        x.push_back(static_cast<float>(i - 1) / 10.0f + x0);
        y.push_back(static_cast<float>(j - 1) / 10.0f);
        d.push_back(static_cast<float>(100 * j + i));
      }
    }
  }
};

TEST(SurfaceDepthRange, BlocksOfTheGrid) {
  // Step 3 on 10 x 10: blocks start at 1, 4, 7, 10. A window x in
  // (0.85, 2) reaches only the last column's blocks: i = 10 alone (x 0.9)
  // and the blocks 7-10 that include it.
  grid g(10, 10);
  depth_range r;
  depth_range_surface_grid(g.x, g.y, g.d, 10, 10, {0.85f, 2, 0, 1}, r, 3);
  EXPECT_FLOAT_EQ(r.minimum, 107);
  EXPECT_FLOAT_EQ(r.maximum, 1010);
  // A window whose left edge is the grid's right edge: touching, not taken.
  depth_range none;
  depth_range_surface_grid(g.x, g.y, g.d, 10, 10, {0.9f, 2, 0, 1}, none, 3);
  EXPECT_EQ(none.minimum, huge_real);
  // One row: the walk still visits it.
  grid row(5, 1);
  depth_range one;
  depth_range_surface_grid(row.x, row.y, row.d, 5, 1, {0, 1, -1, 1}, one, 0);
  EXPECT_FLOAT_EQ(one.minimum, 101);
  EXPECT_FLOAT_EQ(one.maximum, 105);
}

TEST(SurfaceDepthRange, IndexWindowWrapsRows) {
  grid g(4, 4);
  std::vector<float> surface(20, 0.0f);
  surface[5] = 2;  // i 2 .. 3, j 3 .. 5 (row 5 is row 1)
  surface[6] = 3;
  surface[7] = 3;
  surface[8] = 5;
  const screen_window all{-1, 2, -1, 2};
  depth_range r;
  depth_range_surface_window(g.x, g.y, g.d, 4, 4, surface, true, all, r, 0);
  EXPECT_FLOAT_EQ(r.minimum, 102);
  EXPECT_FLOAT_EQ(r.maximum, 403);
  // Outside a picture window the whole grid counts.
  depth_range whole;
  depth_range_surface_window(g.x, g.y, g.d, 4, 4, surface, false, all, whole, 0);
  EXPECT_FLOAT_EQ(whole.minimum, 101);
  EXPECT_FLOAT_EQ(whole.maximum, 404);
  // i1 = i2 contributes nothing; neither does a window starting outside.
  surface[7] = 2;
  depth_range none;
  depth_range_surface_window(g.x, g.y, g.d, 4, 4, surface, true, all, none, 0);
  surface[5] = -1;
  surface[7] = 3;
  depth_range_surface_window(g.x, g.y, g.d, 4, 4, surface, true, all, none, 0);
  EXPECT_EQ(none.maximum, -huge_real);
  // The window the radius surfaces lay down (first i 0): no zoom box set
  // it, and the whole grid counts in a picture window too.
  std::fill(surface.begin(), surface.end(), 0.0f);
  depth_range laid;
  depth_range_surface_window(g.x, g.y, g.d, 4, 4, surface, true, all, laid, 0);
  EXPECT_FLOAT_EQ(laid.minimum, 101);
  EXPECT_FLOAT_EQ(laid.maximum, 404);
}

TEST(SurfaceDepthRange, QuadsMaskAndTriangles) {
  grid g(3, 3);
  // Two extra points after the grid for the triangle.
  g.x.insert(g.x.end(), {0.5f, 0.6f});
  g.y.insert(g.y.end(), {0.5f, 0.6f});
  g.d.insert(g.d.end(), {-5.0f, 9000.0f});
  const std::vector<int32_t> triangles{1, 2, 1, 0, 0, 0, 0, 0, 0};
  const std::vector<int32_t> no_cells(1, 0);
  const screen_window all{-1, 2, -1, 2};
  depth_range r;
  depth_range_quad_grid(g.x, g.y, g.d, 3, 3, no_cells, triangles, 1, all, r);
  EXPECT_FLOAT_EQ(r.minimum, -5);
  EXPECT_FLOAT_EQ(r.maximum, 9000);  // no far-depth bound for surfaces
  // Only the cell at i = 1, j = 0 (bit 1 * 2 + 0): points 2, 3, 6, 5.
  std::vector<int32_t> one_cell(1, 0);
  run::set_packed_bit(one_cell, 2, 1);
  depth_range c;
  depth_range_quad_grid(g.x, g.y, g.d, 3, 3, one_cell, {}, 0, all, c);
  EXPECT_FLOAT_EQ(c.minimum, 102);
  EXPECT_FLOAT_EQ(c.maximum, 203);
  // A record naming a point outside the arrays is skipped.
  const std::vector<int32_t> quads{1, 2, 5, 4, 1, 2, 99, 4};
  depth_range q;
  depth_range_quad_records(g.x, g.y, g.d, quads, 2, all, q);
  EXPECT_FLOAT_EQ(q.minimum, 101);
  EXPECT_FLOAT_EQ(q.maximum, 202);
}

TEST(SurfaceDepthRange, PointChain) {
  const screen_window w{0, 1, 0, 1};
  depth_range r;
  const std::vector<float> single{0.5f, 0.5f, 3.0f};
  depth_range_point_chain(single, 1, w, r);
  EXPECT_EQ(r.minimum, huge_real);
  // A segment across the window with both ends outside adds both ends; a
  // far depth is ignored.
  const std::vector<float> chain{-1, 0.5f, 2, 2, 0.5f, 4, 3, 0.5f, far_depth};
  depth_range_point_chain(chain, 3, w, r);
  EXPECT_FLOAT_EQ(r.minimum, 2);
  EXPECT_FLOAT_EQ(r.maximum, 4);
}

// Projected part nodes: screen x, y from the full indices, depth 0.1 I.
struct projected {
  std::vector<float> x, y, d;
  explicit projected(const part_fixture& f) {
    for (std::size_t n = 0; n < f.a.size(); ++n) {
      x.push_back(f.a[n] / 10.0f);
      y.push_back(f.b[n] / 10.0f);
      d.push_back(f.a[n] / 10.0f);
    }
  }
};

TEST(PartDepthRange, FacesEdgesCornersAndGrid) {
  part_fixture f({1, 3}, {1, 3}, {1, 3});
  projected p(f);
  const screen_window w{0, 1, 0, 1};
  depth_range r;
  part_region_depth_range(f.region(), p.x, p.y, p.d, {}, 0, w, r);
  EXPECT_FLOAT_EQ(r.minimum, 0.1f);
  EXPECT_FLOAT_EQ(r.maximum, 0.3f);

  // Eye plane: a depth of exactly 1.5 never counts; one just below does.
  p.d[f.at(3, 3, 3)] = 1.5f;
  p.d[f.at(3, 1, 1)] = 1.4999f;
  depth_range e;
  part_region_depth_range(f.region(), p.x, p.y, p.d, {}, 0, w, e);
  EXPECT_FLOAT_EQ(e.maximum, 1.4999f);

  // A dead node at the middle of face I = 3 kills that face only: its
  // depth (through the face) is gone, the edges and corners remain.
  part_fixture g({1, 3}, {1, 3}, {1, 3});
  projected q(g);
  q.d[g.at(3, 2, 2)] = 1.0f;
  depth_range with;
  part_region_depth_range(g.region(), q.x, q.y, q.d, {}, 0, w, with);
  EXPECT_FLOAT_EQ(with.maximum, 1.0f);
  g.items.corners = false;
  g.status[g.at(3, 1, 1)] = -15;
  depth_range dead;
  part_region_depth_range(g.region(), q.x, q.y, q.d, {}, 0, w, dead);
  EXPECT_FLOAT_EQ(dead.maximum, 0.3f);

  // The grid depths count only with the switch on, with no window test.
  const std::vector<float> depths{-4.0f, 1.2f};
  depth_range grid_off, grid_on;
  part_region_depth_range(g.region(), q.x, q.y, q.d, depths, 0, w, grid_off);
  part_region_depth_range(g.region(), q.x, q.y, q.d, depths, 1, {5, 6, 5, 6}, grid_on);
  EXPECT_FLOAT_EQ(grid_off.minimum, 0.1f);
  EXPECT_FLOAT_EQ(grid_on.minimum, -4.0f);
}

TEST(PartDepthRange, QuadraticCellsLeaveAnOddLastInterval) {
  // Faces only, spans of 3 intervals in quadratic order: one 2 x 2 cell per
  // face, so nodes at index 4 of the in-plane directions are never reached.
  part_fixture f({1, 4}, {1, 4}, {1, 4});
  f.items.edges = f.items.corners = false;
  projected p(f);
  for (float& d : p.d) d = 0.0f;
  p.d[f.at(1, 4, 4)] = 0.9f;
  p.d[f.at(1, 3, 2)] = 0.5f;
  const screen_window w{-1, 2, -1, 2};
  depth_range r;
  part_region_depth_range(f.region(2), p.x, p.y, p.d, {}, 0, w, r);
  EXPECT_FLOAT_EQ(r.maximum, 0.5f);
  depth_range linear;
  part_region_depth_range(f.region(1), p.x, p.y, p.d, {}, 0, w, linear);
  EXPECT_FLOAT_EQ(linear.maximum, 0.9f);
}

}  // namespace
}  // namespace hf::graphics
