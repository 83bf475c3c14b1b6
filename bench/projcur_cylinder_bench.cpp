// projcur of a 4 999-point curve onto a cylinder against 2 x 4 999 single
// projections of the same points onto it, in the same run: the walk
// projects each point and the midpoint of each chord, so refinement and
// bookkeeping are what the ratio shows.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/curve_projection.h"
#include "geometry/surfaces/surface_records.h"

namespace {

using hf::geometry::point3;

constexpr int curve_points = 4999;

// A helix of radius 2.5 round the cylinder of radius 2 about z, one turn.
std::vector<float> helix() {
  std::vector<float> v;
  for (int k = 0; k < curve_points; ++k) {
    const double a = 6.283185307179586 * k / (curve_points - 1);
    v.insert(v.end(), {float(2.5 * std::cos(a)), float(2.5 * std::sin(a)), float(0.001 * k)});
  }
  return v;
}

struct cylinder_run {
  hf::run::work_space ws;
  hf::run::command_io io;
  cylinder_run() {
    (void)ws.allocate(100'000);
    (void)ws.resize_ws_array(hf::run::ws_slot::surface_table, 5);
    (void)ws.resize_ws_array(hf::run::ws_slot::surface_parameters, 20);
    ws.array(hf::run::ws_slot::surface_table)[0] = int32_t(hf::geometry::surface_type::cylinder);
    const float params[] = {0, 0, 0, 0, 0, 1, 2};
    for (int w = 0; w < 7; ++w) {
      ws.array(hf::run::ws_slot::surface_parameters)[std::size_t(w)] = std::bit_cast<int32_t>(params[w]);
    }
  }
};

void ProjcurCylinder(benchmark::State& state) {
  cylinder_run r;
  const hf::geometry::projection_context ctx{r.ws, r.io, 30, nullptr};
  const std::vector<float> curve = helix();
  std::vector<float> out;
  for (auto _ : state) {
    hf::geometry::projection_room room{1'000'000, {}};
    const auto status = hf::geometry::project_curve_to_surface(ctx, 1, curve, 1.0f, room, out);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["points"] = double(out.size() / 3);
}

void SingleProjectionsCylinder(benchmark::State& state) {
  cylinder_run r;
  const hf::geometry::projection_context ctx{r.ws, r.io, 30, nullptr};
  hf::geometry::surface_entry entry;
  (void)hf::geometry::surface_entry_of(r.ws, 1, entry);
  const std::vector<float> curve = helix();
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t k = 0; k + 2 < curve.size(); k += 3) {
        int32_t warnings = 10000;
        const point3 q{curve[k], curve[k + 1], curve[k + 2]};
        const auto f = hf::geometry::project_onto_entry(ctx, q, entry, hf::geometry::point_projection, warnings);
        benchmark::DoNotOptimize(f);
      }
    }
  }
}

BENCHMARK(ProjcurCylinder)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SingleProjectionsCylinder)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
