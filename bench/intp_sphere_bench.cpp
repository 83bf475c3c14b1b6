// intp of a 1000 x 1000 grid surface onto a sphere, against the 1 M
// projections onto that sphere it makes (its aim: at most 3 times them) and
// against the bucketed build of the same grid that finishes the record.
// IntpOntoSphere and BuildSameGrid run once untimed first, so that the
// timed runs find the work-space pages of the new record in memory;
// IntpOntoSphereFirst times the first intp of a session, which touches them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <optional>
#include <string>

#include "geometry/projection/surface_projection.h"
#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"
#include "merge_cell_sizer.h"

namespace {

namespace g = hf::geometry;

constexpr int32_t grid_n = 1000;

g::surface_grid_points wavy_grid(int32_t n) {
  g::surface_grid_points p;
  p.resize(n, n);
  for (int32_t b = 0; b < n; ++b) {
    for (int32_t a = 0; a < n; ++a) {
      const std::size_t k = static_cast<std::size_t>(b) * static_cast<std::size_t>(n) + static_cast<std::size_t>(a);
      const float u = static_cast<float>(a) / static_cast<float>(n - 1), v = static_cast<float>(b) / static_cast<float>(n - 1);
      p.x[k] = 10.0f * u - 5.0f;
      p.y[k] = 10.0f * v - 5.0f;
      p.z[k] = 3.0f + 0.5f * std::sin(6.0f * u) * std::cos(4.0f * v);
    }
  }
  return p;
}

// A session: surface 1 the wavy mesh, surface 2 a sphere of radius 8.
struct intp_session {
  hf::run::command_io io;
  hf::run::work_space ws;
  int32_t max_points = 0;
  g::curve_2d_state curves;
  hf::expr::expression_state expressions;
  g::surface_definition_state state;
  std::deque<std::string> script;
  g::surface_reader_context ctx{io, ws, max_points, curves, expressions, state.services};
  g::surface_grid_points grid = wavy_grid(grid_n);
  int32_t base = 0;  // the length of slot 46 with the mesh and the sphere

  bool open() {
    state.services.size_bucket_cell = merge_sizer();
    io.hooks.next_console_line = [this](hf::run::command_io&, std::string_view, std::string& text) {
      text = script.empty() ? "escape" : script.front();
      if (!script.empty()) script.pop_front();
      return 0;
    };
    if (!ws.allocate(int64_t{30} * grid_n * grid_n + 4'000'000)) return false;
    state.surface_count = 3;
    if (!ws.resize_ws_array(hf::run::ws_slot::surface_table, 5 * 3) ||
        !ws.resize_ws_array(hf::run::ws_slot::surface_parameters, 20 * 3)) {
      return false;
    }
    g::bucketed_grid_request request;
    request.grid = &grid;
    int32_t position = -1;
    if (g::append_bucketed_grid(ws, max_points, state.services.size_bucket_cell, request, position) !=
        g::grid_build_status::done) {
      return false;
    }
    g::surface_header_view h;
    g::surface_parameter_view w;
    if (!g::surface_header_of(ws, 1, h) || !g::surface_parameters_of(ws, 1, w)) return false;
    h.words[0] = static_cast<int32_t>(g::surface_type::mesh);
    h.words[2] = position;
    w.set_real(4, 1.0f);
    int32_t changed = 0;
    script = {"sp 0 0 0 8"};
    g::define_surface(ctx, state, 2, changed);
    base = ws.get_ws_array_length(hf::run::ws_slot::surface_index);
    return g::surface_header_of(ws, 2, h) && h.words[0] == static_cast<int32_t>(g::surface_type::sphere);
  }

  // sd 3 intp 1 2 0.5, with slot 46 cut back to the session's records first.
  bool intp() {
    (void)ws.resize_ws_array(hf::run::ws_slot::surface_index, base);
    script = {"1 2 0.5"};
    ctx.current = g::current_surface_record{};
    g::surface_reader_call call;
    call.keyword = "intp    ";
    call.surface_count = 3;
    g::define_interpolated_surface(ctx, call);
    return call.status == g::reader_status::complete;
  }
};

void IntpOntoSphere(benchmark::State& state) {
  intp_session s;
  if (!s.open() || !s.intp()) {
    state.SkipWithError("session");
    return;
  }
  for (auto _ : state) {
    if (!s.intp()) {
      state.SkipWithError("intp");
      return;
    }
  }
}
BENCHMARK(IntpOntoSphere)->Unit(benchmark::kMillisecond)->Iterations(5);

void IntpOntoSphereFirst(benchmark::State& state) {
  std::optional<intp_session> s;
  for (auto _ : state) {
    state.PauseTiming();
    s.reset();  // the last session goes untimed
    s.emplace();
    const bool opened = s->open();
    state.ResumeTiming();
    if (!opened || !s->intp()) {
      state.SkipWithError("intp");
      return;
    }
  }
}
BENCHMARK(IntpOntoSphereFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

void BuildSameGrid(benchmark::State& state) {
  intp_session s;
  if (!s.open() || !s.intp()) {
    state.SkipWithError("session");
    return;
  }
  g::bucketed_grid_request request;
  request.grid = &s.grid;
  for (auto _ : state) {
    (void)s.ws.resize_ws_array(hf::run::ws_slot::surface_index, s.base);
    int32_t position = -1;
    if (g::append_bucketed_grid(s.ws, s.max_points, s.state.services.size_bucket_cell, request, position) !=
        g::grid_build_status::done) {
      state.SkipWithError("build");
      return;
    }
  }
}
BENCHMARK(BuildSameGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void ProjectOntoSphere(benchmark::State& state) {
  intp_session s;
  if (!s.open()) {
    state.SkipWithError("session");
    return;
  }
  g::surface_parameter_block sphere{};
  if (!g::read_surface_parameters(s.ws, 2, sphere)) return;
  const g::projection_context ctx{s.ws, s.io};
  for (auto _ : state) {
    int32_t warnings = 0;
    float sum = 0.0f;
    for (std::size_t k = 0; k < s.grid.x.size(); ++k) {
      g::point3 p{s.grid.x[k], s.grid.y[k], s.grid.z[k]}, n{};
      (void)g::project_point_to_surface(ctx, p, n, static_cast<int32_t>(g::surface_type::sphere), g::point_projection,
                                        sphere, warnings);
      sum += p[0] + p[1] + p[2];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ProjectOntoSphere)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
