// The analytic and 2D-curve projection kernels on points whose feet are
// known exactly, and on the points where each kernel must fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>
#include <vector>

#include "geometry/projection/analytic_kernels.h"
#include "geometry/projection/swept_curve_kernels.h"
#include "point_expectations.h"

namespace hf::geometry {
namespace {

using testing::expect_near;
using testing::z_axis;

constexpr float root_half = 0.70710678f;

// Words of a 2D curve from (first, second) pairs.
std::vector<int32_t> curve_words(std::initializer_list<float> values) {
  std::vector<int32_t> w;
  for (float v : values) w.push_back(std::bit_cast<int32_t>(v));
  return w;
}

struct kernel_case {
  const char* name;
  point3 in, foot, normal;
};

TEST(AnalyticKernels, ExactFeetAndNormals) {
  point3 p, n;
  const auto check = [&](const kernel_case& c, int32_t fail) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fail, 0);
    expect_near(p, c.foot);
    expect_near(n, c.normal);
  };
  const kernel_case sphere{"sphere", {0, 0, 10}, {0, 0, 4}, {0, 0, 1}};
  p = sphere.in;
  check(sphere, project_to_sphere(p, 4, n));
  const kernel_case torus{"torus", {5, 0, 0}, {4, 0, 0}, {1, 0, 0}};
  p = torus.in;
  check(torus, project_to_torus(p, z_axis, 3, 0, 1, n));
  const kernel_case plane{"plane by coefficients", {1, 1, 5}, {1, 1, 2}, {0, 0, 1}};
  p = plane.in;
  check(plane, project_to_plane_equation(p, 0, 0, 2, 4, n));
  const kernel_case cylinder{"cylinder", {3, 0, 5}, {2, 0, 5}, {1, 0, 0}};
  p = cylinder.in;
  check(cylinder, project_to_cylinder(p, z_axis, 2, n));
  const kernel_case cone{"cone", {2, 0, 0}, {1, 0, 1}, {-root_half, 0, root_half}};
  p = cone.in;
  project_to_cone(p, z_axis, 0.785398163f, n);
  check(cone, 0);
  const kernel_case lower{"cone, lower nappe", {1, 0, -1}, {1, 0, -1}, {root_half, 0, root_half}};
  p = lower.in;
  project_to_cone(p, z_axis, 0.785398163f, n);
  check(lower, 0);
  const kernel_case apex{"cone, on the axis", {0, 0, 3}, {0, 0, 0}, {0, 0, 1}};
  p = apex.in;
  project_to_cone(p, z_axis, 0.5f, n);
  check(apex, 0);
  const kernel_case split{"plane through the origin", {1, 2, 3}, {1, 2, 0}, {0, 0, 1}};
  p = split.in;
  unit_normal_split(p, z_axis, n);
  check(split, 0);
}

TEST(AnalyticKernels, EllipsoidAxisPointsGoToThePoleOnTheirSide) {
  const kernel_case cases[] = {
      {"above", {0, 0, 5}, {0, 0, 2}, {0, 0, 1}},
      {"centre counts as above", {0, 0, 0}, {0, 0, 2}, {0, 0, 1}},
      {"below", {0, 0, -3}, {0, 0, -2}, {0, 0, -1}},
      {"equator", {3, 0, 0}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const kernel_case& c : cases) {
    SCOPED_TRACE(c.name);
    point3 p = c.in, n{};
    project_to_ellipsoid(p, z_axis, 2, 1, n);
    expect_near(p, c.foot, 2e-4f);
    expect_near(n, c.normal, 2e-4f);
  }
}

TEST(AnalyticKernels, EllipsoidFootIsTheNearestPoint) {
  point3 p{1, 0, 1}, n{};
  project_to_ellipsoid(p, z_axis, 2, 1, n);
  // On the ellipse x^2 + z^2 / 4 = 1, and the offset lies along the normal.
  EXPECT_NEAR(p[0] * p[0] + p[2] * p[2] / 4, 1, 1e-4);
  const float ox = 1 - p[0], oz = 1 - p[2];
  EXPECT_NEAR(ox * n[2] - oz * n[0], 0, 1e-3);
}

// Random points about prolate, oblate and round ellipsoids: the foot is the
// nearest point of a dense sampling of the meridian, to the bisection's
// width, on the point's side of the equator.
TEST(AnalyticKernels, EllipsoidFeetAreTheNearestPointsOnRandomPoints) {
  struct shape {
    float along, across;
  };
  constexpr shape shapes[] = {{1, 2}, {2, 1}, {1.5f, 1.5f}, {3, 0.5f}};
  uint32_t state = 77;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f * 8.0f - 4.0f;
  };
  for (const shape& sh : shapes) {
    SCOPED_TRACE(sh.along);
    for (int k = 0; k < 300; ++k) {
      const point3 q{next(), next(), next()};
      point3 p = q, n{};
      project_to_ellipsoid(p, z_axis, sh.along, sh.across, n);
      const double r = std::hypot(double{q[0]}, double{q[1]});
      double best = 1e30;
      for (int m = 0; m <= 20000; ++m) {
        const double a = 1.57079632679 * m / 20000;
        const double dz = sh.along * std::cos(a) - std::fabs(q[2]), dr = sh.across * std::sin(a) - r;
        best = std::min(best, dz * dz + dr * dr);
      }
      const double fr = std::hypot(double{p[0]}, double{p[1]});
      EXPECT_NEAR(fr * fr / (sh.across * sh.across) + p[2] * p[2] / (sh.along * sh.along), 1.0, 1e-5);
      const double d2 = (fr - r) * (fr - r) + (std::fabs(p[2]) - std::fabs(q[2])) * (std::fabs(p[2]) - std::fabs(q[2]));
      EXPECT_LE(std::sqrt(d2), std::sqrt(best) + 2e-4) << q[0] << " " << q[1] << " " << q[2];
      EXPECT_GE(p[2] * (q[2] < 0 ? -1.0f : 1.0f), 0.0f);
    }
  }
}

TEST(AnalyticKernels, ParaboloidSolvesTheNearestPointCubic) {
  // r = t^2 about z; from (2, 0, 1) the nearest-point condition is
  // 2t^3 - 3t - 1 = 0, whose root beyond t0 is (1 + sqrt 3) / 2.
  point3 p{2, 0, 1}, n{};
  ASSERT_EQ(project_to_paraboloid(p, z_axis, 1, 0, 0, 0, 0, 0, n), 0);
  const float t = (1 + std::sqrt(3.0f)) / 2;
  expect_near(p, {t * t, 0, t}, 1e-4f);
  const float slope = 2 * t, length = std::sqrt(1 + slope * slope);
  expect_near(n, {1 / length, 0, -slope / length}, 1e-4f);
}

// The least distance from (t0, h) to the profile r = a t^2 + b t + c by a
// dense scan of t, refined around the best sample.
double dense_profile_distance(double t0, double h, double a, double b, double c) {
  const auto d2 = [&](double t) {
    const double r = (a * t + b) * t + c;
    return (t - t0) * (t - t0) + (r - h) * (r - h);
  };
  double best_t = -20, best = d2(best_t);
  for (double t = -20; t <= 20; t += 1e-3) {
    if (d2(t) < best) best = d2(t), best_t = t;
  }
  for (double step = 1e-4; step > 1e-9; step /= 10) {
    for (double t = best_t - 10 * step; t <= best_t + 10 * step; t += step) {
      if (d2(t) < best) best = d2(t), best_t = t;
    }
  }
  return std::sqrt(best);
}

TEST(AnalyticKernels, ParaboloidTakesTheNearestRootOfTheCubic) {
  // From (3.5, 0, 1) on r = t^2 the cubic's slope is 0 at t0 = 1, where
  // Newton's method stops; from (3, 0, 0) on r = t^2 + 1 the cubic's root at
  // t0 = 0 is a local maximum of the distance between two nearest feet; the
  // other points are ones whose iteration from t0 settles on a farther root.
  // Each foot must be as near as the dense scan's.
  struct parab {
    float a, b, c;
  };
  std::vector<std::pair<parab, point3>> cases{{{1, 0, 0}, {3.5f, 0, 1}}, {{1, 0, 1}, {3, 0, 0}}};
  uint32_t state = 7;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f * 8.0f - 4.0f;
  };
  for (int k = 0; k < 300; ++k) cases.push_back({{0.5f, 0, 1}, {next(), next(), next()}});
  for (int k = 0; k < 100; ++k) cases.push_back({{0.3f, 0.4f, -1}, {next(), next(), next()}});
  for (const auto& [q, start] : cases) {
    point3 p = start, n{};
    if (start[0] == 0 && start[1] == 0) continue;
    ASSERT_EQ(project_to_paraboloid(p, z_axis, q.a, q.b, q.c, 0, 0, 0, n), 0);
    const double h = std::hypot(double{start[0]}, double{start[1]});
    const double want = dense_profile_distance(start[2], h, q.a, q.b, q.c);
    const double got = std::sqrt(std::pow(double{p[0]} - start[0], 2) + std::pow(double{p[1]} - start[1], 2) +
                                 std::pow(double{p[2]} - start[2], 2));
    EXPECT_NEAR(got, want, 1e-4 * (1 + want)) << start[0] << " " << start[1] << " " << start[2];
    EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]));
  }
}

// A closed paraboloid (mode 2) is its profile between the roots, whose ends
// are the poles: the foot of a point off the axis must be as near as the
// nearest point of that arc.
TEST(AnalyticKernels, ClosedParaboloidFootIsTheNearestPointOfTheArc) {
  struct closed {
    float a, b, c, low, high;
  };
  constexpr closed shapes[] = {{1, 0, -1, -1, 1}, {-0.5f, 0, 2, -2, 2}, {0.5f, 0.5f, -1, -2, 1}};
  uint32_t state = 11;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f * 8.0f - 4.0f;
  };
  for (const closed& q : shapes) {
    SCOPED_TRACE(q.a);
    for (int k = 0; k < 200; ++k) {
      const point3 start{next(), next(), next()};
      point3 p = start, n{};
      ASSERT_EQ(project_to_paraboloid(p, z_axis, q.a, q.b, q.c, 2, q.low, q.high, n), 0);
      const double h = std::hypot(double{start[0]}, double{start[1]});
      double want2 = 1e30;
      for (int m = 0; m <= 20000; ++m) {
        const double t = q.low + (q.high - q.low) * m / 20000;
        const double r = (q.a * t + q.b) * t + q.c;
        want2 = std::min(want2, (t - start[2]) * (t - start[2]) + (r - h) * (r - h));
      }
      const double want = std::sqrt(want2);
      const double got = std::sqrt(std::pow(double{p[0]} - start[0], 2) + std::pow(double{p[1]} - start[1], 2) +
                                   std::pow(double{p[2]} - start[2], 2));
      EXPECT_NEAR(got, want, 1e-4 * (1 + want)) << start[0] << " " << start[1] << " " << start[2];
      EXPECT_GE(p[2], q.low - 1e-6f);
      EXPECT_LE(p[2], q.high + 1e-6f);
    }
  }
}

TEST(AnalyticKernels, ClosedParaboloidAxisPoints) {
  // r = t^2 - 1, closed by its roots -1 and 1.
  point3 p{0, 0, 5}, n{};
  ASSERT_EQ(project_to_paraboloid(p, z_axis, 1, 0, -1, 2, -1, 1, n), 0);
  expect_near(p, {0, 0, 1});
  expect_near(n, {0, 0, -1});
  p = {0, 0, 0.5f};
  n = {7, 7, 7};
  EXPECT_EQ(project_to_paraboloid(p, z_axis, 1, 0, -1, 2, -1, 1, n), projection_failed);
  expect_near(p, {0, 0, 0.5f});
  expect_near(n, {7, 7, 7});
  EXPECT_EQ(project_to_paraboloid(p, z_axis, 1, 0, -1, 0, -1, 1, n), projection_failed);
}

TEST(AnalyticKernels, FailuresLeaveThePoint) {
  point3 p{0, 0, 0}, n{9, 9, 9};
  EXPECT_EQ(project_to_sphere(p, 4, n), projection_failed);
  p = {0, 0, 1e-20f};
  EXPECT_EQ(project_to_sphere(p, 4, n), projection_failed);
  expect_near(n, {9, 9, 9});
  p = {0, 0, 5};
  EXPECT_EQ(project_to_cylinder(p, z_axis, 2, n), projection_failed);
  expect_near(p, {0, 0, 5});
  expect_near(n, {0, 0, 0});  // the radial vector
  EXPECT_EQ(project_to_torus(p, z_axis, 3, 0, 1, n), projection_failed);
  p = {3, 0, 0};
  EXPECT_EQ(project_to_torus(p, z_axis, 3, 0, 1, n), projection_failed);
  expect_near(p, {3, 0, 0});
  p = {1, 1, 1};
  n = {9, 9, 9};
  EXPECT_EQ(project_to_plane_equation(p, 0, 0, 0, 4, n), projection_failed);
  expect_near(p, {1, 1, 1});
  expect_near(n, {9, 9, 9});
}

// The plane 0.3 x + 0.5 y - 0.8 z = 0.4 given by its coefficients times a
// factor is the same plane at every factor: the feet and normals of points
// about it are those of the plain coefficients, within the rounding of the
// scaled ones, by the one-point kernel and by the batch of a decoded
// surface. Below about 1e-19 the sum of squares vanished (1e-25: no point
// moved) or lost bits (1e-20: feet 3e-6 off), above about 1e19 it
// overflowed (no point moved).
TEST(AnalyticKernels, PlanesByCoefficientsOfAnySizeKeepTheirFeet) {
  std::vector<point3> points;
  for (int i = 0; i < 24; ++i) {
    points.push_back({-2.0f + 0.19f * static_cast<float>(i), 1.5f - 0.13f * static_cast<float>(i),
                      0.7f * std::sin(1.3f * static_cast<float>(i))});
  }
  const auto feet_of = [&points](double f, bool batch) {
    const auto scaled = [f](double v) { return static_cast<float>(v * f); };
    const float a = scaled(0.3), b = scaled(0.5), c = scaled(-0.8), d = scaled(0.4);
    std::vector<point3> feet(points.size()), normals(points.size());
    std::vector<int32_t> fails(points.size());
    if (batch) {
      analytic_surface s;
      EXPECT_TRUE(decode_analytic_surface(static_cast<int32_t>(surface_type::coefficient_plane),
                                          {0, 0, 0, a, b, c, d}, s));
      project_points_to_analytic_surface(s, points, feet, normals, fails);
    } else {
      for (std::size_t i = 0; i < points.size(); ++i) {
        feet[i] = points[i];
        fails[i] = project_to_plane_equation(feet[i], a, b, c, d, normals[i]);
      }
    }
    for (const int32_t fail : fails) EXPECT_EQ(fail, 0);
    return std::make_pair(feet, normals);
  };
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "one point");
    const auto [unit_feet, unit_normals] = feet_of(1.0, batch);
    for (const double f : {1e-30, 1e-25, 1e-20, 1e-13, 3e15, 1e20, 1e30}) {
      SCOPED_TRACE(f);
      const auto [feet, normals] = feet_of(f, batch);
      for (std::size_t i = 0; i < points.size(); ++i) {
        expect_near(feet[i], unit_feet[i], 1e-6f);
        expect_near(normals[i], unit_normals[i], 1e-6f);
      }
    }
  }
}

struct revolved_case {
  const char* name;
  std::vector<int32_t> curve;
  point3 in, foot, normal;
  int32_t status;
};

TEST(SweptCurveKernels, RevolvedCurve) {
  const std::vector<int32_t> wall = curve_words({1, 0, 1, 10});
  const revolved_case cases[] = {
      {"side", wall, {3, 0, 4}, {1, 0, 4}, {1, 0, 0}, 0},
      {"first end", wall, {3, 0, -1}, {1, 0, 0}, {1, 0, 0}, foot_at_curve_end},
      {"near the last end", wall, {3, 0, 9.8f}, {1, 0, 9.8f}, {1, 0, 0}, foot_near_curve_end},
      {"negative radii, found on the point's side", curve_words({-1, 0, -1, 10}), {0, 3, 4}, {0, 1, 4},
       {0, 1, 0}, 0},
      {"axis point, curve reaching the axis", curve_words({0, 0, 1, 5}), {0, 0, 3}, {0, 0, 0}, {0, 0, 1}, 0},
      {"inner corner: summed normals", curve_words({1, 0, 1, 10, 3, 10}), {0.9f, 0, 9.8f}, {1, 0, 9.8f},
       {root_half, 0, -root_half}, 0},
  };
  for (const revolved_case& c : cases) {
    SCOPED_TRACE(c.name);
    point3 p = c.in, n{};
    EXPECT_EQ(project_to_revolved_curve(p, z_axis, curve_points{c.curve}, n), c.status);
    expect_near(p, c.foot);
    expect_near(n, c.normal);
  }
}

TEST(SweptCurveKernels, RevolvedCurveFailures) {
  const std::vector<int32_t> wall = curve_words({1, 0, 1, 10});
  const std::vector<int32_t> collapsed = curve_words({1, 1, 1, 1, 1, 1});
  for (const auto& [curve, in, status] : {std::tuple{wall, point3{0, 0, 4}, projection_failed},
                                          std::tuple{collapsed, point3{3, 0, 4}, curve_without_segment}}) {
    point3 p = in, n{5, 5, 5};
    EXPECT_EQ(project_to_revolved_curve(p, z_axis, curve_points{curve}, n), status);
    expect_near(p, in);
    expect_near(n, {5, 5, 5});
  }
}

TEST(SweptCurveKernels, ExtrudedCurve) {
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::vector<int32_t> bend = curve_words({0, 0, 10, 0, 10, 10});
  point3 p{12, 5, 3}, n{};
  project_to_extruded_curve(p, std::span<const float, 9>(identity), curve_points{bend}, n);
  expect_near(p, {10, 5, 3});
  expect_near(n, {-1, 0, 0});
  // Within 3 % of the corner on the winning segment: the two normals summed.
  p = {9.9f, 2, -1};
  project_to_extruded_curve(p, std::span<const float, 9>(identity), curve_points{bend}, n);
  expect_near(p, {9.9f, 2, 0});
  expect_near(n, {-root_half, 0, root_half});
  // A frame turning local u to y and w to x.
  const float turned[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  p = {3, 12, 5};
  project_to_extruded_curve(p, std::span<const float, 9>(turned), curve_points{bend}, n);
  expect_near(p, {3, 10, 5});
  expect_near(n, {0, -1, 0});
  // No usable segment: nothing moves.
  const std::vector<int32_t> collapsed = curve_words({2, 2, 2, 2});
  p = {1, 2, 3};
  n = {4, 4, 4};
  project_to_extruded_curve(p, std::span<const float, 9>(identity), curve_points{collapsed}, n);
  expect_near(p, {1, 2, 3});
  expect_near(n, {4, 4, 4});
}

}  // namespace
}  // namespace hf::geometry
