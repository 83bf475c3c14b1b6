// Parameter-space numerics of trimmed surfaces: the index mapping and its
// inverse, clipping, the loop tests, the interior seed and triangle measures.
#include "geometry/trimmed/parameter_numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// Loops as two columns (all u, then all v) with their start list.
struct loop_set {
  std::vector<float> columns;
  std::vector<int32_t> starts{1};
  std::vector<std::pair<float, float>> pending;
  void add(std::vector<std::pair<float, float>> pts) {
    pts.push_back(pts.front());
    for (auto& p : pts) pending.push_back(p);
    starts.push_back(static_cast<int32_t>(pending.size()) + 1);
  }
  loop_columns view() {
    columns.clear();
    for (auto& p : pending) columns.push_back(p.first);
    for (auto& p : pending) columns.push_back(p.second);
    return {columns, static_cast<int32_t>(pending.size())};
  }
  int32_t count() const { return static_cast<int32_t>(starts.size()) - 1; }
};

const std::vector<double> tu{0.0, 1.0, 3.0, 4.0};
const std::vector<double> tv{-1.0, 1.0, 2.0};

TEST(ParameterNumerics, IndexMappingIsExactAtTableValuesAndExtendsWithEndSpacings) {
  for (std::size_t i = 0; i < tu.size(); ++i) {
    double fu = 0, fv = 0;
    map_parameter_piecewise_linear(tu[i], tv[std::min<std::size_t>(i, 2)], tu, tv, fu, fv);
    EXPECT_EQ(fu, static_cast<double>(i + 1));
    EXPECT_EQ(fv, static_cast<double>(std::min<std::size_t>(i, 2) + 1));
  }
  double fu = 0, fv = 0;
  map_parameter_piecewise_linear(4.5, -2.0, tu, tv, fu, fv);
  EXPECT_DOUBLE_EQ(fu, 4.5);  // half the last spacing beyond
  EXPECT_DOUBLE_EQ(fv, 0.5);  // half the first spacing below
  map_parameter_piecewise_linear(2.0, 1.5, tu, tv, fu, fv);
  EXPECT_DOUBLE_EQ(fu, 2.5);
  EXPECT_DOUBLE_EQ(fv, 2.5);
}

TEST(ParameterNumerics, TableInterpolationInvertsTheMapping) {
  double u = 0, v = 0;
  interpolate_table_at_index(0.5, 3.0, tu, tv, u, v);
  EXPECT_DOUBLE_EQ(u, -0.5);  // below tu[0] with the first spacing
  EXPECT_EQ(v, 2.0);
  interpolate_table_at_index(4.0, 1.0, tu, tv, u, v);
  EXPECT_EQ(u, 4.0);
  EXPECT_EQ(v, -1.0);
  for (double f : {1.25, 2.5, 3.75, 4.5, -0.5}) {
    double fu = 0, fv = 0;
    interpolate_table_at_index(f, 1.5, tu, tv, u, v);
    map_parameter_piecewise_linear(u, v, tu, tv, fu, fv);
    EXPECT_NEAR(fu, f, 1e-12);
    EXPECT_NEAR(fv, 1.5, 1e-12);
  }
}

TEST(ParameterNumerics, SegmentClippingStopsShortOfTheBox) {
  double x = 0, y = 0;
  interpolate_on_segment(0, 0, 0.5, 0.25, -1, 1, -1, 1, x, y);  // end inside: still 0.9995 of the way
  EXPECT_DOUBLE_EQ(x, 0.5 * static_cast<double>(0.9995f));
  EXPECT_DOUBLE_EQ(y, 0.25 * static_cast<double>(0.9995f));
  interpolate_on_segment(0, 0, 4, 1, -1, 1, -1, 1, x, y);
  EXPECT_NEAR(x, 0.9995, 1e-7);
  EXPECT_LT(x, 1.0);
  interpolate_on_segment(0.5, 0.5, -3, -7, -1, 1, -1, 1, x, y);
  EXPECT_GT(y, -1.0);
  EXPECT_NEAR(y, -0.9992, 1e-4);
}

TEST(ParameterNumerics, CellLocationLooksOnlyAtExistingNeighbours) {
  // 4 x 3 nodes: 3 x 2 cells; cells (1,1) and (3,2) clean.
  const int32_t nu = 4, nv = 3;
  std::vector<int32_t> mask(1, 0);
  run::set_packed_bit(mask, 0, 1);
  run::set_packed_bit(mask, 1 * (nu - 1) + 2, 1);
  EXPECT_EQ(locate_parameter_cell(1.5, 1.5, nu, nv, mask, 0.3f), 1);   // (1,1): its right neighbour differs, far
  EXPECT_EQ(locate_parameter_cell(1.8, 1.5, nu, nv, mask, 0.3f), 0);   // close to that side
  EXPECT_EQ(locate_parameter_cell(3.9, 2.5, nu, nv, mask, 0.3f), 1);   // last column: no right neighbour
  EXPECT_EQ(locate_parameter_cell(3.1, 2.5, nu, nv, mask, 0.3f), 0);   // left neighbour (2,2) differs
  EXPECT_EQ(locate_parameter_cell(0.5, 1.5, nu, nv, mask, 0.3f), 1);   // outside the cells
  EXPECT_EQ(locate_parameter_cell(2.5, 3.1, nu, nv, mask, 0.3f), 1);
  EXPECT_EQ(locate_parameter_cell(2.1, 1.5, nu, nv, mask, 0.3f), 0);   // (2,1) next to clean (1,1)
}

TEST(ParameterNumerics, NearLoopTestIsStrictAndSkipsNullSegments) {
  loop_set s;
  s.add({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const auto l = s.view();
  EXPECT_EQ(point_near_trim_loops(l, s.starts, s.count(), 0.0f, 0.0f, 0.0f), 1);  // d2 = 0 never near
  EXPECT_EQ(point_near_trim_loops(l, s.starts, s.count(), 0.01f, 0.5f, 0.05f), 0);
  EXPECT_EQ(point_near_trim_loops(l, s.starts, s.count(), 0.01f, 0.5f, 0.5f), 1);
  EXPECT_EQ(point_near_trim_loops(l, s.starts, s.count(), 0.01f, -0.05f, 0.5f), 0);  // the closing segment
}

TEST(ParameterNumerics, WindingAngleSeparatesInsideOutsideAndVertices) {
  loop_set s;
  s.add({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  const auto l = s.view();
  const int64_t n = s.starts[1] - s.starts[0];
  EXPECT_EQ(loop_winding_angle(l, 1, n, 1.0, 1.0, 1e-8f), 0);
  EXPECT_EQ(loop_winding_angle(l, 1, n, 3.0, 1.0, 1e-8f), 1);
  EXPECT_EQ(loop_winding_angle(l, 1, n, 2.0, 2.0, 1e-8f), 1);  // a loop vertex is outside
  // On a segment between vertices that segment adds -pi: with the rest the sum is -pi/2 - pi.
  EXPECT_EQ(loop_winding_angle(l, 1, n, 1.0, 0.0, 1e-8f), 1);
}

TEST(ParameterNumerics, SeedPointLiesBetweenCrossingsFarFromTheLoops) {
  loop_set s;
  s.add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  s.add({{4, 4}, {6, 4}, {6, 6}, {4, 6}});  // a hole in the middle
  const auto l = s.view();
  float x = -1, y = -1;
  find_interior_seed_point(0, 10, 0, 10, l, s.starts, s.count(), x, y);
  EXPECT_EQ(loop_winding_angle(l, 1, 5, x, y, 1e-6f), 0);
  EXPECT_EQ(loop_winding_angle(l, 6, 5, x, y, 1e-6f), 1);
  // No crossing at all leaves the point as it was.
  x = -1, y = -1;
  find_interior_seed_point(0, 10, 20, 30, l, s.starts, s.count(), x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST(ParameterNumerics, SeedPointTakesAnyNumberOfCrossings) {
  // A comb of 700 teeth crosses each scan line 1400 times: the crossing
  // list is sized from the loop, never a fixed table.
  std::vector<std::pair<float, float>> comb;
  const int teeth = 700;
  for (int k = 0; k < teeth; ++k) {
    comb.push_back({static_cast<float>(2 * k), 0});
    comb.push_back({static_cast<float>(2 * k), 10});
    comb.push_back({static_cast<float>(2 * k + 1), 10});
    comb.push_back({static_cast<float>(2 * k + 1), 1});
  }
  comb.push_back({static_cast<float>(2 * teeth), 1});
  comb.push_back({static_cast<float>(2 * teeth), 0});
  loop_set s;
  s.add(comb);
  const auto l = s.view();
  float x = -1, y = -1;
  find_interior_seed_point(0, 1400, 0, 10, l, s.starts, s.count(), x, y);
  EXPECT_EQ(y, 5.0f);  // farthest from the points at v = 0, 1 and 10
  EXPECT_EQ(x - 2 * std::floor(x / 2), 0.5f);  // the middle of a tooth
}

TEST(ParameterNumerics, VertexOnScanLineCountsOnceForEachSegmentItTops) {
  // A diamond with its side vertices on the middle scan line v = 5: each
  // counts once, as the upper end of its lower segment.
  loop_set s;
  s.add({{0, 5}, {5, 0}, {10, 5}, {5, 10}});
  const auto l = s.view();
  float x = -1, y = -1;
  find_interior_seed_point(0, 10, 0, 10, l, s.starts, s.count(), x, y);
  EXPECT_EQ(y, 5.0f);
  EXPECT_EQ(x, 5.0f);
}

TEST(ParameterNumerics, NearestPolylinePoint) {
  loop_set s;
  s.add({{0, 0}, {2, 0}, {2, 2}});
  const auto l = s.view();
  double x = 1, y = -1;
  nearest_point_on_trim_polyline(l, 1, 4, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  x = 3, y = 3;
  nearest_point_on_trim_polyline(l, 1, 4, x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  // One point: no segment moves it, but it passes through single precision.
  x = 0.1, y = 0.2;
  nearest_point_on_trim_polyline(l, 1, 1, x, y);
  EXPECT_EQ(x, static_cast<double>(0.1f));
  EXPECT_EQ(y, static_cast<double>(0.2f));
}

TEST(ParameterNumerics, ShapeMeasures) {
  const std::vector<double> x{0, 1, 0.5, 0, 2, 4};
  const std::vector<double> y{0, 0, std::sqrt(0.75), 1, 0, 0};
  auto m = triangle_shape_measures(1, 2, 3, x, y);
  EXPECT_FLOAT_EQ(m.lengths[0], 1);
  EXPECT_FLOAT_EQ(m.lengths[1], 1);
  EXPECT_FLOAT_EQ(m.lengths[2], 1);
  EXPECT_FLOAT_EQ(m.area, 0.4330127f);
  EXPECT_FLOAT_EQ(m.ratio, 1);
  m = triangle_shape_measures(1, 2, 4, x, y);
  EXPECT_FLOAT_EQ(m.ratio, 1.2071068f);
  EXPECT_FLOAT_EQ(m.area, 0.5f);
  m = triangle_shape_measures(1, 5, 6, x, y);  // collinear
  EXPECT_EQ(m.area, 0);
  EXPECT_EQ(m.ratio, degenerate_shape_ratio);
  m = triangle_shape_measures(1, 1, 2, x, y);  // repeated vertex
  EXPECT_EQ(m.lengths[0], 0);
  EXPECT_EQ(m.ratio, degenerate_shape_ratio);
}

}  // namespace
}  // namespace hf::geometry::trimmed
