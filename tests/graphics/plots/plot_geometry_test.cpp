// Segment crossings, points along a polyline and the node positions of a
// nodal density.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "graphics/plots/plot_geometry.h"

namespace hf::graphics::plot_geometry_test {

struct crossing {
  std::array<float, 8> ends;  // x1 y1 x2 y2 x3 y3 x4 y4
  bool crosses;
  float x, y;
};

TEST(IntersectSegments2d, CrossingsWithinTheTolerance) {
  const crossing cases[] = {
      {{0, 0, 3, 1, 1, 2, 2, -1}, true, 1.5f, 0.5f},                // skewed, both at their middle
      {{0, 0, 1, 1, 0, 1, 1, 2}, false, 0, 0},                      // parallel
      {{0, 0, 1, 0, 1.0005f, -1, 1.0005f, 1}, true, 1.0005f, 0.0f},  // just beyond an end, within 0.001
      {{0, 0, 1, 0, 1.002f, -1, 1.002f, 1}, false, 0, 0},            // beyond the tolerance
      {{0, 0, 1, 0, 0.5f, 0.0005f, 0.5f, 2}, true, 0.5f, 0.0f},      // the second starts just off the first
  };
  for (const crossing& c : cases) {
    const auto& e = c.ends;
    std::array<float, 2> xs{}, ys{};
    int32_t count = 0;
    EXPECT_EQ(intersect_segments_2d(e[0], e[2], e[4], e[6], e[1], e[3], e[5], e[7], count, xs, ys, 0.001f), c.crosses);
    EXPECT_EQ(count, c.crosses ? 1 : 0);
    if (c.crosses) {
      EXPECT_NEAR(xs[0], c.x, 1e-6f);
      EXPECT_NEAR(ys[0], c.y, 1e-6f);
    }
  }
}

TEST(IntersectSegments2d, AFullListKeepsItsPoints) {
  std::array<float, 1> xs{7}, ys{7};
  int32_t count = 1;
  EXPECT_TRUE(intersect_segments_2d(0, 3, 1, 2, 0, 1, 2, -1, count, xs, ys, 0.001f));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(xs[0], 7.0f);
}

TEST(PointAtArcLength, WalksToTheSegmentReached) {
  const std::vector<float> p{0, 0, 3, 4, 3, 10};  // segments of 5 and 6
  float x = -1, y = -1;
  point_at_arc_length(x, y, 5.5f, p);
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_FLOAT_EQ(y, 4.5f);
  point_at_arc_length(x, y, 20.0f, p);  // longer than the polyline
  EXPECT_FLOAT_EQ(y, 10.0f);
  const std::vector<float> doubled{0, 0, 0, 0, 1, 0};  // a first segment of no length
  point_at_arc_length(x, y, 0.0f, doubled);
  EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST(DistributionNodePositions, EqualAreasBetweenNodes) {
  // Density 1, 3, 1 at 0, 1, 3: areas 2 and 4; nodes at areas 0, 2, 4.
  const std::vector<float> skewed{0, 1, 1, 3, 3, 1};
  const std::vector<float> s = distribution_node_positions(skewed, 4);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(s[0], 0.0f, 1e-6f);
  EXPECT_NEAR(s[1], 1.0f, 1e-6f);
  EXPECT_NEAR(s[2], 4.0f - std::sqrt(5.0f), 1e-5f);  // the root of the falling density
  EXPECT_FLOAT_EQ(s[3], 3.0f);
  // A rising density from 0: the first segment's quadratic term alone.
  const std::vector<float> rising = distribution_node_positions(std::vector<float>{0, 0, 2, 2}, 3);
  ASSERT_EQ(rising.size(), 3u);
  EXPECT_NEAR(rising[1], std::sqrt(2.0f), 1e-5f);
  // Constant density: equal spacing, solved linearly.
  const std::vector<float> even = distribution_node_positions(std::vector<float>{0, 2, 4, 2}, 5);
  ASSERT_EQ(even.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(even[static_cast<std::size_t>(i)], static_cast<float>(i), 1e-5f);
}

TEST(DistributionNodePositions, NoAreaPlacesNoNodes) {
  EXPECT_TRUE(distribution_node_positions(std::vector<float>{0, 0, 1, 0}, 4).empty());
  EXPECT_TRUE(distribution_node_positions(std::vector<float>{0, 1}, 4).empty());  // one point
  EXPECT_TRUE(distribution_node_positions(std::vector<float>{0, 1, 1, 1}, 0).empty());
}

}  // namespace hf::graphics::plot_geometry_test
