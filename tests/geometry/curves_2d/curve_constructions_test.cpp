// The numerics behind the 2D curve commands: plane geometry, arc sampling,
// tangent and fillet constructions, offsets, function curves, splines and
// the curve crossing search.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/curves_2d/arc_constructions.h"
#include "geometry/curves_2d/arc_sampling.h"
#include "geometry/curves_2d/curve_intersection.h"
#include "geometry/curves_2d/curve_offsets.h"
#include "geometry/curves_2d/function_curves.h"
#include "geometry/services/cubic_splines.h"
#include "geometry/services/plane_geometry.h"
#include "geometry/services/polyline_services.h"

namespace hf::geometry {
namespace {

struct segment_case {
  const char* name;
  double x1, y1, x2, y2, x3, y3, x4, y4;
  segment_crossing status;
};
constexpr segment_case segment_cases[] = {
    {"touching ends", 0, 0, 1, 0, 1, 0, 1, 1, segment_crossing::inside},
    {"collinear overlap", 0, 0, 1, 0, -1, 0, 2, 0, segment_crossing::both_ends},
    {"collinear apart", 0, 0, 1, 0, 2, 0, 3, 0, segment_crossing::parallel},
    {"zero length on the other", 0.5, 0, 0.5, 0, 0, 0, 1, 0, segment_crossing::both_ends},
    {"both zero length", 0, 0, 0, 0, 0, 0, 0, 0, segment_crossing::parallel},
    {"crossing outside", 0, 0, 1, 0, 2, -1, 2, 1, segment_crossing::outside},
};

TEST(PlaneGeometry, SegmentStatuses) {
  for (const segment_case& c : segment_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(intersect_line_segments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4).status, c.status);
  }
  EXPECT_DOUBLE_EQ(intersect_line_segments(0, 0, 1, 0, -1, 0, 2, 0).s, 0.5);
}

TEST(PlaneGeometry, CirclesLinesAndSubdivision) {
  double xc = 9, yc = 9;
  ASSERT_TRUE(circle_through_three_points(1, 0, 0, 1, -1, 0, xc, yc));
  EXPECT_NEAR(xc, 0, 1e-12);
  EXPECT_NEAR(yc, 0, 1e-12);
  EXPECT_FALSE(circle_through_three_points(1, 1, 1, 1, 2, 3, xc, yc));
  float x = 0, y = 0;
  ASSERT_TRUE(intersect_lines_by_angles(1, 5, 0, 3, 2, static_cast<float>(std::acos(0.0)), x, y));
  EXPECT_NEAR(x, 3, 1e-5);
  EXPECT_NEAR(y, 5, 1e-5);
  std::vector<float> points{0, 0, 1, 0, 4.5f, 0};
  subdivide_2d_polyline(points, 1, 5);
  EXPECT_EQ(points.size(), 10u);  // trunc(3.5) - 1 = 2 new points on the second segment
}

TEST(ArcSampling, PointCounts) {
  std::vector<point_2d> out;
  append_arc_by_angle(90, {1, 0}, {0, 0}, out);
  EXPECT_EQ(out.size(), 90u);
  EXPECT_NEAR(out.back().x, 0, 1e-6);
  out.clear();
  append_arc_by_angle(0.5f, {1, 0}, {0, 0}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].z, std::sin(0.5 * M_PI / 180), 1e-6);
  out.clear();
  append_arc_to_point({1, 0}, {0, 1}, {0, 0}, out);
  EXPECT_EQ(out.size(), 92u);
  EXPECT_NEAR(out.back().z, 1, 1e-6);
  out.clear();
  append_arc_to_point({1, 0}, {-1, -0.01f}, {0, 0}, out);
  EXPECT_LT(out[out.size() / 2].z, 0);  // the shorter way, through negative z
  out.clear();
  append_elliptic_arc(2, 2, {0, 0}, 0, 360, 0, out);
  EXPECT_EQ(out.size(), 363u);
  out.clear();
  append_arc_to_point({0, 0}, {1, 1}, {0, 0}, out);
  EXPECT_TRUE(out.empty());
}

TEST(ArcConstructions, TangentPointsCentresAndFillet) {
  std::vector<point_2d> out;
  append_tangent_point_on_circle(1, {2, 0}, {0, 0}, out);
  append_tangent_point_on_circle(-1, {2, 0}, {0, 0}, out);
  EXPECT_NEAR(out[0].x, 0.5f, 1e-6);
  EXPECT_NEAR(out[0].z, 0.8660254f, 1e-6);
  EXPECT_NEAR(out[1].z, -0.8660254f, 1e-6);
  point_2d centre;
  float r = 0.5f;
  EXPECT_EQ(arc_centre_from_chord({0, 0}, {2, 0}, r, centre), construction_status::radius_changed);
  EXPECT_FLOAT_EQ(r, 1);
  EXPECT_NEAR(centre.x, 1, 1e-6);
  r = -2;
  EXPECT_EQ(arc_centre_from_chord({0, 0}, {2, 0}, r, centre), construction_status::done);
  EXPECT_NEAR(centre.z, -std::sqrt(3.0f), 1e-6);
  out.clear();
  ASSERT_EQ(append_fillet({0, 0}, 0, {10, 10}, 90, 2, out), construction_status::done);
  ASSERT_EQ(out.size(), 90u);
  EXPECT_NEAR(out.back().x, 10, 1e-4);
  EXPECT_NEAR(out.back().z, 2, 1e-4);
  EXPECT_NEAR(std::hypot(out[0].x - 8, out[0].z - 2), 2, 1e-4);  // about the centre (8, 2)
  point_2d b{5, 5};
  EXPECT_EQ(append_tangent_arc_to_point(1, {5, 5}, b, {0, 0}, true, out), construction_status::second_line_zero);
}

TEST(CurveOffsets, CornerAxisAndBothWays) {
  const std::vector<point_2d> line{{0, 0}, {1, 0}, {2, 0}};
  std::vector<point_2d> out;
  offset_2d_curve_along_normals(line, 0.5f, 1, out);
  offset_2d_curve_along_normals(std::vector<point_2d>{{2, 0}, {1, 0}, {0, 0}}, 0.5f, 1, out);
  const std::vector<point_2d> both{{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {2, -0.5f}, {1, -0.5f}, {0, -0.5f}};
  EXPECT_EQ(out, both);
  out.clear();
  offset_2d_curve_along_normals(std::vector<point_2d>{{0, 0}, {1, 0}, {1, 1}}, 1, 1, out);
  EXPECT_NEAR(out[1].x, 1 - 0.70710678f, 1e-6);
  EXPECT_NEAR(out[1].z, 0.70710678f, 1e-6);
  out.clear();
  ASSERT_TRUE(offset_2d_curve(std::vector<point_2d>{{0, 0}, {1, 0}, {1, 1}}, offset_mode::constant, -0.5f, {}, {}, 1,
                              out));
  EXPECT_NEAR(out.front().x, 0, 1e-6);
  EXPECT_NEAR(out.front().z, -0.5f, 1e-6);
  out.clear();
  ASSERT_TRUE(offset_2d_curve(std::vector<point_2d>{{0, 0}, {1, 1}}, offset_mode::constant, 0.5f, {}, {}, 1, out));
  EXPECT_FLOAT_EQ(out.front().x, 0);
  EXPECT_NEAR(out.front().z, 0.70710678f, 1e-6);
  out.clear();
  EXPECT_FALSE(offset_2d_curve(std::vector<point_2d>{{1, 1}, {1, 1}}, offset_mode::constant, 1, {}, {}, 1, out));
}

// lod, every point of the result. The ends lie on the source's end normals;
// each inner point moves by d along the left normal of the chord between its
// distinct neighbours, so the corner (2, 0.5) of the first source, whose chord
// runs from (1, 0) to (3, 0.5), goes to (2, 0.5) + 0.3 (-0.5, 2) / sqrt(4.25).
// A backward source is walked from its last point with d on the left of that
// walk; a closed one starts and ends at the middle of its closure, moved off
// the chord across it; an end on the axis x = 0 keeps the offset on the axis
// (the crossing of the first segment that reaches x > 0, the points before it
// dropped).
struct lod_case {
  const char* name;
  std::vector<point_2d> source;
  float d;
  int direction;
  std::vector<point_2d> expected;
};
const lod_case lod_cases[] = {
    {"open",
     {{1, 0}, {2, 0.5f}, {3, 0.5f}, {3.5f, 1.5f}, {5, 2}},
     0.3f,
     1,
     {{0.8658359f, 0.2683282f}, {1.9272393f, 0.7910428f}, {2.8335899f, 0.7496151f}, {3.32f, 1.74f},
      {4.9051317f, 2.284605f}}},
    {"open backwards",
     {{1, 0}, {2, 0.5f}, {3, 0.5f}, {3.5f, 1.5f}, {5, 2}},
     0.3f,
     -1,
     {{5.0948683f, 1.715395f}, {3.68f, 1.26f}, {3.1664101f, 0.2503849f}, {2.0727607f, 0.2089572f},
      {1.1341641f, -0.2683282f}}},
    {"repeated point",
     {{1, 0}, {2, 0}, {2, 0}, {3, 1}, {4, 1}},
     -0.25f,
     1,
     {{1, -0.25f}, {2.1118034f, -0.2236068f}, {3.1118034f, 0.7763932f}, {4, 0.75f}}},
    {"closed",
     {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}},
     0.25f,
     1,
     {{1.1767767f, 0.1767767f}, {1.8232233f, 0.1767767f}, {1.8232233f, 0.8232233f}, {1.1767767f, 0.8232233f},
      {1.1767767f, 0.1767767f}}},
    {"closed backwards",
     {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}},
     0.25f,
     -1,
     {{0.8232233f, -0.1767767f}, {0.8232233f, 1.1767767f}, {2.1767767f, 1.1767767f}, {2.1767767f, -0.1767767f},
      {0.8232233f, -0.1767767f}}},
    {"starts on the axis", {{0, 0}, {1, 0}, {1, 1}}, -0.5f, 1, {{0, -0.5f}, {1.3535534f, -0.3535534f}, {1.5f, 1}}},
    {"crosses the axis",
     {{0, 0}, {0.2f, 0.5f}, {1, 1}, {2, 1}},
     0.5f,
     1,
     {{0, 0.94815f}, {0.8661781f, 1.481759f}, {2, 1.5f}}},
    {"ends on the axis",
     {{2, 1}, {1, 1}, {0.2f, 0.5f}, {0, 0}},
     -0.5f,
     1,
     {{2, 1.5f}, {0.8661781f, 1.481759f}, {0, 0.94815f}}},
};

TEST(CurveOffsets, ConstantOffsetMovesEveryPoint) {
  for (const lod_case& c : lod_cases) {
    SCOPED_TRACE(c.name);
    std::vector<point_2d> out{{-9, -9}};  // appended after what the curve holds
    ASSERT_TRUE(offset_2d_curve(c.source, offset_mode::constant, c.d, {}, {}, c.direction, out));
    ASSERT_EQ(out.size(), c.expected.size() + 1);
    EXPECT_EQ(out.front(), (point_2d{-9, -9}));
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      EXPECT_NEAR(out[k + 1].x, c.expected[k].x, 2e-6) << "point " << k + 1;
      EXPECT_NEAR(out[k + 1].z, c.expected[k].z, 2e-6) << "point " << k + 1;
    }
  }
}

// lo on the closed square (0, 0) (1, 0) (1, 1) (0, 1) (0, 0), counterclockwise,
// the given points near its start and end: a whole loop at one distance on
// either side is closed at M + d left(e), e the closure's chord (1, -1) / sqrt 2.
struct closed_lo_case {
  const char* name;
  point_2d first, last;
  int direction;
  bool closes;
  point_2d end;  // the first and last point appended
};
const closed_lo_case closed_lo_cases[] = {
    {"outside", {0.002f, -0.1f}, {-0.1f, 0.002f}, 1, true, {-0.070710678f, -0.070710678f}},
    {"inside", {0.0045f, 0.004f}, {0.004f, 0.0045f}, 1, true, {0.0028284271f, 0.0028284271f}},
    {"outside backwards", {0.002f, -0.1f}, {-0.1f, 0.002f}, -1, true, {-0.070710678f, -0.070710678f}},
    {"distances differ", {0.002f, -0.1f}, {-0.3f, 0.002f}, 1, false, {0.002f, -0.1f}},
};

TEST(CurveOffsets, BetweenPointsClosesAWholeLoop) {
  const std::vector<point_2d> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (const closed_lo_case& c : closed_lo_cases) {
    SCOPED_TRACE(c.name);
    std::vector<point_2d> out;
    ASSERT_TRUE(offset_2d_curve(square, offset_mode::between_points, 0, c.first, c.last, c.direction, out));
    ASSERT_EQ(out.size(), 5u);  // the two ends and the three corners
    const point_2d& front = c.direction < 0 ? out.back() : out.front();
    EXPECT_NEAR(front.x, c.end.x, 1e-6);
    EXPECT_NEAR(front.z, c.end.z, 1e-6);
    EXPECT_EQ(out.front() == out.back(), c.closes);
  }
}

TEST(FunctionCurves, LineKeepsSevenSamplesCircleRefines) {
  const auto line = [](float u) { return point_2d{u, 2 * u}; };
  EXPECT_EQ(sample_function_curve_2d(line, 0, 1, function_curve_tolerance).size(), 7u);
  const auto circle = [](float u) { return point_2d{std::cos(u), std::sin(u)}; };
  const std::vector<point_2d> c = sample_function_curve_2d(circle, 0, 6.2831853f, function_curve_tolerance);
  EXPECT_GT(c.size(), 7u);
  EXPECT_NEAR(c.front().x, c.back().x, 1e-5);
  EXPECT_EQ(sample_function_curve_2d(line, 1, 1, function_curve_tolerance).size(), 7u);
}

TEST(CubicSplines, TwoPointsGiveFiveSamples) {
  const std::vector<float> t{0, 1}, p{0, 0, 0, 1, 0, 1};
  std::vector<float> y2(6);
  setup_cubic_spline_3d(t, p, {natural_end, 0, 0}, {natural_end, 0, 0}, y2);
  EXPECT_EQ(place_points_on_3d_curve(t, p, y2, spline_sampling_tolerance, 0).size(), 15u);
}

TEST(PolylineServices, NearestPointCases) {
  const std::vector<float> bent{0, 0, 10, 0, 10, 10};
  float u = 12, v = 3;
  polyline_position pos = nearest_point_on_polyline_2d(u, v, bent);
  EXPECT_EQ(pos.segment, 2);
  EXPECT_NEAR(pos.fraction, 0.3f, 1e-6);
  EXPECT_FLOAT_EQ(u, 10);
  const std::vector<float> same{2, 3, 2, 3, 2, 3};
  u = 7, v = 7;
  pos = nearest_point_on_polyline_2d(u, v, same);
  EXPECT_EQ(pos.segment, 1);
  EXPECT_FLOAT_EQ(pos.fraction, 0);
  EXPECT_FLOAT_EQ(u, 2);
}

struct crossing_case {
  const char* name;
  std::vector<point_2d> a, b;
  bool found;
  int32_t count;
  point_2d at;
};

TEST(CurveIntersection, FirstCrossingAndItsCount) {
  const crossing_case cases[] = {
      // The crossing on the earlier segment of the first curve is used.
      {"crossing twice", {{0, 0}, {1, 1}, {2, 0}}, {{0, 0.5f}, {2, 0.5f}}, true, 2, {0.5f, 0.5f}},
      {"apart", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false, 0, {}},
      // The shared vertex is found again as the start of the next segments.
      {"shared vertex", {{0, 0}, {1, 1}, {2, 0}}, {{0, 2}, {1, 1}, {2, 2}}, true, 1, {1, 1}},
      // The segment before the vertex has zero length: the only crossing
      // found repeats a segment start, and is still the one used.
      {"found only as a repeat", {{0, 0}, {0, 0}, {1, 1}}, {{-1, 1}, {1, -1}}, true, 0, {0, 0}},
  };
  for (const crossing_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const curve_crossing& r : {intersect_2d_curves(c.a, c.b), intersect_2d_curves_by_double_loop(c.a, c.b)}) {
      EXPECT_EQ(r.found, c.found);
      EXPECT_EQ(r.count, c.count);
      if (c.found) {
        EXPECT_EQ(r.at, c.at);
      }
    }
  }
  // A point that is not a number leaves the grid to the double loop.
  const std::vector<point_2d> spoilt{{std::nanf(""), 0}, {0, -1}, {0, 1}}, cross{{-1, 0}, {1, 0}};
  const curve_crossing r = intersect_2d_curves(spoilt, cross);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.at, (point_2d{0, 0}));
}

TEST(CurveIntersection, GridSearchMatchesDoubleLoop) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(-1, 1);
  for (int round = 0; round < 5; ++round) {
    std::vector<point_2d> a{{0, 0}}, b{{0, 5}};
    for (int k = 0; k < 400; ++k) {
      a.push_back({a.back().x + 0.1f, a.back().z + step(random)});
      b.push_back({b.back().x + 0.1f, b.back().z + step(random)});
    }
    const curve_crossing fast = intersect_2d_curves(a, b);
    const curve_crossing slow = intersect_2d_curves_by_double_loop(a, b);
    EXPECT_EQ(fast.count, slow.count);
    EXPECT_EQ(fast.at, slow.at);
  }
}

}  // namespace
}  // namespace hf::geometry
