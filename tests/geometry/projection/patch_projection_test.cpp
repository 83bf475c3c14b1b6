// Projection onto one patch, the candidate set and the box distances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/patch_projection.h"

namespace hf::geometry {
namespace {

const std::array<patch_point, 4> unit_square{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
const std::array<patch_point, 3> unit_triangle{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};

TEST(PatchProjection, BilinearQuad) {
  struct row {
    patch_point p;
    float u, v;
  };
  const row rows[] = {{{0.25f, 0.75f, 3.0f}, 0.25f, 0.75f}, {{1.5f, 0.5f, 0.0f}, 1.0f, 0.5f}};
  for (const row& r : rows) {
    const quad_foot f = project_to_bilinear_quad(unit_square, r.p);
    EXPECT_EQ(f.status, 0);
    EXPECT_NEAR(f.u, r.u, 1e-5f);
    EXPECT_NEAR(f.v, r.v, 1e-5f);
    EXPECT_NEAR(f.normal[2], 1.0f, 1e-6f);
  }
  // A warped quad: the foot of a point above its middle.
  const std::array<patch_point, 4> warped{{{0, 0, 0}, {2, 0, 0.5f}, {2, 2, 0}, {0, 2, 0.5f}}};
  const quad_foot f = project_to_bilinear_quad(warped, {1.0f, 1.0f, 3.0f});
  EXPECT_NEAR(f.u, 0.5f, 1e-4f);
  EXPECT_NEAR(f.v, 0.5f, 1e-4f);
  // All four corners equal: no frame from any corner.
  const std::array<patch_point, 4> point{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
  EXPECT_EQ(project_to_bilinear_quad(point, {0, 0, 0}).status, 1);
}

TEST(PatchProjection, Triangle) {
  triangle_foot f = project_to_triangle(unit_triangle, {0.2f, 0.2f, 1.0f});
  ASSERT_EQ(f.status, 0);
  EXPECT_NEAR(f.point[2], 0.0f, 1e-7f);
  EXPECT_NEAR(f.normal[2], 1.0f, 1e-7f);
  EXPECT_NEAR(f.weight[0], 0.2f, 1e-6f);
  EXPECT_NEAR(f.weight[1], 0.6f, 1e-6f);
  EXPECT_NEAR(f.weight[2], 0.2f, 1e-6f);
  // Beyond the corner V1: edges 1 and 3 tie at V1.
  f = project_to_triangle(unit_triangle, {-1.0f, -1.0f, 0.0f});
  EXPECT_EQ(f.point, (patch_point{0, 0, 0}));
  EXPECT_EQ(f.weight, (std::array<float, 3>{0, 1, 0}));
  const std::array<patch_point, 3> flat{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
  EXPECT_EQ(project_to_triangle(flat, {0, 1, 0}).status, 1);
}

// A triangle across the axes from unit size to far beyond: edges beyond
// about 1e9 (a stray facet of a faulty export) square past the float range
// in the normal; the normal and the foot stay those of the plane
// x + y + z = s.
TEST(PatchProjection, TriangleNormalOfHugeFacets) {
  for (const float s : {1.0f, 1e9f, 1e10f, 1e18f}) {
    SCOPED_TRACE(s);
    const std::array<patch_point, 3> t{{{s, 0, 0}, {0, s, 0}, {0, 0, s}}};
    const float third = s / 3.0f;
    const triangle_foot f = project_to_triangle(t, {0.5f * third, 0.5f * third, 0.5f * third});
    ASSERT_EQ(f.status, 0);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(std::fabs(f.normal[k]), 0.57735027f, 1e-6f);
      EXPECT_NEAR(f.point[k], third, 1e-5f * third);
    }
  }
}

// A large triangle tilted out of every axis plane (the plane z = 3x), with
// points of unit size on and beside it near its corner at the origin: the
// plane's offset is taken at the corner nearest the point, so a point on the
// plane stays where it is and the foot of one beside it keeps its digits. At
// the corner 3e12 away the offset would carry a rounding of about 1e-4.
TEST(PatchProjection, TiltedLargeTriangleKeepsTheDigitsOfNearPoints) {
  const std::array<patch_point, 3> tilted{{{0, 0, 0}, {1e12f, 0, 3e12f}, {0, 1e12f, 0}}};
  struct foot_case {
    patch_point p, foot;
  };
  const foot_case cases[] = {
      {{1, 1, 3}, {1, 1, 3}},     // on the plane
      {{0, 2, 10}, {3, 2, 9}},    // one unit of the normal (-3, 0, 1) above it
      {{4, 5, 2}, {1, 5, 3}},     // below it
  };
  for (const foot_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p[0] << " " << c.p[1] << " " << c.p[2]);
    const triangle_foot f = project_to_triangle(tilted, c.p);
    ASSERT_EQ(f.status, 0);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(f.point[k], c.foot[k], 2e-6f) << "coordinate " << k;
  }
}

// A skewed triangle and a point above its inside, scaled by powers of two
// from about 1e-14 to 1e12: every size gives the foot of unit size times
// the scale, bit for bit, with the same weights and normal. Below edges of
// about 1e-10 the fourth powers of the inside test would vanish and put the
// foot on an edge.
TEST(PatchProjection, TriangleOfAnySizeScalesBitForBit) {
  const std::array<patch_point, 3> unit{{{0.3f, -0.2f, 0.1f}, {1.1f, 0.4f, -0.3f}, {0.2f, 0.9f, 0.5f}}};
  const patch_point above{0.61f, 0.43f, 0.52f};
  const triangle_foot reference = project_to_triangle(unit, above);
  ASSERT_EQ(reference.status, 0);
  for (const float w : reference.weight) EXPECT_GT(w, 0.1f);
  for (const int power : {-46, -40, -36, -30, -10, 10, 33, 40}) {
    SCOPED_TRACE(power);
    const float s = std::ldexp(1.0f, power);
    std::array<patch_point, 3> t{};
    patch_point p{}, expected{};
    for (std::size_t k = 0; k < 3; ++k) {
      for (std::size_t c = 0; c < 3; ++c) t[c][k] = unit[c][k] * s;
      p[k] = above[k] * s;
      expected[k] = reference.point[k] * s;
    }
    const triangle_foot f = project_to_triangle(t, p);
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(f.point, expected);
    EXPECT_EQ(f.weight, reference.weight);
    EXPECT_EQ(f.normal, reference.normal);
  }
}

// The frame bound of random quads never passes the kernel's foot, and it is
// near the foot for a point off a tilted quad, where the axis box is loose.
TEST(PatchProjection, FrameBoundStaysBelowTheFoot) {
  std::mt19937 random(41);
  std::uniform_real_distribution<float> corner(-1.0f, 1.0f), off(-4.0f, 4.0f);
  const auto random_point = [&](std::uniform_real_distribution<float>& d) {
    return patch_point{d(random), d(random), d(random)};
  };
  for (int i = 0; i < 20000; ++i) {
    const patch_point q = random_point(off);
    const std::array<patch_point, 4> c{random_point(corner), random_point(corner), random_point(corner),
                                       random_point(corner)};
    const quad_foot f = project_to_bilinear_quad(c, q);
    const patch_point x = bilinear_point(c, f.u, f.v);
    ASSERT_LE(quad_frame_lower_bound(c, q), std::hypot(x[0] - q[0], x[1] - q[1], x[2] - q[2])) << i;
  }
  // A square tilted 45 degrees, the point 1 off its middle along the normal.
  const float s = std::sqrt(0.5f);
  const std::array<patch_point, 4> tilted{{{0, 0, 0}, {s, 0, s}, {s, 1, s}, {0, 1, 0}}};
  const patch_point q{0.5f * s + s, 0.5f, 0.5f * s - s};
  EXPECT_NEAR(quad_frame_lower_bound(tilted, q), 1.0f, 1e-4f);
  EXPECT_LT(corner_box_lower_bound(tilted, q), 0.6f);
  const std::array<patch_point, 4> point{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
  EXPECT_EQ(quad_frame_lower_bound(point, q), 0.0f);
}

// A point at the origin of its search frame has no rounding to tie within;
// with the reach unbounded (a tiny surface's frame scales 3.16e18 past the
// reals) the tie must still take the feet, nearest first and the
// lowest-numbered patch among equals, or the foot would be read unset.
TEST(TiedFeet, APointAtTheFrameOriginKeepsItsFeet) {
  const double infinite = std::numeric_limits<double>::infinity();
  for (const double reach_d2 : {infinite, 1e76, 4.0}) {
    SCOPED_TRACE(reach_d2);
    tied_feet feet(reach_d2, 0.0f);
    EXPECT_EQ(feet.least_slack(), 0.0);
    EXPECT_FALSE(feet.found());
    feet.offer(1.0, 7, {1, 0, 0});
    feet.offer(1.0, 5, {0, 1, 0});
    feet.offer(2.0, 2, {0, 0, 2});  // farther: not a tie
    ASSERT_TRUE(feet.found());
    EXPECT_EQ(feet.point(), (search_point{0, 1, 0}));
    EXPECT_EQ(feet.least(), 1.0);
  }
}

TEST(CandidateSet, KeepsOrderAndWholeMembers) {
  candidate_set set(30);
  for (int32_t m = 1; m <= 31; ++m) set.add(m * 7);
  EXPECT_TRUE(set.uses_hash());
  set.add(7);
  set.add(31 * 7);
  ASSERT_EQ(set.count(), 31);
  for (int32_t i = 0; i < 31; ++i) EXPECT_EQ(set.member(i), (i + 1) * 7);
  // Members above 2^20 stay whole and past 2000 are still kept.
  set.add(1'048'577);
  set.add(1);
  for (int32_t m = 10'000; m < 12'500; ++m) set.add(m);
  EXPECT_EQ(set.member(31), 1'048'577);
  EXPECT_EQ(set.member(32), 1);
  EXPECT_EQ(set.count(), 33 + 2500);
  candidate_set negative_limit(-5);
  negative_limit.add(3);
  negative_limit.add(3);
  EXPECT_EQ(negative_limit.count(), 1);
}

TEST(CandidateSet, BoxDistances) {
  const search_point low{0, 0, 0}, extent{1, 1, 1};
  EXPECT_EQ(box_distance({0.5f, 0.5f, 0.5f}, low, extent), 0.0f);
  EXPECT_FLOAT_EQ(box_distance({4.0f, 0.5f, -4.0f}, low, extent), 5.0f);
  EXPECT_FLOAT_EQ(farthest_box_distance({0, 0, 0}, low, extent), std::sqrt(3.0f));
}

}  // namespace
}  // namespace hf::geometry
