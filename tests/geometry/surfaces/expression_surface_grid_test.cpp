// The adaptive grid of expression surfaces and the spreading routines.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/services/polyline_services.h"
#include "geometry/surfaces/expression_surface_grid.h"

namespace hf::geometry {
namespace {

// Three starting lines each way and a tolerance of 1e-5 unless a test says otherwise. The
// tolerance comes last here but goes ahead of the counts in the call.
expression_surface_grid grid_of(const surface_point_function& f, float u0, float u1, float v0, float v1,
                                int32_t nu = 3, int32_t nv = 3, float tolerance = 1.0e-5f) {
  return evaluate_function_surface_grid(f, u0, u1, v0, v1, tolerance, nu, nv);
}

// All three coordinates are linear in u and v, so the start lines already reproduce the plane and
// no line is added: v from -1 to 3 keeps its middle line at 1.
TEST(ExpressionSurfaceGrid, PlaneKeepsTheStartingGrid) {
  const expression_surface_grid g = grid_of([](float u, float v, float& x, float& y, float& z) {
    x = 2 * u;
    y = v;
    z = 0.25f + u - v;
  }, 0, 1, -1, 3);
  EXPECT_EQ(g.nu, 3);
  EXPECT_EQ(g.nv, 3);
  EXPECT_EQ(g.u, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(g.v, (std::vector<float>{-1, 1, 3}));
  // Entry (i, j) sits at i * nv + j, so 2 * 3 + 1 is the last u line and the middle v line, where
  // x = 2 * 1.
  EXPECT_FLOAT_EQ(g.x[2 * 3 + 1], 2.0f);  // (u = 1, v = 1): v index fastest
  EXPECT_FLOAT_EQ(g.y[2 * 3 + 1], 1.0f);
}

TEST(ExpressionSurfaceGrid, StartingCounts) {
  const surface_point_function flat = [](float u, float v, float& x, float& y, float& z) { x = u, y = v, z = 0; };
  struct count_case { int32_t asked, started; };
  // Requests below 3 are raised to 3 and 4 becomes 5, while 3 and 7 stay. The surface is flat, so
  // nu after the call is still the starting count.
  for (const count_case c : {count_case{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 5}, {7, 7}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(grid_of(flat, 0, 1, 0, 1, c.asked, c.asked).nu, c.started);
  }
}

TEST(ExpressionSurfaceGrid, RefinesOnlyWhereTheSurfaceBends) {
  // Curved in v only.
  const expression_surface_grid g = grid_of([](float u, float v, float& x, float& y, float& z) {
    x = u, y = std::cos(v), z = std::sin(v);
  }, 0, 1, 0, 3);
  EXPECT_EQ(g.nu, 3);
  EXPECT_GT(g.nv, 9);
  EXPECT_FLOAT_EQ(g.v.front(), 0.0f);
  EXPECT_FLOAT_EQ(g.v.back(), 3.0f);
  EXPECT_TRUE(std::is_sorted(g.v.begin(), g.v.end()));
  // Widened before multiplying so that the product cannot overflow 32 bits.
  EXPECT_LT(int64_t{g.nu} * g.nv, 3 * 20000);
  // A single point and a collapsed u range keep their starting lines.
  const expression_surface_grid point = grid_of([](float, float, float& x, float& y, float& z) { x = y = z = 1; },
                                                0, 1, 0, 1);
  EXPECT_EQ(point.nu * point.nv, 9);
  const expression_surface_grid line = grid_of([](float u, float v, float& x, float& y, float& z) {
    x = u, y = std::cos(v), z = std::sin(v);
  }, 2, 2, 0, 3);
  // Only nu is checked, since the surface still bends along v.
  EXPECT_EQ(line.nu, 3);
}

// Forty radians each way is over six turns, so bending alone would ask for a very dense grid at
// this tolerance.
TEST(ExpressionSurfaceGrid, GrowthStopsAtThePointLimit) {
  const expression_surface_grid g = grid_of([](float u, float v, float& x, float& y, float& z) {
    x = std::cos(40 * u) * std::cos(40 * v), y = std::sin(40 * u), z = std::sin(40 * v);
  }, 0, 1, 0, 1);
  EXPECT_GE(int64_t{g.nu} * g.nv, 1000);
  EXPECT_LT(int64_t{g.nu} * g.nv, 40000);
  EXPECT_EQ(g.x.size(), static_cast<std::size_t>(g.nu) * static_cast<std::size_t>(g.nv));
}

TEST(ExpressionSurfaceGrid, SpreadingInPlace) {
  // Two columns of two rows spread into four rows: rows 1 and 3 are new.
  std::vector<float> b{1, 2, 3, 4, 0, 0, 0, 0};
  const std::vector<int32_t> mask{0, 1, 0, 1};
  // A mask entry of 1 takes the next source row and 0 gives a zero row. Source and target are one
  // vector, so values must move before their slots are overwritten: zeroing slot 0 first would
  // lose the 1.
  expand_rows_by_mask(b, 2, b, 4, 2, mask);
  EXPECT_EQ(b, (std::vector<float>{0, 1, 0, 2, 0, 3, 0, 4}));
  std::vector<float> c{1, 2, 3, 4, 0, 0};
  const std::vector<int32_t> all{1, 1, 0};
  // A column's rows lie together, so {1, 2} and {3, 4} stay put and the third column is zero.
  expand_columns_by_mask(c, 2, c, 3, 2, all);
  EXPECT_EQ(c, (std::vector<float>{1, 2, 3, 4, 0, 0}));
  std::vector<double> d{5, 6, 0, 0};
  // With one row per column, 5 moves to slot 1 and 6 to slot 3.
  expand_columns_by_mask_dbl(d, 2, d, 4, 1, mask);
  EXPECT_EQ(d, (std::vector<double>{0, 5, 0, 6}));
}

}  // namespace
}  // namespace hf::geometry
