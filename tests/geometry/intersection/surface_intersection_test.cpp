// Points on several surfaces: the thickness between paired planes, the
// intersection of two surfaces (with its tangency warning and its ration of
// ten), the common point of three planes and the move along two planes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "../../run/input/command_text_fixture.h"
#include "geometry/intersection/surface_intersection.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {
namespace {

using run::testing_support::captured_output;

// Bundles a work space, command input/output and the context the routines take. The two tables
// hold ten surfaces, with 5 integers and 20 parameter words for each, so surface numbers 1 to 10
// are valid here.
struct surfaces {
  run::work_space ws;
  run::command_io io;
  // Members are built in declaration order, so ws and io must stay above ctx, which is made from
  // them. The 3 comes back as the part number in the tangency warning.
  intersection_context ctx{{ws, io}, 1.0f, 3};

  surfaces() {
    EXPECT_TRUE(ws.allocate(100000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5 * 10));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 20 * 10));
  }
  // Surface numbers start at 1: surface 2 uses table words 5 to 9 and parameter words from 20 on.
  // The parameter array holds integers, so each float is stored by its bit pattern, not converted
  // to a whole number. Nothing checks n or the number of parameters; more than 20 would run into
  // the next surface's words.
  void define(int32_t n, surface_type type, std::initializer_list<float> params) {
    ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(5 * (n - 1))] = static_cast<int32_t>(type);
    ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(5 * (n - 1) + 2)] = -1;
    std::size_t w = static_cast<std::size_t>(20 * (n - 1));
    for (float v : params) ws.array(run::ws_slot::surface_parameters)[w++] = std::bit_cast<int32_t>(v);
  }
};

// Parameters 0 to 2 take a point on the plane and 3 to 5 its normal, stored as given without
// scaling to unit length.
surface_entry plane(point3 through, point3 normal) {
  surface_entry e;
  e.type = static_cast<int32_t>(surface_type::plane);
  for (std::size_t c = 0; c < 3; ++c) e.params[c] = through[c], e.params[3 + c] = normal[c];
  return e;
}

// The radius follows the centre, in parameter 3.
surface_entry sphere(point3 centre, float radius) {
  surface_entry e;
  e.type = static_cast<int32_t>(surface_type::sphere);
  for (std::size_t c = 0; c < 3; ++c) e.params[c] = centre[c];
  e.params[3] = radius;
  return e;
}

TEST(LineSurfaceIntersection, MeetsAPlaneInOneStep) {
  surfaces s;
  const point3 q = intersect_line_with_surface(s.ctx.projection, {1, 2, 0}, {0, 0, 1}, plane({0, 0, 5}, {0, 0, 1}), 1e-5f);
  EXPECT_FLOAT_EQ(q[0], 1.0f);
  EXPECT_FLOAT_EQ(q[1], 2.0f);
  EXPECT_FLOAT_EQ(q[2], 5.0f);
}

TEST(LineSurfaceIntersection, ThicknessBetweenPairedPlanes) {
  surfaces s;
  s.define(1, surface_type::plane, {0, 0, 0, 0, 0, 1});
  s.define(2, surface_type::plane, {0, 0, 3, 0, 0, 1});
  s.define(3, surface_type::plane, {0, 0, 0, 1.0f, 2.0f});  // names surfaces 1 and 2 in parameters 4 and 5
  // The planes z = 0 and z = 3 lie 3 apart. The direction has length 2, so the result must be a
  // true distance and not a multiple of the direction vector.
  EXPECT_FLOAT_EQ(intersect_line_with_paired_surfaces(s.ctx.projection, {0, 0, 1}, {0, 0, 2}, 3, 1.0f), 3.0f);
  // A line along both planes never meets them: each search keeps its start.
  EXPECT_FLOAT_EQ(intersect_line_with_paired_surfaces(s.ctx.projection, {0, 0, 1}, {1, 0, 0}, 3, 1.0f), 0.0f);
  // An undefined pair gives no thickness.
  EXPECT_FLOAT_EQ(intersect_line_with_paired_surfaces(s.ctx.projection, {0, 0, 1}, {0, 0, 1}, 7, 1.0f), 0.0f);
}

TEST(TwoSurfaceIntersection, PointOnBothStaysWithoutWarning) {
  surfaces s;
  captured_output out;
  point3 p{0, 2, 0};
  // at_edge starts at 7 so that the later check for 0 proves the call wrote it.
  int32_t warnings = 0, at_edge = 7;
  // The start (0, 2, 0) is already on the sphere of radius 2 and on the plane z = 0, so it has no
  // distance to move.
  project_to_two_surfaces(s.ctx, p, sphere({0, 0, 0}, 2), plane({0, 0, 0}, {0, 0, 1}), 15, 1.0f, {1, 1, 1},
                          warnings, at_edge);
  EXPECT_FLOAT_EQ(p[1], 2.0f);
  EXPECT_EQ(at_edge, 0);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(out.text(), "");
}

TEST(TwoSurfaceIntersection, SphereAndCylinderMeetOnTheirCircle) {
  surfaces s;
  surface_entry cylinder;
  cylinder.type = static_cast<int32_t>(surface_type::cylinder);
  // The axis runs through the origin along z, and the seventh parameter is the radius, 1.2.
  cylinder.params = {0, 0, 0, 0, 0, 1, 1.2f};
  // The start lies on the sphere (3 x 1.1547 squared is about 4) but 1.633 from the axis, outside
  // the cylinder. The surfaces meet where z squared = 4 - 1.44 = 2.56, hence the expected z of 1.6
  // on the side of the start.
  point3 p{1.1547f, -1.1547f, 1.1547f};
  int32_t warnings = 0, at_edge = 0;
  project_to_two_surfaces(s.ctx, p, sphere({0, 0, 0}, 2), cylinder, 90, 1.0f, {1, 1, 1}, warnings, at_edge);
  EXPECT_NEAR(std::hypot(p[0], p[1]), 1.2f, 5e-5f);
  EXPECT_NEAR(p[2], 1.6f, 5e-5f);
  EXPECT_EQ(warnings, 0);
}

TEST(TwoSurfaceIntersection, ParallelPlanesWarnOfTangencyTenTimesAtMost) {
  surfaces s;
  // The planes z = 0 and z = 1 share no point, and the start at z = 0.3 lies between them, so no
  // answer can satisfy both.
  const surface_entry a = plane({0, 0, 0}, {0, 0, 1}), b = plane({0, 0, 1}, {0, 0, 1});
  int32_t warnings = 0, at_edge = 0;
  {
    // The inner block ends this capture before the next one begins, so the later check for empty
    // output sees nothing of this warning.
    captured_output out;
    point3 p{0, 0, 0.3f};
    project_to_two_surfaces(s.ctx, p, a, b, 1, 1.0f, {2, 3, 4}, warnings, at_edge);
    const std::string text = out.text();
    EXPECT_NE(text.find(" warning - numerical error when intersecting 2 surfaces"), std::string::npos);
    EXPECT_NE(text.find("  at node i=     2, j=     3, k=     4 in part      3"), std::string::npos);
    EXPECT_NE(text.find("  surfaces are nearly tangent"), std::string::npos);
    EXPECT_EQ(warnings, 1);
  }
  // With ten warnings already counted, the same failing call must neither print nor raise the
  // count.
  warnings = 10;
  captured_output out;
  point3 p{0, 0, 0.3f};
  project_to_two_surfaces(s.ctx, p, a, b, 1, 1.0f, {2, 3, 4}, warnings, at_edge);
  EXPECT_EQ(warnings, 10);
  EXPECT_EQ(out.text(), "");
  // Node index 0 silences the routine's own warning.
  warnings = 0;
  project_to_two_surfaces(s.ctx, p, a, b, 1, 1.0f, {0, 0, 0}, warnings, at_edge);
  EXPECT_EQ(warnings, 0);
}

TEST(ThreeSurfaceIntersection, CoordinatePlanesMeetAtTheirCorner) {
  surfaces s;
  point3 p{0.4f, -0.3f, 0.8f};
  int32_t warnings = 0;
  // All three planes pass through (1, 2, 3) with normals along x, y and z, so that point is their
  // only common one.
  project_to_three_surfaces(s.ctx, p, plane({1, 2, 3}, {1, 0, 0}), plane({1, 2, 3}, {0, 1, 0}),
                            plane({1, 2, 3}, {0, 0, 1}), 15, 1.0f, {1, 1, 1}, warnings);
  EXPECT_NEAR(p[0], 1.0f, 1e-4f);
  EXPECT_NEAR(p[1], 2.0f, 1e-4f);
  EXPECT_NEAR(p[2], 3.0f, 1e-4f);
  EXPECT_EQ(warnings, 0);
}

TEST(PlaneSolves, DependentPlanesAndParallelPairsFail) {
  point3 q{9, 9, 9};
  // The first two planes have the same normal, so no single point is fixed. The call reports
  // failure and leaves q at its old value of 9.
  EXPECT_FALSE(intersect_three_planes({{0, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}}, q));
  EXPECT_FLOAT_EQ(q[0], 9.0f);
  EXPECT_FALSE(project_to_plane_pair_line({1, 1, 1}, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, 2}, {0, 0, 1}}, q));
  // The planes z = 0 and y = 0 meet in the x axis, and the nearest point on it to (1, 5, 7) is (1,
  // 0, 0). The assertion stops the test here on failure, since q would then hold no result to
  // compare.
  ASSERT_TRUE(project_to_plane_pair_line({1, 5, 7}, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}}, q));
  EXPECT_NEAR(q[0], 1.0f, 1e-6f);
  EXPECT_NEAR(q[1], 0.0f, 1e-6f);
  EXPECT_NEAR(q[2], 0.0f, 1e-6f);
}

TEST(PointToSurfaces, MovesAlongTwoPlanesAndRefusesAnUndefinedSurface) {
  surfaces s;
  s.define(1, surface_type::sphere, {0, 0, 0, 2});
  captured_output out;
  // The vertical line crosses the sphere at z = +1.871 and z = -1.871; the start at z = 0.1 is
  // nearer the upper crossing, which is the one expected.
  point3 p{0.5f, 0.5f, 0.1f};
  // The planes x = 0.5 and y = 0.5 meet in a vertical line, which meets
  // the sphere at z = sqrt(3.5).
  EXPECT_EQ(project_point_to_surfaces(s.ctx, p, {0, 0, 1}, 1, {{0.5f, 0, 0}, {1, 0, 0}}, {{0, 0.5f, 0}, {0, 1, 0}}, 25),
            0);
  EXPECT_NEAR(p[0], 0.5f, 1e-3f);
  EXPECT_NEAR(p[1], 0.5f, 1e-3f);
  EXPECT_NEAR(p[2], std::sqrt(3.5f), 1e-3f);
  point3 q{1, 1, 1};
  // Surface 4 has room in the tables but was not defined. The call returns 2 and q stays in place;
  // the checks below also require the quiet flag to be 0 and nothing printed after both calls.
  EXPECT_EQ(project_point_to_surfaces(s.ctx, q, {0, 0, 1}, 4, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, 25), 2);
  EXPECT_FLOAT_EQ(q[2], 1.0f);
  EXPECT_EQ(s.io.messages.quiet_flag, 0);
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace hf::geometry
