// Trimming loops of trimming curves on NURBS surfaces: initial samples of
// lines, B-splines and composites, closing, clamping and its failure, knot
// breaks, member starts, offsets off collapsed edges and the insertion of
// neighbouring refinements.
#include "geometry/nurbs/trim_loop_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/trim_loop_sampler.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using testing::iges_table_fixture;
using testing::add_composite;
using testing::add_plane_bspline;
using testing::words;

using testing::identity_rotation;

int32_t add_line(iges_table_fixture& f, double x0, double y0, double x1, double y1, std::vector<int32_t>* list) {
  return f.add(iges_line, words().ds({x0, y0, 0, x1, y1, 0}), list);
}



// A polynomial NURBS surface held as the loader leaves it.
struct test_surface {
  loaded_nurbs_surface s;
  test_surface(int32_t ou, int32_t ov, std::vector<double> knots, const std::vector<std::array<double, 3>>& points,
               double u0 = 0, double u1 = 1, double v0 = 0, double v1 = 1) {
    s.values = std::move(knots);
    knot_count = s.values.size();
    for (std::size_t i = 0; i < points.size(); ++i) s.values.push_back(1.0);
    for (const auto& p : points) s.values.insert(s.values.end(), p.begin(), p.end());
    s.data.ou = ou, s.data.ov = ov, s.data.prop3 = 1;
    s.data.u0 = u0, s.data.u1 = u1, s.data.v0 = v0, s.data.v1 = v1;
  }
  // Counts of control points in u and v complete the data.
  test_surface& counts(int32_t nu, int32_t nv) {
    s.data.nu = nu, s.data.nv = nv;
    s.data.knots = std::span<const double>(s.values).first(knot_count);
    s.data.net = std::span<const double>(s.values).subspan(knot_count);
    return *this;
  }
  std::size_t knot_count = 0;
};

// The plane (10 u, 10 v, 0) over [0, 1] x [0, 1].
test_surface flat_surface() {
  test_surface t(2, 2, {0, 0, 1, 1, 0, 0, 1, 1}, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}});
  t.counts(2, 2);
  return t;
}

struct built {
  int32_t status = -1;
  trim_loop_output out;
  trim_loop_extent extent;
};

built build(iges_table_fixture& f, int32_t curve, test_surface& surface) {
  built b;
  const iges_evaluation_context ctx = f.context();
  b.status = build_trim_loops_from_composites(ctx, curve, identity_rotation, {0, 0, 0}, {5.0e-5f}, surface.s, b.extent,
                                              b.out);
  return b;
}

bool holds_point(const trim_loop_output& out, double u, double v) {
  for (int32_t i = 0; i < out.size(); ++i) {
    if (out.u[static_cast<std::size_t>(i)] == u && out.v[static_cast<std::size_t>(i)] == v) return true;
  }
  return false;
}

TEST(TrimLoopBuilder, LineOnAPlaneKeepsItsThreeSamplesAndCloses) {
  iges_table_fixture f;
  add_line(f, 0.25, 0.25, 0.75, 0.5, &f.curves);
  test_surface s = flat_surface();
  const built b = build(f, 1, s);
  ASSERT_EQ(b.status, trim_loop_built);
  // s = 0, 0.5, 1: the new points of the first pass lie on their chords, the
  // grading finds nothing; the open line gets its first point repeated.
  ASSERT_EQ(b.out.size(), 4);
  EXPECT_EQ(b.out.u, (std::vector<double>{0.25, 0.5, 0.75, 0.25}));
  EXPECT_EQ(b.out.v, (std::vector<double>{0.25, 0.375, 0.5, 0.25}));
  EXPECT_EQ(b.out.x[1], 5.0);
  EXPECT_EQ(b.out.member_starts, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(b.extent.umin, 0.25);
  EXPECT_EQ(b.extent.vmax, 0.5);
  EXPECT_EQ(b.extent.box.hi[0], 7.5f);
}

TEST(TrimLoopBuilder, ClosedPolygonKeepsItsCornersWithoutAClosingCopy) {
  // Degree-1 B-spline triangle over [0, 3]: its corners are breakpoints 1
  // and 2, the first of them point 3 of the loop.
  iges_table_fixture f;
  add_plane_bspline(f, 2, {0, 0, 1, 2, 3, 3}, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {0.2, 0.2}}, 0, 3);
  test_surface s = flat_surface();
  const built b = build(f, 1, s);
  ASSERT_EQ(b.status, trim_loop_built);
  ASSERT_EQ(b.out.size(), 7);
  EXPECT_NEAR(b.out.u[2], 0.8, 1e-7);  // the corner at s = 1/3 (its mapping held in single precision)
  EXPECT_NEAR(b.out.v[2], 0.2, 1e-7);
  EXPECT_NEAR(b.out.u[4], 0.5, 1e-7);
  EXPECT_EQ(b.out.u.back(), b.out.u.front());
  EXPECT_EQ(b.out.v.back(), b.out.v.front());
  EXPECT_EQ(b.out.member_starts, (std::vector<int32_t>{1, 7}));
}

TEST(TrimLoopBuilder, BsplineStartsAtItsInnerKnotsMappedByItsRange) {
  // A quadratic arc over knots 0 0 0 0.25 0.5 1 1 1 on a curved surface.
  iges_table_fixture f;
  add_plane_bspline(f, 3, {0, 0, 0, 0.25, 0.5, 1, 1, 1}, {{0.1, 0.1}, {0.9, 0.2}, {0.8, 0.9}, {0.3, 0.8}, {0.15, 0.3}}, 0,
              1);
  test_surface s(3, 3, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1},
                 {{0, 0, 0}, {5, 0, 1}, {10, 0, 0}, {0, 5, 1}, {5, 5, 8}, {10, 5, 1}, {0, 10, 0}, {5, 10, 1}, {10, 10, 0}});
  s.counts(3, 3);
  const built b = build(f, 1, s);
  ASSERT_EQ(b.status, trim_loop_built);
  const iges_evaluation_context ctx = f.context();
  for (double t : {0.0, 0.25, 0.5, 1.0}) {
    std::array<double, 3> p{};
    ASSERT_TRUE(evaluate_iges_curve(ctx, 1, t, p));
    EXPECT_TRUE(holds_point(b.out, p[0], p[1])) << t;
  }
  EXPECT_GT(b.out.size(), 20);  // refined on the curved surface
  // Every chord follows the surface within the limit of the model extent.
  const double d = b.extent.box.diagonal();
  for (int32_t i = 0; i + 2 < b.out.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const double um = (b.out.u[k] + b.out.u[k + 1]) * 0.5, vm = (b.out.v[k] + b.out.v[k + 1]) * 0.5;
    double x = 0, y = 0, z = 0;
    load_nurbs_object(s.s.data, {&um, 1}, {&vm, 1}, {&x, 1}, {&y, 1}, {&z, 1});
    const double mz = (b.out.z[k] + b.out.z[k + 1]) * 0.5;
    EXPECT_LT(std::fabs(z - mz), 0.02 * d) << i;  // a loose bound: the chord limit is tested at halved spans
  }
}

// A chord length in model units bounds the polyline's chords whatever the
// model's size; each point's s gives the curve's point between two points.
TEST(TrimLoopBuilder, AChordLengthBoundsTheChordsInModelUnits) {
  iges_table_fixture f;
  add_plane_bspline(f, 3, {0, 0, 0, 0.25, 0.5, 1, 1, 1}, {{0.1, 0.1}, {0.9, 0.2}, {0.8, 0.9}, {0.3, 0.8}, {0.15, 0.3}}, 0,
                    1);
  test_surface s(3, 3, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1},
                 {{0, 0, 0}, {5, 0, 1}, {10, 0, 0}, {0, 5, 1}, {5, 5, 8}, {10, 5, 1}, {0, 10, 0}, {5, 10, 1}, {10, 10, 0}});
  s.counts(3, 3);
  const iges_evaluation_context ctx = f.context();
  int32_t coarser = 0;
  for (const double length : {0.05, 0.002}) {
    SCOPED_TRACE(length);
    built b;
    b.status = build_trim_loops_from_composites(ctx, 1, identity_rotation, {0, 0, 0}, {5.0e-5f, length}, s.s, b.extent,
                                                b.out);
    ASSERT_EQ(b.status, trim_loop_built);
    ASSERT_EQ(b.out.s.size(), b.out.u.size());
    EXPECT_GT(b.out.size(), coarser);
    coarser = b.out.size();
    double worst = 0;
    for (std::size_t k = 0; k + 2 < b.out.u.size(); ++k) {
      ASSERT_LT(b.out.s[k], b.out.s[k + 1]) << k;
      std::array<double, 3> c{};
      ASSERT_TRUE(evaluate_iges_curve(ctx, 1, 0.5 * (b.out.s[k] + b.out.s[k + 1]), c));
      double x = 0, y = 0, z = 0;
      load_nurbs_object(s.s.data, {&c[0], 1}, {&c[1], 1}, {&x, 1}, {&y, 1}, {&z, 1});
      worst = std::max(worst, std::hypot(x - 0.5 * (b.out.x[k] + b.out.x[k + 1]), y - 0.5 * (b.out.y[k] + b.out.y[k + 1]),
                                         z - 0.5 * (b.out.z[k] + b.out.z[k + 1])));
    }
    EXPECT_LE(worst, 2 * length);  // tested at halved spans: a chord's middle strays a little more
    EXPECT_GT(worst, 0.05 * length);
  }
}

TEST(TrimLoopBuilder, GradingRefinesLongSpansBesideAShortOne) {
  // A polygon of segments 10, 0.1 and 10 long in its parameter: the spans
  // beside the short one are split until neighbours differ at most fourfold.
  iges_table_fixture f;
  add_plane_bspline(f, 2, {0, 0, 10, 10.1, 20.1, 20.1}, {{0.1, 0.2}, {0.5, 0.2}, {0.5, 0.204}, {0.9, 0.9}}, 0, 20.1);
  test_surface s = flat_surface();
  const built b = build(f, 1, s);
  ASSERT_EQ(b.status, trim_loop_built);
  ASSERT_GT(b.out.size(), 8);  // 7 initial samples and the closing copy
  const auto span = [&](std::size_t i) { return std::hypot(b.out.x[i + 1] - b.out.x[i], b.out.y[i + 1] - b.out.y[i]); };
  for (std::size_t i = 0; i + 3 < b.out.u.size(); ++i) {
    EXPECT_LE(std::max(span(i), span(i + 1)), 4.0 * std::min(span(i), span(i + 1)) + 1e-12) << i;
  }
}

TEST(TrimLoopBuilder, BsplineInnerKnotsAreMappedByTheCurvesRange) {
  // Knots from 0, range from 0.25: the inner knot 0.5 is sampled at
  // (0.5 - 0.25) / 0.75, the reciprocal held in single precision.
  iges_table_fixture f;
  add_plane_bspline(f, 3, {0, 0, 0, 0.5, 1, 1, 1}, {{0.1, 0.1}, {0.9, 0.2}, {0.8, 0.9}, {0.2, 0.8}}, 0.25, 1);
  test_surface s = flat_surface();
  const built b = build(f, 1, s);
  ASSERT_EQ(b.status, trim_loop_built);
  std::array<double, 3> p{};
  ASSERT_TRUE(evaluate_iges_curve(f.context(), 1, (0.5 - 0.25) * static_cast<float>(1.0 / 0.75), p));
  EXPECT_TRUE(holds_point(b.out, p[0], p[1]));
}

TEST(TrimLoopBuilder, SamplesJustOutsideAreClampedAndFurtherOnesFail) {
  test_surface s = flat_surface();
  struct row {
    double u0;
    int32_t status;
  };
  // The tolerance is 2 percent of the diagonal, 0.0283.
  for (const row& r : {row{-0.02, trim_loop_built}, row{-0.03, trim_loop_outside_domain}}) {
    iges_table_fixture f;
    add_line(f, r.u0, 0.5, 0.5, 0.9, &f.curves);
    const built b = build(f, 1, s);
    EXPECT_EQ(b.status, r.status) << r.u0;
    if (r.status == trim_loop_built) {
      EXPECT_EQ(b.out.u.front(), 0.0);
      EXPECT_EQ(b.extent.umin, 0.0);
    }
  }
}

TEST(TrimLoopBuilder, FullMultiplicityKnotGivesStatusTwo) {
  // Linear in u with the interior knot 0.5 twice: a crease at u = 0.5.
  test_surface s(2, 2, {0, 0, 0.5, 0.5, 1, 1, 0, 0, 1, 1},
                 {{0, 0, 0}, {5, 0, 2}, {5, 0, 2}, {10, 0, 0}, {0, 10, 0}, {5, 10, 2}, {5, 10, 2}, {10, 10, 0}});
  s.counts(4, 2);
  const surface_knot_breaks k = find_surface_knot_breaks(s.s.data);
  EXPECT_EQ(k.u, (std::vector<double>{0.5}));
  EXPECT_TRUE(k.v.empty());
  iges_table_fixture f;
  add_line(f, 0.1, 0.3, 0.9, 0.6, &f.curves);
  const built b = build(f, 1, s);
  EXPECT_EQ(b.status, trim_loop_knot_breaks);
  EXPECT_TRUE(holds_point(b.out, 0.1, 0.3));
}

TEST(TrimLoopBuilder, RefinementStopsAtAKnotLineAfterThreePasses) {
  // One crease at u = 0.5, once from a doubled knot (a knot break), once
  // from a single knot of the linear basis (none): the same surface.
  test_surface doubled(2, 2, {0, 0, 0.5, 0.5, 1, 1, 0, 0, 1, 1},
                       {{0, 0, 0}, {5, 0, 4}, {5, 0, 4}, {10, 0, 0}, {0, 10, 0}, {5, 10, 4}, {5, 10, 4}, {10, 10, 0}});
  doubled.counts(4, 2);
  test_surface single(2, 2, {0, 0, 0.5, 1, 1, 0, 0, 1, 1},
                      {{0, 0, 0}, {5, 0, 4}, {10, 0, 0}, {0, 10, 0}, {5, 10, 4}, {10, 10, 0}});
  single.counts(3, 2);
  iges_table_fixture f;
  add_line(f, 0.1, 0.3, 0.8, 0.6, &f.curves);  // crosses the crease off its samples
  const built a = build(f, 1, doubled), b = build(f, 1, single);
  ASSERT_EQ(a.status, trim_loop_knot_breaks);
  ASSERT_EQ(b.status, trim_loop_built);
  EXPECT_LT(a.out.size(), b.out.size());
  const auto near_crease = [](const built& r) {
    return std::count_if(r.out.u.begin(), r.out.u.end(), [](double u) { return std::fabs(u - 0.5) < 0.01; });
  };
  EXPECT_LT(near_crease(a), near_crease(b));
}

TEST(TrimLoopBuilder, KnotBreaksBeyondFourHundredAreAllFound) {
  // Order 2 with every interior knot doubled: 449 breaks in u.
  std::vector<double> knots{0, 0};
  for (int i = 1; i < 450; ++i) knots.insert(knots.end(), {double(i), double(i)});
  knots.insert(knots.end(), {450, 450});
  const int32_t nu = static_cast<int32_t>(knots.size()) - 2;
  knots.insert(knots.end(), {0, 0, 1, 1});
  nurbs_surface_data d;
  d.ou = 2, d.ov = 2, d.nu = nu, d.nv = 2;
  d.knots = knots;
  const surface_knot_breaks k = find_surface_knot_breaks(d);
  ASSERT_EQ(k.u.size(), 449u);
  EXPECT_EQ(k.u.front(), 1.0);
  EXPECT_EQ(k.u.back(), 449.0);
}

TEST(TrimLoopBuilder, CompositeMemberStartsAreItsCorners) {
  iges_table_fixture f;
  const int32_t a = add_line(f, 0.2, 0.2, 0.8, 0.2, nullptr);
  const int32_t b = add_line(f, 0.8, 0.2, 0.5, 0.8, nullptr);
  const int32_t c = add_line(f, 0.5, 0.8, 0.2, 0.2, nullptr);
  add_composite(f, {a, b, c}, {1, 1, 2});
  test_surface s = flat_surface();
  const built r = build(f, 1, s);
  ASSERT_EQ(r.status, trim_loop_built);
  const std::vector<int32_t>& st = r.out.member_starts;
  ASSERT_EQ(st.size(), 4u);
  EXPECT_EQ(st.front(), 1);
  EXPECT_EQ(st.back(), r.out.size());
  EXPECT_EQ(r.out.u[static_cast<std::size_t>(st[1] - 1)], 0.8);
  EXPECT_EQ(r.out.v[static_cast<std::size_t>(st[1] - 1)], 0.2);
  EXPECT_EQ(r.out.u[static_cast<std::size_t>(st[2] - 1)], 0.5);
  EXPECT_EQ(r.out.v[static_cast<std::size_t>(st[2] - 1)], 0.8);
  // The offset samples are gone: each straight member keeps its start and its
  // middle, and the loop is closed by the end of its last member.
  EXPECT_EQ(r.out.size(), 7);
  EXPECT_DOUBLE_EQ(r.out.u.back(), 0.2);
  EXPECT_DOUBLE_EQ(r.out.v.back(), 0.2);
}

TEST(TrimLoopBuilder, CornersKeepAVertexEachSideOfAGapAndDropAHairpin) {
  test_surface s = flat_surface();
  {
    // The second member starts 0.1 above the end of the first.
    iges_table_fixture f;
    const int32_t a = add_line(f, 0.2, 0.2, 0.8, 0.2, nullptr);
    const int32_t b = add_line(f, 0.8, 0.3, 0.2, 0.2, nullptr);
    add_composite(f, {a, b}, {1, 1});
    const built r = build(f, 1, s);
    ASSERT_EQ(r.status, trim_loop_built);
    const std::size_t k = static_cast<std::size_t>(r.out.member_starts[1] - 1);
    EXPECT_EQ(r.out.u[k], 0.8);
    EXPECT_EQ(r.out.v[k], 0.2);
    EXPECT_NEAR(r.out.u[k + 1], 0.8, 1e-6);  // the second member's start, evaluated afresh
    EXPECT_NEAR(r.out.v[k + 1], 0.3, 1e-6);
  }
  {
    // The first member runs past the start of the second, which runs on.
    iges_table_fixture f;
    const int32_t a = add_line(f, 0.2, 0.5, 0.8, 0.5, nullptr);
    const int32_t b = add_line(f, 0.7, 0.5, 0.95, 0.5, nullptr);
    const int32_t c = add_line(f, 0.95, 0.5, 0.2, 0.5, nullptr);
    add_composite(f, {a, b, c}, {1, 1, 2});
    const built r = build(f, 1, s);
    ASSERT_EQ(r.status, trim_loop_built);
    EXPECT_FALSE(holds_point(r.out, 0.8, 0.5));
    EXPECT_FALSE(holds_point(r.out, 0.7, 0.5));
    EXPECT_EQ(r.out.u[static_cast<std::size_t>(r.out.member_starts[1] - 1)], 0.5);  // the member start before it
  }
}

TEST(TrimLoopBuilder, CompositeBeyondEveryFixedTableKeepsEveryStart) {
  // A zig-zag of 850 members along v = 0.3 .. 0.4: more members than a table
  // of 400, and 5,101 initial samples, more than the 5,000 of the pass limit.
  iges_table_fixture f;
  std::vector<int32_t> members;
  const double step = 0.9 / 850;
  for (int i = 0; i < 850; ++i) {
    members.push_back(add_line(f, 0.05 + i * step, 0.3 + 0.1 * (i % 2), 0.05 + (i + 1) * step,
                               0.3 + 0.1 * ((i + 1) % 2), nullptr));
  }
  add_composite(f, members, std::vector<double>(850, 1.0));
  test_surface s = flat_surface();
  const built r = build(f, 1, s);
  ASSERT_EQ(r.status, trim_loop_built);
  ASSERT_EQ(r.out.member_starts.size(), 851u);
  for (std::size_t j = 1; j < 850; ++j) {
    const double v = r.out.v[static_cast<std::size_t>(r.out.member_starts[j] - 1)];
    EXPECT_NEAR(v, 0.3 + 0.1 * (j % 2), 1e-9) << j;
  }
}

TEST(TrimLoopBuilder, OffsetsMoveInwardOffACollapsedEdge) {
  // Quadratic in v with its first two rows at one point: near v = 0 the
  // surface moves with v squared, so the first offsets coincide there.
  test_surface s(2, 3, {0, 0, 1, 1, 0, 0, 0, 1, 1, 1},
                 {{5, 5, 3}, {5, 5, 3}, {5, 5, 3}, {5, 5, 3}, {0, 15, 0}, {10, 15, 1}});
  s.counts(2, 3);
  curve_polyline_rules rules;
  rules.space = polyline_space::nurbs_surface;
  // The member runs from the collapsed edge inward: (u, v) = (0.5, s).
  const curve_sample_function evaluate = [&](double t, polyline_sample& q) {
    q.u = 0.5, q.v = t;
    load_nurbs_object(s.s.data, {&q.u, 1}, {&q.v, 1}, {&q.p[0], 1}, {&q.p[1], 1}, {&q.p[2], 1});
    return true;
  };
  iges_table_fixture f;
  const iges_evaluation_context ctx = f.context();
  trim_loop_extent extent;
  curve_polyline_samples out;
  polyline_detail::sampler sm{ctx, 1, rules, evaluate, extent, out, {}, false};
  const double d = polyline_detail::member_offset(sm, 0.0, 1.0);
  EXPECT_GT(d, 1.0e-4);
  EXPECT_EQ(d, 1.0e-4 * std::exp2(std::round(std::log2(d / 1.0e-4))));  // doubled from 1e-4
  // The same member off the edge keeps the first offset.
  const curve_sample_function inner = [&](double t, polyline_sample& q) { return evaluate(0.5 + 0.5 * t, q); };
  polyline_detail::sampler sm2{ctx, 1, rules, inner, extent, out, {}, false};
  EXPECT_EQ(polyline_detail::member_offset(sm2, 0.0, 1.0), 1.0e-4);
}

TEST(TrimLoopBuilder, EndOffsetsCoincideRelativelyOnNurbsAndExactlyOnIgesSurfaces) {
  // Steep at the start, nearly still (but not bit for bit) at the end.
  const curve_sample_function evaluate = [](double t, polyline_sample& q) {
    q.p = {1000.0 + (t < 0.9 ? 100.0 * t : 90.0 + 1.0e-6 * (t - 0.9)), 0, 0};
    return true;
  };
  iges_table_fixture f;
  const iges_evaluation_context ctx = f.context();
  trim_loop_extent extent;
  curve_polyline_samples out;
  curve_polyline_rules nurbs, iges;
  nurbs.space = polyline_space::nurbs_surface;
  iges.space = polyline_space::iges_surface;
  polyline_detail::sampler a{ctx, 1, nurbs, evaluate, extent, out, {}, false};
  polyline_detail::sampler b{ctx, 1, iges, evaluate, extent, out, {}, false};
  EXPECT_GT(polyline_detail::member_offset(a, 0.0, 1.0), 1.0e-4);
  EXPECT_EQ(polyline_detail::member_offset(b, 0.0, 1.0), 1.0e-4);
}

TEST(TrimLoopBuilder, NeighbouringRefinementsSplitTheirSpanInThirds) {
  using c = sample_code;
  curve_polyline_samples o;
  o.s = {0, 0.3, 0.6, 1};
  o.uv.assign(4, {0, 0});
  o.p.assign(4, point3d{});
  o.code = {c::vertex, c::refine, c::refine, c::vertex};
  polyline_detail::insert_points(o);
  ASSERT_EQ(o.s.size(), 8u);
  EXPECT_EQ(o.code, (std::vector<c>{c::vertex, c::inserted, c::refined, c::inserted, c::inserted, c::refined,
                                    c::inserted, c::vertex}));
  EXPECT_DOUBLE_EQ(o.s[1], 0.15);
  EXPECT_DOUBLE_EQ(o.s[3], 0.4);
  EXPECT_DOUBLE_EQ(o.s[4], 0.5);
  EXPECT_DOUBLE_EQ(o.s[6], 0.8);
}

}  // namespace
}  // namespace hf::geometry
