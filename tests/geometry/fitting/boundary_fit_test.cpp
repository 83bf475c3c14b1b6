// The boundary-curve fit and its driver: the sphere patch within tolerance
// as single Bezier segments with the merged 4 x 4 surface in the tail,
// failures that keep the tail, straight two-point chains, one-sided and
// refused refinement, noise below the tolerance, the bounded work estimate
// and the merge of nearly equal knots.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "fit_test_points.h"
#include "geometry/curves_3d/bspline_polyline_numerics.h"
#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {
namespace boundary_fit_testing {

using fit_test::flagged_point;

// Clamped knots of one Bezier segment, k + 1 zeros followed by k + 1 ones. For k = 3 that makes 8
// knots, the count the tests below take as the sign of a curve that gained no knot.
std::vector<float> bezier_knots(int32_t k) {
  std::vector<float> t(static_cast<size_t>(k + 1), 0.0f);
  t.insert(t.end(), static_cast<size_t>(k + 1), 1.0f);
  return t;
}

// Evaluates a cubic at a single parameter: ts holds one value, so p receives exactly one point of
// three coordinates.
std::array<float, 3> curve_at(const std::vector<float>& knots, const std::vector<float>& control, float t) {
  std::array<float, 3> p{};
  const std::array<float, 1> ts{t};
  evaluate_bspline_points(knots, {}, control, 3, ts, p);
  return p;
}

// Root-mean-square distance of the chain's inner points from the curve.
float chain_rms(const std::vector<float>& knots, const std::vector<float>& control, const std::vector<float>& chain,
                const std::vector<float>& t) {
  double sum = 0;
  size_t n = 0;
  // Both ends are skipped because the curve is held at the corners there. Writing j + 1 < t.size()
  // keeps the unsigned comparison right for an empty chain as well, where t.size() - 1 would wrap.
  for (size_t j = 1; j + 1 < t.size(); ++j, ++n) {
    const auto p = curve_at(knots, control, t[j]);
    for (size_t a = 0; a < 3; ++a) sum += std::pow(p[a] - chain[3 * j + a], 2);
  }
  // The divisor counts points, not coordinates, so the result is a distance. A two-point chain has
  // no inner point and gives 0 instead of dividing by zero.
  return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

// Fit input words for four chains (points and parameters) and no interior.
std::vector<int32_t> make_fit_input(const std::array<std::vector<float>, 4>& points,
                                    const std::array<std::vector<float>, 4>& t) {
  std::vector<int32_t> w(6);
  // Four chains share three corners between neighbours, hence the start at -3; the closing corner
  // stays in the list twice, as the first and the last point. Chains of 41, 2, 2 and 2 points give
  // 47 - 3 = 44 loop points.
  int64_t n = -3;
  for (int b = 0; b < 4; ++b) {
    w[static_cast<size_t>(b)] = static_cast<int32_t>(t[static_cast<size_t>(b)].size());
    n += w[static_cast<size_t>(b)];
  }
  w[4] = 0;
  w[5] = 4;
  std::vector<float> loop, params;
  for (size_t b = 0; b < 4; ++b)
    for (size_t i = b == 0 ? 0 : 1; i < t[b].size(); ++i) {
      loop.insert(loop.end(), points[b].begin() + static_cast<std::ptrdiff_t>(3 * i),
                  points[b].begin() + static_cast<std::ptrdiff_t>(3 * i + 3));
      // A corner shared by two chains has one parameter slot, which takes 0, the start of the next
      // chain, in place of the end of the one before. The last point of chain 4 has no successor
      // and keeps its own value.
      params.push_back(i + 1 == t[b].size() && b < 3 ? 0.0f : t[b][i]);
    }
  params.front() = 0.0f;
  EXPECT_EQ(static_cast<int64_t>(params.size()), n);
  for (float v : loop) w.push_back(std::bit_cast<int32_t>(v));
  for (float v : params) w.push_back(std::bit_cast<int32_t>(v));
  return w;
}

// A square's straight sides 2 and 4 (two points each) around chains 1 and 3.
struct square_chains {
  std::array<std::vector<float>, 4> points;
  std::array<std::vector<float>, 4> t;
};
// The four chains must form one loop, so p3 has to run against p1: side 2 goes from the last point
// of p1 to the first of p3, side 4 from the last of p3 back to the first of p1. Taking the corners
// from the chains keeps the loop closed even when their ends carry noise.
square_chains square_around(std::vector<float> p1, std::vector<float> t1, std::vector<float> p3,
                            std::vector<float> t3) {
  square_chains s;
  s.points[0] = p1;
  s.t[0] = t1;
  s.points[2] = p3;
  s.t[2] = t3;
  // Offsets of the last points of the two chains; each chain needs at least one point, or the
  // subtraction wraps.
  const size_t l1 = p1.size() - 3, l3 = p3.size() - 3;
  s.points[1] = {p1[l1], p1[l1 + 1], p1[l1 + 2], p3[0], p3[1], p3[2]};
  s.points[3] = {p3[l3], p3[l3 + 1], p3[l3 + 2], p1[0], p1[1], p1[2]};
  s.t[1] = s.t[3] = {0.0f, 1.0f};
  return s;
}

// Needs n of at least 2, since the step is 1 / (n - 1): 41 values lie 1/40 apart, and the first
// and last are exactly 0 and 1.
std::vector<float> even_parameters(size_t n) {
  std::vector<float> t(n);
  for (size_t i = 0; i < n; ++i) t[i] = static_cast<float>(i) / static_cast<float>(n - 1);
  return t;
}

struct fitted_curves {
  // Starts at a value that no test accepts, so a fit that leaves the status unwritten fails the
  // check after it.
  int32_t status = -1;
  std::vector<int32_t> record;
  boundary_curve_record view() { return {record}; }
};

// Runs the curve fit alone, without a work space or a driver that could enlarge the record: the
// capacity given here is final, and a fit that needs more words ends with a status.
fitted_curves fit_square(const square_chains& s, float tolerance, int64_t capacity = 2'000'000) {
  fitted_curves f;
  auto words = make_fit_input(s.points, s.t);
  f.record.assign(static_cast<size_t>(capacity), 0);
  fit_boundary_curves(fit_input{words}, tolerance, 3, f.record, capacity, f.status);
  return f;
}

// Adds access to the tail that fit_boundary leaves behind the point set. The helpers fetch the
// slot anew on each call, so they read the state after the latest fit.
class BoundaryFitTest : public fit_test::FitPointsTest {
 protected:
  fit_tail_layout tail() {
    const fit_tail_layout t = locate_fit_tail(ws_.array(run::ws_slot::point_sets));
    EXPECT_TRUE(t.has_boundary_fit());
    return t;
  }
  boundary_curve_record curves() { return tail().curves(ws_.array(run::ws_slot::point_sets)); }
  // Returns a copy rather than a view, so that the words taken before a second fit can be compared
  // with those after it.
  std::vector<int32_t> tail_words() {
    const auto w = ws_.array(run::ws_slot::point_sets);
    const point_set_record s{w};
    return {w.begin() + s.tail_start(), w.begin() + s.tail_start() + s.tail_length()};
  }
};

TEST_F(BoundaryFitTest, SpherePatchFitsFourBezierCurvesAndAFourByFourSurface) {
  auto points = fit_test::sphere_patch();
  // The result must not depend on the order in which the points were loaded; each side has to be
  // put in sequence by the fit.
  fit_test::shuffle_points(points);
  load(points);
  float tolerance = 0.001f;
  int32_t status = -1;
  fit_boundary(fc_, 3, tolerance, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(tolerance, 0.001f);
  EXPECT_EQ(beeps_, 0);
  const fit_tail_layout t = tail();
  EXPECT_EQ(t.degree, 3);
  const boundary_curve_record curves = t.curves(ws_.array(run::ws_slot::point_sets));
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(curves.knot_count(b), 8);
  // Four counts, 4 x 8 knots, 13 control points of 3 values (16 less the three shared corners) and
  // 9 closing words: 4 + 32 + 39 + 9 = 84. curve_record below builds the same layout.
  EXPECT_EQ(t.curves_words, 84);
  const const_fit_surface_record s{t.boundary_surface(ws_.array(run::ws_slot::point_sets))};
  EXPECT_EQ(s.N1(), 8);
  EXPECT_EQ(s.N2(), 8);
  EXPECT_EQ(set().tail_length(), 1 + 84 + 68);
  EXPECT_GE(grid_capacity_, 2500);
  EXPECT_GE(ws_.get_ws_array_length(run::ws_slot::display_points), 3 * 2500);

  // Every curve within the tolerance of its side's points, and of the sphere.
  const std::array<std::array<float, 2>, 4> start{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  for (int b = 1; b <= 4; ++b) {
    SCOPED_TRACE(b);
    const auto knots = curves.knots(b);
    const auto control = curves.control_polygon(b, 3);
    const auto& from = start[static_cast<size_t>(b - 1)];
    // The remainder wraps side 4 back to the first corner, so it runs from (-0.5, 0.5) to (-0.5,
    // -0.5).
    const auto& to = start[static_cast<size_t>(b % 4)];
    EXPECT_FLOAT_EQ(control[0], from[0]);
    EXPECT_FLOAT_EQ(control[1], from[1]);
    double worst = 0;
    for (int i = 0; i <= 100; ++i) {
      const auto p = curve_at(knots, control, static_cast<float>(i) / 100);
      // Distance of the curve point from the unit sphere, worked out in double so that float
      // rounding of the squares does not blur a bound of 0.001.
      worst =
          std::max(worst, std::fabs(std::sqrt(double{p[0]} * p[0] + double{p[1]} * p[1] + double{p[2]} * p[2]) - 1));
    }
    EXPECT_LT(worst, 0.001);
    // Values 9 and 10 are x and y of the fourth control point, which is the last one because each
    // curve has 8 knots.
    EXPECT_FLOAT_EQ(control[9], to[0]);
    EXPECT_FLOAT_EQ(control[10], to[1]);
  }
  // Within the tolerance of the chains of the fit input (still in slot 25).
  const fit_input in{ws_.array(run::ws_slot::surface_store)};
  for (int b = 1; b <= 4; ++b) {
    std::vector<float> chain, t;
    for (int64_t i = 0; i < in.chain_count(b); ++i) {
      t.push_back(in.parameter(in.chain_first(b) + i));
      for (int a = 0; a < 3; ++a) chain.push_back(in.loop_coordinate(in.chain_first(b) + i, a));
    }
    // chain_rms leaves out both ends, so the parameters stored at the shared corners have no
    // influence here.
    EXPECT_LE(chain_rms(curves.knots(b), curves.control_polygon(b, 3), chain, t), 0.001f) << b;
  }
  // The surface's boundary rows are the curves' polygons; the 2 x 2 inner
  // points are blended inside the patch.
  const auto p1 = curves.control_polygon(1, 3), p2 = curves.control_polygon(2, 3);
  const auto p3 = curves.control_polygon(3, 3), p4 = curves.control_polygon(4, 3);
  for (int i = 1; i <= 4; ++i)
    for (int c = 1; c <= 3; ++c) {
      // The curves run around the patch, while i and j grow along its two directions. Sides 1 and
      // 2 are therefore read forwards through q and sides 3 and 4 backwards through r: for i = 1,
      // c = 1, q is 0 and r is 9, the last point of the polygon.
      const auto q = static_cast<size_t>(3 * (i - 1) + c - 1), r = static_cast<size_t>(3 * (4 - i) + c - 1);
      EXPECT_EQ(s.point(c, i, 1), p1[q]);
      EXPECT_EQ(s.point(c, 4, i), p2[q]);
      EXPECT_EQ(s.point(c, i, 4), p3[r]);
      EXPECT_EQ(s.point(c, 1, i), p4[r]);
    }
  for (int i = 2; i <= 3; ++i)
    for (int j = 2; j <= 3; ++j) {
      EXPECT_LT(std::fabs(s.point(1, i, j)), 0.5f);
      EXPECT_LT(std::fabs(s.point(2, i, j)), 0.5f);
      EXPECT_GT(s.point(3, i, j), 0.8f);
    }
}

TEST_F(BoundaryFitTest, FailedFitKeepsTheTail) {
  load(fit_test::sphere_patch());
  // No tolerance given: 0.005 times the boundary radius (about 0.72).
  float tolerance = 0;
  // The first fit succeeds and writes the tail that the failing one must leave alone. With a
  // tolerance of 0 the driver also writes back the one it chose, 0.005 x 0.72 = 0.0036, in the
  // middle of the bounds below.
  int32_t status = -1;
  fit_boundary(fc_, 3, tolerance, status);
  ASSERT_EQ(status, 0);
  EXPECT_GT(tolerance, 0.0035f);
  EXPECT_LT(tolerance, 0.0037f);
  const auto before = tail_words();
  // Without boundary 2 its corners are missing.
  auto s = set();
  // Takes the flag of boundary 2 from every point, the two corners included, while the points
  // themselves stay in the set.
  for (int64_t i = 1; i <= s.point_count(); ++i) s.set_bit(point_bits::on_boundary_1 + 1, i, false);
  tolerance = 0.5f;
  fit_boundary(fc_, 3, tolerance, status);
  EXPECT_EQ(status, 32);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(tail_words(), before);

  // Points without any flags: refused as well.
  load(std::vector<flagged_point>{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}});
  // Loading a new set drops the old tail, so the refusal must leave a length of 0 here, not the
  // earlier words.
  fit_boundary(fc_, 3, tolerance, status);
  EXPECT_EQ(status, 31);
  EXPECT_EQ(set().tail_length(), 0);
}

// The flags are sums of one bit a boundary (1, 2, 4, 8), so 13 = 1 + 4 + 8 puts a point on
// boundaries 1, 3 and 4. Side 4 then starts and ends at that point, and its whole polygon must lie
// there.
TEST_F(BoundaryFitTest, ThreeSidedPatchCollapsesCurveFourOntoItsCorner) {
  // Boundary 4 is the single point (0, 1, 0.2) on boundaries 3, 4 and 1.
  load({{0, 1, 0.2f, 13},
        {1, 0, 0, 3},
        {1, 1, 0, 6},
        {0.5f, 0.4f, 0.1f, 1},
        {0.3f, 0.7f, 0.15f, 1},
        {1, 0.5f, 0.05f, 2},
        {0.5f, 1, 0.1f, 4},
        {0.7f, 0.8f, 0.1f, 0}});
  float tolerance = 0.01f;
  int32_t status = -1;
  fit_boundary(fc_, 3, tolerance, status);
  ASSERT_EQ(status, 0);
  const auto p4 = curves().control_polygon(4, 3);
  // An empty polygon would let the loop below pass without checking anything.
  ASSERT_FALSE(p4.empty());
  for (size_t i = 0; i < p4.size(); i += 3) {
    EXPECT_NEAR(p4[i], 0.0f, 1e-6f);
    EXPECT_NEAR(p4[i + 1], 1.0f, 1e-6f);
    EXPECT_NEAR(p4[i + 2], 0.2f, 1e-6f);
  }
}

// Two end points say nothing about the inner control points, so the fit has to pick the straight,
// evenly run line. A B-spline reproduces such a line when each control point sits at the mean of
// its three inner knots: with the knot 0.5 the means are 0, 1/6, 1/2, 5/6 and 1, so the second
// point has x = 1 + 3/6 = 1.5.
TEST(BoundaryCurveFit, TwoPointChainIsStraightWithGrevilleControlPoints) {
  const std::vector<float> chain{1, 2, 3, 4, 2, 3};
  const std::vector<float> t{0, 1};
  for (const std::vector<float>& knots :
       {std::vector<float>{0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, std::vector<float>{0, 0, 0, 0, 0.2f, 0.3f, 1, 1, 1, 1}}) {
    std::vector<float> control;
    ASSERT_TRUE(fit_curve_least_squares(t, chain, knots, 3, control));
    const size_t m = knots.size() - 4;
    ASSERT_EQ(control.size(), 3 * m);
    for (size_t i = 0; i < m; ++i) {
      const float g = (knots[i + 1] + knots[i + 2] + knots[i + 3]) / 3;
      EXPECT_NEAR(control[3 * i], 1 + 3 * g, 2e-5f) << i;
      EXPECT_NEAR(control[3 * i + 1], 2, 2e-5f);
      EXPECT_NEAR(control[3 * i + 2], 3, 2e-5f);
    }
  }
}

TEST(BoundaryCurveFit, OnlyTheCurveWithPointsInTheWorstIntervalIsRefined) {
  // Chain 1 a wave of 41 points, chain 3 its straight opposite of 2 points.
  std::vector<float> p1;
  const auto t1 = even_parameters(41);
  for (float t : t1) p1.insert(p1.end(), {t, 0.2f * std::sin(6.0f * t), 0.0f});
  const square_chains s = square_around(p1, t1, {1, 1, 0, 0, 1, 0}, {0, 1});

  std::vector<float> c1, c3;
  ASSERT_TRUE(fit_curve_least_squares(s.t[0], s.points[0], bezier_knots(3), 3, c1));
  ASSERT_TRUE(fit_curve_least_squares(s.t[2], s.points[2], bezier_knots(3), 3, c3));
  const auto k = bezier_knots(3);
  // Chain 3 has no inner points and cannot add to the error, so the worst interval must belong to
  // side 1, with tau strictly inside the range where a knot can go.
  const pair_error e = pair_fit_error({s.t[0], s.points[0], k, c1}, {s.t[2], s.points[2], k, c3}, 3);
  EXPECT_EQ(e.side, 1);
  EXPECT_GT(e.tau, 0.0f);
  EXPECT_LT(e.tau, 1.0f);
  EXPECT_NEAR(e.error, chain_rms(k, c1, s.points[0], s.t[0]) / std::sqrt(1.0f), 1e-6f);

  fitted_curves f = fit_square(s, 1e-4f);
  ASSERT_EQ(f.status, 0);
  const boundary_curve_record r = f.view();
  EXPECT_GT(r.knot_count(1), 8);
  // Curve 3 stays a single segment although its partner gains knots. Opposite curves may thus end
  // with different knots, which merge_opposite_curves brings together for the surface.
  EXPECT_EQ(r.knot_count(3), 8);
  EXPECT_LE(chain_rms(r.knots(1), r.control_polygon(1, 3), s.points[0], s.t[0]), 1e-4f);
}

TEST(BoundaryCurveFit, NoiseBelowTheToleranceRefinesUntilNoIntervalHoldsTwoPoints) {
  std::vector<float> p1, p3;
  const auto t = even_parameters(40);
  uint32_t seed = 7;
  auto noise = [&seed] {
    // The unsigned product wraps modulo 2^32, which is well defined. The upper 24 bits fit a float
    // exactly and, divided by 2^24, give a value in [0, 1), so the noise lies in [-0.005, 0.005).
    seed = seed * 1664525u + 1013904223u;
    return 0.01f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
  };
  // Braced lists are evaluated from left to right, so the two noise calls give y and z in the same
  // order with every compiler.
  for (float x : t) p1.insert(p1.end(), {x, noise(), noise()});
  for (float x : t) p3.insert(p3.end(), {1 - x, 1 + noise(), noise()});
  const square_chains s = square_around(p1, t, p3, t);
  fitted_curves f = fit_square(s, 1e-7f);
  ASSERT_EQ(f.status, 0);
  const boundary_curve_record r = f.view();
  EXPECT_GT(r.knot_count(1), 20);
  const auto k1 = r.knots(1), k3 = r.knots(3);
  const auto c1 = r.control_polygon(1, 3), c3 = r.control_polygon(3, 3);
  const pair_error e = pair_fit_error({s.t[0], s.points[0], k1, c1}, {s.t[2], s.points[2], k3, c3}, 3);
  // Side 0 with error 0 reports that no interval is left to refine, as the name of the test says;
  // it is not a measured distance between curves and points.
  EXPECT_EQ(e.side, 0);
  EXPECT_EQ(e.error, 0.0f);
}

TEST(BoundaryCurveFit, KnotsThatCannotBeInsertedEndThatPairsRefinement) {
  struct row {
    const char* what;
    std::vector<float> p1, t1;
    // Expected knot count of curve 1: 8 when the knot is refused at once, 8 + 3 = 11 when 0.5 goes
    // in three times.
    int32_t knots;
  };
  const std::vector<row> rows{
      // Two inner points at parameter 0, away from the corner: the knot
      // asked for lies at the end of the range.
      {"knot at 0", {0, 0, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0}, {0, 0, 0, 1}, 8},
      // Two points apart at one parameter: the knot 0.5 is asked for again
      // and again, and stops at multiplicity 3.
      {"knot of multiplicity k", {0, 0, 0, 0.5f, 1, 0, 0.5f, -1, 0, 1, 0, 0}, {0, 0.5f, 0.5f, 1}, 11},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const square_chains s = square_around(r.p1, r.t1, {1, 1, 0, 0, 1, 0}, {0, 1});
    fitted_curves f = fit_square(s, 1e-3f);
    // A curve has one point at a parameter, so in the second row it cannot meet both y = 1 and y =
    // -1 at 0.5. The tolerance stays out of reach, yet ending the refinement counts as success.
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(f.view().knot_count(1), r.knots);
  }
}

TEST(BoundaryCurveFit, UnconvergedDecompositionFailsTheFit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> control;
  EXPECT_FALSE(fit_curve_least_squares(std::vector<float>{0, nan, 0.5f, 1}, std::vector<float>(12, 0.5f),
                                       bezier_knots(3), 3, control));
  // The same bad parameter sent through the whole fit: the false result of the single curve must
  // come out as a status, not as a record of unusable numbers.
  const square_chains s =
      square_around({0, 0, 0, 0.3f, 0.1f, 0, 0.6f, 0.1f, 0, 1, 0, 0}, {0, nan, 0.6f, 1}, {1, 1, 0, 0, 1, 0}, {0, 1});
  EXPECT_EQ(fit_square(s, 1e-3f).status, curve_fit_not_converged);
}

TEST(BoundaryCurveFit, SmallCapacityAsksForMore) {
  const square_chains s = square_around({0, 0, 0, 0.5f, 0.1f, 0, 1, 0, 0}, {0, 0.5f, 1}, {1, 1, 0, 0, 1, 0}, {0, 1});
  // Four single segments fill 84 words, yet 100 are refused: the capacity has to cover more than
  // the finished curves.
  EXPECT_EQ(fit_square(s, 1e-3f, 100).status, curve_fit_no_room);
  EXPECT_EQ(fit_square(s, 1e-3f, 1000).status, 0);
}

class BoundaryFitSmallWorkSpaceTest : public BoundaryFitTest {
 protected:
  void SetUp() override {
    // The size is set before the base SetUp runs, and the ceiling, put at the same number
    // afterwards, leaves the work space no room to grow.
    words_ = 90'000;
    BoundaryFitTest::SetUp();
    ws_.set_memory_ceiling(words_);
  }
};

TEST_F(BoundaryFitSmallWorkSpaceTest, WorkSpaceThatCannotGrowEndsTheFit) {
  // A noisy side of 130 points at a tolerance far below the noise needs more
  // knots than the first estimate holds, and its double does not fit.
  std::vector<flagged_point> points{{0, 0, 0, 9}, {1, 0, 0, 3}, {1, 1, 0, 6}, {0, 1, 0, 12}};
  uint32_t seed = 3;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return 0.01f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
  };
  const int n = 130;
  for (int i = 1; i < n; ++i) points.push_back({static_cast<float>(i) / n, noise(), noise(), 1});
  load(points);
  float tolerance = 1e-7f;
  int32_t status = -1;
  fit_boundary(fc_, 3, tolerance, status);
  // The driver reports its own status once a larger record cannot be had, and the point set must
  // be left without a half-written tail.
  EXPECT_EQ(status, boundary_fit_no_room);
  EXPECT_EQ(set().tail_length(), 0);
}

// A curve record from four polygons (corners shared) and their knots.
std::vector<int32_t> curve_record(const std::array<std::vector<float>, 4>& knots,
                                  const std::array<std::vector<float>, 4>& polygons) {
  std::vector<int32_t> w;
  for (const auto& k : knots) w.push_back(static_cast<int32_t>(k.size()));
  for (const auto& k : knots)
    for (float v : k) w.push_back(std::bit_cast<int32_t>(v));
  // Curves 2 to 4 leave out their first point, since it is the last one of the curve before; the
  // closing corner is written twice, at the start of curve 1 and at the end of curve 4.
  for (size_t b = 0; b < 4; ++b)
    for (size_t i = b == 0 ? 0 : 3; i < polygons[b].size(); ++i) w.push_back(std::bit_cast<int32_t>(polygons[b][i]));
  w.resize(w.size() + 9, 0);
  return w;
}

TEST(MergeOppositeCurves, KnotsWithin1em7AreOneAndTheBoundariesKeepTheirShape) {
  // Curve 1 has a knot at 0.3; curve 3 one at 0.7 + 5e-8 (0.3 - 5e-8 mirrored)
  // or at 0.6 (0.4 mirrored).
  const std::vector<float> p1{0, 0, 0, 0.2f, 0.1f, 0, 0.5f, -0.1f, 0, 0.8f, 0.1f, 0, 1, 0, 0};
  const std::vector<float> p2{1, 0, 0, 1.1f, 0.3f, 0, 0.9f, 0.6f, 0, 1, 1, 0};
  const std::vector<float> p3{1, 1, 0, 0.7f, 1.2f, 0.1f, 0.4f, 0.9f, 0, 0.1f, 1.1f, 0, 0, 1, 0};
  const std::vector<float> p4{0, 1, 0, -0.1f, 0.6f, 0, 0.1f, 0.3f, 0, 0, 0, 0};
  struct row {
    float knot3;
    int32_t n1;
  };
  // Floats near 0.7 lie about 6e-8 apart, so adding 5e-8 moves to the next one. Mirrored, it
  // differs from 0.3 by about 6e-8, below the 1e-7 limit, and the merged vector has 8 + 1 = 9
  // knots; 0.6 mirrors to 0.4, a second knot, and gives 10.
  for (const row& r : {row{0.7f + 5e-8f, 9}, row{0.6f, 10}}) {
    SCOPED_TRACE(r.n1);
    const std::array<std::vector<float>, 4> knots{std::vector<float>{0, 0, 0, 0, 0.3f, 1, 1, 1, 1}, bezier_knots(3),
                                                  std::vector<float>{0, 0, 0, 0, r.knot3, 1, 1, 1, 1}, bezier_knots(3)};
    auto words = curve_record(knots, {p1, p2, p3, p4});
    std::vector<int32_t> surface;
    ASSERT_TRUE(merge_opposite_curves(boundary_curve_record{words}, 3, surface));
    const const_fit_surface_record s{std::span<const int32_t>(surface)};
    EXPECT_EQ(s.N1(), r.n1);
    EXPECT_EQ(s.N2(), 8);
    // The merge must size its output to exactly the words that the record needs, with nothing left
    // over.
    EXPECT_EQ(count_fit_work_words(s), static_cast<int64_t>(surface.size()));
    // Row m2 runs along curve 3 backwards: its point at u is curve 3's at 1 - u.
    std::vector<float> top;
    for (int i = 1; i <= s.m1(); ++i)
      for (int c = 1; c <= 3; ++c) top.push_back(s.point(c, i, s.m2()));
    for (float u : {0.0f, 0.15f, 0.5f, 0.8f, 1.0f}) {
      const auto a = curve_at(s.knot_vector(1), top, u);
      // Adding knots changes the control points but not the curve, so points on the curves are
      // compared, each with its own knots, rather than the polygons.
      const auto b = curve_at(knots[2], p3, 1 - u);
      for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 2e-6f) << u;
    }
    EXPECT_EQ(s.point(1, 1, 1), 0.0f);
    EXPECT_EQ(s.point(2, s.m1(), s.m2()), 1.0f);
  }
}

}  // namespace boundary_fit_testing
}  // namespace hf::geometry
