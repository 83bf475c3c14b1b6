// Placing a run of nodes on a polyline and distributing nodes along it: end
// snapping, the direction round closed polylines, straight runs of several
// points, closed surface edges and the degenerate runs and curves.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "part/curve_placement/curve_node_distribution.h"
#include "part/curve_placement/edge_node_placement.h"
#include "../../run/input/command_text_fixture.h"

namespace hf::part {
namespace {

// An i-line of n nodes, node m at (m - 1, 0, 0) unless placed otherwise.
struct line_fixture {
  int32_t n;
  std::vector<int32_t> xs, ys, zs, status;
  part_node_arrays nodes;
  run::command_io io;
  explicit line_fixture(int32_t count) : n(count), xs(std::size_t(count)), ys(xs), zs(xs), status(xs) {
    nodes.x = real_words(xs);
    nodes.y = real_words(ys);
    nodes.z = real_words(zs);
    nodes.status = status;
    nodes.ni = n;
    for (int32_t m = 0; m < n; ++m) nodes.x.set(std::size_t(m), float(m));
  }
  void put(int32_t m, float x, float y, float z) {
    nodes.x.set(std::size_t(m - 1), x);
    nodes.y.set(std::size_t(m - 1), y);
    nodes.z.set(std::size_t(m - 1), z);
  }
  std::array<float, 3> at(int32_t m) const {
    return {nodes.x[std::size_t(m - 1)], nodes.y[std::size_t(m - 1)], nodes.z[std::size_t(m - 1)]};
  }
  // Places the whole line; buffers and positions of n entries (uniform).
  placement_result place(const std::vector<float>& points, int32_t code) {
    lx.assign(std::size_t(n), 0), ly = lx, lz = lx, positions = lx;
    for (int32_t m = 0; m < n; ++m) positions[std::size_t(m)] = float(m) / float(n - 1 > 0 ? n - 1 : 1);
    placement_request rq;
    rq.code = code;
    return place_edge_nodes_on_polyline(io, nodes, points, node_run{1, 1, 1, n, 1, 1}, lx, ly, lz, positions, rq);
  }
  std::vector<float> lx, ly, lz, positions;
};

void expect_point(const std::array<float, 3>& got, float x, float y, float z) {
  EXPECT_NEAR(got[0], x, 1e-5f);
  EXPECT_NEAR(got[1], y, 1e-5f);
  EXPECT_NEAR(got[2], z, 1e-5f);
}

TEST(EdgePlacement, CureDrawnFromTheEndRunsReversed) {
  line_fixture f(3);
  const std::vector<float> curve{2, 1, 0, 1, 1, 0, 0, 1, 0};  // from E's side to S's
  const placement_result r = f.place(curve, 3);
  EXPECT_TRUE(r.reversed);
  EXPECT_FALSE(r.idle);
  expect_point(f.at(1), 0, 1, 0);
  expect_point(f.at(3), 2, 1, 0);
  expect_point({f.lx[1], f.ly[1], f.lz[1]}, 1, 1, 0);
}

TEST(EdgePlacement, ReversedRunKeepsItsSpacingFromTheStart) {
  // The curve runs from E's side to S's: the run is placed from E, and the
  // entry written back to node m (entry n + 1 - m) lies at node m's
  // position measured from S, not from E.
  line_fixture f(5);
  const std::vector<float> curve{4, 1, 0, 2, 1, 0, 0, 1, 0};
  f.lx.assign(5, 0), f.ly = f.lx, f.lz = f.lx;
  f.positions = {0, 0.1f, 0.3f, 0.6f, 1};
  placement_request rq;
  rq.code = 3;
  const placement_result r =
      place_edge_nodes_on_polyline(f.io, f.nodes, curve, node_run{1, 1, 1, 5, 1, 1}, f.lx, f.ly, f.lz, f.positions, rq);
  ASSERT_TRUE(r.reversed);
  expect_point(f.at(1), 0, 1, 0);
  expect_point(f.at(5), 4, 1, 0);
  for (int32_t m = 2; m <= 4; ++m) {
    const std::size_t e = std::size_t(5 - m);  // entry n + 1 - m
    const float from_s = 4 * std::array<float, 5>{0, 0.1f, 0.3f, 0.6f, 1}[std::size_t(m - 1)];
    expect_point({f.lx[e], f.ly[e], f.lz[e]}, from_s, 1, 0);
  }
}

TEST(EdgePlacement, EndsReachTheEndsOfAStraightRunOfManyPoints) {
  // The vertex search by segment lines ties on a straight run; the end
  // node beyond the last point still goes to it.
  line_fixture f(3);
  f.put(3, 5, 0.1f, 0);
  const std::vector<float> straight{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  (void)f.place(straight, 1);
  expect_point(f.at(3), 3, 0, 0);
  expect_point({f.lx[1], f.ly[1], f.lz[1]}, 1.5f, 0, 0);
}

TEST(EdgePlacement, FootOnAStraightRunStaysWhereThePointIs) {
  // A skewed straight run of four points: the vertex search ties between
  // the vertices of the run and takes the lower, whose segment ends at the
  // inner point; the foot is the nearest segment's, found in double.
  const std::array<float, 3> a{0.3f, -0.2f, 0.15f}, d{1.6f, 1.1f, -0.9f};
  std::vector<float> run;
  for (float t : {0.0f, 0.35f, 0.7f, 1.0f}) {
    for (std::size_t c = 0; c < 3; ++c) run.push_back(a[c] + t * (d[c] - a[c]));
  }
  const auto on_run = [&](double t) {
    std::array<double, 3> p{};
    for (std::size_t c = 0; c < 3; ++c) p[c] = run[3 + c] + t * (double{run[6 + c]} - run[3 + c]);
    return p;
  };
  const struct {
    const char* name;
    std::array<double, 3> p;
    int32_t segment;
  } cases[] = {
      {"just past the second point", on_run(2e-6), 2},
      {"just short of the third point", on_run(1 - 2e-6), 2},
      {"just past the third point", {run[6] + 2e-6 * (run[9] - run[6]), run[7] + 2e-6 * (run[10] - run[7]),
                                     run[8] + 2e-6 * (run[11] - run[8])}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<double, 3> p = c.p;
    const geometry::polyline_foot foot = nearest_foot_on_polyline(p, run);
    EXPECT_EQ(foot.segment, c.segment);
    EXPECT_GT(foot.fraction, 0.0f);
    EXPECT_LT(foot.fraction, 1.0f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.p[k], 1e-12);
    // In 32 bits the node keeps its own rounding.
    std::array<float, 3> q{float(c.p[0]), float(c.p[1]), float(c.p[2])};
    const std::array<float, 3> rounded = q;
    (void)nearest_foot_on_polyline(q, run);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(q[k], rounded[k], 2e-7f);
  }
  // Beside a repeated vertex the nearest segment wins, where the vertex
  // search of nearest_point_on_polyline stops at the repeated point.
  const std::vector<float> repeated{0, 0, 0, 5, 0, 0, 5, 0, 0, 5, 5, 0};
  std::array<float, 3> p{6, 1, 0};
  const geometry::polyline_foot foot = nearest_foot_on_polyline(p, repeated);
  EXPECT_EQ(foot.segment, 3);
  EXPECT_FLOAT_EQ(foot.fraction, 0.2f);
  expect_point(p, 5, 1, 0);
}

TEST(EdgePlacement, PatchOnAClosedSurfaceEdgeKeepsItsLastVertex) {
  // A closed square edge: both ends snap to its shared first and last point;
  // the run goes all round instead of collapsing onto the first segment.
  line_fixture f(5);
  const std::vector<float> square{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  (void)f.place(square, 5);
  expect_point({f.lx[2], f.ly[2], f.lz[2]}, 1, 1, 0);
  expect_point({f.lx[1], f.ly[1], f.lz[1]}, 1, 0, 0);
  expect_point({f.lx[3], f.ly[3], f.lz[3]}, 0, 1, 0);
}

TEST(EdgePlacement, ClosedCurveIsWalkedTheShortWay) {
  line_fixture f(3);
  f.put(1, 0.5f, 0, 0);
  f.put(3, 0, 0.5f, 0);
  const std::vector<float> square{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  (void)f.place(square, 1);
  // From (0.5, 0) back through the corner (0, 0) to (0, 0.5): length 1.
  expect_point({f.lx[1], f.ly[1], f.lz[1]}, 0, 0, 0);
}

TEST(EdgePlacement, OneNodeRunIsOnlyProjected) {
  line_fixture f(1);
  f.put(1, 0.5f, 3, 0);
  const placement_result r = f.place({0, 0, 0, 1, 0, 0}, 1);
  EXPECT_TRUE(r.idle);
  expect_point(f.at(1), 0.5f, 0, 0);
}

TEST(CurveDistribution, DegenerateEdgesAndCurves) {
  run::command_io io;
  // A curve of no length puts every interior node on its first point.
  const std::vector<float> dot{1, 2, 3, 1, 2, 3};
  std::vector<float> x(4), y(4), z(4), p{0, 0.3f, 0.6f, 1};
  curve_distribution_request rq;
  rq.points = dot;
  rq.first = 1;
  rq.last = 2;
  EXPECT_EQ(distribute_nodes_along_curve(io, x, y, z, p, rq), 0);
  for (std::size_t m = 0; m < 4; ++m) expect_point({x[m], y[m], z[m]}, 1, 2, 3);
  // Two nodes: only the end points.
  const std::vector<float> segment{0, 0, 0, 4, 0, 0};
  std::vector<float> x2(2), y2(2), z2(2), p2{0, 1};
  rq.points = segment;
  EXPECT_EQ(distribute_nodes_along_curve(io, x2, y2, z2, p2, rq), 0);
  EXPECT_EQ(x2[0], 0.0f);
  EXPECT_EQ(x2[1], 4.0f);
  // A planar bend: the interior nodes follow the positions by arc length.
  const std::vector<float> bend{0, 0, 0, 2, 0, 0, 2, 2, 0};
  std::vector<float> x3(5), y3(5), z3(5), p3{0, 0.25f, 0.5f, 0.75f, 1};
  rq.points = bend;
  rq.last = 3;
  EXPECT_EQ(distribute_nodes_along_curve(io, x3, y3, z3, p3, rq), 0);
  expect_point({x3[2], y3[2], z3[2]}, 2, 0, 0);
}

TEST(PolylineArcLength, ForwardAndBackwardRoundAClosedPolyline) {
  const std::vector<float> square{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_NEAR(polyline_arc_length(square, 1, 0.5f, 3, 0.5f, 1), 2.0f, 1e-6f);
  EXPECT_NEAR(polyline_arc_length(square, 1, 0.5f, 3, 0.5f, -1), 2.0f, 1e-6f);
  EXPECT_NEAR(polyline_arc_length(square, 1, 0.25f, 3, 0.5f, -1), 1.75f, 1e-6f);
}

// A right-angled plane curve: the 2D twin measures its corner (x and y
// differ) and keeps the arc-length placement with the warning, where the 3D
// routine on x, y, 0 never measures an angle; a quadratic edge's mid-side
// node goes from the corners' midpoint straight onto the curve in the plane
// (the nearer leg), and to the corner by the 3D iteration.
TEST(CurveDistribution, PlaneTwinMeasuresCornersAndPlacesMidSideOnce) {
    using run::testing_support::captured_output;
    const std::vector<float> pairs{0, 0, 1, 1, 2, 0};
    const std::vector<float> triples{0, 0, 0, 1, 1, 0, 2, 0, 0};
    struct outcome {
        std::string text;
        std::array<float, 3> x, y;
    };
    const auto run_twin = [&](bool plane) {
        run::command_io io;
        curve_distribution_request rq;
        rq.points = plane ? std::span<const float>(pairs) : std::span<const float>(triples);
        rq.first = 1;
        rq.last = 3;
        rq.curve_number = 7;
        rq.element_order = 2;
        outcome o{};
        std::array<float, 3> z{}, positions{0.0f, 0.5f, 1.0f};
        captured_output out;
        const int32_t status = plane ? distribute_nodes_along_curve_2d(io, o.x, o.y, positions, rq)
                                     : distribute_nodes_along_curve(io, o.x, o.y, z, positions, rq);
        EXPECT_EQ(status, 0);
        o.text = out.text();
        return o;
    };
    const outcome plane = run_twin(true), solid = run_twin(false);
    EXPECT_EQ(plane.text, " warning - curve      7 has excessive curvature\n"
                          "  nodal distribution made by arc length instead of chord length\n");
    EXPECT_EQ(solid.text, "");
    for (const outcome* o : {&plane, &solid}) {
        EXPECT_FLOAT_EQ(o->x[0], 0.0f);
        EXPECT_FLOAT_EQ(o->x[2], 2.0f);
        EXPECT_FLOAT_EQ(o->y[2], 0.0f);
    }
    EXPECT_NEAR(std::fabs(plane.x[1] - 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(plane.y[1], 0.5f, 1e-5f);
    EXPECT_NEAR(solid.x[1], 1.0f, 1e-3f);
    EXPECT_NEAR(solid.y[1], 1.0f, 1e-3f);
}

// The plane placement: the end nodes move onto the curve with z 0 and the
// interior nodes follow it in x and y.
TEST(EdgePlacement, PlaneRunFollowsTheCurveInXAndY) {
    line_fixture f(3);
    f.put(1, 0.0f, -0.5f, 0.0f);
    f.put(3, 2.0f, -0.5f, 0.0f);
    const std::vector<float> curve{0, 0, 1, 0.5f, 2, 0};
    std::vector<float> lx(3), ly(3), positions{0.0f, 0.5f, 1.0f};
    placement_request rq;
    rq.code = 1;
    run::testing_support::captured_output out;
    const placement_result r =
        place_edge_nodes_on_polyline_2d(f.io, f.nodes, curve, node_run{1, 1, 1, 3, 1, 1}, lx, ly, positions, rq);
    EXPECT_NE(out.text().find("excessive curvature"), std::string::npos);  // the plane corner is measured
    EXPECT_FALSE(r.idle);
    expect_point(f.at(1), 0.0f, 0.0f, 0.0f);
    expect_point(f.at(3), 2.0f, 0.0f, 0.0f);
    EXPECT_NEAR(lx[1], 1.0f, 1e-4f);
    EXPECT_NEAR(ly[1], 0.5f, 1e-4f);
}

}  // namespace
}  // namespace hf::part
