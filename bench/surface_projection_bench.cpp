// Projection of 1 M points onto analytic surfaces, through the batch entry
// (the surface decoded once) and point by point through the surface
// dispatch, against a loop that normalises the same vectors in the same run,
// and onto a revolved profile of 10 and of 10 000 points. The points lie in
// a box around each surface.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <vector>

#include "geometry/projection/profile_segment_index.h"
#include "geometry/projection/surface_projection.h"

namespace {

using hf::geometry::point3;
using hf::geometry::surface_parameter_block;
using hf::geometry::surface_type;

constexpr int64_t point_count = 1'000'000;

std::vector<point3> sample_points() {
  std::vector<point3> p(static_cast<std::size_t>(point_count));
  uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f * 8.0f - 4.0f;
  };
  for (point3& q : p) q = {next(), next(), next()};
  return p;
}

// Every vector normalised and kept, all three components: a loop that
// only sums one of them lets the compiler drop the other two divisions.
void NormaliseLoop(benchmark::State& state) {
  const std::vector<point3> points = sample_points();
  std::vector<point3> unit(points.size());
  for (auto _ : state) {
    for (std::size_t k = 0; k < points.size(); ++k) {
      const point3 q = points[k];
      const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
      unit[k] = {q[0] / length, q[1] / length, q[2] / length};
    }
    benchmark::DoNotOptimize(unit.data());
    benchmark::ClobberMemory();
  }
}

struct surface_case {
  surface_type type;
  surface_parameter_block params;
};

void project_all(benchmark::State& state, const surface_case& c, hf::run::work_space& ws,
                 hf::geometry::revolved_profile_indexes* profiles = nullptr) {
  hf::run::command_io io;
  const hf::geometry::projection_context ctx{ws, io, 30, profiles};
  const hf::geometry::projection_node silent = hf::geometry::silent_projection;
  const std::vector<point3> points = sample_points();
  int32_t warnings = 0;
  float sum = 0;
  for (auto _ : state) {
    for (point3 q : points) {
      point3 n{};
      (void)hf::geometry::project_point_to_surface(ctx, q, n, static_cast<int32_t>(c.type), silent, c.params,
                                                   warnings);
      sum += q[2] + n[0];
    }
    benchmark::DoNotOptimize(sum);
  }
}

constexpr surface_case analytic_cases[] = {
      {surface_type::sphere, {0, 0, 0, 2}},
      {surface_type::cylinder, {0, 0, 0, 0, 0, 1, 2}},
      {surface_type::torus, {0, 0, 0, 0, 0, 1, 3, 0, 1}},
      {surface_type::plane, {0, 0, 0, 0.6f, 0, 0.8f}},
      {surface_type::ellipsoid, {0, 0, 0, 0, 0, 1, 1, 2}},
      {surface_type::parabola, {0, 0, 0, 0, 0, 1, 0.5f, 0, 1, 0}},
};

// Point by point through the command path's dispatch.
template <int which>
void ProjectAnalytic(benchmark::State& state) {
  hf::run::work_space ws;
  project_all(state, analytic_cases[which], ws);
}

// The batch entry: the surface decoded once, every foot and normal kept, as
// the loop above keeps every unit vector.
template <int which>
void ProjectAnalyticBatch(benchmark::State& state) {
  const surface_case& c = analytic_cases[which];
  hf::geometry::analytic_surface s;
  if (!hf::geometry::decode_analytic_surface(static_cast<int32_t>(c.type), c.params, s)) {
    state.SkipWithError("not an analytic surface");
    return;
  }
  const std::vector<point3> points = sample_points();
  std::vector<point3> feet(points.size()), normals(points.size());
  std::vector<int32_t> fails(points.size());
  for (auto _ : state) {
    hf::geometry::project_points_to_analytic_surface(s, points, feet, normals, fails);
    benchmark::DoNotOptimize(feet.data());
    benchmark::DoNotOptimize(normals.data());
    benchmark::ClobberMemory();
  }
}

// A profile of n points: radius 1 + 0.5 sin of the axial position, t from
// -4 to 4.
void ProjectRevolvedProfile(benchmark::State& state) {
  const int64_t n = state.range(0);
  hf::run::work_space ws;
  if (!ws.allocate(2 * n + 1000) || !ws.resize_ws_array(hf::run::ws_slot::curve2d_records, 5) ||
      !ws.resize_ws_array(hf::run::ws_slot::curve2d_data, 2 * n)) {
    state.SkipWithError("no work space");
    return;
  }
  const std::span<int32_t> data = ws.array(hf::run::ws_slot::curve2d_data);
  for (int64_t k = 0; k < n; ++k) {
    const float t = -4.0f + 8.0f * static_cast<float>(k) / static_cast<float>(n - 1);
    data[static_cast<std::size_t>(2 * k)] = std::bit_cast<int32_t>(1.0f + 0.5f * std::sin(t));
    data[static_cast<std::size_t>(2 * k + 1)] = std::bit_cast<int32_t>(t);
  }
  ws.array(hf::run::ws_slot::curve2d_records)[0] = 1;
  ws.array(hf::run::ws_slot::curve2d_records)[1] = static_cast<int32_t>(n);
  // The segment trees live as long as the run's curves, as the command
  // context keeps them.
  hf::geometry::curve_2d_state curves;
  hf::geometry::revolved_profile_indexes profiles(curves);
  project_all(state, {surface_type::revolution, {0, 0, 0, 0, 0, 1, 1}}, ws, &profiles);
}

BENCHMARK(NormaliseLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalyticBatch<0>)->Name("ProjectSphere")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalyticBatch<1>)->Name("ProjectCylinder")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalyticBatch<2>)->Name("ProjectTorus")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalyticBatch<3>)->Name("ProjectPlane")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalyticBatch<4>)->Name("ProjectEllipsoid")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalyticBatch<5>)->Name("ProjectParaboloid")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalytic<0>)->Name("ProjectSpherePerPoint")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalytic<1>)->Name("ProjectCylinderPerPoint")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalytic<2>)->Name("ProjectTorusPerPoint")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalytic<3>)->Name("ProjectPlanePerPoint")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalytic<4>)->Name("ProjectEllipsoidPerPoint")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectAnalytic<5>)->Name("ProjectParaboloidPerPoint")->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectRevolvedProfile)->Arg(10)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
