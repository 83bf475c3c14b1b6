// Break points, merged positions and arc-length points of the pipe and swept
// paths.
#include "geometry/surfaces/sweep_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

std::vector<float> straight_path(int segments, float step) {
  std::vector<float> p;
  for (int k = 0; k <= segments; ++k) p.insert(p.end(), {static_cast<float>(k) * step, 0.0f, 0.0f});
  return p;
}

std::vector<int32_t> pipe_marks(const std::vector<float>& p, float length) {
  const std::vector<float> radii{1, 1}, positions{0, 1};
  return mark_pipe_path_breaks(p, 0.2f * length, 0.022f, length, radii, positions);
}

TEST(PipePathBreaks, StraightPathsAndZeroSegments) {
  EXPECT_EQ(pipe_marks(straight_path(1, 3), 3), (std::vector<int32_t>{1, 2}));
  const std::vector<int32_t> ten = pipe_marks(straight_path(10, 1), 10);
  EXPECT_EQ(ten, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // 2500 segments of 1/2500: the rim sum first exceeds 0.001 L after three.
  const std::vector<int32_t> fine = pipe_marks(straight_path(2500, 1.0f / 2500), 1.0f);
  ASSERT_GT(fine.size(), 3u);
  EXPECT_EQ(fine[1], 4);
  EXPECT_EQ(fine[2], 7);
  EXPECT_EQ(fine.back(), 2501);
  // Leading zero segments start the direction later; a point at the end of
  // an inner zero segment is never marked.
  const std::vector<float> gaps{0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0, 0, 3, 0, 0};
  const std::vector<int32_t> g = pipe_marks(gaps, 3);
  EXPECT_EQ(g.front(), 1);
  EXPECT_EQ(g.back(), 6);
  EXPECT_EQ(std::count(g.begin(), g.end(), 5), 0);
  // All points alike: the single mark 1.
  EXPECT_EQ(pipe_marks({1, 1, 1, 1, 1, 1}, 0), (std::vector<int32_t>{1}));
}

TEST(PipePathBreaks, ZeroWidthRadiusBracketTakesTheLaterRadius) {
  // The tube ends with two radii at 0.4998: beyond it the bracket has no
  // width and the later radius, 5, holds. The jump from 1 to 5 moves the rim
  // and marks point 1251, which the steady radius would pass over.
  const std::vector<float> p = straight_path(2500, 1.0f / 2500);
  const std::vector<float> radii{1, 1, 5}, positions{0, 0.4998f, 0.4998f};
  const std::vector<int32_t> marks = mark_pipe_path_breaks(p, 10.0f, 10.0f, 1.0f, radii, positions);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1251), 1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1249), 1);
  const std::vector<float> steady{1, 1, 1};
  const std::vector<int32_t> plain = mark_pipe_path_breaks(p, 10.0f, 10.0f, 1.0f, steady, positions);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 1251), 0);
}

TEST(BreakMerge, KeepsGivenValuesAndSkipsNearMarks) {
  std::vector<float> v{0, 0.5f, 1};
  merge_pipe_break_parameters(v, std::vector<int32_t>{1, 2}, straight_path(1, 4), 4);
  EXPECT_EQ(v, (std::vector<float>{0, 0.5f, 1}));
  // Repeated given values stay; a mark within 1e-4 of a value adds nothing.
  std::vector<float> w{0, 0.25f, 0.25f, 1};
  const std::vector<float> path{0, 0, 0, 0.25002f, 0, 0, 0.6f, 0, 0, 1, 0, 0};
  merge_pipe_break_parameters(w, std::vector<int32_t>{1, 2, 3, 4}, path, 1);
  EXPECT_EQ(w, (std::vector<float>{0, 0.25f, 0.25f, 0.6f, 1}));
  // The 2D merge skips marks within 0.005.
  const std::vector<point_2d> c{{0, 0}, {0.503f, 0}, {0.8f, 0}, {1, 0}};
  std::vector<float> u{0, 0.5f, 1};
  merge_curve_break_parameters_2d(u, std::vector<int32_t>{1, 2, 3, 4}, {c}, 1);
  EXPECT_EQ(u.size(), 4u);
  EXPECT_FLOAT_EQ(u[2], 0.8f);
}

TEST(CurveBreaks, BendOfTwoDegreesIsMarkedOneIsNot) {
  for (const auto& [degrees, marked] : {std::pair{2.0f, true}, std::pair{1.0f, false}}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * 0.0174532924f;
    const std::vector<point_2d> c{{0, 0}, {1, 0}, {1 + std::cos(a), std::sin(a)}};
    const std::vector<int32_t> m = mark_curve_breaks_2d({c}, 100.0f, 0.9995f);
    EXPECT_EQ(m.size(), marked ? 3u : 2u);
  }
}

TEST(ArcLengthPoint, SnapsReversesAndClamps) {
  const std::vector<point_2d> c{{0, 0}, {1, 0}, {1, 2}};
  const curve_traversal forward{c}, backward{c, true};
  const point_2d snapped = point_at_arc_length_2d(forward, 1.004f, 0.005f);
  EXPECT_EQ(snapped, (point_2d{1, 0}));
  const point_2d inside = point_at_arc_length_2d(forward, 1.004f, 1.0e-4f * 3);
  EXPECT_NEAR(inside.z, 0.004f, 1e-6);
  EXPECT_EQ(point_at_arc_length_2d(backward, 2.0f, 0.005f), (point_2d{1, 0}));
  EXPECT_EQ(point_at_arc_length_2d(backward, 0.5f, 0.005f), (point_2d{1, 1.5f}));
  EXPECT_EQ(point_at_arc_length_2d(forward, 7.0f, 0.005f), (point_2d{1, 2}));
  EXPECT_EQ(point_at_arc_length_2d(forward, -1.0f, 0.005f), (point_2d{0, 0}));
  const std::vector<point_2d> d{{0, 1}, {1, 1}, {1, 3}};
  const std::vector<float> values{0, 0.5f, 1};
  EXPECT_FLOAT_EQ(max_curve_separation_2d(forward, 3, {d}, 3, values, 0.005f, 0.005f), 1.0f);
  EXPECT_FLOAT_EQ(max_curve_separation_2d(forward, 3, {d}, 3, {}, 0.005f, 0.005f), 0.0f);
}

}  // namespace
}  // namespace hf::geometry
