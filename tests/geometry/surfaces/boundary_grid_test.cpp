// The Coons patch of four boundary polylines and the polyline evaluation it
// uses.
#include "geometry/surfaces/boundary_grid.h"

#include <gtest/gtest.h>

namespace hf::geometry {
namespace {

using line = std::vector<float>;

void expect_point(const surface_grid_points& g, int i, int j, float x, float y) {
  const std::size_t k = static_cast<std::size_t>((j - 1) * g.n1 + (i - 1));
  EXPECT_NEAR(g.x[k], x, 1e-6) << "(" << i << "," << j << ")";
  EXPECT_NEAR(g.y[k], y, 1e-6) << "(" << i << "," << j << ")";
}

TEST(BoundaryGrid, UnitSquareAndPlacement) {
  const line c1{0, 0, 0, 0.5f, 0, 0, 1, 0, 0}, c2{1, 0, 0, 1, 0.5f, 0, 1, 1, 0};
  const line c3{0, 1, 0, 0.5f, 1, 0, 1, 1, 0}, c4{0, 0, 0, 0, 0.5f, 0, 0, 1, 0};
  surface_grid_points g;
  const std::array<float, 6> box = coons_grid_from_boundaries(c1, c2, c3, c4, 3, 3, identity_transformation, g);
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) expect_point(g, i, j, 0.5f * static_cast<float>(i - 1), 0.5f * static_cast<float>(j - 1));
  }
  EXPECT_EQ(box, (std::array<float, 6>{0, 1, 0, 1, 0, 0}));
  // A quarter turn about z and a shift: M p + T.
  const surface_transformation turn{5, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1};
  (void)coons_grid_from_boundaries(c1, c2, c3, c4, 3, 3, turn, g);
  expect_point(g, 3, 1, 5, 1);
}

TEST(BoundaryGrid, SidesKeepTheirOwnSpacing) {
  // Row 1 has its inner point at 0.2, row 3 at 0.6: the middle row blends.
  const line c1{0, 0, 0, 0.2f, 0, 0, 1, 0, 0}, c3{0, 1, 0, 0.6f, 1, 0, 1, 1, 0};
  const line c2{1, 0, 0, 1, 0.5f, 0, 1, 1, 0}, c4{0, 0, 0, 0, 0.5f, 0, 0, 1, 0};
  surface_grid_points g;
  (void)coons_grid_from_boundaries(c1, c2, c3, c4, 3, 3, identity_transformation, g);
  expect_point(g, 2, 1, 0.2f, 0);
  expect_point(g, 2, 3, 0.6f, 1);
  const std::size_t middle = 4;
  EXPECT_GT(g.x[middle], 0.2f);
  EXPECT_LT(g.x[middle], 0.6f);
}

TEST(BoundaryGrid, CollapsedSideAndRepeatedPoint) {
  // A triangle: the side i = 1 is a single point given three times; its
  // column stays at that point. c2 repeats its middle point.
  const line c1{0, 0, 0, 1, 0, 0}, c3{0, 0, 0, 0, 1, 0};
  const line c2{1, 0, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0, 1, 0}, c4{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  surface_grid_points g;
  (void)coons_grid_from_boundaries(c1, c2, c3, c4, 2, 4, identity_transformation, g);
  for (int j = 1; j <= 4; ++j) expect_point(g, 1, j, 0, 0);
  expect_point(g, 2, 2, 0.5f, 0.5f);
  expect_point(g, 2, 3, 0.5f, 0.5f);
  expect_point(g, 2, 4, 0, 1);
  const line t{0, 0.5f, 0.5f, 1};
  EXPECT_EQ(interpolate_polyline_at(c2, t, 0.5f), (std::array<float, 3>{0.5f, 0.5f, 0}));
}

}  // namespace
}  // namespace hf::geometry
