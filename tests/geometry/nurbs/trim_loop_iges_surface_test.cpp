// Trimming loops on IGES base surfaces: the mapping of the curve into the
// unit square (swap, reversed range), clamping and its failure, the samples
// of a B-spline normalised by its listed knots, closing, composites beyond
// a hundred members and the model box carried over from loop to loop.
#include "geometry/nurbs/trim_loop_builder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using testing::iges_table_fixture;
using testing::words;

using testing::identity_rotation;

// Entity index of a line; its curve number when it goes on the curve list.
int32_t add_counted_line(iges_table_fixture& f, double x0, double y0, double x1, double y1, std::vector<int32_t>* list) {
  const int32_t k = f.add(iges_line, words().ds({x0, y0, 0, x1, y1, 0}), list);
  return list ? static_cast<int32_t>(list->size()) : k;
}

int32_t add_bspline(iges_table_fixture& f, int32_t order, const std::vector<double>& knots,
                    const std::vector<std::array<double, 2>>& points, double v0, double v1) {
  testing::add_plane_bspline(f, order, knots, points, v0, v1);
  return static_cast<int32_t>(f.curves.size());
}

// Tables holding the ruled plane (10 u, 10 v, 0) as IGES surface 1; its
// rails are curves 1 and 2, so trimming curves number from 3.
struct ruled_plane {
  iges_table_fixture f;
  ruled_plane() {
    add_counted_line(f, 0, 0, 10, 0, &f.curves);
    add_counted_line(f, 0, 10, 10, 10, &f.curves);
    f.add(iges_ruled_surface, words().i(1).i(2).i(0).i(0), &f.surfaces);  // rails: entities 1 and 2
  }
  struct built {
    int32_t status = -1;
    trim_loop_output out;
  };
  built build(int32_t curve, double ua, double ub, double va, double vb, bool swap, trim_loop_extent& extent) {
    built b;
    const iges_evaluation_context ctx = f.context();
    b.status = build_trim_loops_on_iges_surface(ctx, curve, 1, identity_rotation, {0, 0, 0}, 1.0e-5f, ua, ub, va, vb,
                                                swap, extent, b.out);
    return b;
  }
  built build(int32_t curve, double ua, double ub, double va, double vb, bool swap = false) {
    trim_loop_extent extent;
    return build(curve, ua, ub, va, vb, swap, extent);
  }
};

TEST(TrimLoopOnIgesSurface, ReversedRangeAndSwapMapTheCurve) {
  ruled_plane p;
  const int32_t c = add_counted_line(p.f, 2, 1, 8, 3, &p.f.curves);
  // u = 1 - x / 10, v = y / 4.
  auto b = p.build(c, 10, 0, 0, 4);
  ASSERT_EQ(b.status, trim_loop_built);
  ASSERT_EQ(b.out.size(), 4);  // s = 0, 0.5, 1 and the closing copy
  EXPECT_NEAR(b.out.u[0], 0.8, 1e-15);
  EXPECT_NEAR(b.out.u[2], 0.2, 1e-15);
  EXPECT_NEAR(b.out.v[0], 0.25, 1e-15);
  EXPECT_NEAR(b.out.v[2], 0.75, 1e-15);
  EXPECT_EQ(b.out.u[3], b.out.u[0]);
  EXPECT_NEAR(b.out.x[0], 8.0, 1e-13);
  EXPECT_EQ(b.out.member_starts, (std::vector<int32_t>{1, 4}));
  // Swapped: u from y over [0, 4], v from x over [0, 10].
  b = p.build(c, 0, 4, 0, 10, true);
  ASSERT_EQ(b.status, trim_loop_built);
  EXPECT_EQ(b.out.u[0], 0.25);
  EXPECT_EQ(b.out.v[0], 0.2);
  EXPECT_EQ(b.out.u[2], 0.75);
  EXPECT_EQ(b.out.v[2], 0.8);
  EXPECT_EQ(b.out.y[2], 8.0);
}

TEST(TrimLoopOnIgesSurface, SamplesWithinTwoHundredthsAreClamped) {
  ruled_plane p;
  const int32_t near = add_counted_line(p.f, -0.1, 5, 5, 5, &p.f.curves);
  const int32_t far = add_counted_line(p.f, -0.2, 5, 5, 5, &p.f.curves);
  const auto b = p.build(near, 0, 10, 0, 10);
  ASSERT_EQ(b.status, trim_loop_built);
  EXPECT_EQ(b.out.u[0], 0.0);
  EXPECT_EQ(p.build(far, 0, 10, 0, 10).status, trim_loop_outside_domain);
  EXPECT_EQ(p.build(near, 0, 0, 0, 10).status, trim_loop_outside_domain);  // a range of zero width
}

TEST(TrimLoopOnIgesSurface, BsplineIsNormalisedByItsListedKnots) {
  // Knots from 0 while the curve's range starts at 0.25: the knot list 0,
  // 0.5, 1 gives s = 0, 0.25, 0.5, 0.75, 1.
  ruled_plane p;
  const int32_t c = add_bspline(p.f, 3, {0, 0, 0, 0.5, 1, 1, 1}, {{1, 1}, {9, 2}, {8, 9}, {2, 8}}, 0.25, 1);
  const auto b = p.build(c, 0, 10, 0, 10);
  ASSERT_EQ(b.status, trim_loop_built);
  const iges_evaluation_context ctx = p.f.context();
  std::array<double, 3> q{};
  ASSERT_TRUE(evaluate_iges_curve(ctx, c, 0.5, q));
  bool found = false;
  for (int32_t i = 0; i < b.out.size(); ++i) {
    found |= b.out.u[static_cast<std::size_t>(i)] == q[0] * 0.1 && b.out.v[static_cast<std::size_t>(i)] == q[1] * 0.1;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(b.out.u.back(), b.out.u.front());  // open: closed by a copy of its first point
}

TEST(TrimLoopOnIgesSurface, ClosedCurveGetsNoClosingCopy) {
  ruled_plane p;
  const int32_t c = add_bspline(p.f, 2, {0, 0, 1, 2, 3, 3}, {{2, 2}, {8, 2}, {5, 8}, {2, 2}}, 0, 3);
  const auto b = p.build(c, 0, 10, 0, 10);
  ASSERT_EQ(b.status, trim_loop_built);
  // All four listed knots normalised in double precision: the corners at
  // exactly s = 1/3 and 2/3, points 3 and 5.
  ASSERT_EQ(b.out.size(), 7);
  EXPECT_DOUBLE_EQ(b.out.u[2], 0.8);
  EXPECT_DOUBLE_EQ(b.out.v[4], 0.8);
  EXPECT_EQ(b.out.u.back(), b.out.u.front());
  EXPECT_EQ(b.out.v.back(), b.out.v.front());
}

TEST(TrimLoopOnIgesSurface, CompositeBeyondAHundredMembersAndTheBoxCarriedOver) {
  ruled_plane p;
  std::vector<int32_t> members;
  const int32_t count = 120;
  for (int32_t i = 0; i < count; ++i) {
    members.push_back(add_counted_line(p.f, 1 + 8.0 * i / count, 3 + (i % 2), 1 + 8.0 * (i + 1) / count, 3 + ((i + 1) % 2),
                               nullptr));
  }
  words w;
  w.i(count);
  for (int32_t m : members) w.i(m);
  for (int32_t pad = (30 + 2 * (count / 2)) - (29 + count); pad > 0; --pad) w.i(0);
  for (int32_t i = 0; i < count; ++i) w.d(1.0);
  p.f.add(iges_composite_curve, w, &p.f.curves);
  const int32_t c = static_cast<int32_t>(p.f.curves.size());
  const int32_t inner = add_counted_line(p.f, 5, 6, 5, 9, &p.f.curves);
  trim_loop_extent extent;
  const auto b = p.build(c, 0, 10, 0, 10, false, extent);
  ASSERT_EQ(b.status, trim_loop_built);
  ASSERT_EQ(b.out.member_starts.size(), static_cast<std::size_t>(count + 1));
  EXPECT_EQ(b.out.member_starts.back(), b.out.size());
  for (std::size_t j = 1; j < static_cast<std::size_t>(count); ++j) {
    EXPECT_NEAR(b.out.v[static_cast<std::size_t>(b.out.member_starts[j] - 1)], 0.3 + 0.1 * (j % 2), 1e-12) << j;
  }
  EXPECT_EQ(extent.box.hi[1], 4.0f);
  extent.umin = extent.vmin = 3.16e18, extent.umax = extent.vmax = -3.16e18;
  ASSERT_EQ(p.build(inner, 0, 10, 0, 10, false, extent).status, trim_loop_built);
  EXPECT_EQ(extent.box.lo[1], 3.0f);  // the outer loop's box stays
  EXPECT_EQ(extent.box.hi[1], 9.0f);
  EXPECT_DOUBLE_EQ(extent.vmin, 0.6);
}

}  // namespace
}  // namespace hf::geometry
