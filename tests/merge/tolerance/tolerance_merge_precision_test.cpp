// Tolerance merge at the edges of 32-bit reals: tolerances whose squares
// are subnormal, tolerances finer than the coordinates hold, and models of
// every size, down to 2^-100 and up to 2^60.
#include "merge/tolerance/tolerance_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "reference_merge.h"
#include "run/text/number_text.h"
#include "tolerance_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::add_two_touching_blocks;
using testing_support::block_points;
using testing_support::output_lines;
using testing_support::point3;
using testing_support::reference_merge;
using testing_support::tolerance_model;

// Tolerances whose squares are not normal 32-bit reals, down to the
// smallest positive one, still join the 9 coincident nodes of the shared
// face and nothing else; 0 joins none (the test is strictly less).
TEST(ToleranceMerge, TinyTolerancesJoinCoincidentNodesOnly) {
  const std::pair<float, int> cases[] = {{1e-25f, 9}, {2e-38f, 9}, {std::numeric_limits<float>::denorm_min(), 9},
                                         {0.0f, 0}};
  for (const auto& [tolerance, joined] : cases) {
    SCOPED_TRACE(tolerance);
    tolerance_model m;
    add_two_touching_blocks(m);
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("t", tolerance));
    // Each positive one is finer than the coordinates hold at 2: said first.
    ASSERT_EQ(lines.size(), tolerance > 0.0f ? 4u : 1u);
    EXPECT_EQ(lines.back(), run::format_integer(joined, 5) + " nodes were deleted by tolerancing");
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 54 - joined);
  }
}

// Two skewed unit cubes 0.02 apart at x = 1e6, where 32-bit reals lie
// 0.0625 apart: the gap rounds away and any tolerance joins the face. A
// tolerance below the spacing at the largest coordinate is said to be finer
// than the coordinates hold, once a merge, with both numbers; moving the
// model is offered only where it lies farther off than its size. One above
// the spacing, or 0, is not said.
TEST(ToleranceMerge, ToleranceFinerThanTheCoordinatesHoldIsSaid) {
  const auto cube = [](float x0) {
    std::vector<point3> p = block_points(1, 1.0f, {0, 0, 0});
    for (point3& q : p) q = {x0 + q[0] + 0.25f * q[1], q[1] + 0.125f * q[2], q[2] - 0.5f * q[1]};
    return p;
  };
  const std::vector<std::string> far_off{
      " warning - tolerance  1.00000E-02 is finer than the coordinates hold",
      "           (32-bit reals at  1.00000E+06 lie  6.25000E-02 apart): move",
      "           the model near the origin or give a larger tolerance"};
  const std::vector<std::string> near{
      " warning - tolerance  1.00000E-08 is finer than the coordinates hold",
      "           (32-bit reals at  2.27000E+00 lie  2.38419E-07 apart): give",
      "           a larger tolerance"};
  struct said_case {
    float x0, tolerance;
    const std::vector<std::string>* said;  // null: nothing said
    int32_t joined;
  };
  const said_case cases[] = {
      {1e6f, 0.01f, &far_off, 4},  // joined across a gap twice the tolerance
      {1e6f, 0.1f, nullptr, 4},
      {1e6f, 0.0f, nullptr, 0},
      {0.0f, 0.01f, nullptr, 0},   // near the origin the gap holds
      {0.0f, 1e-8f, &near, 0},
  };
  for (const said_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << " " << c.tolerance);
    tolerance_model m;
    m.add_part(cube(c.x0));
    m.add_part(cube(c.x0 + 1.02f));
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("tp", c.tolerance));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), run::format_integer(c.joined, 5) + " nodes were deleted by tolerancing");
    const std::vector<std::string> first(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));
    if (c.said != nullptr) {
      EXPECT_EQ(first, *c.said);
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with(" warning"); }),
              c.said != nullptr ? 1 : 0);
  }
}

// The largest coordinate is taken over x, y and z: the same two skewed
// cubes 0.02 apart, turned so that they lie far off along each axis in
// turn, are joined and told alike.
TEST(ToleranceMerge, FinerThanTheCoordinatesHoldOnEveryAxis) {
  const auto cube = [](int axis, float offset) {
    std::vector<point3> p = block_points(1, 1.0f, {0, 0, 0});
    for (point3& q : p) {
      const point3 skewed{offset + q[0] + 0.25f * q[1], q[1] + 0.125f * q[2], q[2] - 0.5f * q[1]};
      // A cyclic turn of the axes: x goes to the axis, y and z follow it.
      for (int k = 0; k < 3; ++k) q[static_cast<std::size_t>((axis + k) % 3)] = skewed[static_cast<std::size_t>(k)];
    }
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(testing::Message() << "axis " << axis);
    tolerance_model m;
    m.add_part(cube(axis, 1e6f));
    m.add_part(cube(axis, 1e6f + 1.02f));
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("tp", 0.01f));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], " warning - tolerance  1.00000E-02 is finer than the coordinates hold");
    EXPECT_EQ(lines[1], "           (32-bit reals at  1.00000E+06 lie  6.25000E-02 apart): move");
    EXPECT_EQ(lines.back(), "    4 nodes were deleted by tolerancing");
  }
}

// The merge does not depend on the size of the model: two skewed blocks
// sharing a face, merged with a tolerance wider than a cell, join the same
// nodes at every power-of-two scale (exact in single precision), however far
// apart the joined nodes lie, and agree with trying every earlier class.
TEST(ToleranceMerge, JoinsTheSameNodesAtEveryScale) {
  const auto skewed_block = [](float scale, float x0) {
    std::vector<point3> p = block_points(2, 0.5f, {x0, 0, 0});
    for (point3& q : p) {
      q = {scale * (q[0] + 0.25f * q[1]), scale * (q[1] + 0.125f * q[2]), scale * q[2]};
    }
    return p;
  };
  std::vector<int32_t> at_unit_scale;
  for (const float scale : {1.0f, 0x1p30f, 0x1p57f, 0x1p-60f}) {
    SCOPED_TRACE(scale);
    tolerance_model m;
    std::vector<point3> all = skewed_block(scale, 0.0f);
    const std::vector<point3> second = skewed_block(scale, 1.0f);
    m.add_part(all);
    m.add_part(second);
    all.insert(all.end(), second.begin(), second.end());
    std::vector<int32_t> part_of(27, 1);
    part_of.insert(part_of.end(), 27, 2);
    m.build();
    (void)m.merge("t", 0.75f * scale);
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(all, part_of, 2, 0.75f * scale, {0.0f, 0.0f, 0.0f}, {}));
    if (at_unit_scale.empty()) at_unit_scale = numbers;
    EXPECT_EQ(numbers, at_unit_scale);
    EXPECT_LT(*std::max_element(numbers.begin(), numbers.end()), 20);  // far more than the 9 face pairs join
  }
}

// Two skewed blocks of 5 x 5 x 5 nodes touching at x = 1, the second one's
// nodes moved off their places by 0 to 1.5 times the tolerance: from a side
// of 2^-100 to 2^60 the merge joins the same 16 nodes as trying every
// earlier class in double does. Squared in 32 bits, distances below about
// 2^-63 lose their digits and below 2^-75 vanish, joining nearly every node.
TEST(ToleranceMerge, JoinsTheNodesWithinTheToleranceAtEveryScale) {
  const auto skewed = [](point3 q) { return point3{q[0] + 0.25f * q[1], q[1] + 0.125f * q[2], q[2] + 0.0625f * q[0]}; };
  const float tolerance = 0.1f;
  std::vector<point3> first = block_points(4, 0.25f, {0, 0, 0});
  std::vector<point3> second = block_points(4, 0.25f, {1, 0, 0});
  for (point3& q : first) q = skewed(q);
  for (std::size_t k = 0; k < second.size(); ++k) {
    second[k] = skewed(second[k]);
    second[k][k % 3] += 0.25f * static_cast<float>(k % 7) * tolerance;
  }
  std::vector<int32_t> part_of(first.size(), 1);
  part_of.insert(part_of.end(), second.size(), 2);
  std::vector<int32_t> at_unit_scale;
  for (const int exponent : {0, -100, -90, -80, -76, -75, -70, -66, -65, -64, -63, -60, -30, 30, 60}) {
    SCOPED_TRACE(testing::Message() << "side 2^" << exponent);
    const float scale = std::ldexp(1.0f, exponent);
    const auto scaled = [scale](std::vector<point3> points) {
      for (point3& q : points) q = {scale * q[0], scale * q[1], scale * q[2]};
      return points;
    };
    tolerance_model m;
    std::vector<point3> all = scaled(first);
    const std::vector<point3> moved = scaled(second);
    m.add_part(all);
    m.add_part(moved);
    all.insert(all.end(), moved.begin(), moved.end());
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("tp", scale * tolerance));
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(all, part_of, 2, scale * tolerance, {0.0f, 0.0f, 0.0f}, {}));
    EXPECT_EQ(lines, (std::vector<std::string>{"   16 nodes merged between parts   1 and   2",
                                               "   16 nodes were deleted by tolerancing"}));
    if (at_unit_scale.empty()) at_unit_scale = numbers;
    EXPECT_EQ(numbers, at_unit_scale);
  }
}

}  // namespace
}  // namespace hf::merge
