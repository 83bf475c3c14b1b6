// The bucketed grid record of a point-table surface of N x N points: the
// placement, the bucket passes and the append. Its time should grow linearly
// with the points (the complexity fit reports it), since a cell holds a few
// points and a quad crosses only the cells around its corners. Then 1 M
// points projected onto such a mesh of 100 x 100 and 1000 x 1000 points (one
// at a time, and as a region pass's batch on 1 to 8 workers), and
// csps tables of 100 x 100 and 300 x 300 points read, interpolated and
// gridded; rates per point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "geometry/projection/grid_projection.h"
#include "geometry/surfaces/surface_definition.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"

#include "projection_batch_timing.h"
#include "merge_cell_sizer.h"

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

// 1 M points within d (in thousandths) of the wavy mesh of N x N points
// over 10 x 10, and the mesh as surface 1 of a work space; in random order,
// or in the order of the nodes of a part of 1000 rows laid over the mesh:
// rows of y, each swept along x. label carries a hash of the first 1000
// feet, which must not change with the order or the workers.
struct mesh_points {
  hf::run::work_space ws;
  hf::run::command_io io;
  std::vector<hf::geometry::point3> pts;
  std::string label;
  bool ready = false;

  mesh_points(int32_t n, int64_t count, float d, bool node_order) {
    const hf::geometry::surface_grid_points grid = wavy_grid(n);
    int32_t position = 0, max_points = 0;
    hf::geometry::bucketed_grid_request request;
    request.grid = &grid;
    if (!ws.allocate(int64_t{12} * n * n + 1'000'000) || !ws.resize_ws_array(hf::run::ws_slot::surface_table, 5) ||
        hf::geometry::append_bucketed_grid(ws, max_points, merge_sizer(), request, position) !=
            hf::geometry::grid_build_status::done) {
      return;
    }
    ws.array(hf::run::ws_slot::surface_table)[2] = position;
    const hf::geometry::projection_context ctx{ws, io};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(0.0f, 10.0f), off(-d, d);
    pts.resize(static_cast<std::size_t>(count));
    for (auto& p : pts) {
      const float x = along(random), y = along(random);
      p = {x, y, std::sin(0.6f * x) * std::cos(0.4f * y) + off(random)};
    }
    std::vector<int32_t> feet;
    for (std::size_t i = 0; i < 1000; ++i) {
      hf::geometry::point3 p = pts[i], normal{};
      feet.push_back(hf::geometry::pjptap(ctx, p, normal, 1, 3.16e18f, 30));
      for (std::size_t k = 0; k < 3; ++k) {
        feet.push_back(std::bit_cast<int32_t>(p[k]));
        feet.push_back(std::bit_cast<int32_t>(normal[k]));
      }
    }
    uint32_t hash = 2166136261u;
    for (const int32_t w : feet) hash = (hash ^ static_cast<uint32_t>(w)) * 16777619u;
    label = "feet " + std::to_string(hash);
    if (node_order) {
      const auto row_of = [](const hf::geometry::point3& q) { return static_cast<int32_t>(q[1] * 100.0f); };
      std::sort(pts.begin(), pts.end(), [&](const hf::geometry::point3& a, const hf::geometry::point3& b) {
        return row_of(a) != row_of(b) ? row_of(a) < row_of(b) : a[0] < b[0];
      });
    }
    ready = true;
  }
};

// The mesh points (N, count, d, node order 1) projected by the grid
// kernel one at a time.
void ProjectOntoMesh(benchmark::State& state) {
  mesh_points m(static_cast<int32_t>(state.range(0)), state.range(1), static_cast<float>(state.range(2)) / 1000.0f,
                state.range(3) == 1);
  if (!m.ready) {
    state.SkipWithError("setup");
    return;
  }
  state.SetLabel(m.label);
  const hf::geometry::projection_context ctx{m.ws, m.io};
  int64_t missed = 0;
  for (auto _ : state) {
    missed = 0;
    for (const auto& q : m.pts) {
      hf::geometry::point3 p = q, normal{};
      if (hf::geometry::pjptap(ctx, p, normal, 1, 3.16e18f, 30) == 1) ++missed;
      benchmark::DoNotOptimize(p);
    }
  }
  state.counters["missed"] = static_cast<double>(missed);
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(m.pts.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ProjectOntoMesh)->ArgsProduct({{100, 1000}, {1'000'000}, {50}, {0, 1}})->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The mesh points in node order (N, count, d) as one batch of a region
// pass onto the mesh surface, on W workers (the fourth argument): wall
// time. The hash of the first 1000 results goes to the label as well.
void ProjectOntoMeshWorkers(benchmark::State& state) {
  mesh_points m(static_cast<int32_t>(state.range(0)), state.range(1), static_cast<float>(state.range(2)) / 1000.0f,
                true);
  if (!m.ready) {
    state.SkipWithError("setup");
    return;
  }
  const hf::geometry::projection_context ctx{m.ws, m.io};
  const hf::bench::batch_output out = hf::bench::time_projection_batch(
      state, ctx, hf::geometry::surface_type::mesh, m.pts, static_cast<int32_t>(state.range(3)));
  uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < 1000; ++i) {
    for (std::size_t k = 0; k < 3; ++k) hash = (hash ^ std::bit_cast<uint32_t>(out.points[i][k])) * 16777619u;
  }
  state.SetLabel("first feet " + std::to_string(hash));
  state.counters["missed"] = static_cast<double>(std::count(out.results.begin(), out.results.end(), 1));
}
BENCHMARK(ProjectOntoMeshWorkers)->ArgsProduct({{100, 1000}, {1'000'000}, {50}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// csps of an N x N table, its points answered one a line as typed input.
void CspsTable(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const hf::geometry::surface_grid_points grid = wavy_grid(n);
  std::deque<std::string> script;
  for (auto _ : state) {
    state.PauseTiming();
    hf::run::command_io io;
    hf::run::work_space ws;
    int32_t max_points = 0;
    hf::geometry::curve_2d_state curves;
    hf::expr::expression_state expressions;
    hf::geometry::surface_definition_services services;
    services.size_bucket_cell = merge_sizer();
    services.read_transformation = [](hf::run::command_io&, hf::geometry::surface_transformation& t) {
      t = hf::geometry::identity_transformation;
      return true;
    };
    script.clear();
    script.push_back(std::to_string(n) + " " + std::to_string(n) + " 0000");
    char line[96];
    for (std::size_t k = 0; k < grid.x.size(); ++k) {
      std::snprintf(line, sizeof line, "%.7e %.7e %.7e", static_cast<double>(grid.x[k]), static_cast<double>(grid.y[k]),
                    static_cast<double>(grid.z[k]));
      script.emplace_back(line);
    }
    io.hooks.next_console_line = [&script](hf::run::command_io&, std::string_view, std::string& text) {
      if (script.empty()) {
        text = "escape";
        return 0;
      }
      text = std::move(script.front());
      script.pop_front();
      return 0;
    };
    if (!ws.allocate(int64_t{40} * n * n + 4'000'000)) {
      state.SkipWithError("work space");
      return;
    }
    hf::geometry::surface_reader_context ctx{io, ws, max_points, curves, expressions, services};
    hf::geometry::surface_reader_call call;
    call.keyword = "csps    ";
    state.ResumeTiming();
    hf::geometry::read_sd_csps(ctx, call);
    if (call.status != hf::geometry::reader_status::complete) {
      state.SkipWithError("csps");
      return;
    }
    state.counters["grid_points"] = static_cast<double>(max_points);
  }
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(int64_t{n} * n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CspsTable)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
