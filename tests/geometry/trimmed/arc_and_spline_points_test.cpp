// The circular arc through three points of space and the B-spline curve
// points at a list of parameters, as the trimming loops and the curve
// command use them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/services/space_curve_numerics.h"

namespace hf::geometry {
namespace {

bool arc_of(const std::array<std::array<float, 3>, 3>& p, space_arc& arc) {
  const std::array<float, 3> x{p[0][0], p[1][0], p[2][0]}, y{p[0][1], p[1][1], p[2][1]}, z{p[0][2], p[1][2], p[2][2]};
  return arc_through_three_points(x, y, z, arc);
}

std::array<float, 3> arc_point(const space_arc& a, float degrees) {
  const float t = degrees * 3.14159265f / 180.0f;
  std::array<float, 3> q{};
  for (std::size_t k = 0; k < 3; ++k) q[k] = a.centre[k] + a.u[k] * std::cos(t) + a.v[k] * std::sin(t);
  return q;
}

TEST(ArcThroughThreePoints, HalfCircleThroughTheSecondPoint) {
  space_arc a;
  ASSERT_TRUE(arc_of({{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}}, a));
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(a.centre[k], 0.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(a.end_degrees - a.start_degrees), 180.0f, 1e-4f);
  const auto mid = arc_point(a, 0.5f * (a.start_degrees + a.end_degrees));
  EXPECT_NEAR(mid[0], 0.0f, 1e-5f);
  EXPECT_NEAR(mid[1], 1.0f, 1e-5f);
  const auto start = arc_point(a, a.start_degrees);
  EXPECT_NEAR(start[0], 1.0f, 1e-5f);
}

TEST(ArcThroughThreePoints, DegenerateAndFarPointsFail) {
  space_arc a;
  EXPECT_FALSE(arc_of({{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}, a));          // co-linear
  EXPECT_FALSE(arc_of({{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}}, a));          // coincident
  EXPECT_FALSE(arc_of({{{1, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, a));          // two coincide
  // A millimetre circle far from the origin is judged against that distance.
  EXPECT_FALSE(arc_of({{{1.0e4f, 0, 0}, {1.0e4f, 1.0e-3f, 0}, {1.0e4f + 1.0e-3f, 0, 0}}}, a));
  EXPECT_TRUE(arc_of({{{1.0f, 0, 0}, {1.0f, 1.0e-3f, 0}, {1.0f + 1.0e-3f, 0, 0}}}, a));
}

// A clamped cubic: knots 0 0 0 0 1 1 1 1 and four control points.
struct cubic {
  std::vector<float> knots{0, 0, 0, 0, 1, 1, 1, 1};
  std::vector<float> control{0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
};

TEST(BsplineCurvePoints, ClampedCubicEndsAndMiddle) {
  const cubic c;
  const std::vector<float> u{-0.5f, 0.0f, 0.5f, 1.0f, 1.5f};
  std::vector<float> x(5), y(5), z(5);
  evaluate_bspline_curve_points(c.knots, c.control, {}, {}, 0, u, x, y, z);
  EXPECT_FLOAT_EQ(x[1], 0.0f);
  EXPECT_FLOAT_EQ(x[2], 2.0f);  // (0 + 3 + 9 + 4) / 8
  EXPECT_FLOAT_EQ(y[2], 1.5f);  // (0 + 6 + 6 + 0) / 8
  EXPECT_FLOAT_EQ(x[3], 4.0f);
  EXPECT_FLOAT_EQ(y[3], 0.0f);
  // Beyond the knots the end spans are carried on.
  EXPECT_LT(x[0], 0.0f);
  EXPECT_GT(x[4], 4.0f);
  const std::vector<float> twos(4, 2.0f);
  std::vector<float> rx(5), ry(5), rz(5);
  evaluate_bspline_curve_points(c.knots, c.control, twos, {}, 0, u, rx, ry, rz);
  for (std::size_t k = 1; k < 4; ++k) {
    EXPECT_NEAR(rx[k], x[k], 1e-6f);
    EXPECT_NEAR(ry[k], y[k], 1e-6f);
  }
}

TEST(BsplineCurvePoints, SelectionCodeLeavesOtherPoints) {
  const cubic c;
  const std::vector<float> u{0.0f, 0.5f, 1.0f};
  const std::vector<int32_t> codes{0, 4, 3};
  std::vector<float> x(3, -9.0f), y(3, -9.0f), z(3, -9.0f);
  evaluate_bspline_curve_points(c.knots, c.control, {}, codes, 4, u, x, y, z);
  EXPECT_EQ(x[0], -9.0f);
  EXPECT_FLOAT_EQ(x[1], 2.0f);
  EXPECT_EQ(x[2], -9.0f);
}

}  // namespace
}  // namespace hf::geometry
