// The fit input: the corner check's statuses, the ordering of shuffled and
// curved chains, two-point and three-sided chains, snapping, coincident
// chains, the boundary radius and the tolerance rule.
#include "geometry/fitting/fit_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit_test_points.h"

namespace hf::geometry {
namespace fit_input_testing {

using fit_test::flagged_point;

class FitInputTest : public fit_test::FitPointsTest {
 protected:
  // Checks and builds; returns the status of the first step that fails.
  int32_t build(float snap = 0) {
    int32_t status = 0;
    check_fit_boundaries(set(), picks_, b_, status);
    if (status != 0) return status;
    const int64_t words = fit_input_words(b_) + fit_input_scratch_words(b_);
    EXPECT_TRUE(ws_.resize_ws_array(run::ws_slot::surface_store, words));
    build_fit_input(set(), picks_, snap, b_, ws_.array(run::ws_slot::surface_store), status);
    return status;
  }
  fit_input input() { return fit_input{ws_.array(run::ws_slot::surface_store)}; }
  // Loop points of chain b, x y z a point.
  std::vector<float> chain(int b) {
    const fit_input in = input();
    std::vector<float> p;
    for (int64_t i = 0; i < in.chain_count(b); ++i)
      for (int a = 0; a < 3; ++a) p.push_back(in.loop_coordinate(in.chain_first(b) + i, a));
    return p;
  }

  fit_boundaries b_;
};

// A unit square in z = 0 with corners and the given inner boundary points.
std::vector<flagged_point> square_with(std::vector<flagged_point> inner) {
  std::vector<flagged_point> p{{0, 0, 0, 9}, {1, 0, 0, 3}, {1, 1, 0, 6}, {0, 1, 0, 12}};
  p.insert(p.end(), inner.begin(), inner.end());
  return p;
}

TEST_F(FitInputTest, CheckStatuses) {
  const std::vector<flagged_point> sides{{0.5f, 0, 0, 1}, {1, 0.5f, 0, 2}, {0.5f, 1, 0, 4}, {0, 0.5f, 0, 8}};
  struct row {
    const char* what;
    std::vector<flagged_point> points;
    int32_t status;
  };
  auto with = [&](std::vector<flagged_point> extra) {
    auto p = sides;
    p.insert(p.end(), extra.begin(), extra.end());
    return square_with(p);
  };
  const std::vector<row> rows{
      {"accepted", with({{0.5f, 0.5f, 0, 0}}), 0},
      {"second corner 2", with({{0.9f, 0, 0, 3}}), 2},
      {"second corner 4", with({{0, 0.9f, 0, 12}}), 4},
      {"on all four boundaries", with({{0.5f, 0.5f, 0, 15}}), 5},
      // Boundary 2 without points: its corners 2 and 3 are missing too, and
      // the missing corner wins.
      {"empty boundary 2",
       {{0, 0, 0, 9}, {0.5f, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 4}, {0.5f, 1, 0, 4}, {0, 1, 0, 12}, {0, 0.5f, 0, 8}},
       32},
      // One point on boundaries 4, 1 and 2 is corners 1 and 2 at once:
      // boundary 1 then holds one point.
      {"single point on boundary 1", {{0, 0, 0, 11}, {1, 1, 0, 6}, {0, 1, 0, 12}, {1, 0.5f, 0, 2}}, 21},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.points);
    fit_boundaries b;
    int32_t status = -1;
    check_fit_boundaries(set(), picks_, b, status);
    EXPECT_EQ(status, r.status);
  }
}

TEST_F(FitInputTest, PendingPicksJoinTheCheckAsListNumbersAfterThePoints) {
  load(square_with({{0.5f, 0, 0, 1}, {1, 0.5f, 0, 2}, {0.5f, 1, 0, 4}}));
  // Boundary 4's inner point and corner 1 again as picks: the second corner 1
  // is found among the points after the picks.
  picks_.pick_count = 1;
  picks_.x[0] = 0;
  picks_.y[0] = 0.25f;
  picks_.set_bit(point_bits::in_surface, 1, true);
  picks_.set_bit(point_bits::on_boundary_1 + 3, 1, true);
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(b_.counts[3], 3);
  const auto c4 = chain(4);
  ASSERT_EQ(c4.size(), 9u);
  EXPECT_FLOAT_EQ(c4[4], 0.25f);  // the pick between corners 4 and 1

  picks_.pick_count = 2;
  picks_.x[1] = 0;
  picks_.y[1] = 0;
  for (int a : {point_bits::in_surface, point_bits::on_boundary_1, point_bits::on_boundary_1 + 3})
    picks_.set_bit(a, 2, true);
  fit_boundaries b;
  int32_t status = 0;
  check_fit_boundaries(set(), picks_, b, status);
  EXPECT_EQ(status, 1);
}

TEST_F(FitInputTest, ShuffledSpherePatchGivesOrderedChainsAndParameters) {
  auto points = fit_test::sphere_patch();
  fit_test::shuffle_points(points);
  load(points);
  ASSERT_EQ(build(), 0);
  const fit_input in = input();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(in.chain_count(b), 21);
  EXPECT_EQ(in.interior_count(), 19 * 19);
  EXPECT_EQ(in.side_count(), 4);
  EXPECT_EQ(in.loop_count(), 81);
  // Chain 1 runs from corner 1 (-0.5, -0.5) to corner 2 along y = -0.5,
  // chain 2 up x = 0.5, chain 3 back along y = 0.5, chain 4 down x = -0.5.
  const std::array<std::array<float, 4>, 4> ends{
      {{-0.5f, -0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f, -0.5f}}};
  for (int b = 1; b <= 4; ++b) {
    SCOPED_TRACE(b);
    const auto c = chain(b);
    const auto& e = ends[static_cast<size_t>(b - 1)];
    for (size_t i = 0; i < 21; ++i) {
      const float s = static_cast<float>(i) / 20;
      EXPECT_NEAR(c[3 * i], e[0] + s * (e[2] - e[0]), 1e-6f);
      EXPECT_NEAR(c[3 * i + 1], e[1] + s * (e[3] - e[1]), 1e-6f);
    }
    // Chord-length parameters, the ends exact.
    std::vector<double> length{0};
    for (size_t i = 1; i < 21; ++i)
      length.push_back(length.back() +
                       std::hypot(c[3 * i] - c[3 * i - 3], c[3 * i + 1] - c[3 * i - 2], c[3 * i + 2] - c[3 * i - 1]));
    const int64_t first = in.chain_first(b);
    EXPECT_EQ(in.parameter(first), 0.0f);
    for (int64_t i = 1; i < 20; ++i)
      EXPECT_NEAR(in.parameter(first + i), length[static_cast<size_t>(i)] / length.back(), 1e-6);
  }
  EXPECT_EQ(in.parameter(80), 1.0f);
  EXPECT_EQ(in.loop_coordinate(80, 0), in.loop_coordinate(0, 0));
  EXPECT_EQ(in.loop_coordinate(80, 1), in.loop_coordinate(0, 1));
  // The radius: the loop's centroid is (0, 0, z), the corners farthest.
  const float r = boundary_radius(in);
  EXPECT_GT(r, std::sqrt(0.5f) - 0.01f);
  EXPECT_LT(r, std::sqrt(0.5f) + 0.05f);
}

TEST_F(FitInputTest, BoundaryWithoutInnerPointsIsATwoPointChain) {
  load(square_with({{1, 0.5f, 0, 2}, {0.5f, 1, 0, 4}, {0, 0.5f, 0, 8}, {0.4f, 0.6f, 0, 0}}));
  ASSERT_EQ(build(), 0);
  const fit_input in = input();
  EXPECT_EQ(in.chain_count(1), 2);
  EXPECT_EQ(in.interior_count(), 1);
  EXPECT_EQ(in.parameter(0), 0.0f);
  EXPECT_EQ(in.parameter(1), 0.0f);  // corner 2 holds chain 2's first value
  EXPECT_EQ(in.loop_coordinate(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(in.interior_coordinate(0, 0), 0.4f);
}

TEST_F(FitInputTest, ThreeSidedPatch) {
  // Boundary 4 is the single point (0, 1) on boundaries 3, 4 and 1.
  load({{0, 1, 0, 13}, {1, 0, 0, 3}, {1, 1, 0, 6}, {0.5f, 0.5f, 0, 1}, {1, 0.5f, 0, 2}, {0.5f, 1, 0, 4}});
  ASSERT_EQ(build(), 0);
  const fit_input in = input();
  EXPECT_EQ(in.side_count(), 3);
  EXPECT_EQ(in.chain_count(4), 2);
  EXPECT_EQ(in.loop_count(), 3 + 3 + 3 + 2 - 3);
  const int64_t f = in.chain_first(4);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(in.loop_coordinate(f, a), in.loop_coordinate(f + 1, a));
}

TEST_F(FitInputTest, FoldedChainsFallBackToChordThenToInsertion) {
  // Chain 1 zigzags steeply in y between (0, 0) and (1, 0): its principal
  // axis is nearly y, whose projections fold; the chord x orders it.
  const std::vector<flagged_point> zig{{0.8f, -2, 0, 1}, {0.2f, 2, 0, 1}, {0.5f, 0.1f, 0, 1}, {0.65f, -1, 0, 1}};
  // Chain 2 is 300 degrees of a circle from (1, 0) to (1, 1): projections on
  // its axis and on its chord both fold.
  std::vector<flagged_point> arc;
  const float pi = std::acos(-1.0f);
  const std::vector<int> order{7, 2, 9, 4, 1, 8, 3, 6, 5};
  for (int i : order) {
    const float a = -pi / 2 - pi / 6 - static_cast<float>(i) * (5 * pi / 3) / 10;
    arc.push_back({1 + 0.5f * std::cos(a) + 0.25f, 0.5f + 0.5f * std::sin(a), 0, 2});
  }
  auto points = square_with(zig);
  points.insert(points.end(), arc.begin(), arc.end());
  points.push_back({0.5f, 1, 0, 4});
  points.push_back({0, 0.5f, 0, 8});
  // The arc's corners on the circle.
  const float a0 = -pi / 2 - pi / 6, a1 = a0 - 5 * pi / 3;
  points[1] = {1 + 0.5f * std::cos(a0) + 0.25f, 0.5f + 0.5f * std::sin(a0), 0, 3};
  points[2] = {1 + 0.5f * std::cos(a1) + 0.25f, 0.5f + 0.5f * std::sin(a1), 0, 6};
  load(points);
  ASSERT_EQ(build(), 0);
  const auto c1 = chain(1);
  for (size_t i = 1; i < 6; ++i) EXPECT_LT(c1[3 * (i - 1)], c1[3 * i]) << i;
  const auto c2 = chain(2);
  ASSERT_EQ(c2.size(), 3u * 11);
  for (size_t i = 0; i < 11; ++i) {
    const float a = a0 - static_cast<float>(i) * (5 * pi / 3) / 10;
    EXPECT_NEAR(c2[3 * i], 1 + 0.5f * std::cos(a) + 0.25f, 1e-6f) << i;
    EXPECT_NEAR(c2[3 * i + 1], 0.5f + 0.5f * std::sin(a), 1e-6f) << i;
  }
}

TEST_F(FitInputTest, SnappingRoundsHalvesAwayFromZero) {
  load(square_with({{0.5f, 0, 0, 1}, {1, 0.5f, 0, 2}, {0.5f, 1, 0, 4}, {0, 0.5f, 0, 8}, {1.25f, -1.25f, 0.3f, 0}}));
  ASSERT_EQ(build(0.5f), 0);
  const fit_input in = input();
  EXPECT_EQ(in.interior_coordinate(0, 0), 1.5f);
  EXPECT_EQ(in.interior_coordinate(0, 1), -1.5f);
  EXPECT_EQ(in.interior_coordinate(0, 2), 0.5f);
}

TEST_F(FitInputTest, ChainOfCoincidentPointsFails) {
  // Corners 1 and 2 and boundary 1's inner points all at the origin.
  load({{0, 0, 0, 9},
        {0, 0, 0, 3},
        {1, 1, 0, 6},
        {0, 1, 0, 12},
        {0, 0, 0, 1},
        {0, 0, 0, 1},
        {0.5f, 0.5f, 0, 2},
        {0.5f, 1, 0, 4},
        {0, 0.5f, 0, 8}});
  EXPECT_EQ(build(), 11);
}

TEST(FitToleranceRule, DefaultsAndBounds) {
  struct row {
    float tolerance, expected;
  };
  const float r = 2.0f;
  for (const row& c : std::vector<row>{{-1, 0.01f}, {0, 0.01f}, {1e-6f, 2e-5f}, {2e-5f, 2e-5f}, {0.25f, 0.25f}})
    EXPECT_FLOAT_EQ(apply_fit_tolerance_rule(c.tolerance, r), c.expected) << c.tolerance;
}

}  // namespace fit_input_testing
}  // namespace hf::geometry
