// IGES surface evaluation, surface grids, planes, and the polylines and
// extents of IGES curves, over hand-made tables.
#include "geometry/nurbs/iges_surface_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/nurbs/iges_entity_preparation.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using testing::iges_table_fixture;
using testing::words;

using testing::add_line;

// Straight distance between two points, for results of a rotation that agree only up to rounding.
double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(IgesSurfaceEvaluation, RuledSurfaceWithDirectionFlagJoinsStartToEnd) {
  iges_table_fixture f;
  const int32_t a = add_line(f, {0, 0, 0, 1, 0, 0}, &f.curves);
  const int32_t b = add_line(f, {0, 1, 0, 1, 1, 1}, &f.curves);
  // The third integer is the direction flag. With 1 the second curve is run backwards, so the
  // point is (1 - v) C1(u) + v C2(1 - u); at u = 0, v = 1 that is the end of the second line, (1,
  // 1, 1).
  f.add(iges_ruled_surface, words().i(a).i(b).i(1).i(0), &f.surfaces);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p{}, su{}, sv{};
  ASSERT_TRUE(evaluate_iges_surface(ctx, 1, 0.0, 1.0, p));
  EXPECT_EQ(p, (std::array<double, 3>{1, 1, 1}));
  ASSERT_TRUE(iges_surface_derivatives(ctx, 1, 0.5, 0.5, p, su, sv));
  EXPECT_DOUBLE_EQ(su[0], 0.0);  // (1 - v) C1' - v C2' with equal directions
  // The v derivative is C2(1 - u) - C1(u), here (0.5, 1, 0.5) - (0.5, 0, 0).
  EXPECT_DOUBLE_EQ(sv[1], 1.0);
}

TEST(IgesSurfaceEvaluation, RevolutionClosesAndSplinePatchReachesItsFarEdge) {
  iges_table_fixture f;
  const int32_t axis = add_line(f, {0, 0, 0, 0, 0, 1}, &f.curves);
  const int32_t gen = add_line(f, {1, 0, 0, 1, 0, 1}, &f.curves);
  // After the start and end angle come six values that agree with the axis line: its direction (0,
  // 0, 1) and a point on it, the origin.
  f.add(iges_surface_of_revolution, words().i(axis).i(gen).ds({0, 2 * std::numbers::pi, 0, 0, 1, 0, 0, 0}),
        &f.surfaces);
  words patch;
  // One segment in each direction, with s from 0 to 2 and t from 0 to 1.
  patch.i(0).i(0).i(1).i(1).ds({0, 2, 0, 1});
  // Sixteen coefficients each for x, y and z. The power of s runs fastest, so offset 1 is the s
  // term and offset 4 the t term.
  std::vector<double> c(48, 0.0);
  c[1] = 1;       // x = s
  c[16 + 4] = 1;  // y = t
  for (double v : c) patch.d(v);
  f.add(iges_parametric_spline_surface, patch, &f.surfaces);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p0{}, p1{};
  ASSERT_TRUE(evaluate_iges_surface(ctx, 1, 0.3, 0.0, p0));
  ASSERT_TRUE(evaluate_iges_surface(ctx, 1, 0.3, 1.0, p1));
  EXPECT_LT(distance(p0, p1), 1e-12);
  // The first parameter follows the generating line and the second the angle, so 0.25 is a quarter
  // turn and takes (1, 0) to (0, 1).
  ASSERT_TRUE(evaluate_iges_surface(ctx, 1, 0.3, 0.25, p1));
  EXPECT_NEAR(p1[1], 1.0, 1e-12);
  std::array<double, 3> p{}, su{}, sv{};
  // The far corner has no segment after it, so the last one must be used up to its end: s = 2, t =
  // 1. The derivatives are for parameters from 0 to 1, hence the factor 2 for the s range.
  ASSERT_TRUE(iges_surface_derivatives(ctx, 2, 1.0, 1.0, p, su, sv));
  EXPECT_EQ(p, (std::array<double, 3>{2, 1, 0}));
  EXPECT_DOUBLE_EQ(su[0], 2.0);
  EXPECT_DOUBLE_EQ(sv[1], 1.0);
}

// A flat patch meets the tolerance with the 3 x 3 points asked for, so nothing may be added. The
// second surface is a cone turned through 6 radians, where the angle direction has to be refined.
TEST(IgesSurfaceEvaluation, GridOfAFlatSurfaceIsNotRefinedAndCurvedOnesStayBounded) {
  iges_table_fixture f;
  const int32_t dir = add_line(f, {0, 0, 0, 3, 0, 0}, &f.curves);
  f.add(iges_tabulated_cylinder, words().i(dir).i(0).ds({0, 0, 0}).ds({0, 2, 0}), &f.surfaces);
  const int32_t axis = add_line(f, {0, 0, 0, 0, 0, 1}, &f.curves);
  const int32_t gen = add_line(f, {1, 0, 0, 2, 0, 1}, &f.curves);
  f.add(iges_surface_of_revolution, words().i(axis).i(gen).ds({0, 6, 0, 0, 1, 0, 0, 0}), &f.surfaces);
  const iges_evaluation_context ctx = f.context();
  bspline_point_grid g;
  ASSERT_TRUE(evaluate_iges_surface_grid(ctx, 1, 0, 1, 0, 1, 1.0e-4f, 3, 3, g));
  EXPECT_EQ(g.u.size(), 3u);
  EXPECT_EQ(g.v.size(), 3u);
  EXPECT_DOUBLE_EQ(g.points[8][1], 2.0);  // (u, v) = (1, 1), v fastest
  // The tolerance is made very small to show that refinement gains v values yet still ends, below
  // 10000 points. The result must remain a full product of the u and v values, since points are
  // found by index.
  ASSERT_TRUE(evaluate_iges_surface_grid(ctx, 2, 0, 1, 0, 1, 1.0e-9f, 3, 3, g));
  EXPECT_GT(g.v.size(), 3u);
  EXPECT_LT(g.points.size(), 10000u);
  EXPECT_EQ(g.points.size(), g.u.size() * g.v.size());
}

// The base is the flat patch in z = 0, stored as surface 1, and the offset of 0.5 is surface 2.
// The indicator (0, 0, -1) opposes the patch normal, so the result lies at z = -0.5.
TEST(IgesSurfaceEvaluation, OffsetSurfaceTakesTheIndicatorSide) {
  iges_table_fixture f;
  const int32_t dir = add_line(f, {0, 0, 0, 1, 0, 0}, &f.curves);
  const int32_t base = f.add(iges_tabulated_cylinder, words().i(dir).i(0).ds({0, 0, 0}).ds({0, 1, 0}), &f.surfaces);
  // Su x Sv = +z; the indicator points down.
  const int32_t off = f.add(iges_offset_surface, words().ds({0, 0, -1, 0.5}).i(base).i(122).i(0).i(0).ds({0, 1, 0, 1}),
                            &f.surfaces);
  const iges_evaluation_context ctx = f.context();
  std::array<double, 3> p{};
  ASSERT_TRUE(evaluate_iges_surface(ctx, 2, 0.5, 0.5, p));
  EXPECT_DOUBLE_EQ(p[2], -0.5);
  // Word 38 was stored as the first zero after 122 and now holds the side, -1 for against Su x Sv.
  EXPECT_EQ(f.block(off).int_word(38), -1);
}

// The plane is x = 22. Its signed reference -3 is split into the number 3 and the sign -1. Asking
// for a second plane, which the list does not have, returns false with a message.
TEST(IgesSurfaceEvaluation, PlanesGiveTheirCoefficientsAndReference) {
  iges_table_fixture f;
  f.add(iges_plane, words().ds({1, 0, 0, 22}).i(-3), &f.planes);
  const iges_evaluation_context ctx = f.context();
  iges_plane_data plane;
  ASSERT_TRUE(get_iges_plane(ctx, 1, plane));
  EXPECT_EQ(plane.coefficients[3], 22.0);
  EXPECT_EQ(plane.reference, 3);
  EXPECT_EQ(plane.reference_sign, -1);
  EXPECT_FALSE(get_iges_plane(ctx, 2, plane));
  EXPECT_EQ(f.messages.back(), "Could not find object number   2 of type IGES plane surface");
}

using testing::identity_rotation;

TEST(IgesCurvePolyline, ArcIsRefinedUntilItsChordsFollowIt) {
  iges_table_fixture f;
  // The upper half of a circle of radius 5, from (5, 0) to (-5, 0).
  std::array<double, 10> a{0, 0, 0, 5, 0, -5, 0};
  ASSERT_TRUE(prepare_arc(a));
  words w;
  for (double v : a) w.d(v);
  f.add(iges_circular_arc, w, &f.curves);
  const iges_evaluation_context ctx = f.context();
  std::vector<float> x, y, z;
  real_box box;
  ASSERT_EQ(iges_curve_extent(ctx, 1, iges_circular_arc, identity_rotation, {0, 0, 0}, x, y, z, box), 0);
  ASSERT_GT(x.size(), 20u);
  // The chord limit scales with the size of the curve: the box is 10 by 5, its diagonal about
  // 11.18, so a chord may leave the arc by about 0.0009.
  const double d = box.diagonal();
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const double mx = (x[i] + x[i + 1]) * 0.5, my = (y[i] + y[i + 1]) * 0.5;
    EXPECT_LT(5.0 - std::sqrt(mx * mx + my * my), 8.0e-5 * d);  // sagitta within the chord limit
  }
  // The top of the arc is neither its start nor its end, so the box must come from the refined
  // points.
  EXPECT_NEAR(box.hi[1], 5.0f, 1e-5f);
  EXPECT_NEAR(x.back(), -5.0f, 1e-5f);
}

// The shift is added to the points before the box is taken: the line's box starts at x = 10, and
// the single point (4, 5, 6) becomes (5, 6, 7) with both box corners equal.
TEST(IgesCurvePolyline, ExtentsOfLinesCopiousDataAndOtherTypes) {
  iges_table_fixture f;
  add_line(f, {0, 0, 0, 1, 2, 3}, &f.curves);
  f.add(iges_copious_data, words().i(1).i(1).ds({4, 5, 6}), &f.curves, 12);
  const iges_evaluation_context ctx = f.context();
  std::vector<float> x, y, z;
  real_box box;
  (void)iges_curve_extent(ctx, 1, iges_line, identity_rotation, {10, 0, 0}, x, y, z, box);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_EQ(box.lo, (std::array<float, 3>{10, 0, 0}));
  EXPECT_EQ(box.hi, (std::array<float, 3>{11, 2, 3}));
  (void)iges_curve_extent(ctx, 2, iges_copious_data, identity_rotation, {1, 1, 1}, x, y, z, box);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(box.lo, box.hi);
  EXPECT_EQ(box.lo[0], 5.0f);
  // The type passed in decides, not the stored entity: curve 1 is a line, but type 116 yields no
  // points and still returns 0. The low corner then keeps its huge starting value, so the box
  // means nothing until points are known to exist.
  EXPECT_EQ(iges_curve_extent(ctx, 1, 116, identity_rotation, {0, 0, 0}, x, y, z, box), 0);
  EXPECT_TRUE(x.empty());
  EXPECT_EQ(box.lo[0], 3.16e18f);
}

TEST(IgesCurvePolyline, CompositeOfManyMembersKeepsEveryCorner) {
  // 250 members (beyond a fixed table of 200): a zig-zag of lines.
  iges_table_fixture f;
  std::vector<int32_t> members;
  // Member i runs from x = i to i + 1 while y switches between 0 and 1, so each joint is a sharp
  // corner.
  for (int i = 0; i < 250; ++i) members.push_back(add_line(f, {double(i), double(i % 2), 0, double(i + 1), double((i + 1) % 2), 0}, nullptr));
  words w;
  w.i(250);
  for (int32_t m : members) w.i(m);
  // The count is in word 28 and the members fill words 29 to 278. This zero takes word 279, so
  // that the weights start at 30 + 250 = 280.
  w.i(0);  // weights from word 30 + 2 (N div 2)
  for (int i = 0; i < 250; ++i) w.d(1.0);
  f.add(iges_composite_curve, w, &f.curves);
  const iges_evaluation_context ctx = f.context();
  std::vector<float> x, y, z;
  real_box box;
  (void)iges_curve_extent(ctx, 1, iges_composite_curve, identity_rotation, {0, 0, 0}, x, y, z, box);
  EXPECT_EQ(box.hi[0], 250.0f);
  // 250 joined lines have 251 corners, all at whole x with y at 0 or 1. The test asks for at least
  // that many, so a joint that appears twice does no harm, while a cut-off member list falls
  // short.
  int corners = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] == std::round(x[i]) && (y[i] == 0.0f || y[i] == 1.0f)) ++corners;
  }
  EXPECT_GE(corners, 251);
}

}  // namespace
}  // namespace hf::geometry
