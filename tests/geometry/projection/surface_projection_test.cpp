// Projection onto surface definitions kept in a hand-built surface table:
// the dispatch, the warnings and their count, 2D curve lookup, surface lists
// with move-to-front, entries, the averaged projection and the point on a
// list of surfaces.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/projection/projection_batch.h"
#include "geometry/projection/surface_entries.h"
#include "geometry/projection/surface_list_point.h"
#include "geometry/projection/surface_projection.h"
#include "geometry/projection/swept_curve_kernels.h"
#include "../../run/input/command_text_fixture.h"
#include "batch_comparison.h"
#include "point_expectations.h"

namespace hf::geometry {
namespace {

using testing::expect_near;
using testing::word;

using run::testing_support::captured_output;

// A surface table of up to 10 surfaces, the members of surface lists and
// the 2D curves, filled by hand.
struct surface_table {
  run::work_space ws;
  run::command_io io;
  // ctx is built from ws and io, so it has to stay declared after them: members are initialised in
  // the order of their declaration.
  projection_context ctx{ws, io};

  // Ten surfaces get 5 table words and 20 parameter words each. The checks are EXPECT because the
  // ASSERT macros return from the function and cannot be used in a constructor.
  surface_table() {
    EXPECT_TRUE(ws.allocate(100000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5 * 10));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 20 * 10));
  }
  // Surfaces count from 1, so surface 3 has its type at word 10 and its parameters from word 40. n
  // must be 1 to 10 with at most 20 parameters. Only the given parameters are written; a shorter
  // redefinition keeps the later words of the one before.
  void define(int32_t n, surface_type type, std::initializer_list<float> params) {
    ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(5 * (n - 1))] = static_cast<int32_t>(type);
    std::size_t w = static_cast<std::size_t>(20 * (n - 1));
    for (float v : params) ws.array(run::ws_slot::surface_parameters)[w++] = word(v);
  }
  // Surface n lists the given members.
  void define_list(int32_t n, std::vector<int32_t> members) {
    // The lists share one array, and a new list goes behind those already there. Its zero-based
    // start and its length become parameters 3 and 4, so a list defined after one of two members
    // starts at 2.
    const int64_t before = ws.get_ws_array_length(run::ws_slot::composite_surface_members);
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::composite_surface_members,
                                   before + static_cast<int64_t>(members.size())));
    for (std::size_t k = 0; k < members.size(); ++k) {
      ws.array(run::ws_slot::composite_surface_members)[static_cast<std::size_t>(before) + k] = members[k];
    }
    define(n, surface_type::composite, {0, 0, 0, static_cast<float>(before), static_cast<float>(members.size())});
  }
  // first is the zero-based position in the array shared by all lists, not a surface number. The
  // tests use this to see the order a projection left behind.
  std::vector<int32_t> members(int64_t first, int64_t count) {
    const std::span<const int32_t> all = ws.array(run::ws_slot::composite_surface_members);
    return {all.begin() + first, all.begin() + first + count};
  }
  // 2D curve 1 with the given (radius, axial) pairs.
  void curve(std::initializer_list<float> values) {
    // Both arrays are sized for this one curve, so a second call replaces the curve and any curve
    // number above 1 lies beyond the table.
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve2d_records, 5));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve2d_data, static_cast<int64_t>(values.size())));
    std::size_t w = 0;
    for (float v : values) ws.array(run::ws_slot::curve2d_data)[w++] = word(v);
    // The record holds the first data word, counted from 1, and the number of points, which is
    // half the number of values: {1, 0, 1, 10} makes two points.
    ws.array(run::ws_slot::curve2d_records)[0] = 1;
    ws.array(run::ws_slot::curve2d_records)[1] = static_cast<int32_t>(values.size() / 2);
  }
  surface_parameter_block params(int32_t n) {
    surface_parameter_block q{};
    EXPECT_TRUE(read_surface_parameters(ws, n, q));
    return q;
  }
  // The kernels work relative to the surface's origin, its first three parameters, so the point is
  // shifted there and back, also after a failure. For the sphere {1, 2, 3, 4}, (1, 2, 13) becomes
  // (0, 0, 10), its foot (0, 0, 4), and the result (1, 2, 7). The normal is a direction and is not
  // shifted.
  int32_t project(int32_t n, point3& p, point3& normal, const projection_node& node, int32_t& warnings) {
    const surface_parameter_block q = params(n);
    p = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const int32_t fail =
        project_point_to_surface(ctx, p, normal, static_cast<int32_t>(type_of_surface(ws, n)), node, q, warnings);
    p = {p[0] + q[0], p[1] + q[1], p[2] + q[2]};
    return fail;
  }
};

TEST(SurfaceProjection, DispatchesByType) {
  surface_table t;
  t.define(1, surface_type::sphere, {1, 2, 3, 4});
  t.define(2, surface_type::torus, {0, 0, 0, 0, 0, 1, 3, 0, 1});
  // Coefficients (0, 0, 2) with right side 4 describe 2z = 4, which puts the foot at z = 2.
  t.define(3, surface_type::coefficient_plane, {0, 0, 0, 0, 0, 2, 4});
  t.curve({1, 0, 1, 10});
  // The last parameter names curve 1, a line of radius 1 from height 0 to 10. The query at height
  // -1 is below it, so the foot is the curve's end (1, 0, 0) and the status says so.
  t.define(4, surface_type::revolution, {0, 0, 0, 0, 0, 1, 1});
  // The apex is (0, 0, 1) and the half angle 45 degrees, so the radius equals the height above the
  // apex. From (2, 0, 1) the nearest point of that line has radius 1 and height 1, which is (1, 0,
  // 2).
  t.define(5, surface_type::cone, {0, 0, 1, 0, 0, 1, 99, 0.785398163f});
  struct row {
    int32_t surface;
    point3 in, foot;
    int32_t status;
  };
  const row rows[] = {
      {1, {1, 2, 13}, {1, 2, 7}, 0},          {2, {5, 0, 0}, {4, 0, 0}, 0},
      {3, {1, 1, 5}, {1, 1, 2}, 0},           {4, {3, 0, -1}, {1, 0, 0}, foot_at_curve_end},
      {5, {2, 0, 1}, {1, 0, 2}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.surface);
    point3 p = r.in, n{};
    int32_t warnings = 0;
    EXPECT_EQ(t.project(r.surface, p, n, point_projection, warnings), r.status);
    expect_near(p, r.foot);
    EXPECT_EQ(warnings, 0);
  }
}

TEST(SurfaceProjection, UnknownCodesChangeNothingAndGridTypesFail) {
  surface_table t;
  const surface_parameter_block q{};
  // The type codes are passed straight to the dispatch, past the table, so all-zero parameters
  // will do. An unknown code returns 0 with point and normal untouched, so a status of 0 alone
  // does not prove that a foot was found.
  for (const int32_t type : {0, 8, 62, -3}) {
    point3 p{1, 2, 3}, n{4, 5, 6};
    int32_t warnings = 0;
    EXPECT_EQ(project_point_to_surface(t.ctx, p, n, type, point_projection, q, warnings), 0) << type;
    expect_near(p, {1, 2, 3});
    expect_near(n, {4, 5, 6});
  }
  for (const int32_t type : {2, 7, 13, 24, 27, 29, 30, 59, 60}) {
    point3 p{1, 2, 3}, n{};
    int32_t warnings = 0;
    EXPECT_EQ(project_point_to_surface(t.ctx, p, n, type, point_projection, q, warnings), projection_failed) << type;
    expect_near(p, {1, 2, 3});
  }
}

TEST(SurfaceProjection, WarningsCountAndStopAtTen) {
  surface_table t;
  t.define(1, surface_type::sphere, {0, 0, 0, 4});
  t.define(2, surface_type::cylinder, {0, 0, 0, 0, 0, 1, 2});
  struct row {
    int32_t surface;
    projection_node node;
    int32_t before, after;
    std::string text;
  };
  // The count is carried in and out by the caller. From 9 the tenth warning is still printed; at
  // 10 neither text nor count changes. A silent node prints nothing but is counted, here from 2 to
  // 3.
  const row rows[] = {
      {1, point_projection, 0, 1, " warning - point at center of sphere not projected\n"},
      {1, {3, 4, 12}, 9, 10, " warning - node (    3,    4,   12) at center of sphere not projected\n"},
      {1, {3, 4, 12}, 10, 10, ""},
      {1, silent_projection, 2, 3, ""},
      {2, {1, 1, 1}, 0, 1, " warning - node (    1,    1,    1) on axis of cylinder not projected\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    // The origin is both the sphere's centre and a point of the cylinder's axis, where no
    // direction to the surface is preferred.
    point3 p{0, 0, 0}, n{};
    int32_t warnings = r.before;
    captured_output out;
    EXPECT_EQ(t.project(r.surface, p, n, r.node, warnings), projection_failed);
    EXPECT_EQ(out.text(), r.text);
    EXPECT_EQ(warnings, r.after);
  }
}

TEST(SurfaceProjection, MissingCurveWarnsAndFails) {
  surface_table t;
  t.curve({1, 0});  // one point only
  t.define(1, surface_type::revolution, {0, 0, 0, 0, 0, 1, 1});
  t.define(2, surface_type::revolution, {0, 0, 0, 0, 0, 1, 7});  // beyond the curve table
  for (int32_t s : {1, 2}) {
    point3 p{3, 0, 4}, n{};
    int32_t warnings = 0;
    captured_output out;
    EXPECT_EQ(t.project(s, p, n, silent_projection, warnings), projection_failed);
    expect_near(p, {3, 0, 4});
    // The curve number is printed eight characters wide. This warning appears even for
    // silent_projection, unlike those for a sphere's centre.
    EXPECT_EQ(out.text(), " warning - 2D curve definition " + std::string(s == 1 ? "       1" : "       7") +
                              " does not exist\n");
    EXPECT_EQ(warnings, 1);
  }
  // On the axis of a curve that never reaches it: the node form, even for
  // a point.
  t.curve({1, 0, 1, 10});
  point3 p{0, 0, 4}, n{};
  int32_t warnings = 0;
  captured_output out;
  EXPECT_EQ(t.project(1, p, n, point_projection, warnings), projection_failed);
  EXPECT_EQ(out.text(), " warning - can not project node (    0,    0,    0) - on the axis of rotation\n");
}

TEST(SurfaceProjection, CurveOfZeroLengthSegmentsFailsQuietly) {
  surface_table t;
  // Three points are enough for the curve lookup, so no missing-curve warning is printed; the
  // failure comes later, when no segment has a length.
  t.curve({2, 1, 2, 1, 2, 1});
  t.define(1, surface_type::revolution, {0, 0, 0, 0, 0, 1, 1});
  point3 p{3, 0, 4}, n{};
  int32_t warnings = 0;
  captured_output out;
  EXPECT_GT(t.project(1, p, n, point_projection, warnings), 0);
  expect_near(p, {3, 0, 4});
  EXPECT_EQ(out.text(), "");
}

TEST(SurfaceProjection, ListTakesTheNearestMemberAndMovesItToTheFront) {
  surface_table t;
  t.define(1, surface_type::sphere, {0, 0, 0, 1});
  t.define(2, surface_type::plane, {0, 0, 5, 0, 0, 1});
  t.define_list(3, {1, 2});
  // The sphere's foot (0, 0, 1) is 3 away and the plane's (0, 0, 5) only 1, so the second member
  // wins and changes places with the first.
  point3 p{0, 0, 4}, n{};
  int32_t warnings = 0;
  EXPECT_EQ(t.project(3, p, n, point_projection, warnings), 0);
  expect_near(p, {0, 0, 5});
  expect_near(n, {0, 0, 1});
  EXPECT_EQ(t.members(0, 2), (std::vector<int32_t>{2, 1}));
  // Equal distances keep the earlier member, and nothing moves.
  t.define(4, surface_type::plane, {0, 0, -5, 0, 0, 1});
  t.define_list(5, {2, 4});
  p = {0, 0, 0};
  EXPECT_EQ(t.project(5, p, n, point_projection, warnings), 0);
  expect_near(p, {0, 0, 5});
  // This list starts at position 2, behind the two members of surface 3's list.
  EXPECT_EQ(t.members(2, 2), (std::vector<int32_t>{2, 4}));
}

TEST(SurfaceListProjection, FailingAndUnprojectableMembersArePassedOver) {
  surface_table t;
  t.define(1, surface_type::cylinder, {0, 0, 0, 0, 0, 1, 2});
  t.define(2, surface_type::sphere, {0, 0, 0, 3});
  t.define(3, surface_type::function, {0, 0, 0, 3});
  t.curve({1, 0});  // too short
  t.define(4, surface_type::revolution, {0, 0, 0, 0, 0, 1, 1});
  t.define_list(5, {1, 3, 4, 6, 2});  // 6 is not defined
  point3 p{0, 0, 1}, n{};
  // The count starts at its limit of ten, so the cylinder's failure on its axis prints nothing.
  int32_t warnings = 10;
  EXPECT_EQ(t.project(5, p, n, point_projection, warnings), 0);
  expect_near(p, {0, 0, 3});
  // The winner swaps places with the first member; the members between keep their positions rather
  // than moving down by one.
  EXPECT_EQ(t.members(0, 5), (std::vector<int32_t>{2, 3, 4, 6, 1}));
  // No member gives a foot: the list fails and the point stays.
  t.define_list(6, {1, 3, 4});
  // The last call left its foot in p, so the start is set again, back on the cylinder's axis.
  p = {0, 0, 1};
  EXPECT_EQ(t.project(6, p, n, point_projection, warnings), projection_failed);
  expect_near(p, {0, 0, 1});
  // An empty list warns whatever the node.
  t.define(7, surface_type::composite, {0, 0, 0, 0, 0});
  warnings = 0;
  captured_output out;
  EXPECT_EQ(t.project(7, p, n, silent_projection, warnings), projection_failed);
  EXPECT_EQ(out.text(), " warning - projection onto null composite surface\n");
}

TEST(SurfaceEntries, AveragedProjectionAndTheEdgeRule) {
  surface_table t;
  t.define(1, surface_type::plane, {0, 0, 0, 0, 0, 1});
  t.define(2, surface_type::plane, {0, 0, 2, 0, 0, 1});
  t.define(3, surface_type::sphere, {0, 0, 0, 1});
  std::array<surface_entry, 3> e;
  for (int32_t s = 1; s <= 3; ++s) ASSERT_TRUE(surface_entry_of(t.ws, s, e[static_cast<std::size_t>(s - 1)]));
  point3 p{1, 1, 5};
  // The feet on the planes z = 0 and z = 2 average to z = 1. The next call starts from that
  // average, which projects and averages onto itself, so the point does not move.
  EXPECT_TRUE(project_to_surfaces_averaged(t.ctx, p, 1, std::span(e.data(), 2)));
  expect_near(p, {1, 1, 1});
  EXPECT_TRUE(project_to_surfaces_averaged(t.ctx, p, 0, std::span(e.data(), 2)));
  expect_near(p, {1, 1, 1});
  // Only the sphere, from its centre: no foot, the point stays.
  p = {0, 0, 0};
  {
    captured_output out;
    // The span holds the third entry alone. The capture keeps any text about the sphere's centre
    // out of the test log; its wording is checked elsewhere.
    EXPECT_FALSE(project_to_surfaces_averaged(t.ctx, p, 1, std::span(e.data() + 2, 1)));
  }
  expect_near(p, {0, 0, 0});
  const projection_foot foot{{1, 0, 0}, {1, 0, 0}, -2};
  // The point is 2 beyond the foot along the unit normal x. Taking that part away leaves it in the
  // tangent plane x = 1 with its 4 and 5 kept.
  expect_near(extend_by_tangent_plane({3, 4, 5}, foot), {1, 4, 5});
  surface_entry none;
  // Surface 4 has a place in the table but no definition, while 11 is beyond its ten places; both
  // must be refused.
  EXPECT_FALSE(surface_entry_of(t.ws, 4, none));
  EXPECT_FALSE(surface_entry_of(t.ws, 11, none));
}

TEST(SurfaceListPoint, DistinctSurfacesAndDistances) {
  surface_table t;
  const intersection_context ictx{t.ctx, 1.0f, 0};
  t.define(1, surface_type::sphere, {1, 2, 3, 4});
  t.define(2, surface_type::sphere, {1, 2, 3, 4});  // the same definition as 1
  point3 p{1, 2, 13};
  std::array<float, 4> d{};
  // Two equal surfaces, one undefined in the table and one beyond it. The equal pair counts as one
  // sphere for the foot, yet each listed place gets its own distance.
  const int32_t listed[] = {1, 2, 9, 99};
  project_to_surface_list(ictx, p, listed, d);
  expect_near(p, {1, 2, 7});
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[2], undefined_value);
  EXPECT_EQ(d[3], undefined_value);
  // A surface that cannot be reached from the result measures 3.16e18.
  p = {1, 2, 3};
  const int32_t centre[] = {1};
  {
    captured_output out;
    project_to_surface_list(ictx, p, centre, std::span(d.data(), 1));
  }
  expect_near(p, {1, 2, 3});
  EXPECT_EQ(d[0], undefined_value);
  // Nothing listed that is defined, or a count outside 1 to 8: the point
  // stays and no distance is written.
  const int32_t undefined[] = {9};
  p = {5, 5, 5};
  project_to_surface_list(ictx, p, undefined, std::span(d.data(), 1));
  expect_near(p, {5, 5, 5});
  EXPECT_EQ(d[0], undefined_value);
  const int32_t nine[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // No distance is negative, so a -1 that survives shows that nothing was written. All nine
  // entries name a defined surface, which leaves the count as the only reason to refuse.
  d.fill(-1);
  project_to_surface_list(ictx, p, nine, d);
  expect_near(p, {5, 5, 5});
  EXPECT_EQ(d[0], -1);
}

TEST(SurfaceListPoint, TwoToFourPlanes) {
  surface_table t;
  const intersection_context ictx{t.ctx, 1.0f, 0};
  t.define(1, surface_type::plane, {1, 0, 0, 1, 0, 0});
  t.define(2, surface_type::plane, {0, 2, 0, 0, 1, 0});
  t.define(3, surface_type::plane, {0, 0, 3, 0, 0, 1});
  const float r = 1.0f / std::sqrt(3.0f);
  t.define(4, surface_type::plane, {2, 2, 2, r, r, r});  // x + y + z = 6
  struct list_case {
    std::vector<int32_t> surfaces;
    point3 expected;
  };
  // Two planes meet in the line x = 1, y = 2, whose nearest point to (5, 5, 5) is (1, 2, 5). Three
  // meet in (1, 2, 3), and the fourth passes through it, since 1 + 2 + 3 = 6. Repeated planes
  // reduce to the first case.
  const list_case cases[] = {
      {{1, 2}, {1, 2, 5}}, {{1, 2, 3}, {1, 2, 3}}, {{1, 2, 3, 4}, {1, 2, 3}}, {{1, 1, 2, 2}, {1, 2, 5}}};
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.surfaces.size());
    point3 p{5, 5, 5};
    std::array<float, 4> d{};
    // The span is cut to the number of listed surfaces, so each has one distance, repeated ones
    // included.
    project_to_surface_list(ictx, p, c.surfaces, std::span(d.data(), c.surfaces.size()));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.expected[k], 1e-4f);
    for (std::size_t k = 0; k < c.surfaces.size(); ++k) EXPECT_LT(d[k], 1e-4f);
  }
}

TEST(SurfaceListPoint, TriplesOfFourAndFive) {
  // 56 is the number of triples from 8 surfaces, 8 * 7 * 6 / 6. The calls share this buffer, so
  // each result is compared before the next call writes to it.
  std::array<std::array<int32_t, 3>, 56> out{};
  const std::vector<std::array<int32_t, 3>> four{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
  const auto f = surface_triples(4, out);
  // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
  // inside the template arguments.
  EXPECT_TRUE((std::vector<std::array<int32_t, 3>>(f.begin(), f.end()) == four));
  const std::vector<std::array<int32_t, 3>> five{{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {1, 3, 5},
                                                 {1, 4, 5}, {2, 3, 4}, {2, 3, 5}, {2, 4, 5}, {3, 4, 5}};
  const auto g = surface_triples(5, out);
  EXPECT_TRUE((std::vector<std::array<int32_t, 3>>(g.begin(), g.end()) == five));
  EXPECT_EQ(surface_triples(8, out).size(), 56u);
  // Three surfaces would make one triple, but the function returns none for that count.
  EXPECT_TRUE(surface_triples(3, out).empty());
}

// A batch onto analytic surfaces, by the lane kernels, against the
// one-by-one loop: the feet, normals and codes bit for bit, and the same
// warnings (more than the ten shown) for the points at the sphere's centre
// and on the cylinder's axis.
TEST(SurfaceProjection, AnalyticBatchMatchesTheOneByOneLoop) {
  surface_table t;
  t.define(1, surface_type::sphere, {0, 0, 0, 4});
  t.define(2, surface_type::cylinder, {0, 0, 0, 0, 0, 1, 2});
  t.define(3, surface_type::torus, {0, 0, 0, 0, 0, 1, 3, 0, 1});
  t.define(4, surface_type::plane, {0, 0, 5, 0, 0, 1});
  std::mt19937 random(3);
  std::uniform_real_distribution<float> along(-5.0f, 5.0f);
  // The count is odd, so lanes of any even width leave a remainder to be handled as well.
  std::vector<point3> start(301);
  for (point3& p : start) p = {along(random), along(random), along(random)};
  // Positions 0, 23, up to 299 make 14 such points, enough to pass the limit of ten warnings.
  for (std::size_t m = 0; m < start.size(); m += 23) start[m] = {0, 0, 0};  // centre, axis
  std::vector<projection_node> nodes(start.size());
  // Each node has its own first number, so the comparison of texts also notices warnings that come
  // out in another order.
  for (std::size_t m = 0; m < nodes.size(); ++m) nodes[m] = {static_cast<int32_t>(m) + 1, 2, 3};
  using testing_support::point_bits;
  for (int32_t surface = 1; surface <= 4; ++surface) {
    SCOPED_TRACE(surface);
    const surface_parameter_block q = t.params(surface);
    const auto type = static_cast<int32_t>(type_of_surface(t.ws, surface));
    std::vector<point3> loop = start, loop_normals(start.size()), batch = start, batch_normals(start.size());
    std::vector<int32_t> loop_results(start.size()), batch_results(start.size());
    int32_t loop_warnings = 0, batch_warnings = 0;
    std::string loop_text, batch_text;
    {
      captured_output out;
      for (std::size_t m = 0; m < start.size(); ++m) {
        // The points are not shifted by the surface's origin here; loop and batch both take them
        // as already relative to it.
        loop_results[m] = project_point_to_surface(t.ctx, loop[m], loop_normals[m], type, nodes[m], q, loop_warnings);
      }
      loop_text = out.text();
    }
    {
      // The first capture ends with its block before this one begins, so neither text contains the
      // other's warnings.
      captured_output out;
      project_points_to_surface(t.ctx, {batch, batch_normals, nodes, batch_results}, type, q, batch_warnings, 4);
      batch_text = out.text();
    }
    EXPECT_EQ(point_bits(batch), point_bits(loop));
    EXPECT_EQ(point_bits(batch_normals), point_bits(loop_normals));
    EXPECT_EQ(batch_results, loop_results);
    EXPECT_EQ(batch_warnings, loop_warnings);
    EXPECT_EQ(batch_text, loop_text);
    // Only the sphere and the cylinder are sure to fail at the origin. This proves that the limit
    // was reached and the equal texts are not just both empty.
    if (surface <= 2) {
      EXPECT_EQ(loop_warnings, max_projection_warnings);
    }
  }
}

}  // namespace
}  // namespace hf::geometry
