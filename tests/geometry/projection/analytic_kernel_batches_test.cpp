// The batch projection onto a decoded analytic surface against the single
// point's dispatch, bit for bit, on random points and on the points where
// the kernels fail; the decoding of the stored words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/projection/analytic_kernels.h"
#include "point_expectations.h"

namespace hf::geometry {
namespace {

using testing::same_bits;

// One row of the table: the same type and parameter words go to the batch, to the single point's
// dispatch and to the decoded record, and name labels the failures through SCOPED_TRACE.
struct surface_case {
  const char* name;
  surface_type type;
  // The meaning of a word depends on the type: word 6 is the radius of a torus but the t^2
  // coefficient of a parabola. The first three are zero in every row, which matches the awkward
  // points, laid out around the origin.
  analytic_parameters q;
  // Checked in both directions: true needs at least one non-zero fail code over all sample points,
  // false allows none, not even on the random ones.
  bool fails_somewhere = false;  // on the awkward points
};

// The tests below pick rows by position (0, 5, 8, 11 and 19), so a new row goes at the end, or
// those indices have to move with it.
const surface_case cases[] = {
    {"sphere", surface_type::sphere, {0, 0, 0, 2}, true},
    {"sphere of radius 0", surface_type::sphere, {0, 0, 0, 0}, true},
    {"cylinder", surface_type::cylinder, {0, 0, 0, 0, 0, 1, 2}, true},
    {"tilted cylinder", surface_type::cylinder, {0, 0, 0, 0.6f, 0, 0.8f, 1.5f}, true},
    {"torus", surface_type::torus, {0, 0, 0, 0, 0, 1, 3, 0, 1}, true},
    {"tilted, offset torus", surface_type::torus, {0, 0, 0, 0, 0.6f, 0.8f, 2, 0.5f, 0.7f}, true},
    {"plane", surface_type::plane, {0, 0, 0, 0.6f, 0, 0.8f}},
    {"plane by coefficients", surface_type::coefficient_plane, {0, 0, 0, 1, 2, 3, 4}},
    {"IGES plane", surface_type::iges_plane, {0, 0, 0, 0, 0, 2, 4}},
    {"plane of zero coefficients", surface_type::coefficient_plane, {0, 0, 0, 0, 0, 0, 4}, true},
    {"cone", surface_type::cone, {0, 0, 0, 0, 0, 1, 0, 0.7f}},
    {"cone of negative angle", surface_type::cone, {0, 0, 0, 0, 0.6f, 0.8f, 0, -0.3f}},
    {"ellipsoid", surface_type::ellipsoid, {0, 0, 0, 0, 0, 1, 1, 2}},
    {"prolate, tilted ellipsoid", surface_type::ellipsoid, {0, 0, 0, 0.6f, 0, 0.8f, 3, 0.5f}},
    {"ellipsoid of radius 0 across", surface_type::ellipsoid, {0, 0, 0, 0, 0, 1, 1, 0}},
    {"ellipsoid of radii 0", surface_type::ellipsoid, {0, 0, 0, 0, 0, 1, 0, 0}},
    {"paraboloid", surface_type::parabola, {0, 0, 0, 0, 0, 1, 0.5f, 0, 1, 0}, true},
    {"tilted paraboloid, vertex off the axis", surface_type::parabola, {0, 0, 0, 0.6f, 0, 0.8f, 2, 1, -0.3f, 0},
     true},
    {"straight profile", surface_type::parabola, {0, 0, 0, 0, 0, 1, 0, 0.5f, 1, 0}, true},
    {"closed paraboloid", surface_type::parabola, {0, 0, 0, 0, 0, 1, -0.5f, 0, 2, 2, -2, 2}, true},
    {"closed, tilted paraboloid", surface_type::parabola, {0, 0, 0, 0, 0.6f, 0.8f, -1, 0.5f, 3, 2, -1.5f, 2}, true},
    {"plane by tiny coefficients", surface_type::coefficient_plane, {0, 0, 0, 1e-25f, 2e-25f, 0, 1e-25f}},
    {"plane by huge coefficients", surface_type::coefficient_plane, {0, 0, 0, 0, 1e20f, 3e20f, 1e20f}},
};

// Random points in a box, then the awkward ones: on the axis, at the
// centre, on a torus's centre circle, next to the axis. The count leaves a
// part group at the end.
std::vector<point3> sample_points() {
  // 20,001 random points and 5 * 6 awkward ones make 20,031, an odd number, so groups of any even
  // size leave a remainder.
  std::vector<point3> p;
  uint32_t state = 4321;
  const auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same points in every
    // run.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly; divided by 2^24 they lie in [0, 1), so the
    // coordinates lie in [-4, 4).
    return static_cast<float>(state >> 8) / 16777216.0f * 8.0f - 4.0f;
  };
  for (int k = 0; k < 20'001; ++k) p.push_back({next(), next(), next()});
  for (float z : {0.0f, 1.0f, -2.0f, 1e-20f, 0.5f}) {
    // At z = 0, {3, 0, z} and {0, 3, z} lie on the centre circle of the upright torus of radius 3,
    // and {0, 1.2, 1.6 + z} is twice the tilted axis (0, 0.6, 0.8).
    for (const point3& q : {point3{0, 0, z}, point3{3, 0, z}, point3{0, 3, z}, point3{1e-20f, 0, z},
                            point3{2, 0, z}, point3{0, 1.2f, 1.6f + z}}) {
      p.push_back(q);
    }
  }
  return p;
}

// Prefilled into the outputs, so that a value left unwritten can be told from a computed one.
constexpr point3 marker{7, 8, 9};

TEST(AnalyticKernelBatches, AgreeWithTheSinglePointDispatchBitForBit) {
  const std::vector<point3> points = sample_points();
  for (const surface_case& c : cases) {
    SCOPED_TRACE(c.name);
    analytic_surface s;
    ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(c.type), c.q, s));
    // Normals and fail codes start from the same marker and 5 as in the single-point calls below,
    // so a normal that is not written on failure has to be left alone by all three routes to
    // compare equal.
    std::vector<point3> feet(points.size()), normals(points.size(), marker);
    std::vector<int32_t> fails(points.size(), 5);
    project_points_to_analytic_surface(s, points, feet, normals, fails);
    int mismatches = 0, failures = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      // p goes in as the point and comes back as its foot, hence the fresh copy for each call.
      point3 p = points[k], n = marker;
      int32_t fail = 5;
      ASSERT_TRUE(project_to_analytic_surface(p, n, static_cast<int32_t>(c.type), c.q, fail));
      // Third route: one point through the record that the batch also uses, which tells a decoding
      // difference from a batching one.
      point3 decoded_p = points[k], decoded_n = marker;
      const int32_t decoded_fail = project_to_decoded_surface(s, decoded_p, decoded_n);
      const bool same = fail == fails[k] && same_bits(p, feet[k]) && same_bits(n, normals[k]) &&
                        fail == decoded_fail && same_bits(p, decoded_p) && same_bits(n, decoded_n);
      // Only the first three differences are printed, but all are counted for the check after the
      // loop.
      if (!same && ++mismatches <= 3) ADD_FAILURE() << "point " << k << " differs";
      failures += fail != 0;
    }
    EXPECT_EQ(mismatches, 0);
    // The awkward points reach the failure paths of the kernels that have one.
    EXPECT_EQ(failures > 0, c.fails_somewhere);
  }
}

TEST(AnalyticKernelBatches, FeetMayOverwriteThePointsAndShortOutputsLimitTheCount) {
  const std::vector<point3> points = sample_points();
  analytic_surface s;
  ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(surface_type::torus), cases[5].q, s));
  std::vector<point3> feet(points.size()), normals(points.size());
  std::vector<int32_t> fails(points.size());
  project_points_to_analytic_surface(s, points, feet, normals, fails);

  std::vector<point3> in_place = points, in_place_normals(points.size());
  // The same vector is input and output: a kernel that read a point again after storing its foot
  // would give other bits here.
  project_points_to_analytic_surface(s, in_place, in_place, in_place_normals, fails);
  for (std::size_t k = 0; k < points.size(); ++k) ASSERT_TRUE(same_bits(in_place[k], feet[k])) << k;

  // Seven fail codes: only seven points are projected.
  std::vector<point3> few(points.size(), marker), few_normals(points.size(), marker);
  // The shortest output sets the count; the other spans have room for all points.
  std::vector<int32_t> seven(7, 5);
  project_points_to_analytic_surface(s, points, few, few_normals, seven);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_TRUE(same_bits(few[k], feet[k])) << k;
  // Index 7 is the first point past the limit, and its marker has to survive.
  EXPECT_TRUE(same_bits(few[7], marker));
  EXPECT_TRUE(same_bits(few_normals[7], marker));
}

TEST(AnalyticKernelBatches, DecodingPicksTheKernelArgumentsOut) {
  analytic_surface s;
  ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(surface_type::torus), cases[5].q, s));
  EXPECT_EQ(s.type, surface_type::torus);
  // Words 3 to 5 are the axis, followed by radius, offset and minor radius in words 6 to 8.
  EXPECT_EQ(s.axis, (point3{0, 0.6f, 0.8f}));
  EXPECT_EQ(s.radius, 2);
  EXPECT_EQ(s.offset, 0.5f);
  EXPECT_EQ(s.minor, 0.7f);
  ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(surface_type::cone), cases[11].q, s));
  // The row holds the angle -0.3, and the expected slope is the tangent of its absolute value.
  EXPECT_EQ(s.slope, std::tan(0.3f));
  ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(surface_type::parabola), cases[19].q, s));
  // Words 9 to 11 of the row, 2, -2 and 2, are the mode and the two ends of the t range.
  EXPECT_EQ(s.mode, 2);
  EXPECT_EQ(s.t_low, -2);
  EXPECT_EQ(s.t_high, 2);
  // r = -0.5 t^2 + 2: the vertex at t = 0, 1 / 2a^2 = 2.
  EXPECT_EQ(s.paraboloid.shift, 0);
  EXPECT_EQ(s.paraboloid.scale, 2);
  EXPECT_EQ(s.paraboloid.vertex, 2);
  ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(surface_type::iges_plane), cases[8].q, s));
  // The stored normal (0, 0, 2) has squared length 4 and is divided by its length 2 to give the
  // unit normal.
  EXPECT_EQ(s.norm2, 4);
  EXPECT_EQ(s.unit, (point3{0, 0, 1}));

  // Types without an analytic kernel leave the record as it was.
  for (int32_t type : {0, 2, 3, 4, 8, 10, 24, 60, -1}) {
    analytic_surface kept;
    // The sphere row passed in has radius 2, so 42 remains only if the rejected call writes no
    // radius.
    kept.radius = 42;
    EXPECT_FALSE(decode_analytic_surface(type, cases[0].q, kept)) << type;
    EXPECT_EQ(kept.type, surface_type::none);
    EXPECT_EQ(kept.radius, 42);
  }
}

}  // namespace
}  // namespace hf::geometry
