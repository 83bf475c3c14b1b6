// The surface of every running edge number of 10,000 surfaces (point grids
// of four edges, every tenth a trimmed surface of three), asked in
// ascending order after one reset as a selection of surface edges is walked,
// against one pass counting the surfaces' edges, in the same run. The walk
// counts each surface once, so the ratio stays near 1; the target is at
// most 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "graphics/selection/surface_edge_numbering.h"
#include "run/work_space/work_space.h"
#include "ui/graphics_panel/surface_edge_numbering.h"

namespace locate_surface_edge_bench {

constexpr int32_t surfaces = 10'000;

int32_t real_word(float v) { return std::bit_cast<int32_t>(v); }

struct surface_model {
  hf::run::work_space ws;
  int64_t edges = 0;

  void append(hf::run::ws_slot s, const std::vector<int32_t>& words) {
    const int64_t at = ws.get_ws_array_length(s);
    if (!ws.resize_ws_array(s, at + static_cast<int64_t>(words.size()))) return;
    const std::span<int32_t> a = ws.array(s);
    std::copy(words.begin(), words.end(), a.begin() + at);
  }
  void add_header(int32_t type, int32_t position) {
    append(hf::run::ws_slot::surface_table, {type, 1, position, 0, -1});
    append(hf::run::ws_slot::surface_parameters, std::vector<int32_t>(hf::geometry::surface_parameter_words, 0));
  }
  int32_t index_length() const {
    return static_cast<int32_t>(ws.get_ws_array_length(hf::run::ws_slot::surface_index));
  }
  // A 2 x 2 point grid.
  void add_grid() {
    const int32_t d = index_length();
    std::vector<int32_t> rec(26 + 12, 0);
    rec[0] = rec[1] = real_word(2);
    append(hf::run::ws_slot::surface_index, rec);
    add_header(7, d);
  }
  // A trimmed surface over one grid cell with one loop of three edges.
  void add_trimmed() {
    const int32_t d = index_length();
    constexpr int32_t points = 5;
    std::vector<int32_t> rec(34 + 3 * points, 0);
    rec[0] = rec[1] = real_word(2);
    rec[20] = real_word(1);
    const float xy[points][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}};
    for (int32_t k = 0; k < points; ++k) {
      rec[static_cast<std::size_t>(34 + k)] = real_word(xy[k][0]);
      rec[static_cast<std::size_t>(34 + points + k)] = real_word(xy[k][1]);
    }
    rec.push_back(static_cast<int32_t>(0x8000'0000u));
    rec[22] = d + static_cast<int32_t>(rec.size());
    for (int32_t w : {2, 1, 2, 2, 2, 5, 2, 5, 1, 0}) rec.push_back(w);
    append(hf::run::ws_slot::surface_index, rec);
    add_header(27, d);
  }

  surface_model() {
    if (!ws.allocate(2'000'000)) return;
    for (int32_t s = 1; s <= surfaces; ++s) s % 10 == 0 ? add_trimmed() : add_grid();
    for (int32_t s = 1; s <= surfaces; ++s) edges += hf::graphics::surface_edge_count(ws, s);
  }
  hf::ui::surface_edge_source source() const {
    hf::ui::surface_edge_source src;
    src.surface_count = [] { return surfaces; };
    src.edge_count = [this](int32_t s) { return hf::graphics::surface_edge_count(ws, s); };
    return src;
  }
};

const surface_model& model() {
  static const surface_model m;
  return m;
}

int64_t count_pass(const surface_model& m) {
  int64_t total = 0;
  for (int32_t s = 1; s <= surfaces; ++s) total += hf::graphics::surface_edge_count(m.ws, s);
  return total;
}

void LocateSurfaceEdgeAscending(benchmark::State& state) {
  const surface_model& m = model();
  if (m.edges != 9000 * 4 + 1000 * 3) {
    state.SkipWithError("the model's edges are not counted as built");
    return;
  }
  const hf::ui::surface_edge_source source = m.source();
  // The counting pass, best of 5, as the yardstick of the same run.
  double count_seconds = 1e30;
  for (int r = 0; r < 5; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(count_pass(m));
    count_seconds = std::min(count_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  double best = 1e30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    hf::ui::surface_edge_cache cache;
    int32_t surface = 0, edge = 0;
    hf::ui::locate_surface_edge(cache, source, 0, surface, edge);
    for (int64_t n = 1; n <= m.edges; ++n) {
      hf::ui::locate_surface_edge(cache, source, n, surface, edge);
      benchmark::DoNotOptimize(surface);
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (surface != surfaces || edge != 3) state.SkipWithError("the last edge was not found");
  }
  state.counters["count_pass_us"] = count_seconds * 1e6;
  state.counters["best_walk_us"] = best * 1e6;
  state.counters["ratio"] = best / count_seconds;
}
BENCHMARK(LocateSurfaceEdgeAscending)->Unit(benchmark::kMicrosecond);

}  // namespace locate_surface_edge_bench
