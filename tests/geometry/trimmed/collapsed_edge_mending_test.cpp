// Mending the outer trimming polyline at a collapsed edge: a cone-like
// surface whose side v = 0 is its apex, against a plane, with stretches
// that are replaced, left alone, or make up the whole polyline.
#include "geometry/trimmed/collapsed_edge_mending.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hf::geometry::trimmed {
namespace {

std::array<double, 3> cone(double u, double v) {
  const double a = 2 * std::numbers::pi * u;
  return {v * std::cos(a), v * std::sin(a), v};
}

std::array<double, 3> plane(double u, double v) { return {u, v, 0.0}; }

trim_polyline sampled(const std::vector<std::array<double, 2>>& uv, std::array<double, 3> (*s)(double, double)) {
  trim_polyline p;
  for (const auto& q : uv) {
    const auto x = s(q[0], q[1]);
    p.u.push_back(q[0]);
    p.v.push_back(q[1]);
    p.x.push_back(x[0]);
    p.y.push_back(x[1]);
    p.z.push_back(x[2]);
  }
  return p;
}

pole_mending_input input_for(std::array<double, 3> (*s)(double, double)) {
  pole_mending_input in;
  in.chord_factor = 1.0e-3f;
  in.sample_extent = {0, 1, 0, 1};
  in.rectangle = {0, 1, 0, 1};
  in.model_extent = {-1, 1, -1, 1, 0, 1};
  in.surface = s;
  return in;
}

// The loop around the parameter square, starting off the collapsed side.
const std::vector<std::array<double, 2>> square_loop{{1, 0.5}, {1, 1},     {0.5, 1},  {0, 1},    {0, 0.5}, {0, 0},
                                                     {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}, {1, 0.25}, {1, 0.5}};

TEST(CollapsedEdgeMending, PlaneHasNoCollapsedEdge) {
  trim_polyline p = sampled(square_loop, plane);
  const trim_polyline before = p;
  std::vector<int32_t> starts{1, 6, 12};
  mend_trim_polyline_at_poles(input_for(plane), p, starts);
  EXPECT_EQ(p.u, before.u);
  EXPECT_EQ(p.v, before.v);
  EXPECT_EQ(starts, (std::vector<int32_t>{1, 6, 12}));
}

TEST(CollapsedEdgeMending, StretchAtTheApexIsReplacedByTurningSamples) {
  trim_polyline p = sampled(square_loop, cone);
  std::vector<int32_t> starts{1, 6, 12};
  mend_trim_polyline_at_poles(input_for(cone), p, starts);
  // Seen from the apex the samples between (0, 0.5) and (1, 0.5) turn by
  // 60 degrees each: those at 120 and 240 degrees are kept, and the fifth
  // since the direction to (1, 0.5) has turned by 120 degrees again.
  const std::vector<double> u{1, 1, 0.5, 0, 0, 1.0 / 3, 2.0 / 3, 5.0 / 6, 1};
  ASSERT_EQ(p.size(), 9);
  for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(p.u[k], u[k], 1e-12) << k;
  EXPECT_EQ(p.v[6], 0.5);
  EXPECT_NEAR(p.x[5], 0.5 * std::cos(2 * std::numbers::pi / 3), 1e-12);
  EXPECT_EQ(starts, (std::vector<int32_t>{1, 6, 9}));
}

TEST(CollapsedEdgeMending, StretchBetweenSamplesOnTheOppositeSideIsLeftAlone) {
  const std::vector<std::array<double, 2>> thin{{0, 1}, {0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}, {0, 1}};
  trim_polyline p = sampled(thin, cone);
  std::vector<int32_t> starts{1, 7};
  mend_trim_polyline_at_poles(input_for(cone), p, starts);
  EXPECT_EQ(p.size(), 7);
  EXPECT_EQ(p.u[2], 0.5);
}

TEST(CollapsedEdgeMending, PolylineWhollyOnTheCollapsedSideEnds) {
  const std::vector<std::array<double, 2>> flat{{0, 0}, {0.3, 0}, {0.6, 0}, {1, 0}, {0, 0}};
  trim_polyline p = sampled(flat, cone);
  std::vector<int32_t> starts{1, 5};
  mend_trim_polyline_at_poles(input_for(cone), p, starts);
  EXPECT_EQ(p.size(), 5);
}

}  // namespace
}  // namespace hf::geometry::trimmed
