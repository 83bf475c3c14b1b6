// IGES curve evaluation and the prepared words of the reader: arcs, conics,
// composites with their member weights, splines, copious data, breakpoints.
#include "geometry/nurbs/iges_curve_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/nurbs/iges_entity_preparation.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using testing::iges_table_fixture;
using testing::add_composite;
using testing::words;

constexpr double pi = std::numbers::pi;

// Takes the seven given values of an arc (z, centre, start, end) and lets prepare_arc fill the
// last three of the ten: start angle, sweep and radius. The prepared ten are what the table
// stores, so the evaluation tests read the same words as the preparation test checks.
int32_t add_arc(iges_table_fixture& f, std::array<double, 7> values) {
  std::array<double, 10> a{};
  std::copy(values.begin(), values.end(), a.begin());
  EXPECT_TRUE(prepare_arc(a));
  words w;
  for (double v : a) w.d(v);
  return f.add(iges_circular_arc, w, &f.curves);
}

using testing::add_line;


// Start and end are points, so the direction has to come from a rule: the sweep is taken
// counterclockwise from the start. From (1, 0) to (0, 1) about the origin that is a start angle of
// 0, a sweep of pi/2 and a radius of 1.
TEST(IgesEntityPreparation, ArcsRunCounterClockwise) {
  std::array<double, 10> a{0, 0, 0, 1, 0, 0, 1};
  ASSERT_TRUE(prepare_arc(a));
  EXPECT_NEAR(a[7], 0.0, 1e-15);
  EXPECT_NEAR(a[8], pi / 2, 1e-6);
  EXPECT_DOUBLE_EQ(a[9], 1.0);
  // From (0, 1) to (1, 0) the short way is clockwise, so the arc goes the long way round. Value 8
  // is the sweep of 3 pi/2, not the end angle, which would be 2 pi.
  std::array<double, 10> b{0, 0, 0, 0, 1, 1, 0};
  ASSERT_TRUE(prepare_arc(b));
  EXPECT_NEAR(b[7], pi / 2, 1e-6);
  EXPECT_NEAR(b[8], 3 * pi / 2, 1e-6);
  // Start and end coincide at (3, 3) with the centre at (2, 3): this means a full turn, not an
  // empty arc.
  std::array<double, 10> full{0, 2, 3, 3, 3, 3, 3};
  ASSERT_TRUE(prepare_arc(full));
  EXPECT_NEAR(full[8], 2 * pi, 1e-6);
  std::array<double, 10> point{0, 1, 1, 1, 1, 2, 2};
  EXPECT_FALSE(prepare_arc(point));  // radius 0: discarded
}

// One conic as the reader gets it: the coefficients of A x^2 + B xy + C y^2 + D x + E y + F = 0,
// then z, the start and the end. The expected kind is 1 for an ellipse, 2 or -2 for a hyperbola, 3
// for a parabola and 0 for a degenerate form; kept is the expected return value.
struct conic_case {
  const char* name;
  std::array<double, 11> d;
  int32_t kind;
  bool kept;
};

// The kind is checked even where the conic is not kept: xy = 1 is still classified as 2 although
// its B term makes the preparation return false.
TEST(IgesEntityPreparation, ConicsAreClassified) {
  const conic_case cases[] = {
      {"ellipse", {0.25, 0, 1, 0, 0, -1, 0, 2, 0, 0, 1}, 1, true},
      {"hyperbola along y", {-1, 0, 1, 0, 0, -1, 0, 0, 1, 1, std::sqrt(2.0)}, -2, true},
      {"parabola", {1, 0, 0, 0, -1, 0, 0, 1, 1, -1, 1}, 3, true},
      {"rotated hyperbola", {0, 1, 0, 0, 0, -1, 0, 1, 1, 2, 0.5}, 2, false},
      {"degenerate", {0, 0, 0, 0, 0, 0, 5, 0, 0, 1, 1}, 0, true},
  };
  for (const conic_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<double, 16> d{};
    std::copy(c.d.begin(), c.d.end(), d.begin());
    // No case expects -9, so a kind left unwritten fails the comparison.
    int32_t kind = -9;
    EXPECT_EQ(prepare_conic(kind, d), c.kept);
    EXPECT_EQ(kind, c.kind);
  }
  // x^2/4 + y^2 = 1 has the semi-axes 2 and 1, which the preparation leaves in values 13 and 14.
  std::array<double, 16> e{0.25, 0, 1, 0, 0, -1, 0, 2, 0, 0, 1};
  int32_t kind = 0;
  ASSERT_TRUE(prepare_conic(kind, e));
  EXPECT_DOUBLE_EQ(e[13], 2.0);
  EXPECT_DOUBLE_EQ(e[14], 1.0);
  // The parabola y = x^2 from (1, 1) to (-1, 1). Value 13, a semi-axis for the ellipse, has
  // another meaning here, so it can only be read together with the kind.
  std::array<double, 16> p{1, 0, 0, 0, -1, 0, 0, 1, 1, -1, 1};
  ASSERT_TRUE(prepare_conic(kind, p));
  EXPECT_EQ(p[13], -1.0);  // X2 < X1: the direction sign
  // Start and end are both (2, 0). The sweep in value 12 must then be 2 pi, written here as 8
  // times pi/4.
  std::array<double, 16> closed{0.25, 0, 1, 0, 0, -1, 0, 2, 0, 2, 0};
  ASSERT_TRUE(prepare_conic(kind, closed));
  EXPECT_DOUBLE_EQ(closed[12], 8.0 * std::atan2(1.0, 1.0));  // a closed ellipse, not a point
}

// The curve is y = x^2 at z = 0.5, run from x = 1 to x = -1. Parameter s gives x = 1 - 2s, so s =
// 0 and s = 1 must return the given end points in their given order.
TEST(IgesCurveEvaluation, ParabolaRunsFromItsStartToItsEnd) {
  iges_table_fixture f;
  std::array<double, 16> d{1, 0, 0, 0, -1, 0, 0.5, 1, 1, -1, 1};
  int32_t kind = 0;
  ASSERT_TRUE(prepare_conic(kind, d));
  words w;
  // The block starts with the kind and a zero word, followed by the sixteen prepared values.
  w.i(kind).i(0);
  for (double v : d) w.d(v);
  f.add(iges_conic_arc, w, &f.curves);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p{}, q{}, dp{};
  ASSERT_TRUE(evaluate_iges_curve(ctx, 1, 0.0, p));
  ASSERT_TRUE(evaluate_iges_curve_tangent(ctx, 1, 1.0, q, dp));
  EXPECT_DOUBLE_EQ(p[0], 1.0);
  EXPECT_DOUBLE_EQ(p[1], 1.0);
  EXPECT_DOUBLE_EQ(p[2], 0.5);
  EXPECT_DOUBLE_EQ(q[0], -1.0);
  EXPECT_DOUBLE_EQ(q[1], 1.0);
  EXPECT_DOUBLE_EQ(dp[0], -2.0);  // ds/dt = -2 along the reversed direction
}

TEST(IgesCurveEvaluation, ArcClosesAndTransformsApply) {
  iges_table_fixture f;
  // A full circle of radius 2 at z = 4 that starts and ends at (2, 0).
  const int32_t k = add_arc(f, {4, 0, 0, 2, 0, 2, 0});
  iges_transform m{0, -1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 0};  // quarter turn about z, then x + 10
  f.block(k).set_transform(m);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> a{}, b{}, d{};
  ASSERT_TRUE(evaluate_iges_curve(ctx, 1, 0.0, a));
  ASSERT_TRUE(evaluate_iges_curve_tangent(ctx, 1, 1.0, b, d));
  // The start (2, 0, 4) is turned to (0, 2, 4) and then moved to (10, 2, 4). The tangent below is
  // turned but not moved.
  EXPECT_NEAR(a[0], 10.0, 1e-12);
  EXPECT_NEAR(a[1], 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(a[2], 4.0);
  EXPECT_NEAR(b[0], a[0], 1e-6);
  EXPECT_NEAR(b[1], a[1], 1e-6);
  EXPECT_NEAR(d[0], -2 * 2 * pi, 1e-4);  // rotated tangent (0, 2 * 2 pi) -> (-4 pi, 0)
  // Evaluation leaves the chosen curve in the shared selection, under its number in the curve
  // list.
  EXPECT_EQ(ctx.selection->curve.number, 1);
}

// The weights 1, 2, 0, 1 add up to 4, so the members cover 0 to 0.25, 0.25 to 0.75, nothing, and
// 0.75 to 1. The members are added without a list, which leaves the composite as curve 1.
TEST(IgesCurveEvaluation, CompositeMapsItsParameterByMemberWeights) {
  iges_table_fixture f;
  const int32_t a = add_line(f, {0, 0, 0, 1, 0, 0}, nullptr);
  const int32_t b = add_line(f, {1, 0, 0, 1, 2, 0}, nullptr);
  const int32_t point = f.add(116, words().ds({7, 7, 7}), nullptr);
  const int32_t c = add_line(f, {1, 2, 0, 0, 2, 0}, nullptr);
  add_composite(f, {a, b, point, c}, {1, 2, 0, 1});
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p{}, d{};
  ASSERT_TRUE(evaluate_iges_curve(ctx, 1, 0.25, p));
  EXPECT_DOUBLE_EQ(p[0], 1.0);  // the end of the first member
  EXPECT_DOUBLE_EQ(p[1], 0.0);
  ASSERT_TRUE(evaluate_iges_curve_tangent(ctx, 1, 0.75, p, d));
  EXPECT_DOUBLE_EQ(p[1], 2.0);  // the end of the second; the point member is passed over
  // The member's own derivative of 2 is scaled by total weight over member weight, 4 / 2. At the
  // joint the earlier member supplies it; the last one runs along -x and would give 0 here.
  EXPECT_DOUBLE_EQ(d[1], 2.0 * 4.0 / 2.0);
  ASSERT_TRUE(evaluate_iges_curve(ctx, 1, 1.0, p));
  EXPECT_DOUBLE_EQ(p[0], 0.0);
  EXPECT_TRUE(f.messages.empty());
  int32_t type = 0, word_12 = 0;
  ASSERT_TRUE(select_iges_curve(ctx, 1, type, word_12));
  // The count includes the point member, even though it has no share of the parameter.
  EXPECT_EQ(ctx.selection->member_count, 4);
}

TEST(IgesCurveEvaluation, SplinesUseTheirLastSegmentAtTheEnd) {
  iges_table_fixture f;
  // Parametric spline of two segments over T = 0, 1, 3: x = T on both.
  words s;
  s.i(2).i(0).ds({0, 1, 3});
  // Each row holds four coefficients for x, then y, then z, in powers of T minus the segment
  // start. The second segment gives x = 1 + (T - 1), so x = 3 at T = 3.
  s.ds({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).ds({1, 1, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0});
  // The closing row holds the values at the end of the spline: x = 3 with a first derivative of 1.
  s.ds({3, 1, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0});
  f.add(iges_parametric_spline_curve, s, &f.curves);
  // Clamped quadratic B-spline over knots 0 0 0 0.5 1 1 1.
  words b;
  // Four poles of order 3 need 4 + 3 = 7 knots.
  b.i(4).i(3).i(1).i(0).ds({0, 0, 0, 0.5, 1, 1, 1}).ds({1, 1, 1, 1});
  b.ds({0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0}).ds({0, 1}).ds({0, 0, 1});
  f.add(iges_bspline_curve, b, &f.curves);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p{}, d{};
  ASSERT_TRUE(evaluate_iges_curve(ctx, 1, 1.0, p));
  EXPECT_DOUBLE_EQ(p[0], 3.0);
  ASSERT_TRUE(evaluate_iges_curve_tangent(ctx, 1, 1.0, p, d));
  EXPECT_DOUBLE_EQ(d[0], 3.0);  // terminal derivative times the range
  ASSERT_TRUE(evaluate_iges_curve_tangent(ctx, 2, 1.0, p, d));
  EXPECT_DOUBLE_EQ(p[0], 3.0);
  EXPECT_DOUBLE_EQ(p[1], 0.0);
  EXPECT_NEAR(d[0], 4.0, 1e-12);  // 2 (P4 - P3) / (1 - 0.5)
  std::vector<double> breaks;
  double lo = 0, hi = 0;
  get_iges_curve_breakpoints(ctx, 2, breaks, lo, hi);
  // Repeated knots count once, so seven knots give three breakpoints.
  EXPECT_EQ(breaks, (std::vector<double>{0, 0.5, 1}));
}

TEST(IgesCurveEvaluation, CopiousDataAndDegenerateForms) {
  iges_table_fixture f;
  f.add(iges_copious_data, words().i(1).i(2).ds({0, 0, 0, 4, 0, 0}), &f.curves, 12);
  std::array<double, 16> d{0, 0, 0, 0, 0, 0, 5};
  int32_t kind = 0;
  ASSERT_TRUE(prepare_conic(kind, d));
  words w;
  w.i(kind).i(0);
  for (double v : d) w.d(v);
  f.add(iges_conic_arc, w, &f.curves);
  const iges_evaluation_context ctx = f.context();
  // The start values show which coordinates an evaluation writes; they are set again before the
  // degenerate conic, which must leave x alone.
  std::array<double, 3> p{-1, -2, -3}, dp{};
  ASSERT_TRUE(evaluate_iges_curve_tangent(ctx, 1, 0.25, p, dp));
  EXPECT_DOUBLE_EQ(p[0], 1.0);
  EXPECT_DOUBLE_EQ(dp[0], 4.0);  // two points behave as a line
  p = {-1, -2, -3};
  ASSERT_TRUE(evaluate_iges_curve(ctx, 2, 0.5, p));
  EXPECT_EQ(p[0], -1.0);  // a degenerate conic sets only z
  EXPECT_EQ(p[2], 5.0);
  std::vector<double> t;
  copious_vertex_parameters(ctx, 1, t);
  EXPECT_EQ(t, (std::vector<double>{0, 1}));
}

// Each parameter is the chord length so far over the total length. With equal points that total is
// 0, so the inner values must stay 0 instead of being divided by it, while the last is still 1.
// The 9.0 filling shows that old contents are overwritten.
TEST(IgesEntityPreparation, ChordParametersOfEqualPointsStayAtZero) {
  const std::vector<double> same{1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<double> t(3, 9.0);
  copious_chord_parameters(3, same, t);
  EXPECT_EQ(t, (std::vector<double>{0, 0, 1}));
  // The chords are 1 and 2 long, so the middle point lies at 1/3.
  const std::vector<double> run{0, 0, 0, 1, 0, 0, 3, 0, 0};
  copious_chord_parameters(3, run, t);
  EXPECT_EQ(t, (std::vector<double>{0, 1.0 / 3.0, 1}));
}

// The list entry exists but leads to a plane, so the lookup succeeds and the type is what fails.
// The call must return false and report exactly once.
TEST(IgesCurveEvaluation, OtherEntityIsReportedAsOverwritten) {
  iges_table_fixture f;
  f.add(iges_plane, words().ds({0, 0, 1, 0}).i(0), &f.curves);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p{};
  EXPECT_FALSE(evaluate_iges_curve(ctx, 1, 0.5, p));
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], "Could not find object number   1 of type IGES curve (overwritten data?)");
}

}  // namespace
}  // namespace hf::geometry
