// The bucketed grid record of a point-table surface of N x N points: the
// placement, the bucket passes and the append. Its time should grow linearly
// with the points (the complexity fit reports it), since a cell holds a few
// points and a quad crosses only the cells around its corners.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/surfaces/surface_grid_builder.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"

namespace {

hf::geometry::surface_grid_points wavy_grid(int32_t n) {
  hf::geometry::surface_grid_points g;
  g.resize(n, n);
  for (int32_t b = 0; b < n; ++b) {
    for (int32_t a = 0; a < n; ++a) {
      const std::size_t k = static_cast<std::size_t>(b) * static_cast<std::size_t>(n) + static_cast<std::size_t>(a);
      const float u = static_cast<float>(a) / static_cast<float>(n - 1), v = static_cast<float>(b) / static_cast<float>(n - 1);
      g.x[k] = 10.0f * u;
      g.y[k] = 10.0f * v;
      g.z[k] = std::sin(6.0f * u) * std::cos(4.0f * v);
    }
  }
  return g;
}

void bucketed_grid_build(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const hf::geometry::surface_grid_points grid = wavy_grid(n);
  hf::run::work_space ws;
  if (!ws.allocate(int64_t{12} * n * n + 1'000'000)) {
    state.SkipWithError("work space");
    return;
  }
  hf::geometry::bucketed_grid_request request;
  request.grid = &grid;
  const hf::geometry::bucket_cell_sizer sizer = [](int64_t cells, float dx, float dy, float dz) {
    return hf::merge::size_bucket_grid_cell(cells, dx, dy, dz);
  };
  int32_t max_points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (void)ws.resize_ws_array(hf::run::ws_slot::surface_index, 0);
    state.ResumeTiming();
    int32_t position = 0;
    if (hf::geometry::append_bucketed_grid(ws, max_points, sizer, request, position) !=
        hf::geometry::grid_build_status::done) {
      state.SkipWithError("build failed");
      return;
    }
    benchmark::DoNotOptimize(position);
  }
  state.SetComplexityN(int64_t{n} * n);
  state.counters["words"] = ws.get_ws_array_length(hf::run::ws_slot::surface_index);
}

BENCHMARK(bucketed_grid_build)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
