// The numerics of the derived and sampled pieces: the curve between two
// curves, the adaptive sampling of expression curves and of B-spline curves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/curve_segment_support.h"
#include "geometry/services/space_curve_numerics.h"

namespace hf::geometry {
namespace {

// Picks every third float, starting at 0, from points packed as x, y, z.
std::vector<float> xs(const std::vector<float>& p) {
  std::vector<float> x;
  for (std::size_t k = 0; k < p.size(); k += 3) x.push_back(p[k]);
  return x;
}

void expect_near_list(const std::vector<float>& got, const std::vector<float>& want) {
  // The assertion returns from this helper only, before the loop can index past the shorter list;
  // the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << "at " << k;
}

TEST(InterpolatedCurve, TakesTheVerticesOfBothCurvesByArcLength) {
  // Vertices at 0, 0.4, 1 and at 0, 0.25, 0.5, 0.75, 1 of normalised length.
  const std::vector<float> a{0, 0, 0, 4, 0, 0, 10, 0, 0};
  const std::vector<float> b{0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0, 4, 1, 0};
  // The merged fractions are 0, 0.25, 0.4, 0.5, 0.75 and 1. Parameter 0 gives curve a, 10 long, so
  // x is ten times each fraction.
  const std::vector<float> at0 = interpolate_between_curves(a, b, 0);
  expect_near_list(xs(at0), {0, 2.5f, 4, 5, 7.5f, 10});
  const std::vector<float> at1 = interpolate_between_curves(a, b, 1);
  // Parameter 1 gives curve b, 4 long: the vertex a has at 0.4 lands at x = 1.6, where b has none.
  expect_near_list(xs(at1), {0, 1, 1.6f, 2, 3, 4});
  for (std::size_t k = 1; k < at1.size(); k += 3) EXPECT_EQ(at1[k], 1.0f);
}

TEST(InterpolatedCurve, MergesVerticesAtTheSameFraction) {
  // Both have a vertex at 0.5; the shared end gives no repeated last point.
  const std::vector<float> a{0, 0, 0, 1, 0, 0, 2, 0, 0};
  const std::vector<float> b{0, 2, 0, 3, 2, 0, 6, 2, 0};
  const std::vector<float> mid = interpolate_between_curves(a, b, 0.5f);
  // At fraction 0.5 the curves are at x = 1 and x = 3, halfway 2; the ends 2 and 6 give 4.
  expect_near_list(xs(mid), {0, 2, 4});
  // A curve of no length stays at its point.
  const std::vector<float> dot{5, 5, 5, 5, 5, 5};
  const std::vector<float> d = interpolate_between_curves(a, dot, 1);
  // Two points at least, so the index from the end below cannot wrap round.
  ASSERT_GE(d.size(), 6u);
  EXPECT_EQ(d[d.size() - 3], 5.0f);
}

TEST(ExpressionCurve, StraightAndDegenerateCurvesKeepTheNineSamples) {
  const auto line = [](float u) { return std::array<float, 3>{u, 2 * u, 3 * u}; };
  const std::vector<float> p = sample_expression_curve(line, 0, 1);
  ASSERT_EQ(p.size(), 27u);
  // Floats 12 and 13 are x and y of the fifth of nine samples, at u = 4/8.
  EXPECT_EQ(p[12], 0.5f);
  EXPECT_EQ(p[13], 1.0f);
  const std::vector<float> same = sample_expression_curve(line, 2, 2);
  ASSERT_EQ(same.size(), 27u);
  for (std::size_t k = 0; k < same.size(); k += 3) EXPECT_EQ(same[k], 2.0f);
}

TEST(ExpressionCurve, KeepsOnlyMidpointsOffTheirChords) {
  const auto circle = [](float u) { return std::array<float, 3>{std::cos(u), std::sin(u), 0}; };
  const std::vector<float> p = sample_expression_curve(circle, 0, 3.0f);
  EXPECT_GT(p.size() / 3, 9u);
  EXPECT_LT(p.size() / 3, 5000u);
  for (std::size_t k = 0; k < p.size(); k += 3) {
    // Added points must come from the expression itself, since a chord's midpoint would fall
    // inside the circle.
    EXPECT_NEAR(std::hypot(p[k], p[k + 1]), 1.0f, 1e-5f);
  }
  const auto tight = [](float u) { return std::array<float, 3>{std::cos(u), std::sin(u), 0}; };
  // About 1590 turns leave the first samples 1250 radians apart, yet the point count must stay
  // bounded.
  EXPECT_LT(sample_expression_curve(tight, 0, 10000.0f).size() / 3, 5000u);
}

TEST(NurbsSampling, LinearCurveGivesItsControlPointsAndTheAddedMidpoint) {
  const std::vector<float> knots{0, 0, 1, 1};
  const std::vector<float> control{0, 0, 0, 2, 0, 0};
  // One zero stands here instead of a weight per control point, and the expected points are those
  // of the unweighted line.
  const std::vector<float> w{0};
  EXPECT_EQ(place_points_on_nurbs_curve(knots, control, w, 1e-5f, 0),
            (std::vector<float>{0, 0, 0, 1, 0, 0, 2, 0, 0}));
}

TEST(NurbsSampling, RationalQuarterCircleStaysOnTheCircle) {
  const std::vector<float> knots{0, 0, 0, 1, 1, 1};
  const std::vector<float> control{1, 0, 0, 1, 1, 0, 0, 1, 0};
  // The middle weight, cos 45 degrees, makes this quadratic an exact quarter circle.
  const std::vector<float> w{1, std::sqrt(0.5f), 1};
  const std::vector<float> p = place_points_on_nurbs_curve(knots, control, w, 1e-5f, 0);
  ASSERT_GT(p.size() / 3, 3u);
  EXPECT_EQ(p[0], 1.0f);
  // Second from the end is y of the last point, (0, 1, 0).
  EXPECT_EQ(p[p.size() - 2], 1.0f);
  for (std::size_t k = 0; k < p.size(); k += 3) EXPECT_NEAR(std::hypot(p[k], p[k + 1]), 1.0f, 1e-5f);
  // A repeated interior knot puts two samples at one parameter.
  const std::vector<float> k2{0, 0, 0.5f, 0.5f, 1, 1};
  // The two middle control points coincide, so the curve stays unbroken across the double knot at
  // 0.5.
  const std::vector<float> c2{0, 0, 0, 1, 1, 0, 1, 1, 0, 2, 0, 0};
  const std::vector<float> q = place_points_on_nurbs_curve(k2, c2, std::vector<float>{0}, 1e-5f, 0);
  int at_corner = 0;
  // Each comparison adds 0 or 1, so this counts samples exactly at the corner.
  for (std::size_t k = 0; k < q.size(); k += 3) at_corner += q[k] == 1.0f && q[k + 1] == 1.0f;
  EXPECT_EQ(at_corner, 2);
}

}  // namespace
}  // namespace hf::geometry
