// The point-set panel on points of the unit sphere over |x|, |y| <= 0.5
// (200 points a side on the four boundaries, the rest uniform inside, as the
// point-set tests' make_sphere_points.py lays them out):
//   - the surface fit (after the boundary fit) of 10,000 and of 100,000
//     points at the mean tolerance 0.001: the larger at most 15 times the
//     smaller (n log n gives 12.5);
//   - loading the 100,000-point file as the panel does (line count, read,
//     folding of coincident points) against a plain fgets/strtof read of the
//     same file;
//   - one lasso over the whole picture of the loaded set ("Add", the
//     surface) against a plain pass projecting every point and looking it up
//     in the same mask.
// Counters: the best of a few runs of each, and the ratios (targets 15, 3
// and 3); "threads" and "thp_always" (transparent huge pages set to always)
// say how the machine ran.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_context.h"
#include "commands/driver/run_setup.h"
#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "geometry/fitting/surface_fit_driver.h"
#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/view/view_projection.h"
#include "headless_physical_window.h"
#include "headless_screen.h"
#include "interleaved_rounds.h"
#include "merge/tolerance/bucket_grid.h"
#include "platform/window/window_procedure.h"
#include "run/work_space/work_space.h"
#include "run/work_space/ws_slots.h"
#include "ui/phase/window_startup.h"
#include "ui/picking/lasso_selection.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/pixel_mask.h"
#include "ui/point_sets/point_files.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_lasso.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/window_interface.h"

namespace point_set_bench {

namespace hg = hf::graphics;
namespace hgeo = hf::geometry;
namespace hu = hf::ui;
namespace run = hf::run;
using clock_type = std::chrono::steady_clock;

constexpr int32_t per_side = 200;
constexpr float fit_tolerance = 0.001f;
constexpr int32_t large_count = 100'000, small_count = 10'000;
constexpr int screen_w = 1024, screen_h = 768;
constexpr int32_t raster_w = 600, raster_h = 600;

double milliseconds(clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
double best_of(int repeats, F&& f) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const clock_type::time_point start = clock_type::now();
    f();
    best = std::min(best, milliseconds(clock_type::now() - start));
  }
  return best;
}

void note_machine(benchmark::State& state) {
  state.counters["threads"] = 1;  // the fits, the load and the lasso run on one thread
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.counters["thp_always"] = hf::bench_support::transparent_huge_pages_always();
}

struct sphere_point {
  float x, y, z;
  int32_t flag;
};

// The boundary flag of grid point (i, j) of an n x n grid: boundary 1 at
// j = 0, 2 at i = n - 1, 3 at j = n - 1, 4 at i = 0.
int32_t boundary_flag(int32_t i, int32_t j, int32_t n) {
  return (j == 0 ? 1 : 0) | (i == n - 1 ? 2 : 0) | (j == n - 1 ? 4 : 0) | (i == 0 ? 8 : 0);
}

std::vector<sphere_point> sphere_points(int32_t total) {
  std::vector<sphere_point> out;
  const double step = 1.0 / (per_side - 1);
  const auto add = [&](int32_t i, int32_t j) {
    const double x = -0.5 + i * step, y = -0.5 + j * step;
    out.push_back({float(x), float(y), float(std::sqrt(1.0 - x * x - y * y)), boundary_flag(i, j, per_side)});
  };
  for (int32_t j : {0, per_side - 1})
    for (int32_t i = 0; i < per_side; ++i) add(i, j);
  for (int32_t i : {0, per_side - 1})
    for (int32_t j = 1; j < per_side - 1; ++j) add(i, j);
  std::mt19937 rng(20261218);
  std::uniform_real_distribution<double> inside(-0.4995, 0.4995);
  while (static_cast<int32_t>(out.size()) < total) {
    const double x = inside(rng), y = inside(rng);
    out.push_back({float(x), float(y), float(std::sqrt(1.0 - x * x - y * y)), 0});
  }
  return out;
}

// Slot 128 holding the points, every one in the surface, with its boundary
// bits.
bool store_point_set(run::work_space& ws, const std::vector<sphere_point>& points) {
  const auto n = static_cast<int64_t>(points.size());
  if (!ws.resize_ws_array(run::ws_slot::point_sets, hgeo::point_set_words(n))) return false;
  auto words = ws.array(run::ws_slot::point_sets);
  words[0] = 0;
  words[1] = 0;
  hgeo::point_set_record set{words};
  hgeo::resize_point_set(set, n);
  for (int64_t i = 1; i <= n; ++i) {
    const sphere_point& p = points[static_cast<size_t>(i - 1)];
    set.set_coordinate(0, i, p.x);
    set.set_coordinate(1, i, p.y);
    set.set_coordinate(2, i, p.z);
    set.set_bit(hgeo::point_bits::in_surface, i, true);
    for (int32_t b = 1; b <= 4; ++b)
      if (p.flag & (1 << (b - 1))) set.set_bit(hgeo::point_bits::on_boundary_1 + b - 1, i, true);
  }
  return true;
}

struct fit_timing {
  double boundary_ms = 0, surface_ms = 0;
  int32_t status = -1;
  int32_t knots_inserted = 0;
  bool reached = false;
};

// The boundary fit once, then the best of `repeats` surface fits (each one
// starts again from the boundary fit's surface).
fit_timing time_fits(int32_t total, int repeats) {
  fit_timing t;
  run::work_space ws;
  if (!ws.allocate(8 * int64_t{total} + 4'000'000) || !store_point_set(ws, sphere_points(total))) return t;
  hgeo::pick_buffer picks;
  int32_t grid_capacity = 0;
  hgeo::fit_context fc{ws, picks, 0.0f, grid_capacity, [] {},
                       [](int64_t n, float a, float b, float c) { return hf::merge::size_bucket_grid_cell(n, a, b, c); }};
  float tolerance = fit_tolerance;
  int32_t status = 0;
  t.boundary_ms = best_of(1, [&] { hgeo::fit_boundary(fc, 3, tolerance, status); });
  if (status != 0) {
    t.status = status;
    return t;
  }
  hgeo::surface_fit_notes notes;
  t.surface_ms = best_of(repeats, [&] {
    tolerance = fit_tolerance;
    hgeo::fit_surface(fc, 1, 3, tolerance, status, &notes);
  });
  t.status = status;
  t.knots_inserted = notes.knots_inserted;
  t.reached = notes.tolerance_reached;
  return t;
}

void SurfaceFitScaling(benchmark::State& state) {
  fit_timing small, large;
  for (auto _ : state) {
    small = time_fits(small_count, 3);
    large = time_fits(large_count, 2);
  }
  note_machine(state);
  state.counters["fit_10k_ms"] = small.surface_ms;
  state.counters["fit_100k_ms"] = large.surface_ms;
  state.counters["boundary_10k_ms"] = small.boundary_ms;
  state.counters["boundary_100k_ms"] = large.boundary_ms;
  state.counters["ratio"] = large.surface_ms / small.surface_ms;
  state.counters["knots_10k"] = small.knots_inserted;
  state.counters["knots_100k"] = large.knots_inserted;
  state.counters["reached_10k"] = small.reached;
  state.counters["reached_100k"] = large.reached;
  if (small.status != 0 || large.status != 0) state.SkipWithError("a fit failed");
}
BENCHMARK(SurfaceFitScaling)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 100,000-point file and a work space and headless physical window to
// load and edit it in.
struct loaded_file {
  std::unique_ptr<hu::window_interface> wi = std::make_unique<hu::window_interface>();
  std::unique_ptr<hf::commands::command_context> cc = std::make_unique<hf::commands::command_context>();
  std::unique_ptr<hg::graphics_state> g = std::make_unique<hg::graphics_state>();
  std::unique_ptr<hg::part_picture_state> part_pictures = std::make_unique<hg::part_picture_state>();
  std::unique_ptr<hu::picking_state> picks = std::make_unique<hu::picking_state>();
  std::unique_ptr<hu::pick_context> pc;
  std::filesystem::path folder, file;
  bool ready = false;
  std::string failure;

  loaded_file() {
    folder = std::filesystem::temp_directory_path() / ("hf_point_set_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "bin");
    file = folder / "sphere_100000.dat";
    {
      std::FILE* f = std::fopen(file.c_str(), "w");
      if (!f) {
        failure = "the point file could not be written";
        return;
      }
      for (const sphere_point& p : sphere_points(large_count))
        std::fprintf(f, "%.9g %.9g %.9g %d\n", double(p.x), double(p.y), double(p.z), p.flag);
      std::fclose(f);
    }
    if (!hf::bench_support::open_headless_screen(screen_w, screen_h)) {
      failure = "no headless display";
      return;
    }
    hf::bench_support::start_headless_physical_window(*wi, *g, folder);
    run::run_context& rc = cc->run;
    if (!rc.ws.allocate(8 * int64_t{large_count} + 4'000'000) || !hf::commands::set_up_run_state(rc) ||
        !hu::empty_point_set_on_open(rc.ws)) {
      failure = "no room for the point set";
      return;
    }
    hf::bench_support::show_tilted_view(*g, {-0.5f, -0.5f, 0.7f}, {0.5f, 0.5f, 1.0f}, raster_w, raster_h);
    pc = std::make_unique<hu::pick_context>(
        hu::pick_context{*wi, rc, *g, *part_pictures, *picks, cc->part.get(), &cc->merge_session});
    // The panel counts as open, "Add" and "Surface" chosen.
    picks->points.panel.window_id = 1;
    picks->points.panel.edit_mode = 1;
    picks->points.panel.edited_object = 0;
    ready = true;
  }
  ~loaded_file() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  run::work_space& ws() { return cc->run.ws; }

  // The panel's loading steps without the markers: count the lines, grow
  // the set, read, fold coincident points, shrink by the lines not read and
  // the points folded. The points now in the set.
  // The steps' times of the last load, in milliseconds.
  double count_ms = 0, read_ms = 0, fold_ms = 0;
  int32_t load() {
    run::work_space& w = ws();
    if (!hu::change_point_count(w, -hu::point_set_view(w).point_count())) return -1;
    const std::string name = file.string();
    clock_type::time_point start = clock_type::now();
    const int32_t lines = hu::count_point_file_lines(name);
    count_ms = milliseconds(clock_type::now() - start);
    if (lines <= 0 || !hu::change_point_count(w, lines)) return -1;
    start = clock_type::now();
    const hu::point_file_read r = hu::read_point_records(hu::point_set_view(w), 0, lines, name);
    read_ms = milliseconds(clock_type::now() - start);
    if (r.failed || r.points == 0) return -1;
    start = clock_type::now();
    const int32_t folded = hu::merge_coincident_points(w, r.points);
    fold_ms = milliseconds(clock_type::now() - start);
    if (!hu::change_point_count(w, -(lines - r.points) - folded)) return -1;
    return hu::point_set_view(w).point_count();
  }
};

loaded_file& shared_file() {
  static loaded_file f;
  return f;
}

// The floor of the load: one fgets and four strtof a line into arrays.
int32_t plain_read(const std::filesystem::path& file, std::vector<float>& x, std::vector<float>& y,
                   std::vector<float>& z, std::vector<int32_t>& flag) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return -1;
  x.clear();
  y.clear();
  z.clear();
  flag.clear();
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    char* p = line;
    char* end = nullptr;
    x.push_back(std::strtof(p, &end));
    y.push_back(std::strtof(end, &end));
    z.push_back(std::strtof(end, &end));
    flag.push_back(static_cast<int32_t>(std::strtol(end, &end, 10)));
  }
  std::fclose(f);
  return static_cast<int32_t>(x.size());
}

void LoadPointFile(benchmark::State& state) {
  loaded_file& f = shared_file();
  if (!f.ready) {
    state.SkipWithError(f.failure.c_str());
    return;
  }
  int32_t loaded = 0, plain = 0;
  double load_ms = 0, plain_ms = 0;
  std::vector<float> x, y, z;
  std::vector<int32_t> flag;
  for (auto _ : state) {
    load_ms = best_of(3, [&] { loaded = f.load(); });
    plain_ms = best_of(3, [&] { plain = plain_read(f.file, x, y, z, flag); });
    benchmark::DoNotOptimize(plain);
  }
  note_machine(state);
  state.counters["load_ms"] = load_ms;
  state.counters["count_lines_ms"] = f.count_ms;
  state.counters["read_ms"] = f.read_ms;
  state.counters["fold_ms"] = f.fold_ms;
  state.counters["plain_read_ms"] = plain_ms;
  state.counters["ratio"] = load_ms / plain_ms;
  state.counters["points"] = loaded;
  if (loaded != large_count || plain != large_count) state.SkipWithError("the file did not load whole");
}
BENCHMARK(LoadPointFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of the lasso: every point projected to its pixel and looked up
// in the mask.
int32_t plain_projection_pass(const hgeo::point_set_record& set, const hu::point_marker_mapping& map,
                              const hu::pixel_mask& mask) {
  int32_t inside = 0;
  const int32_t n = set.point_count();
  for (int32_t i = 1; i <= n; ++i) {
    float px = 0, py = 0;
    if (!map.to_pixel(set.coordinate(0, i), set.coordinate(1, i), set.coordinate(2, i), px, py)) continue;
    inside += mask.test(static_cast<int32_t>(px), static_cast<int32_t>(py)) ? 1 : 0;
  }
  return inside;
}

void LassoOverLoadedSet(benchmark::State& state) {
  loaded_file& f = shared_file();
  if (!f.ready) {
    state.SkipWithError(f.failure.c_str());
    return;
  }
  if (f.load() != large_count) {
    state.SkipWithError("the file did not load whole");
    return;
  }
  hu::pick_context& pc = *f.pc;
  hu::pixel_mask mask;
  const float w = raster_w - 1, h = raster_h - 1;
  const std::vector<float> outline{1, 1, w, 1, w, h, 1, h, 1, 1};
  hu::fill_outline_mask(mask, raster_w, raster_h, outline, 5);
  const hu::point_marker_mapping map = hu::current_marker_mapping(pc);
  int32_t changed = 0, inside = 0;
  double lasso_ms = 1e300, plain_ms = 0;
  for (auto _ : state) {
    for (int r = 0; r < 3; ++r) {
      // The surface emptied before each lasso, so that every run adds all.
      hgeo::point_set_record set = hu::point_set_view(f.ws());
      std::ranges::fill(set.bit_array(hgeo::point_bits::in_surface), 0);
      const clock_type::time_point start = clock_type::now();
      changed = hu::apply_lasso_to_points(pc, mask, map);
      lasso_ms = std::min(lasso_ms, milliseconds(clock_type::now() - start));
    }
    const hgeo::point_set_record set = hu::point_set_view(f.ws());
    plain_ms = best_of(3, [&] { inside = plain_projection_pass(set, map, mask); });
    benchmark::DoNotOptimize(inside);
  }
  note_machine(state);
  state.counters["lasso_ms"] = lasso_ms;
  state.counters["plain_projection_ms"] = plain_ms;
  state.counters["ratio"] = lasso_ms / plain_ms;
  state.counters["changed"] = changed;
  state.counters["inside"] = inside;
  if (changed == 0) state.SkipWithError("the lasso took no point");
}
BENCHMARK(LassoOverLoadedSet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace point_set_bench
