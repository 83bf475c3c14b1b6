// Projection onto a trimmed surface against its untrimmed grid: the wavy
// sheet of surface_grid_bench on a 100 x 100 grid, trimmed by a round hole
// that the resolution triangulates, stored as a trimmed surface record, and
// 1 M points near the sheet projected onto it and onto the plain grid
// record of the same points, in one run. The ratio of the two rates is the
// figure that matters.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/projection/grid_projection.h"
#include "geometry/projection/trimmed_projection.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "geometry/trimmed/cut_away_nodes.h"
#include "geometry/trimmed/resolution_retries.h"
#include "geometry/trimmed/triangle_chains.h"
#include "geometry/trimmed/trim_grid.h"
#include "geometry/trimmed/trimmed_record.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"

namespace {

namespace tr = hf::geometry::trimmed;

// The same wavy sheet is stored twice in one work space, trimmed and plain, and the same random
// points are projected onto both. This formula maps parameters in 0..1 to the 10 x 10 sheet and
// supplies the grid points as well as the vertices the resolution adds, so the two surfaces differ
// only by the trimming. build_surfaces makes the loops, resolves them, appends both records and
// enters their positions in the surface table, which must already have its size. The projections
// then pick a surface by its number, 1 or 2.
std::array<float, 3> sheet(double u, double v) {
  const auto s = static_cast<float>(u), t = static_cast<float>(v);
  return {10.0f * s, 10.0f * t, std::sin(6.0f * s) * std::cos(4.0f * t)};
}

// Given to both appends, so the cells of the two records are sized by the same rule.
float merge_sizer(int64_t cells, float dx, float dy, float dz) {
  return hf::merge::size_bucket_grid_cell(cells, dx, dy, dz);
}

// Both records in one work space: surface 1 the trimmed sheet, surface 2
// the untrimmed grid. False when a step fails.
bool build_surfaces(hf::run::work_space& ws, int32_t n, int32_t hole_points) {
  // Record point (i, j): v along i, u along j; the resolution runs along u
  // first (nu = N2), so its cell (i', j') is the record's (j', i').
  std::vector<double> gu(static_cast<std::size_t>(n)), gv(static_cast<std::size_t>(n));
  // Dividing by n - 1.0 keeps the quotient in double and puts the last point exactly at 1; n must
  // be at least 2.
  for (int32_t k = 0; k < n; ++k) gu[static_cast<std::size_t>(k)] = gv[static_cast<std::size_t>(k)] = k / (n - 1.0);
  // One extra point on every side of the grid: 102 x 102 = 10,404 for n = 100.
  std::vector<double> bu(static_cast<std::size_t>((n + 2) * (n + 2))), bv(bu.size());
  tr::pad_parameter_grid(n, n, gu, gv, bu, bv);
  std::vector<std::array<float, 2>> outer, hole;
  for (int32_t k = 0; k < 4 * 50; ++k) {
    // Each side stops one step short of its corner, which the next side supplies, so no corner is
    // doubled. k = 75 is on side 1 with s = 0.5, the point (1, 0.5).
    const float s = static_cast<float>(k % 50) / 50.0f;
    const int side = k / 50;
    outer.push_back(side == 0 ? std::array<float, 2>{s, 0} : side == 1 ? std::array<float, 2>{1, s}
                    : side == 2 ? std::array<float, 2>{1 - s, 1} : std::array<float, 2>{0, 1 - s});
  }
  // Loops are closed by repeating their first point, which makes 201 points here.
  outer.push_back(outer.front());
  for (int32_t k = 0; k < hole_points; ++k) {
    // The minus sign runs the hole clockwise, against the counter-clockwise outer loop. With 2000
    // points, k = 500 gives (0.5, 0.3).
    const double a = -2 * std::numbers::pi * k / hole_points;
    hole.push_back({0.5f + 0.2f * static_cast<float>(std::cos(a)), 0.5f + 0.2f * static_cast<float>(std::sin(a))});
  }
  hole.push_back(hole.front());
  const auto lead = static_cast<int32_t>(outer.size() + hole.size());
  // All u values come first, then all v values, lead entries further on. With 201 + 2001 points
  // lead is 2202.
  std::vector<float> columns(static_cast<std::size_t>(2 * lead));
  std::size_t at = 0;
  for (const auto* l : {&outer, &hole}) {
    for (const auto& p : *l) {
      columns[at] = p[0];
      columns[at + static_cast<std::size_t>(lead)] = p[1];
      ++at;
    }
  }
  // One-based starts with a closing entry one past the last point: {1, 202, 2203}. The outer loop
  // has to be copied first for these to hold.
  const std::vector<int32_t> starts{1, static_cast<int32_t>(outer.size()) + 1, lead + 1};
  // First and last point of each loop, both inclusive: {1, 201, 202, 2202}.
  const std::vector<int32_t> breaks{1, starts[1] - 1, starts[1], lead};
  hf::expr::random_draw_state random{};
  tr::trimmed_resolution_input in;
  in.loop_points = columns;
  in.leading = lead;
  in.loop_starts = starts;
  in.nloops = 2;
  in.grid_u = gu;
  in.grid_v = gv;
  in.bordered_u = bu;
  in.bordered_v = bv;
  in.break_list = breaks;
  in.grid_points = int64_t{n} * n;
  in.max_words = 1'000'000'000;
  in.mark_grid_nodes = tr::mark_grid_nodes_for_resolution;
  in.random = &random;
  const tr::trimmed_resolution_result r = tr::resolve_with_retries({}, in);
  // Nothing has been written to the work space yet when this fails.
  if (r.outcome != tr::trimmed_resolution_outcome::resolved) return false;

  std::vector<float> x, y, z;
  // u belongs to the outer index and v to the inner one, so point (i, j) sits at i + n * j.
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      const auto p = sheet(gu[static_cast<std::size_t>(j)], gv[static_cast<std::size_t>(i)]);
      x.push_back(p[0]);
      y.push_back(p[1]);
      z.push_back(p[2]);
    }
  }
  std::vector<float> vx, vy, vz;
  for (std::size_t k = 0; k < r.vertex_u.size(); ++k) {
    // The resolution gives its vertices as parameters; the sheet formula puts them in space.
    const auto p = sheet(r.vertex_u[k], r.vertex_v[k]);
    vx.push_back(p[0]);
    vy.push_back(p[1]);
    vz.push_back(p[2]);
  }
  std::vector<int32_t> triangles;
  for (std::size_t t = 0; t < r.triangles.size(); t += 3) {
    triangles.insert(triangles.end(), r.triangles.begin() + static_cast<std::ptrdiff_t>(t),
                     r.triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
    // A triangle takes nine words, its three vertices and six zeros, hence the division by 9
    // below.
    triangles.insert(triangles.end(), 6, 0);
  }
  std::vector<int32_t> heads(vx.size());
  tr::link_triangles_to_vertices(triangles, heads, static_cast<int32_t>(triangles.size() / 9),
                                 static_cast<int32_t>(heads.size()));
  const std::vector<int32_t> pieces{0};
  // Words for n * n marks at 32 a word, rounded up: 10,000 points need 9999 / 32 + 1 = 313.
  const std::vector<int32_t> mask(r.grid_marks.begin(),
                                  r.grid_marks.begin() + static_cast<std::ptrdiff_t>((n * n - 1) / 32 + 1));
  tr::trimmed_record_input record{.n1 = n, .n2 = n, .x = x, .y = y, .z = z, .cell_mask = mask, .vx = vx, .vy = vy,
                                  .vz = vz, .triangles = triangles, .vertex_heads = heads, .piece_lists = pieces};
  int64_t start = 0;
  if (tr::append_trimmed_record(ws, merge_sizer, record, start) != tr::trimmed_record_status::done) return false;
  hf::geometry::surface_grid_points plain;
  plain.resize(n, n);
  // The very coordinates of the trimmed record, so the time ratio is not blurred by different
  // geometry.
  plain.x = x;
  plain.y = y;
  plain.z = z;
  hf::geometry::bucketed_grid_request request;
  request.grid = &plain;
  int32_t position = 0, max_points = 0;
  if (hf::geometry::append_bucketed_grid(ws, max_points, merge_sizer, request, position) !=
      hf::geometry::grid_build_status::done) {
    return false;
  }
  const std::span<int32_t> headers = ws.array(hf::run::ws_slot::surface_table);
  // A surface has five words in the table and its record position is the third: index 2 for
  // surface 1, index 7 for surface 2.
  headers[2] = static_cast<int32_t>(start);
  headers[5 + 2] = position;
  return true;
}

// Arguments: grid points a side, hole points, points projected. Both
// surfaces get the same points, timed in turn; the counters give each rate
// and the trimmed-to-grid time ratio.
void ProjectOntoTrimmedSheet(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto count = static_cast<std::size_t>(state.range(2));
  hf::run::work_space ws;
  hf::run::command_io io;
  // The order matters: build_surfaces writes to the table, so its ten words, five per surface,
  // must exist first.
  if (!ws.allocate(int64_t{40} * n * n + 4'000'000) || !ws.resize_ws_array(hf::run::ws_slot::surface_table, 10) ||
      !build_surfaces(ws, n, static_cast<int32_t>(state.range(1)))) {
    state.SkipWithError("setup");
    return;
  }
  const hf::geometry::projection_context ctx{ws, io};
  // The fixed seed gives every repetition the same points.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> along(0.0f, 10.0f), off(-0.05f, 0.05f);
  std::vector<hf::geometry::point3> pts(count);
  for (auto& p : pts) {
    const float x = along(random), y = along(random);
    // The sheet formula in x = 10u and y = 10v, moved up or down by at most about 0.05.
    p = {x, y, std::sin(0.6f * x) * std::cos(0.4f * y) + off(random)};
  }
  double trimmed_s = 0, grid_s = 0;
  int64_t missed = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& q : pts) {
      // Works on a copy, so the points stay as drawn for the second surface and later iterations.
      hf::geometry::point3 p = q, normal{};
      // Set afresh for each point, so nothing a call may leave in it reaches the next one.
      float reach = 3.16e18f;
      if (hf::geometry::project_to_trimmed_surface(ctx, p, normal, 1, reach) == 1) ++missed;
      benchmark::DoNotOptimize(p);
    }
    // Ends the trimmed timing and starts the grid timing with one reading.
    const auto t1 = std::chrono::steady_clock::now();
    for (const auto& q : pts) {
      hf::geometry::point3 p = q, normal{};
      // Adds to the same count as the trimmed loop, so a point missed on both surfaces counts
      // twice.
      if (hf::geometry::pjptap(ctx, p, normal, 2, 3.16e18f, 30) == 1) ++missed;
      benchmark::DoNotOptimize(p);
    }
    const auto t2 = std::chrono::steady_clock::now();
    trimmed_s += std::chrono::duration<double>(t1 - t0).count();
    grid_s += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["missed"] = static_cast<double>(missed);
  state.counters["trimmed_points_per_s"] = static_cast<double>(count) * static_cast<double>(state.iterations()) / trimmed_s;
  state.counters["grid_points_per_s"] = static_cast<double>(count) * static_cast<double>(state.iterations()) / grid_s;
  // Both times cover the same points and iterations, so their ratio needs no scaling.
  state.counters["trimmed_over_grid"] = trimmed_s / grid_s;
}
BENCHMARK(ProjectOntoTrimmedSheet)->Args({100, 2000, 1'000'000})->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(3);

}  // namespace
