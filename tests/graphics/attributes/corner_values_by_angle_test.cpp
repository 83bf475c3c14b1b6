// Corner values of a face by angle: angles to the corner normals, the
// curve read at them, and merged corners taken at their lowest node.
#include "graphics/attributes/corner_values_by_angle.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::graphics::corner_values_by_angle_test {

TEST(CornerValuesByAngle, AnglesToTheOutwardNormal) {
  // A skewed triangle away from the origin; its normal points outwards.
  const run::vector3 p1{2.0f, 0.3f, 1.1f}, p2{2.2f, 1.4f, 0.9f}, p3{1.9f, 1.2f, 2.3f};
  const run::vector3 n = plane_normal_from_points(p1, p2, p3);
  EXPECT_GT(n[0] * p2[0] + n[1] * p2[1] + n[2] * p2[2], 0.0f);
  EXPECT_NEAR(corner_angle_to_direction(n, p1, p2, p3), 0.0f, 0.05f);
  EXPECT_NEAR(corner_angle_to_direction({-n[0], -n[1], -n[2]}, p1, p2, p3), 180.0f, 0.05f);
  // A direction longer than 1 gives a cosine beyond 1: limited, not NaN.
  EXPECT_EQ(corner_angle_to_direction({3 * n[0], 3 * n[1], 3 * n[2]}, p1, p2, p3), 0.0f);
  EXPECT_NEAR(corner_angle_to_direction({0.6f * n[0], 0.6f * n[1], 0.6f * n[2]}, p1, p2, p3), 53.13f, 0.05f);
}

TEST(CornerValuesByAngle, CurveValues) {
  // Curve at position 3: (10, 1), (40, 4), (100, 2).
  const std::vector<float> points{0, 0, 10, 1, 40, 4, 100, 2};
  struct value_case {
    float angle, value;
  };
  for (const value_case c : {value_case{5, 1}, {10, 1}, {20, 2}, {40, 4}, {70, 3}, {100, 2}, {170, 2}}) {
    EXPECT_FLOAT_EQ(angle_curve_value(c.angle, 3, 3, points), c.value) << c.angle;
  }
  EXPECT_FLOAT_EQ(angle_curve_value(73.0f, 1, 5, points), 4.0f);  // one point: its value everywhere
  EXPECT_FLOAT_EQ(angle_curve_value(20.0f, 4, 3, points), 0.0f);  // pairs beyond the points
}

TEST(CornerValuesByAngle, MergedCornersAtTheirLowestNode) {
  // A unit square in z = 1 (nodes 1-4); node 5 merged into number 3 sits
  // elsewhere, and the face names node 5 for its third corner.
  const std::vector<float> x{0, 1, 1, 0, 9}, y{0, 0, 1, 1, 9}, z{1, 1, 1, 1, -4};
  const std::vector<int32_t> merged{1, 2, 3, 4, 3};
  const std::vector<int32_t> headers{2, 1};
  const std::vector<float> points{0, 10, 90, 100};  // value 10 + angle
  const angle_curve_tables t{x, y, z, merged, headers, points};
  const auto w = corner_values_by_angle(t, {1, 2, 5, 4}, 1, {0, 0.6f, 0.8f});
  for (const float v : w) EXPECT_NEAR(v, 10.0f + 36.87f, 0.01f);
  const auto outside = corner_values_by_angle(t, {1, 2, 5, 4}, 2, {0, 0, 1});
  EXPECT_EQ(outside, (std::array<float, 4>{}));
}

}  // namespace hf::graphics::corner_values_by_angle_test
