// Adaptive sampling of one knot span: straight spans, the tolerance, the
// parameter floor, a full buffer and the empty and clamped spans.
#include "graphics/display/bspline_span_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hf::graphics::bspline_span_sampling_test {
namespace {

// A quadratic of two spans (knots 0 0 0 0.5 1 1 1) over four control points.
struct quadratic {
  std::vector<float> knots{0, 0, 0, 0.5f, 1, 1, 1};
  std::vector<float> control;
  bspline_curve_view view() const { return {knots, control}; }
};

quadratic bent() { return {.control = {0, 0, 0, 1, 2, 0.3f, 2, -1, 0.1f, 3, 0.5f, 0}}; }
// Evenly spaced points on a line: the curve runs along it at even speed.
quadratic straight() { return {.knots = {0, 0, 0, 1, 1, 1}, .control = {0, 0, 0, 1, 0.5f, 0.25f, 2, 1, 0.5f}}; }

struct samples {
  std::vector<float> u, p;
  int32_t count = 0;
};

samples sample(const quadratic& c, int32_t lo, int32_t hi, float tolerance, std::size_t cap) {
  samples s{std::vector<float>(cap, -9.0f), std::vector<float>(3 * cap, -9.0f), 0};
  s.count = sample_bspline_span(c.view(), lo, hi, tolerance, s.u, s.p);
  return s;
}

void expect_in_curve_order(const samples& s, float first, float last) {
  ASSERT_GE(s.count, 2);
  EXPECT_FLOAT_EQ(s.u[0], first);
  EXPECT_FLOAT_EQ(s.u[std::size_t(s.count - 1)], last);
  for (int32_t i = 1; i < s.count; ++i) EXPECT_LT(s.u[std::size_t(i - 1)], s.u[std::size_t(i)]) << i;
}

TEST(BsplineSpanSampling, StraightSpanIsAcceptedAtOnce) {
  const samples s = sample(straight(), 3, 4, 1e-4f, 500);
  ASSERT_EQ(s.count, 2);
  EXPECT_FLOAT_EQ(s.u[0], 0.0f);
  EXPECT_FLOAT_EQ(s.u[1], 1.0f);
}

TEST(BsplineSpanSampling, ChordsStayWithinTheTolerance) {
  const quadratic c = bent();
  const float tolerance = 0.002f;
  const samples s = sample(c, 3, 4, tolerance, 500);
  expect_in_curve_order(s, 0.0f, 0.5f);
  EXPECT_GT(s.count, 4);
  for (int32_t i = 1; i < s.count; ++i) {
    const float tm = (s.u[std::size_t(i - 1)] + s.u[std::size_t(i)]) / 2.0f;
    const std::array<float, 3> q = bspline_curve_point(c.view(), tm);
    float d2 = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) {
      const float mid = (s.p[std::size_t(i - 1) * 3 + k] + s.p[std::size_t(i) * 3 + k]) / 2.0f;
      d2 += (mid - q[k]) * (mid - q[k]);
    }
    EXPECT_LE(d2, tolerance * tolerance) << i;
  }
}

TEST(BsplineSpanSampling, TinyToleranceStopsAtTheParameterFloorOrAFullBuffer) {
  // A span of length 1 over 0 .. 1 halves to 1/8192: 8193 points.
  quadratic whole{.knots = {0, 0, 0, 1, 1, 1}, .control = {0, 0, 0, 1, 2, 0.3f, 2, -1, 0.1f}};
  const samples floor = sample(whole, 3, 4, 1e-12f, 10000);
  expect_in_curve_order(floor, 0.0f, 1.0f);
  EXPECT_EQ(floor.count, 8193);

  const samples full = sample(bent(), 3, 4, 1e-12f, 50);
  EXPECT_EQ(full.count, 50);
  expect_in_curve_order(full, 0.0f, 0.5f);
  const std::array<float, 3> end = bspline_curve_point(bent().view(), 0.5f);
  EXPECT_FLOAT_EQ(full.p[49 * 3 + 1], end[1]);
}

TEST(BsplineSpanSampling, ClampsTheSpanAndWritesNothingWhenItIsEmpty) {
  expect_in_curve_order(sample(bent(), 0, 0, 0.01f, 500), 0.0f, 1.0f);   // hi 0: to the last knot
  expect_in_curve_order(sample(bent(), 4, 99, 0.01f, 500), 0.5f, 1.0f);  // hi above the range
  for (const auto& [lo, hi] : {std::pair{5, 4}, {4, 4}, {5, 0}}) {
    SCOPED_TRACE(lo);
    const samples s = sample(bent(), lo, hi, 0.01f, 500);
    EXPECT_EQ(s.count, 0);
  }
  EXPECT_EQ(sample(bent(), 3, 4, 0.01f, 1).count, 0);  // no room for the two ends
  const quadratic broken{.knots = {0, 1}, .control = {0, 0, 0, 1, 1, 1, 2, 2, 2}};
  EXPECT_EQ(sample(broken, 0, 0, 0.01f, 500).count, 0);
}

}  // namespace
}  // namespace hf::graphics::bspline_span_sampling_test
