// B-spline basis values, the bicubic interpolation of point tables and the
// adaptive grid of B-spline surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "geometry/surfaces/adaptive_bspline_grid.h"
#include "geometry/surfaces/bicubic_interpolation.h"
#include "geometry/surfaces/bspline_evaluation.h"

namespace hf::geometry {
namespace {

// The point of a cubic net (first index fastest) at (u, v).
vector3 net_point(const std::vector<vector3>& net, std::span<const double> u, std::span<const double> v, double s,
                  double t) {
  bspline_surface b;
  b.ord1 = b.ord2 = 4;
  b.m1 = static_cast<int32_t>(u.size()) + 2;
  b.m2 = static_cast<int32_t>(v.size()) + 2;
  b.knots = clamped_cubic_knots(u);
  const std::vector<double> vk = clamped_cubic_knots(v);
  b.knots.insert(b.knots.end(), vk.begin(), vk.end());
  b.points = net;
  std::vector<vector3> out;
  load_nurbs_object(b, std::span<const double>(&s, 1), std::span<const double>(&t, 1), out);
  return out[0];
}

bspline_surface bilinear_patch() {
  bspline_surface s;
  s.ord1 = s.ord2 = 2;
  s.m1 = s.m2 = 2;
  s.knots = {0, 0, 1, 1, 0, 0, 1, 1};
  s.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  return s;
}

TEST(BsplineBasis, ValuesSumToOneAndEndsAreExact) {
  const std::vector<double> t = {0, 0, 0, 0, 0.3, 0.5, 1, 1, 1, 1};
  std::vector<double> b(6);
  bspline_interval_cache cache;
  for (const double x : {0.0, 0.1, 0.3, 0.49, 0.5, 0.75, 1.0}) {
    SCOPED_TRACE(x);
    (void)bspline_basis_values(t, {}, 6, x, b, cache);
    double sum = 0;
    for (const double v : b) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-14);
  }
  EXPECT_EQ(bspline_basis_values(t, {}, 6, -1.0, b, cache), 1);
  EXPECT_EQ(b[0], 1.0);
  EXPECT_EQ(bspline_basis_values(t, {}, 6, 2.0, b, cache), 9);
  EXPECT_EQ(b[5], 1.0);
  // Weighted values are normalised.
  const std::vector<double> w = {1, 2, 3, 4, 5, 6};
  (void)bspline_basis_values(t, w, 6, 0.4, b, cache);
  double sum = 0;
  for (const double v : b) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-14);
}

TEST(BicubicFit, TwoByTwoNaturalIsTheBilinearPatchAtThirds) {
  const std::vector<double> u = {0, 1}, v = {0, 1};
  const std::vector<vector3> table = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 3}};
  std::vector<vector3> net;
  ASSERT_TRUE(fit_bicubic_surface(table, u, v, {}, {}, {}, {}, net));
  ASSERT_EQ(net.size(), 16u);
  // Along the first index of the first column: 0, 1, 2, 3.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(net[i][0], static_cast<double>(i), 1e-12);
  EXPECT_NEAR(net[1 + 4 * 1][2], 1.0 / 3.0, 1e-12);  // the bilinear z = x y / 3 at (1, 1)
}

TEST(BicubicFit, PlanarTableStaysPlanarAndUnequalSidesInterpolateExactly) {
  const std::vector<double> u = {0, 0.25, 0.5, 0.75, 1}, v = {0, 0.5, 1};
  std::vector<vector3> table, curved;
  for (const double b : v) {
    for (const double a : u) {
      table.push_back({a, b, 0});
      curved.push_back({a, b, std::sin(3 * a) + b * b * a});
    }
  }
  std::vector<vector3> net;
  ASSERT_TRUE(fit_bicubic_surface(table, u, v, {}, {}, {}, {}, net));
  for (const vector3& p : net) EXPECT_EQ(p[2], 0.0);
  ASSERT_TRUE(fit_bicubic_surface(curved, u, v, {}, {}, {}, {}, net));
  for (std::size_t j = 0; j < v.size(); ++j) {
    for (std::size_t i = 0; i < u.size(); ++i) {
      const vector3 p = net_point(net, u, v, u[i], v[j]);
      for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(p[c], curved[i + u.size() * j][c], 1e-12);
    }
  }
}

TEST(BicubicFit, GivenDerivativesReproduceALine) {
  // Points on x = 2 s with the true derivative 2 at both ends.
  const std::vector<double> tau = {0, 0.2, 0.7, 1};
  std::vector<vector3> data;
  for (const double s : tau) data.push_back({2 * s, 0, 0});
  const vector3 d = {2, 0, 0};
  std::vector<vector3> control;
  ASSERT_TRUE(solve_spline_line(data, clamped_cubic_knots(tau), &d, &d, control));
  bspline_surface b;
  b.ord1 = 4, b.ord2 = 1, b.m1 = 6, b.m2 = 1;
  b.knots = clamped_cubic_knots(tau);
  b.knots.push_back(0), b.knots.push_back(1);
  b.points = control;
  std::vector<vector3> out;
  const std::vector<double> s = {0.1, 0.45, 0.9};
  const double zero = 0.5;
  load_nurbs_object(b, s, std::span<const double>(&zero, 1), out);
  for (std::size_t k = 0; k < s.size(); ++k) EXPECT_NEAR(out[k][0], 2 * s[k], 1e-12);
}

TEST(BicubicFit, AbsentMarkerIsTheNaturalEnd) {
  boundary_set marker;
  marker.vectors = {{1.0e30, 5, 5}, {0, 0, 0}};
  EXPECT_FALSE(marker.present());
  boundary_set given;
  given.vectors = {{1, 0, 0}, {1, 0, 0}};
  EXPECT_TRUE(given.present());
  const std::vector<double> u = {0, 1}, v = {0, 1};
  const std::vector<vector3> table = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  std::vector<vector3> natural, marked;
  ASSERT_TRUE(fit_bicubic_surface(table, u, v, {}, {}, {}, {}, natural));
  ASSERT_TRUE(fit_bicubic_surface(table, u, v, marker, {}, {}, {}, marked));
  EXPECT_EQ(natural, marked);
}

TEST(AdaptiveBsplineGrid, BilinearPatchKeepsThreeByThree) {
  bspline_grid_limits limits;
  bspline_point_grid g;
  ASSERT_EQ(evaluate_nurbs_surface_grid(bilinear_patch(), 2.5e-5f, 3, 3, limits, g), bspline_grid_status::done);
  EXPECT_EQ(g.u, (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(g.v, (std::vector<double>{0, 0.5, 1}));
  ASSERT_EQ(g.points.size(), 9u);
  EXPECT_EQ(g.points[1], (std::array<double, 3>{0, 0.5, 0}));  // v index fastest: (u 0, v 0.5)
  const surface_grid_points r = copy_double_grid_to_real(g);
  EXPECT_EQ(r.n1, 3);
  EXPECT_EQ(r.n2, 3);
}

TEST(AdaptiveBsplineGrid, RefinesOnlyTheCurvedDirectionAndReportsLimits) {
  // Degree 2 along u (a parabola in z), degree 1 along v.
  bspline_surface s;
  s.ord1 = 3, s.ord2 = 2, s.m1 = 3, s.m2 = 2;
  s.knots = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1};
  s.points = {{0, 0, 0}, {0.5, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.5, 1, 1}, {1, 1, 0}};
  bspline_grid_limits limits;
  bspline_point_grid g;
  ASSERT_EQ(evaluate_nurbs_surface_grid(s, 2.5e-5f, 3, 3, limits, g), bspline_grid_status::done);
  EXPECT_EQ(g.v.size(), 3u);
  EXPECT_GT(g.u.size(), 30u);
  bspline_grid_limits tight;
  tight.grid_lines = 8;
  EXPECT_EQ(evaluate_nurbs_surface_grid(s, 2.5e-5f, 3, 3, tight, g), bspline_grid_status::u_line_limit);
  tight = {};
  tight.grid_points = 20;
  EXPECT_EQ(evaluate_nurbs_surface_grid(s, 2.5e-5f, 3, 3, tight, g), bspline_grid_status::point_limit);
  // Growing the limits reaches the same grid.
  bspline_point_grid grown;
  ASSERT_TRUE(evaluate_nurbs_surface_grid_growing(s, 2.5e-5f, 3, tight, 1'000'000, grown));
  bspline_point_grid plain;
  limits = {};
  ASSERT_EQ(evaluate_nurbs_surface_grid(s, 2.5e-5f, 3, 3, limits, plain), bspline_grid_status::done);
  EXPECT_EQ(grown.u, plain.u);
  EXPECT_EQ(grown.points, plain.points);
}

TEST(AdaptiveBsplineGrid, FullMultiplicityKnotStartsFromTheDistinctKnots) {
  // A linear u direction with a kink at 0.5 (knot 0.5 twice = the order).
  bspline_surface s;
  s.ord1 = 2, s.ord2 = 2, s.m1 = 4, s.m2 = 2;
  s.knots = {0, 0, 0.5, 0.5, 1, 1, 0, 0, 1, 1};
  s.points = {{0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 1, 1}, {2, 1, 0}};
  bspline_grid_limits limits;
  bspline_point_grid g;
  ASSERT_EQ(evaluate_nurbs_surface_grid(s, 2.5e-5f, 3, 3, limits, g), bspline_grid_status::done);
  EXPECT_EQ(g.u, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

// Lines of a surface given by a function of (u, v), counting the points.
struct counted_lines {
  std::function<std::array<double, 3>(double, double)> at;
  int64_t points = 0;
  bspline_lines_evaluator evaluator() {
    return [this](std::span<const double> lines, std::span<const double> across, bool lines_at_u,
                  std::span<std::array<double, 3>> out) {
      for (std::size_t k = 0; k < lines.size(); ++k) {
        for (std::size_t i = 0; i < across.size(); ++i) {
          out[k * across.size() + i] = lines_at_u ? at(lines[k], across[i]) : at(across[i], lines[k]);
        }
      }
      points += static_cast<int64_t>(out.size());
    };
  }
};

TEST(AdaptiveBsplineGrid, APointNotFiniteEndsTheRefinementAtOnce) {
  for (const double bad : {std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(bad);
    counted_lines c{[bad](double u, double v) { return std::array<double, 3>{u, v, u > 0.4 && v > 0.4 ? bad : 0.0}; }};
    bspline_grid_limits limits;
    bspline_point_grid g;
    EXPECT_EQ(evaluate_nurbs_surface_grid(bilinear_patch(), 2.5e-5f, 3, 3, limits, g, c.evaluator()),
              bspline_grid_status::not_finite);
    EXPECT_EQ(c.points, 9);  // the first 3 x 3 grid
  }
}

TEST(AdaptiveBsplineGrid, GrowingSkipsTheLimitsThatStopAtTheSamePlace) {
  // A surface no grid within the bounds can follow; each pass doubles the
  // lines both ways (3, 5, 9, ... 513). The first limit stops the grid of
  // 257 x 257 before the pass to 513 x 513; the limits 120000 and 180000
  // would stop it there again and are passed over; 270000 takes it to
  // 513 x 513, and the next step, 405000, would stop it there again and is
  // past the bound: it is kept, without an evaluation.
  counted_lines c{[](double u, double v) { return std::array<double, 3>{u, v, std::sin(4e4 * u) * std::sin(4e4 * v)}; }};
  bspline_grid_limits limits;
  const bspline_grid_growth growth{.max_points = 300'000, .max_lines = 100'000, .factor_num = 3, .factor_den = 2};
  bspline_point_grid g;
  EXPECT_FALSE(evaluate_nurbs_surface_grid_growing(bilinear_patch(), 2.5e-5f, 3, limits, growth, g, c.evaluator()));
  EXPECT_EQ(limits.grid_points, 405'000);
  EXPECT_EQ(limits.grid_lines, 1000);
  EXPECT_EQ(c.points, 257 * 257 + 513 * 513);
}

TEST(AdaptiveBsplineGrid, CollapsedEdgesSnapToTheirMidpoint) {
  surface_grid_points g;
  g.resize(3, 2);  // first index 1..3, second 1..2
  // Points (1, b) all within the tolerance of each other: a pole.
  const float xs[] = {0, 1, 2, 1e-7f, 1, 2};
  const float ys[] = {0, 0, 0, 0, 1, 1};
  for (std::size_t k = 0; k < 6; ++k) g.x[k] = xs[k], g.y[k] = ys[k];
  EXPECT_EQ(snap_collapsed_grid_edges(g, 1.0e-6f), 4);
  EXPECT_EQ(g.x[0], g.x[3]);
  EXPECT_FLOAT_EQ(g.x[0], 0.5e-7f);
  // Two-point edges stay unless their ends meet.
  surface_grid_points open;
  open.resize(2, 2);
  open.x = {0, 1, 0, 1};
  open.y = {0, 0, 1, 1};
  EXPECT_EQ(snap_collapsed_grid_edges(open, 1.0e-6f), 0);
}

// A small surface is snapped as its unit-size copy is: a skewed 3 x 3 patch
// of each side, its first edge a pole whose middle point lies 1e-7 of the
// side off (a pole's rounding at unit size), keeps its other edges and
// snaps the pole at the default tolerance. At an absolute 1e-6 every edge of
// a patch of side 1e-6 or below collapsed.
TEST(AdaptiveBsplineGrid, SmallSurfacesKeepTheirEdgesAndSnapTheirPoles) {
  for (const double side : {1e-12, 1e-9, 1e-6, 3e-6, 0.01, 1.0}) {
    SCOPED_TRACE(side);
    surface_grid_points g;
    g.resize(3, 3);
    for (int b = 0; b < 3; ++b) {
      for (int a = 0; a < 3; ++a) {
        // Along the pole (a = 0) every point is the corner, but the middle one.
        const double u = 0.5 * a, v = a == 0 ? (b == 1 ? 1e-7 : 0.0) : 0.5 * b;
        const auto k = static_cast<std::size_t>(3 * b + a);
        g.x[k] = static_cast<float>(side * (0.3 + u + 0.2 * v));
        g.y[k] = static_cast<float>(side * (-0.1 + 0.1 * u + v));
        g.z[k] = static_cast<float>(side * (0.4 + 0.3 * u * v));
      }
    }
    EXPECT_EQ(snap_collapsed_grid_edges(g, 1.0e-6f), 4);
    EXPECT_EQ(g.x[0], g.x[3]);
    EXPECT_EQ(g.y[3], g.y[6]);
  }
}

}  // namespace
}  // namespace hf::geometry
