// A middle-button drag over the merged picture of a 1000 x 1000-shell plate
// (1,002,001 nodes, 1 M faces) in the headless physical window: after a
// plain "poor" picture of the plate, a scripted drag of 20 pointer motions
// turns the view through the mouse dispatcher, each motion drawing the quick
// preview, and the release is followed by the redrawn picture. Counters:
// the plain picture's time, the slowest preview and the release-to-redrawn
// time, with their ratios to the plain picture (targets 0.25 and 1.5), all
// measured in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/rotation_preview.h"
#include "graphics/picture/window_text.h"
#include "graphics/raster/render_popup.h"
#include "graphics/view/reference_grid.h"
#include "graphics/view/saved_views.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "headless_screen.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/work_space/part_records.h"
#include "ui/mouse/mouse_dispatcher.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/window_startup.h"

namespace {

namespace pw = hf::platform::window;
namespace display = hf::platform::display;
using clock_type = std::chrono::steady_clock;

constexpr int plate_cells = 1000;
constexpr int plate_side = plate_cells + 1;
constexpr int screen_w = 1024, screen_h = 768;
constexpr int drag_motions = 20;

struct shell_plate {
  std::vector<float> x, y, z;
  std::vector<int32_t> merged, faces;
  std::vector<int32_t> materials = std::vector<int32_t>(hf::run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(hf::run::part_range_words, 0);
  shell_plate() {
    for (int j = 0; j < plate_side; ++j)
      for (int i = 0; i < plate_side; ++i) {
        x.push_back(static_cast<float>(i) / plate_cells);
        y.push_back(static_cast<float>(j) / plate_cells);
        z.push_back(0.0f);
        merged.push_back(static_cast<int32_t>(x.size()));
      }
    materials[hf::run::material_display_word - 1] = 1;
    parts[hf::run::part_display_word - 1] = 1;
    const int32_t packed = hf::merge::pack_face_word(1, 1, 0, {0, 0, 0, 0});
    const auto node = [](int i, int j) { return 1 + i + plate_side * j; };
    for (int j = 0; j < plate_cells; ++j)
      for (int i = 0; i < plate_cells; ++i)
        faces.insert(faces.end(), {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1), packed, 0});
  }
  hf::graphics::mesh_line_tables tables(const hf::graphics::graphics_state& g) const {
    hf::graphics::mesh_line_tables t;
    t.u = g.picture.u;
    t.v = g.picture.v;
    t.w = g.picture.w;
    t.faces = faces;
    t.n3d = 0;
    t.n2d = t.n1d = static_cast<int32_t>(faces.size() / 6);
    t.node_map = merged;
    t.material_headers = materials;
    t.part_ranges = parts;
    t.front_clip_depth = g.picture.front_clip_depth;
    return t;
  }
};

bool open_headless_screen() { return hf::bench_support::open_headless_screen(screen_w, screen_h); }

double milliseconds(clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The plain "poor" picture: every node projected, every face drawn.
void plain_poor_picture(hf::graphics::graphics_state& g, const hf::run::common_settings& settings,
                        const shell_plate& m) {
  hf::graphics::build_reference_grid(g.view, g.matrix, g.picture, m.x, m.y, m.z, m.merged);
  if (hf::graphics::select_viewport(g, 1) == 0) return;
  hf::graphics::set_pen_colour(g, 8);
  if (g.screen_ready) hf::platform::draw::clear_window();
  hf::graphics::set_pen_colour(g, settings.get_graphics_parameter(1));
  hf::graphics::draw_mesh_lines(g, settings, m.tables(g), 1);
}

void MouseRotationDragOfShellPlate(benchmark::State& state) {
  if (!open_headless_screen()) {
    state.SkipWithError("no headless display");
    return;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hf_mouse_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "bin");
  auto wi = std::make_unique<hf::ui::window_interface>();
  wi->windows_exist = true;
  wi->gui_flag = 1;
  wi->services.beep = [] {};
  hf::ui::start_window_interface(*wi, {{(folder / "bin" / "hexforge").string()}, folder.string()});
  hf::ui::layout_physical_window(*wi, wi->registry.geometry[9], 1);
  wi->interface_phase_word = 4;

  const shell_plate m;
  auto g = std::make_unique<hf::graphics::graphics_state>();
  hf::run::common_settings settings;
  g->make_window_kind_current = [&wi, &g](int32_t kind) {
    return hf::ui::activate_window_kind(*wi, kind) == 1 && hf::graphics::attach_current_window(*g, kind);
  };
  hf::graphics::set_view_extent(g->view, {0, 0, 0}, {1, 1, 0});

  hf::graphics::index_view_state index_view{};
  hf::graphics::saved_window_views saved{};
  hf::graphics::view_pan_services pan{};
  const auto views = [&] { return hf::graphics::window_views{g->view, g->matrix, index_view, saved, pan}; };
  hf::ui::mouse_action_services& s = wi->mouse_actions;
  s.query_graphics_option = [](int32_t code) { return hf::graphics::first_graphics_option_state(code); };
  s.view_zoom = [&g](int32_t) { return g->view.zoom_factor; };
  s.save_window_view = [views](int32_t v) {
    hf::graphics::window_views w = views();
    hf::graphics::save_window_view(w, v);
  };
  s.rotate_window_view = [views](char axis, float degrees, int32_t v) {
    hf::graphics::window_views w = views();
    hf::graphics::rotate_window_view(w, std::string_view(&axis, 1), degrees, v);
  };
  std::vector<double> previews;
  clock_type::time_point last_preview_end{};
  const auto node_point = [&m](int32_t n, std::array<float, 3>& p) {
    if (n < 1 || n > static_cast<int32_t>(m.x.size())) return false;
    const auto k = static_cast<std::size_t>(n - 1);
    p = {m.x[k], m.y[k], m.z[k]};
    return true;
  };
  const hf::ui::window_corners c = wi->registry.geometry[9];
  const int32_t px = (c.x1 + c.x2) / 2 - 100, py = (c.y1 + c.y2) / 2;  // main-window pixels, y up
  // The user's next motion comes once the preview of the last one is shown;
  // the release follows the last motion.
  const auto next_user_step = [&] {
    const int step = static_cast<int>(previews.size()) + 1;
    if (step <= drag_motions)
      display::script::move_pointer(px + 10 * step, screen_h - 1 - py);
    else
      display::script::release_button(2);
  };
  s.draw_computational_window = [&](int32_t, float, float, float, float) {
    const clock_type::time_point start = clock_type::now();
    hf::graphics::draw_rotation_preview(*g, m.tables(*g), node_point, settings.get_graphics_parameter(1));
    hf::platform::draw::flush_gdi();
    last_preview_end = clock_type::now();
    previews.push_back(milliseconds(last_preview_end - start));
    next_user_step();
  };
  double poor_ms = 1e300, worst_preview = 0, release_ms = 0;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      const clock_type::time_point start = clock_type::now();
      plain_poor_picture(*g, settings, m);
      hf::platform::draw::flush_gdi();
      poor_ms = std::min(poor_ms, milliseconds(clock_type::now() - start));
    }
    previews.clear();
    display::script::clear();
    next_user_step();
    int32_t ready = 0, length = 0;
    hf::ui::command_line_text line;
    line.fill(' ');
    hf::ui::dispatch_graphics_mouse_event(*wi, 2, 1, px, py, ready, line, length, 9);
    // The queued graphics-mode line asks for the picture again.
    plain_poor_picture(*g, settings, m);
    hf::platform::draw::flush_gdi();
    release_ms = milliseconds(clock_type::now() - last_preview_end);
    worst_preview = previews.empty() ? 0 : *std::max_element(previews.begin(), previews.end());
  }
  state.counters["poor_ms"] = poor_ms;
  state.counters["previews"] = static_cast<double>(previews.size());
  state.counters["worst_preview_ms"] = worst_preview;
  state.counters["preview_ratio"] = worst_preview / poor_ms;
  state.counters["release_ms"] = release_ms;
  state.counters["release_ratio"] = release_ms / poor_ms;
  if (previews.empty()) state.SkipWithError("the drag drew no preview");
  std::filesystem::remove_all(folder);
}
BENCHMARK(MouseRotationDragOfShellPlate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
