// The timed loop of the batch benches: the start points projected onto
// surface 1 of a stored type as one batch of a region pass, the points
// copied back outside the timing before each iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "geometry/projection/projection_batch.h"

namespace hf::bench {

struct batch_output {
  std::vector<geometry::point3> points, normals;
  std::vector<int32_t> results;
};

inline batch_output time_projection_batch(benchmark::State& state, const geometry::projection_context& ctx,
                                          geometry::surface_type type, const std::vector<geometry::point3>& start,
                                          int32_t threads) {
  geometry::surface_parameter_block params{};
  params[geometry::grid_word::own_number - 1] = 1.0f;
  const std::vector<geometry::projection_node> nodes(start.size(), geometry::silent_projection);
  batch_output out{{}, std::vector<geometry::point3>(start.size()), std::vector<int32_t>(start.size())};
  int32_t warnings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    out.points = start;
    state.ResumeTiming();
    geometry::project_points_to_surface(ctx, {out.points, out.normals, nodes, out.results},
                                        static_cast<int32_t>(type), params, warnings, threads);
    benchmark::DoNotOptimize(out.points.data());
  }
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(start.size()), benchmark::Counter::kIsIterationInvariantRate);
  return out;
}

}  // namespace hf::bench
