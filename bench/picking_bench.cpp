// The picks of the physical window on a merged 100 x 100 x 100-brick block
// (1,030,301 nodes, every node shown) under a turned perspective view, in
// the headless physical window: the F5 node pick after "draw" (no depth
// raster) and after "disp" (the display picture's depth raster of the outer
// faces), and a lasso over the whole picture, each against one plain pass
// over the same nodes measured in the same run (the squared distance of
// each node from the pick ray; the projection of each node and its mask
// lookup). The part-phase pick on the same block is set against a pass over
// its outer-face nodes. Counters: the best of 5 of each (the lasso: medians
// of interleaved rounds), and the ratios (target at most 3).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_context.h"
#include "commands/driver/run_setup.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/view_projection.h"
#include "headless_physical_window.h"
#include "headless_screen.h"
#include "interleaved_rounds.h"
#include "merge/merge_state.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/block_part_setup.h"
#include "part/part_loop/part_loop.h"
#include "run/input/keyword_reader.h"
#include "plain_zbuffer_fill.h"
#include "platform/window/window_procedure.h"
#include "run/work_space/ws_slots.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/lasso_outline.h"
#include "ui/picking/lasso_selection.h"
#include "ui/picking/nearest_node_pick.h"
#include "ui/picking/part_node_pick.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/pixel_mask.h"
#include "ui/picking/set_editing_record.h"
#include "ui/picking/set_markers.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/window_interface.h"
#include "ui/phase/window_startup.h"

namespace picking_bench {

namespace hg = hf::graphics;
namespace hu = hf::ui;
namespace run = hf::run;
using clock_type = std::chrono::steady_clock;

constexpr int32_t cells = 100;
constexpr int32_t side = cells + 1;
constexpr int32_t node_count = side * side * side;
constexpr int screen_w = 1024, screen_h = 768;
// The depth raster of the display picture: its size and the raster units a
// unit of screen depth (coarse enough that the linear fill of a face stays
// within the one unit the visibility test allows at its corners).
constexpr int32_t raster_w = 600, raster_h = 600;
constexpr float raster_depth_scale = 400.0f;
constexpr int repeats = 5;

int32_t node_of(int32_t i, int32_t j, int32_t k) { return 1 + i + side * (j + side * k); }

double milliseconds(clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The best of `repeats` runs of f, in milliseconds.
template <class F>
double best_of(F&& f) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const clock_type::time_point start = clock_type::now();
    f();
    best = std::min(best, milliseconds(clock_type::now() - start));
  }
  return best;
}

// The merged block in the work space as the merge phase leaves it after
// "draw": the node table (x, y, z, merged number, constraint code; N words
// each), every node's display bit set, the physical window open with the
// picture's view and view-to-window transform.
struct merged_block {
  std::unique_ptr<hu::window_interface> wi = std::make_unique<hu::window_interface>();
  std::unique_ptr<hf::commands::command_context> cc = std::make_unique<hf::commands::command_context>();
  std::unique_ptr<hg::graphics_state> g = std::make_unique<hg::graphics_state>();
  std::unique_ptr<hg::part_picture_state> part_pictures = std::make_unique<hg::part_picture_state>();
  std::unique_ptr<hu::picking_state> picks = std::make_unique<hu::picking_state>();
  std::unique_ptr<hu::pick_context> pc;
  std::filesystem::path folder;
  std::vector<int16_t> display_depth;  // the raster after "disp"
  bool ready = false;
  std::string failure;

  merged_block() {
    if (!hf::bench_support::open_headless_screen(screen_w, screen_h)) {
      failure = "no headless display";
      return;
    }
    folder = std::filesystem::temp_directory_path() / ("hf_picking_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "bin");
    hf::bench_support::start_headless_physical_window(*wi, *g, folder);

    run::run_context& rc = cc->run;
    const int64_t n = node_count;
    if (!rc.ws.allocate(5 * n + 2 * (n / 32 + 2) + 4'000'000) || !hf::commands::set_up_run_state(rc) ||
        !rc.ws.resize_ws_array(run::ws_slot::global_nodes, 5 * n) ||
        !rc.ws.resize_ws_array(run::ws_slot::node_display_bits, (n + 31) / 32)) {
      failure = "no room for the block's work space";
      return;
    }
    rc.ws.set_claim_limit(rc.ws.length());
    rc.counts.node_count = node_count;
    const std::span<int32_t> words = rc.ws.array(run::ws_slot::global_nodes);
    const auto at = [n](int b, int64_t e) { return static_cast<std::size_t>(b * n + e); };
    for (int32_t k = 0; k < side; ++k)
      for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
          const int64_t e = node_of(i, j, k) - 1;
          // A slightly sheared block, so that no coordinate plane is a
          // screen plane.
          const float x = static_cast<float>(i) / cells + 0.1f * static_cast<float>(j) / cells;
          const float y = static_cast<float>(j) / cells;
          const float z = static_cast<float>(k) / cells - 0.05f * static_cast<float>(i) / cells;
          words[at(0, e)] = std::bit_cast<int32_t>(x);
          words[at(1, e)] = std::bit_cast<int32_t>(y);
          words[at(2, e)] = std::bit_cast<int32_t>(z);
          words[at(3, e)] = static_cast<int32_t>(e + 1);
          words[at(4, e)] = 0;
        }
    std::ranges::fill(rc.ws.array(run::ws_slot::node_display_bits), -1);

    // The picture fills a square of raster_w pixels from the window origin.
    hf::bench_support::show_tilted_view(*g, {0, 0, -0.05f}, {1.1f, 1, 1}, raster_w, raster_h);

    pc = std::make_unique<hu::pick_context>(
        hu::pick_context{*wi, rc, *g, *part_pictures, *picks, cc->part.get(), &cc->merge_session});
    ready = true;
  }
  ~merged_block() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  hg::screen_projector projector() const {
    return hg::screen_projector(g->view, g->matrix, g->view.perspective_angle, g->view.zoom_factor);
  }
  hf::merge::node_table_view nodes() const { return hf::merge::global_node_table(cc->run); }

  // The pixel of the window where a node is seen.
  std::array<int32_t, 2> pixel_of(int32_t node) const {
    const hf::merge::node_table_view t = nodes();
    const hg::screen_point s = projector()(t.x(node), t.y(node), t.z(node));
    int ox = 0, oy = 0;
    hf::platform::window::get_window_origin(ox, oy);
    return {ox + static_cast<int32_t>(std::lround(s.u * raster_w)), oy + static_cast<int32_t>(std::lround(s.v * raster_h))};
  }

  // The display picture's depth raster: the six outer faces filled with the
  // nearest depth a pixel, as (depth - base) x scale, row 0 the top.
  void draw_display_raster() {
    hf::bench::plain_zbuffer::zbuffer b(raster_w, raster_h);
    b.clear();
    const hg::screen_projector project = projector();
    const hf::merge::node_table_view t = nodes();
    const auto vertex = [&](int32_t i, int32_t j, int32_t k) {
      const int32_t e = node_of(i, j, k);
      const hg::screen_point s = project(t.x(e), t.y(e), t.z(e));
      return hf::bench::plain_zbuffer::vertex{s.u * raster_w, (1.0f - s.v) * raster_h,
                                               (s.depth - depth_base()) * raster_depth_scale};
    };
    const auto quad = [&](auto a, auto c, auto d, auto e) {
      hf::bench::plain_zbuffer::fill_triangle(b, a, c, d, 1);
      hf::bench::plain_zbuffer::fill_triangle(b, a, d, e, 1);
    };
    for (int32_t q = 0; q < cells; ++q)
      for (int32_t p = 0; p < cells; ++p)
        for (int32_t level : {0, cells}) {
          quad(vertex(p, q, level), vertex(p + 1, q, level), vertex(p + 1, q + 1, level), vertex(p, q + 1, level));
          quad(vertex(p, level, q), vertex(p + 1, level, q), vertex(p + 1, level, q + 1), vertex(p, level, q + 1));
          quad(vertex(level, p, q), vertex(level, p + 1, q), vertex(level, p + 1, q + 1), vertex(level, p, q + 1));
        }
    display_depth = std::move(b.depth);
  }
  // Screen depth that maps to raster value 0 (the far side of the block).
  static float depth_base() { return -0.9f; }

  // Offers the raster to the picks as the merge phase's display mode 4, or
  // no raster (the draw picture).
  void show_picture(bool display) {
    wi->mouse_actions.read_depth_pictures = [this, display] {
      hu::rendered_depth_pictures r;
      r.display_mode_word = display ? 4 : 5;
      if (display)
        r.merge_display = {display_depth, raster_w, raster_h, raster_depth_scale, depth_base(), false};
      return r;
    };
  }
};

merged_block& block() {
  static merged_block b;
  return b;
}

// The floor of the node pick: the squared distance of every node from the
// ray, the nearest kept.
int32_t plain_ray_distance_pass(const hf::merge::node_table_view& t, const hu::pick_ray& ray) {
  const auto& a = ray.origin;
  const auto& d = ray.direction;
  float best = hu::undefined_pick_distance;
  int32_t found = 0;
  for (int32_t e = 1; e <= t.node_count; ++e) {
    const float qx = t.x(e) - a[0], qy = t.y(e) - a[1], qz = t.z(e) - a[2];
    const float s = qx * d[0] + qy * d[1] + qz * d[2];
    const float fx = qx - s * d[0], fy = qy - s * d[1], fz = qz - s * d[2];
    const float dist = fx * fx + fy * fy + fz * fz;
    if (dist < best) {
      best = dist;
      found = e;
    }
  }
  return found;
}

// The merged block with its "draw" picture, or its "disp" picture and depth
// raster; null (the benchmark skipped) when the block could not be built.
merged_block* shown_block(benchmark::State& state, bool display) {
  merged_block& b = block();
  if (!b.ready) {
    state.SkipWithError(b.failure.c_str());
    return nullptr;
  }
  if (display && b.display_depth.empty()) b.draw_display_raster();
  b.show_picture(display);
  return &b;
}

// The F5 pick at the front top right corner of the block, through the
// whole action (window, ray, search, marker, label, readout, last pick).
void node_pick_against_floor(benchmark::State& state, bool display) {
  merged_block* shown = shown_block(state, display);
  if (!shown) return;
  merged_block& b = *shown;
  const int32_t corner = node_of(cells, cells, cells);
  const std::array<int32_t, 2> px = b.pixel_of(corner);
  hu::pick_context& pc = *b.pc;
  int32_t picked = 0, floor_found = 0;
  double pick_ms = 0, floor_ms = 0;
  for (auto _ : state) {
    pick_ms = best_of([&] {
      float h = hu::node_pick_half_depth;
      picked = hu::pick_nearest_node(pc, px[0], px[1], 1.0f, 1.0f, h, 9);
    });
    const hu::screen_point s = hu::pixel_to_screen_point(pc, px[0], px[1], 1.0f, 1.0f);
    hu::pick_ray ray;
    if (!hu::build_pick_ray(pc, s.u, s.v, hu::node_pick_half_depth, hu::pick_ray_origin::cursor, ray)) {
      state.SkipWithError("no pick ray");
      return;
    }
    const hf::merge::node_table_view t = b.nodes();
    floor_ms = best_of([&] { floor_found = plain_ray_distance_pass(t, ray); });
    benchmark::DoNotOptimize(floor_found);
  }
  state.counters["pick_ms"] = pick_ms;
  state.counters["floor_ms"] = floor_ms;
  state.counters["ratio"] = pick_ms / floor_ms;
  state.counters["cores"] = std::thread::hardware_concurrency();  // the picks run on one
  // Without a raster the node nearest the ray may lie behind the corner.
  state.counters["picked_node"] = picked;
  state.counters["corner_node"] = corner;
  if (picked == 0) state.SkipWithError("the pick found no node");
}

void NodePickAfterDraw(benchmark::State& state) { node_pick_against_floor(state, false); }
void NodePickAfterDisp(benchmark::State& state) { node_pick_against_floor(state, true); }
BENCHMARK(NodePickAfterDraw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NodePickAfterDisp)->Unit(benchmark::kMillisecond)->Iterations(1);


// The floor of the lasso: every node projected to its window pixel and
// looked up in the mask.
int32_t plain_mask_lookup_pass(const hf::merge::node_table_view& t, const hg::screen_projector& project,
                               const hu::pixel_mask& mask, const hu::lasso_pixel_mapping& map) {
  int32_t inside = 0;
  for (int32_t e = 1; e <= t.node_count; ++e) {
    const hg::screen_point s = project(t.x(e), t.y(e), t.z(e));
    if (s.depth >= hg::far_depth) continue;
    const float fx = map.a * s.u + map.b, fy = map.c * s.v + map.d;
    if (!(std::fabs(fx) < 1.0e9f) || !(std::fabs(fy) < 1.0e9f)) continue;
    inside += mask.test(static_cast<int32_t>(fx), static_cast<int32_t>(fy)) ? 1 : 0;
  }
  return inside;
}

using hf::bench_support::median_of;
using hf::bench_support::thread_cpu_ms;

// A lasso round the whole picture ("Add", the set empty before each run):
// the mask lookup and visibility test of every node, the member bits and
// a square marker for each new member, drawn by exclusive-or as the lasso
// draws them. Rounds alternate the lasso and the floor (which first turns
// from round to round); the counters are the medians of the CPU times.
void lasso_against_floor(benchmark::State& state, bool display) {
  merged_block* shown = shown_block(state, display);
  if (!shown) return;
  merged_block& b = *shown;
  hu::pick_context& pc = *b.pc;
  if (!hu::init_set_editing_record(pc)) {
    state.SkipWithError("no room for the set-editing record");
    return;
  }
  hu::pixel_mask mask;
  const float w = raster_w - 1, h = raster_h - 1;
  const std::vector<float> outline{1, 1, w, 1, w, h, 1, h, 1, 1};
  hu::fill_outline_mask(mask, raster_w, raster_h, outline, 5);
  const hu::lasso_pixel_mapping map = hu::current_lasso_mapping(pc);
  constexpr int rounds = 9;
  int32_t members = 0, floor_inside = 0;
  std::vector<double> lasso_ms, floor_ms;
  const hf::merge::node_table_view t = b.nodes();
  const hg::screen_projector project = b.projector();
  const auto run_lasso = [&] {
    if (!hu::reset_set_editing_record(pc)) return false;
    hu::lasso_feedback_on(pc);
    const double start = thread_cpu_ms();
    hu::apply_lasso_to_set(pc, mask, map);
    lasso_ms.push_back(thread_cpu_ms() - start);
    hg::set_xor_drawing(pc.g, 0);
    return true;
  };
  const auto run_floor = [&] {
    const double start = thread_cpu_ms();
    floor_inside = plain_mask_lookup_pass(t, project, mask, map);
    floor_ms.push_back(thread_cpu_ms() - start);
    benchmark::DoNotOptimize(floor_inside);
  };
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      if (r % 2 == 1) run_floor();
      if (!run_lasso()) {
        state.SkipWithError("the set could not be emptied");
        return;
      }
      if (r % 2 == 0) run_floor();
    }
    members = 0;
    for (int32_t n = 1; n <= node_count; ++n) members += hu::is_set_member(pc, n) ? 1 : 0;
  }
  const double lasso = median_of(lasso_ms), plain = median_of(floor_ms);
  state.counters["lasso_ms"] = lasso;
  state.counters["floor_ms"] = plain;
  state.counters["ratio"] = lasso / plain;
  state.counters["rounds"] = rounds;
  state.counters["members"] = members;
  state.counters["inside"] = floor_inside;
  state.counters["cores"] = std::thread::hardware_concurrency();  // the picks run on one
  if (members == 0) state.SkipWithError("the lasso took no node");
}

void LassoWholePictureAfterDraw(benchmark::State& state) { lasso_against_floor(state, false); }
void LassoWholePictureAfterDisp(benchmark::State& state) { lasso_against_floor(state, true); }
BENCHMARK(LassoWholePictureAfterDraw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LassoWholePictureAfterDisp)->Unit(benchmark::kMillisecond)->Iterations(1);


// The floor of the part-phase pick: the squared distance from the ray of
// each node of the block's six outer faces (the edges and corners once for
// each face they lie on).
int32_t plain_outer_face_pass(const hf::part::part_node_arrays& a, const hu::pick_ray& ray) {
  const auto& o = ray.origin;
  const auto& d = ray.direction;
  float best = hu::undefined_pick_distance;
  int32_t found = 0;
  const auto try_node = [&](int32_t i, int32_t j, int32_t k) {
    const std::size_t at = a.node_position(i, j, k);
    const float qx = a.x[at] - o[0], qy = a.y[at] - o[1], qz = a.z[at] - o[2];
    const float s = qx * d[0] + qy * d[1] + qz * d[2];
    const float fx = qx - s * d[0], fy = qy - s * d[1], fz = qz - s * d[2];
    const float dist = fx * fx + fy * fy + fz * fz;
    if (dist < best) {
      best = dist;
      found = static_cast<int32_t>(at) + 1;
    }
  };
  for (int32_t level : {1, side})
    for (int32_t q = 1; q <= side; ++q)
      for (int32_t p = 1; p <= side; ++p) {
        try_node(level, p, q);
        try_node(p, level, q);
        try_node(p, q, level);
      }
  return found;
}

// The F5 pick of the part phase on a block part of 100 x 100 x 100 bricks
// ("block 1 101; 1 101; 1 101;", one reduced interval each way) shown in a
// "poor" picture: the shown faces' cells and edges of the index space. It
// runs inside the part, from the picture command the part loop hands over.
void PartPickOfBlock(benchmark::State& state) {
  merged_block& b = block();
  if (!b.ready) {
    state.SkipWithError(b.failure.c_str());
    return;
  }
  auto cc = std::make_unique<hf::commands::command_context>();
  run::run_context& rc = cc->run;
  const std::filesystem::path file = b.folder / "part.hf";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
      state.SkipWithError("the command file could not be written");
      return;
    }
    std::fputs("block 1 101; 1 101; 1 101; 0 1; 0 1; 0 1;\npoor\nendpart\n", f);
    std::fclose(f);
  }
  if (!rc.ws.allocate(40'000'000) || !hf::commands::set_up_run_state(rc) ||
      rc.io.units.open_named(12, file.string(), run::open_status::old_file, "part.hf") != run::io_ok ||
      rc.io.units.open_scratch(17, run::unit_form::unformatted, run::unit_access::sequential) != run::io_ok) {
    state.SkipWithError("no run for the part");
    return;
  }
  rc.ws.set_claim_limit(rc.ws.length());
  rc.io.input_unit = 12;
  // The keyword was read by the control phase; the loop reads the lists.
  std::string keyword;
  if (run::read_keyword(rc.io, " control>", keyword) != 0) {
    state.SkipWithError("no block keyword");
    return;
  }
  rc.io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
    line = "end";
    return 0;
  };
  auto pictures = std::make_unique<hg::part_picture_state>();
  pictures->part_shown_flag = 1;
  hu::pick_context pc{*b.wi, rc, *b.g, *pictures, *b.picks, cc->part.get(), nullptr};
  int32_t picked = 0, corner = 0;
  double pick_ms = 0, floor_ms = 0;
  bool measured = false;
  hf::part::part_loop_context ctx{rc, *cc->part, 0, {}, {}};
  ctx.block_picture_command = [&](hf::part::part_loop_context& c, const std::string&, hf::part::part_picture_words&) {
    if (measured) return;
    measured = true;
    const std::array<int32_t, 3>& f = c.state.sizes.full_index_counts;
    const hf::part::part_node_arrays a = hf::part::node_arrays_of(rc.ws, f[0], f[1], f[2]);
    if (a.x.size() == 0) return;
    b.wi->interface_phase_word = 3;
    b.show_picture(false);
    const std::size_t top = a.node_position(side, side, side);
    corner = static_cast<int32_t>(top) + 1;
    const hg::screen_point s0 = b.projector()(a.x[top], a.y[top], a.z[top]);
    int ox = 0, oy = 0;
    hf::platform::window::get_window_origin(ox, oy);
    const int32_t px = ox + static_cast<int32_t>(std::lround(s0.u * raster_w));
    const int32_t py = oy + static_cast<int32_t>(std::lround(s0.v * raster_h));
    pick_ms = best_of([&] {
      float h = hu::node_pick_half_depth;
      picked = hu::pick_nearest_node(pc, px, py, 1.0f, 1.0f, h, 9);
    });
    const hu::screen_point s = hu::pixel_to_screen_point(pc, px, py, 1.0f, 1.0f);
    hu::pick_ray ray;
    if (!hu::build_pick_ray(pc, s.u, s.v, hu::node_pick_half_depth, hu::pick_ray_origin::cursor, ray)) return;
    int32_t floor_found = 0;
    floor_ms = best_of([&] { floor_found = plain_outer_face_pass(a, ray); });
    benchmark::DoNotOptimize(floor_found);
    b.wi->interface_phase_word = 4;
  };
  for (auto _ : state) (void)hf::part::set_up_block_part(ctx, keyword);
  state.counters["pick_ms"] = pick_ms;
  state.counters["floor_ms"] = floor_ms;
  state.counters["ratio"] = floor_ms > 0 ? pick_ms / floor_ms : 0;
  state.counters["cores"] = std::thread::hardware_concurrency();  // the picks run on one
  if (!measured) state.SkipWithError("the part loop asked for no picture");
  else if (picked != corner) state.SkipWithError(("the pick found node " + std::to_string(picked)).c_str());
}
BENCHMARK(PartPickOfBlock)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace picking_bench
