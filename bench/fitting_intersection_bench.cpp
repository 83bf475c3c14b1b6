// Fitting: 1 M points near the circle where a sphere of radius 2 meets a
// cylinder of radius 1.2 moved onto that circle by project_to_two_surfaces
// (budget 15, the edge kernels' budget), against a loop that puts the same
// points on the circle directly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/intersection/surface_intersection.h"
#include "geometry/surfaces/surface_records.h"

namespace {

using hf::geometry::point3;
using hf::geometry::surface_entry;

constexpr int64_t fitted_point_count = 1'000'000;

// Points within 0.1 of the circle z = 1.6, r = 1.2.
std::vector<point3> circle_points() {
  std::vector<point3> p(static_cast<std::size_t>(fitted_point_count));
  uint32_t state = 4711;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (point3& q : p) {
    const float t = 6.2831853f * next();
    const float r = 1.2f + 0.2f * next() - 0.1f, z = 1.6f + 0.2f * next() - 0.1f;
    q = {r * std::cos(t), r * std::sin(t), z};
  }
  return p;
}

void CircleLoop(benchmark::State& state) {
  const std::vector<point3> points = circle_points();
  float sum = 0;
  for (auto _ : state) {
    for (point3 q : points) {
      const float r = std::sqrt(q[0] * q[0] + q[1] * q[1]);
      q = {1.2f * q[0] / r, 1.2f * q[1] / r, 1.6f};
      sum += q[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * fitted_point_count);
}

void ProjectToTwoSurfaces(benchmark::State& state) {
  const std::vector<point3> points = circle_points();
  hf::run::work_space ws;
  hf::run::command_io io;
  const hf::geometry::intersection_context ctx{{ws, io}, 1.0f, 1};
  surface_entry sphere, cylinder;
  sphere.type = static_cast<int32_t>(hf::geometry::surface_type::sphere);
  sphere.params[3] = 2.0f;
  cylinder.type = static_cast<int32_t>(hf::geometry::surface_type::cylinder);
  cylinder.params[5] = 1.0f;
  cylinder.params[6] = 1.2f;
  float sum = 0;
  for (auto _ : state) {
    int32_t warnings = 0, at_edge = 0;
    for (point3 q : points) {
      hf::geometry::project_to_two_surfaces(ctx, q, sphere, cylinder, 15, 0.5f, {0, 0, 0}, warnings, at_edge);
      sum += q[2];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * fitted_point_count);
}

BENCHMARK(CircleLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectToTwoSurfaces)->Unit(benchmark::kMillisecond);

}  // namespace
