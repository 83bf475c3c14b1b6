// The intersection curve tracer: one interval's refinement (settling, the
// zero chord, kinks from pass 4, the fold from pass 6), the final stage
// (thinning, corner runs pulled together) and whole traces (thinning of the
// initial points, capacity, statuses), on planes and a sphere.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/intersection_curve_tracer.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {
namespace {

surface_entry plane(point3 through, point3 normal) {
  surface_entry e;
  e.type = static_cast<int32_t>(surface_type::plane);
  for (std::size_t c = 0; c < 3; ++c) e.params[c] = through[c], e.params[3 + c] = normal[c];
  return e;
}

surface_entry sphere(point3 centre, float radius) {
  surface_entry e;
  e.type = static_cast<int32_t>(surface_type::sphere);
  for (std::size_t c = 0; c < 3; ++c) e.params[c] = centre[c];
  e.params[3] = radius;
  return e;
}

// The line y = 2, z = 1 and the circle of radius sqrt(3) about the z axis
// in z = 1 (a sphere of radius 2 cut by that plane).
const surface_entry plane_z1 = plane({0, 0, 1}, {0, 0, 1});
const surface_entry plane_y2 = plane({0, 2, 0}, {0, 1, 0});
const surface_entry sphere_r2 = sphere({0, 0, 0}, 2.0f);
const float circle_radius = std::sqrt(3.0f);

point3 on_circle(float degrees) {
  const float a = degrees * 0.0174532924f;
  return {circle_radius * std::cos(a), circle_radius * std::sin(a), 1.0f};
}

float distance(const point3& a, const point3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct trace_fixture {
  run::work_space ws;
  run::command_io io;
  intersection_context ctx{{ws, io}, 1.0f, 0};
  std::vector<point3> rows;
  std::vector<trace_state> states;
  intersection_trace tr;

  trace_fixture(const surface_entry& a, const surface_entry& b, std::size_t m = 64)
      : rows(m), states(m, trace_state::none), tr{ctx, a, b, rows, states, {}, 0.05f, 1e-4f, 1,
                                                  trace_status::traced} {
    EXPECT_TRUE(ws.allocate(100000));
  }
  void set(int32_t i, const point3& p, trace_state s) {
    tr.point(i) = p;
    tr.state(i) = s;
  }
};

// Surfaces 1 to 3 of a table: two planes and a sphere, and a table count.
struct surface_table {
  run::work_space ws;
  run::command_io io;
  intersection_context ctx{{ws, io}, 1.0f, 0};

  surface_table() {
    EXPECT_TRUE(ws.allocate(100000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5 * 4));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 20 * 4));
    define(1, plane_z1);
    define(2, plane_y2);
    define(3, sphere_r2);
  }
  void define(int32_t n, const surface_entry& e) {
    ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(5 * (n - 1))] = e.type;
    for (std::size_t w = 0; w < 20; ++w) {
      ws.array(run::ws_slot::surface_parameters)[static_cast<std::size_t>(20 * (n - 1)) + w] =
          std::bit_cast<int32_t>(e.params[w]);
    }
  }
  trace_status trace(int32_t s1, int32_t s2, std::vector<point3>& rows, int32_t& n) {
    std::vector<trace_state> states(rows.size(), trace_state::none);
    return trace_intersection_curve(ctx, 3, s1, s2, rows, n, states);
  }
};

TEST(IntersectionCurveRefinement, StraightIntervalSettlesAtItsGaussPoints) {
  for (const bool neighbours : {false, true}) {
    SCOPED_TRACE(neighbours);
    trace_fixture f(plane_z1, plane_y2);
    // Rows 1 to 13: chords before and after parallel to the interval 5-9.
    for (int32_t i = 1; i <= 13; ++i) f.set(i, {float(i), 2, 1}, trace_state::kept);
    for (int32_t i = 6; i <= 8; ++i) f.tr.state(i) = trace_state::fresh;
    refine_trace_interval(f.tr, 5, neighbours);
    EXPECT_EQ(f.tr.status, trace_status::traced);
    const float expected[] = {5.0f + 4 * 0.5f * gauss_inner_weight, 7.0f, 9.0f - 4 * 0.5f * gauss_inner_weight};
    for (int32_t i = 6; i <= 8; ++i) {
      EXPECT_EQ(f.tr.state(i), trace_state::settled);
      EXPECT_NEAR(f.tr.point(i)[0], expected[i - 6], 1e-5f);
      EXPECT_NEAR(f.tr.point(i)[1], 2.0f, 1e-5f);
      EXPECT_NEAR(f.tr.point(i)[2], 1.0f, 1e-5f);
    }
  }
}

TEST(IntersectionCurveRefinement, ZeroChordSettlesOnItsFirstSample) {
  trace_fixture f(plane_z1, plane_y2);
  for (int32_t i = 1; i <= 5; ++i) f.set(i, {3, 2, 1}, trace_state::fresh);
  f.tr.state(1) = f.tr.state(5) = trace_state::kept;
  refine_trace_interval(f.tr, 1, false);
  for (int32_t i = 2; i <= 4; ++i) EXPECT_EQ(f.tr.state(i), trace_state::settled);
}

TEST(IntersectionCurveRefinement, ArcOpenUntilTheToleranceCoversItsSag) {
  for (const float t : {1e-4f, 1.0f}) {
    SCOPED_TRACE(t);
    trace_fixture f(sphere_r2, plane_z1);
    f.set(1, on_circle(0), trace_state::kept);
    f.set(5, on_circle(20), trace_state::kept);
    for (int32_t i = 2; i <= 4; ++i) f.tr.state(i) = trace_state::fresh;
    f.tr.tolerance = t;
    refine_trace_interval(f.tr, 1, false);
    EXPECT_EQ(f.tr.state(3), t < 1.0f ? trace_state::fresh : trace_state::settled);
    // The middle sample lies on the circle, halfway round the arc.
    EXPECT_LT(distance(f.tr.point(3), on_circle(10)), 1e-4f);
  }
}

TEST(IntersectionCurveRefinement, SharpBendFreezesFromPassFour) {
  for (const int32_t pass : {3, 4}) {
    SCOPED_TRACE(pass);
    trace_fixture f(sphere_r2, plane_z1);
    // A third of the circle in one interval: the samples turn by about 45
    // degrees at the middle one.
    f.set(1, on_circle(0), trace_state::kept);
    f.set(5, on_circle(120), trace_state::kept);
    for (int32_t i = 2; i <= 4; ++i) f.tr.state(i) = trace_state::fresh;
    f.tr.pass = pass;
    refine_trace_interval(f.tr, 1, false);
    for (int32_t i = 2; i <= 4; ++i) EXPECT_EQ(f.tr.state(i), pass < 4 ? trace_state::fresh : trace_state::kink);
  }
}

TEST(IntersectionCurveRefinement, ChordsPointingTheSameWayFoldFromPassSix) {
  struct fold_case {
    int32_t pass;
    float tolerance;
    trace_status status;
  };
  const fold_case cases[] = {
      {6, 1e-4f, trace_status::irregular},
      {5, 1e-4f, trace_status::traced},  // too early
      {6, 1.0f, trace_status::traced},   // both chords within ten tolerances
  };
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.pass);
    trace_fixture f(plane_z1, plane_y2);
    // The interval 5-9 from x = 1 to x = 2 with row 1 at x = 3 and row 13
    // at x = 4: back along the chord before and on along the chord after
    // both point to +x.
    for (int32_t i = 1; i <= 13; ++i) f.set(i, {1.5f, 2, 1}, trace_state::settled);
    f.set(1, {3, 2, 1}, trace_state::kept);
    f.set(5, {1, 2, 1}, trace_state::kept);
    f.set(9, {2, 2, 1}, trace_state::kept);
    f.set(13, {4, 2, 1}, trace_state::kept);
    for (int32_t i = 6; i <= 8; ++i) f.tr.state(i) = trace_state::fresh;
    f.tr.pass = c.pass;
    f.tr.tolerance = c.tolerance;
    refine_trace_interval(f.tr, 5, true);
    EXPECT_EQ(f.tr.status, c.status);
  }
}

TEST(IntersectionCurveRefinement, ClosestPointsOfSegmentsClampToTheirEnds) {
  point3 a{}, b{};
  closest_points_of_segments({0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, a, b);
  EXPECT_FLOAT_EQ(a[0], 1.0f);
  EXPECT_FLOAT_EQ(b[2], 1.0f);
  EXPECT_FLOAT_EQ(b[1], 0.0f);
  closest_points_of_segments({0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {3, 2, 0}, a, b);
  EXPECT_FLOAT_EQ(a[0], 1.0f);
  EXPECT_FLOAT_EQ(b[1], 1.0f);
  closest_points_of_segments({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, a, b);  // parallel
  EXPECT_FLOAT_EQ(distance(a, b), 1.0f);
}

TEST(IntersectionCurveFinish, WithoutKinksTheKeptPointsAreThinned) {
  trace_fixture f(plane_z1, plane_y2);
  // Kept points along a line with a step at row 5, samples between, and a
  // far point (row 7) whose next row coincides with the last kept one.
  const point3 pts[] = {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0},
                        {7, 7, 7}, {5, 5, 0}, {2, 1, 0}, {4, 1, 0}};
  const trace_state st[] = {trace_state::kept, trace_state::settled, trace_state::kept,
                            trace_state::kept, trace_state::kept,    trace_state::open,
                            trace_state::kept, trace_state::kept,    trace_state::kept};
  for (int32_t i = 1; i <= 9; ++i) f.set(i, pts[i - 1], st[i - 1]);
  const int32_t n = finish_trace(f.tr, 9);
  // (1,0,0) lies on its line; (5,5,0) and the repeated (2,1,0) go.
  const point3 expected[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {4, 1, 0}};
  ASSERT_EQ(n, 4);
  for (int32_t i = 1; i <= n; ++i) EXPECT_EQ(f.tr.point(i), expected[i - 1]);
}

TEST(IntersectionCurveFinish, CollinearPointsLeaveTheirEnds) {
  trace_fixture f(plane_z1, plane_y2);
  for (int32_t i = 1; i <= 9; ++i) f.set(i, {float(i) * 0.37f, 2, 1}, trace_state::kept);
  ASSERT_EQ(finish_trace(f.tr, 9), 2);
  EXPECT_EQ(f.tr.point(1)[0], 0.37f);
  EXPECT_EQ(f.tr.point(2)[0], 9 * 0.37f);
}

TEST(IntersectionCurveFinish, TwoCornerPointsCollapseToTheirProjectedMidpoint) {
  trace_fixture f(sphere_r2, plane_z1);
  // Kept rows 3 and 4 beside kinks, symmetric about the x axis.
  f.set(1, on_circle(-40), trace_state::kept);
  f.set(2, on_circle(-30), trace_state::kink);
  f.set(3, on_circle(-20), trace_state::kept);
  f.set(4, on_circle(20), trace_state::kept);
  f.set(5, on_circle(30), trace_state::kink);
  f.set(6, on_circle(40), trace_state::kept);
  ASSERT_EQ(finish_trace(f.tr, 6), 3);
  EXPECT_EQ(f.tr.point(1), on_circle(-40));
  EXPECT_LT(distance(f.tr.point(2), on_circle(0)), 1e-4f);
  EXPECT_EQ(f.tr.point(3), on_circle(40));
}

TEST(IntersectionCurveFinish, AKinkBetweenKeptPointsWidensAndCollapsesToOnePoint) {
  trace_fixture f(sphere_r2, plane_z1);
  // Kept every 10 degrees from -50 to 50 but 0, one kink interval from -10
  // to 10: the run gathers -30 .. 30 (the two beside the kink and two more
  // on each side) and ends as one point, at 0 by symmetry.
  int32_t c = 0;
  for (int32_t a = -50; a <= 50; a += 10) {
    if (a == 0) {
      for (int32_t s = 0; s < 3; ++s) f.set(++c, on_circle(-5.0f + 5.0f * float(s)), trace_state::kink);
      continue;
    }
    f.set(++c, on_circle(float(a)), trace_state::kept);
  }
  ASSERT_EQ(finish_trace(f.tr, c), 5);
  EXPECT_EQ(f.tr.point(1), on_circle(-50));
  EXPECT_EQ(f.tr.point(2), on_circle(-40));
  EXPECT_LT(distance(f.tr.point(3), on_circle(0)), 1e-4f);
  EXPECT_EQ(f.tr.point(4), on_circle(40));
  EXPECT_EQ(f.tr.point(5), on_circle(50));
}

TEST(IntersectionCurveTracer, InitialPointsCloserThanTheScaleAreDropped) {
  // Extent 0..2 in x: scale max(0.1 x 0.1, 0.025 x 2) = 0.05.
  const std::vector<point3> near = {{0, .1f, .1f}, {.04f, .1f, .1f}, {1, .1f, .1f}, {2, .1f, .1f}, {2, .1f, .1f}};
  // 0, 1, 2 and the last, which is kept although it repeats the one before.
  EXPECT_EQ(count_kept_initial_points(near), 4);
  const std::vector<point3> equal(4, point3{1, 1, 1});
  EXPECT_EQ(count_kept_initial_points(equal), 2);
  EXPECT_EQ(count_kept_initial_points(std::vector<point3>(1)), 1);
}

TEST(IntersectionCurveTracer, StatusesBeforeAnyPointMoves) {
  surface_table s;
  std::vector<point3> rows(40, point3{1, 0, 0});
  int32_t n = 1;
  EXPECT_EQ(s.trace(1, 2, rows, n), trace_status::too_few_points);
  n = 2;
  EXPECT_EQ(s.trace(1, 4, rows, n), trace_status::no_surface);  // beyond the count
  EXPECT_EQ(s.trace(0, 2, rows, n), trace_status::no_surface);
  s.ws.array(run::ws_slot::surface_table)[5] = 0;  // surface 2 deleted
  EXPECT_EQ(s.trace(1, 2, rows, n), trace_status::no_surface);
  EXPECT_EQ(rows[0], (point3{1, 0, 0}));
}

TEST(IntersectionCurveTracer, StraightIntersectionEndsWithItsProjectedEnds) {
  surface_table s;
  std::vector<point3> rows(200);
  rows[0] = {1, .1f, .1f}, rows[1] = {2, .1f, .1f}, rows[2] = {3, .1f, .1f};
  int32_t n = 3;
  ASSERT_EQ(s.trace(1, 2, rows, n), trace_status::traced);
  ASSERT_EQ(n, 2);
  EXPECT_LT(distance(rows[0], {1, 2, 1}), 1e-5f);
  EXPECT_LT(distance(rows[1], {3, 2, 1}), 1e-5f);
}

TEST(IntersectionCurveTracer, EqualInitialPointsGiveTheirProjectionTwice) {
  surface_table s;
  std::vector<point3> rows(200, point3{});
  for (int32_t i = 0; i < 3; ++i) rows[static_cast<std::size_t>(i)] = {1, 1, 1};
  int32_t n = 3;
  ASSERT_EQ(s.trace(1, 2, rows, n), trace_status::traced);
  ASSERT_EQ(n, 2);
  EXPECT_LT(distance(rows[0], {1, 2, 1}), 1e-5f);
  EXPECT_LT(distance(rows[1], {1, 2, 1}), 1e-5f);
}

TEST(IntersectionCurveTracer, CapacityLimitsThePassesButNotTheResult) {
  struct capacity_case {
    std::size_t m;
    trace_status status;
  };
  // Two kept points need 16 x 2 - 15 = 17 rows; 17 allow no second pass.
  const capacity_case cases[] = {{16, trace_status::no_room}, {17, trace_status::traced}, {4000, trace_status::traced}};
  std::vector<int32_t> counts;
  for (const capacity_case& c : cases) {
    SCOPED_TRACE(c.m);
    surface_table s;
    std::vector<point3> rows(c.m);
    rows[0] = on_circle(0), rows[1] = on_circle(90);
    int32_t n = 2;
    ASSERT_EQ(s.trace(3, 1, rows, n), c.status);
    if (c.status != trace_status::traced) continue;
    counts.push_back(n);
    EXPECT_LT(distance(rows[0], on_circle(0)), 1e-4f);
    EXPECT_LT(distance(rows[static_cast<std::size_t>(n - 1)], on_circle(90)), 1e-4f);
    for (int32_t i = 0; i < n; ++i) {
      const point3& p = rows[static_cast<std::size_t>(i)];
      EXPECT_NEAR(std::hypot(p[0], p[1]), circle_radius, 1e-4f);
      EXPECT_NEAR(p[2], 1.0f, 1e-5f);
    }
  }
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_LE(counts[0], 5);
  EXPECT_GT(counts[1], 20);
}

}  // namespace
}  // namespace hf::geometry
