// A middle-button drag over the merged picture of a 1000 x 1000-shell plate
// (1,002,001 nodes, 1 M faces) in the headless physical window: after a
// plain "poor" picture of the plate, a scripted drag of 20 pointer motions
// turns the view through the mouse dispatcher, each motion drawing the
// wireframe drag preview of the merge phase (the part's outline chain over
// the global node table, the shown surfaces and curves, the triad), and the
// release is followed by the redrawn picture. Counters:
// the plain picture's time, the slowest preview and the release-to-redrawn
// time, with their ratios to the plain picture (targets 0.25 and 1.5), all
// measured in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_text.h"
#include "graphics/raster/render_popup.h"
#include "graphics/selection/drag_preview.h"
#include "graphics/view/reference_grid.h"
#include "graphics/view/saved_views.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "headless_screen.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/work_space/part_records.h"
#include "run/work_space/work_space.h"
#include "ui/mouse/mouse_dispatcher.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/phase/window_startup.h"

namespace {

namespace pw = hf::platform::window;
namespace display = hf::platform::display;
using clock_type = std::chrono::steady_clock;

constexpr int plate_cells = 1000;
// A line of 1000 cells has 1001 nodes, so a node's number is 1 + i + 1001 * j, with i running
// fastest. The fill loops, the faces and the outline all rely on this numbering.
constexpr int plate_side = plate_cells + 1;
constexpr int screen_w = 1024, screen_h = 768;
constexpr int drag_motions = 20;

// Holds the plate as plain vectors on the unit square in z = 0. The same data serves both sides of
// the comparison: tables() hands it to the plain picture, and fill_work_space() writes it out as
// work space words for the preview.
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
        // The x coordinate is already pushed, so x.size() is this node's own number counted from
        // 1. The map is therefore the identity, and no node is merged into another.
        merged.push_back(static_cast<int32_t>(x.size()));
      }
    // The display word constants count from 1, hence the - 1 for the vector index.
    materials[hf::run::material_display_word - 1] = 1;
    parts[hf::run::part_display_word - 1] = 1;
    const int32_t packed = hf::merge::pack_face_word(1, 1, 0, {0, 0, 0, 0});
    const auto node = [](int i, int j) { return 1 + i + plate_side * j; };
    // A face takes six words: four node numbers around the cell, the packed word and a 0. Cell (0,
    // 0) gives nodes 1, 2, 1003, 1002. Code that counts faces divides the vector's size by 6.
    for (int j = 0; j < plate_cells; ++j)
      for (int i = 0; i < plate_cells; ++i)
        faces.insert(faces.end(), {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1), packed, 0});
  }
  // The work space the preview reads: the global node table (x, y, z,
  // merged numbers and constraint codes, N words each), the part's record
  // with its display word and its outline, the border of the plate as one
  // closed chain.
  bool fill_work_space(hf::run::work_space& ws) const {
    namespace run = hf::run;
    const auto n = static_cast<int64_t>(x.size());
    // Word 0 is a placeholder until the chain is complete. Word 1 is the chain's node count, 4 *
    // 1000 + 1 = 4001, because the starting corner is listed again at the end.
    std::vector<int32_t> outline{0, 4 * plate_cells + 1};
    const auto node = [](int i, int j) { return 1 + i + plate_side * j; };
    // Three sides of 1000 nodes each leave out their end corner, which the next side supplies. The
    // last side runs down to j = 0 and adds 1001, closing the chain on node 1. Changing one of
    // these bounds breaks the count in word 1.
    for (int i = 0; i < plate_cells; ++i) outline.push_back(node(i, 0));
    for (int j = 0; j < plate_cells; ++j) outline.push_back(node(plate_cells, j));
    for (int i = plate_cells; i > 0; --i) outline.push_back(node(i, plate_cells));
    for (int j = plate_cells; j >= 0; --j) outline.push_back(node(0, j));
    outline.push_back(0);
    // The size is now 2 + 4001 + 1 = 4004, so word 0 becomes 4003, the index from 0 of the zero
    // just pushed. This has to come before the second zero is added, which brings the array to
    // 4005 words.
    outline[0] = static_cast<int32_t>(outline.size()) - 1;
    outline.push_back(0);
    // The allocation must come first, and the || chain stops at the first step that fails, so the
    // arrays below are written only when all of them have their size.
    if (!ws.allocate(5 * n + static_cast<int64_t>(outline.size() + parts.size() + materials.size()) + 100'000) ||
        !ws.resize_ws_array(run::ws_slot::global_nodes, 5 * n) ||
        !ws.resize_ws_array(run::ws_slot::boundary_face_nodes, static_cast<int64_t>(outline.size())) ||
        !ws.resize_ws_array(run::ws_slot::part_ranges, static_cast<int64_t>(parts.size())) ||
        !ws.resize_ws_array(run::ws_slot::material_headers, static_cast<int64_t>(materials.size())))
      return false;
    const std::span<int32_t> nodes = ws.array(run::ws_slot::global_nodes);
    // The table is stored block after block, not node after node: the y of node 1 (k = 0) is at
    // index 1,002,001 and its merged number at 3,006,003.
    const auto at = [n](int block, std::size_t k) { return static_cast<std::size_t>(block * n) + k; };
    for (std::size_t k = 0; k < x.size(); ++k) {
      // The words are integers that carry the float's bit pattern; a plain conversion would turn
      // 0.5 into 0.
      nodes[at(0, k)] = std::bit_cast<int32_t>(x[k]);
      nodes[at(1, k)] = std::bit_cast<int32_t>(y[k]);
      nodes[at(2, k)] = std::bit_cast<int32_t>(z[k]);
      nodes[at(3, k)] = merged[k];
    }
    std::ranges::copy(outline, ws.array(run::ws_slot::boundary_face_nodes).begin());
    std::ranges::copy(parts, ws.array(run::ws_slot::part_ranges).begin());
    std::ranges::copy(materials, ws.array(run::ws_slot::material_headers).begin());
    return true;
  }
  // Takes the projected coordinates from g.picture, so the nodes must have been projected first;
  // plain_poor_picture calls build_reference_grid before it for that reason.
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
  // Pen 8 is current while the window is cleared, and the pen for the mesh lines is set only
  // afterwards.
  hf::graphics::set_pen_colour(g, 8);
  if (g.screen_ready) hf::platform::draw::clear_window();
  hf::graphics::set_pen_colour(g, settings.get_graphics_parameter(1));
  hf::graphics::draw_mesh_lines(g, settings, m.tables(g), 1);
}

// Wires the window interface to the graphics code through lambdas, then times three plain pictures
// and one drag. The drag runs inside a single dispatcher call and feeds itself: each preview
// callback queues the next pointer motion, and finally the button release. The lambdas refer to
// locals of this function, which must therefore outlive the dispatch.
void MouseRotationDragOfShellPlate(benchmark::State& state) {
  if (!open_headless_screen()) {
    state.SkipWithError("no headless display");
    return;
  }
  // The process id keeps runs at the same time from sharing, and at the end deleting, one folder.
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
  // The graphics state is attached only if the window was activated first; the result is false
  // when either step fails.
  g->make_window_kind_current = [&wi, &g](int32_t kind) {
    return hf::ui::activate_window_kind(*wi, kind) == 1 && hf::graphics::attach_current_window(*g, kind);
  };
  hf::graphics::set_view_extent(g->view, {0, 0, 0}, {1, 1, 0});

  hf::graphics::index_view_state index_view{};
  hf::graphics::saved_window_views saved{};
  hf::graphics::view_pan_services pan{};
  // Bundles the view state afresh at each call, so saving and rotating work on the current view
  // and matrix.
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
    // The view covers just the one character of the parameter, which has no terminating zero, and
    // is valid only during this call.
    hf::graphics::rotate_window_view(w, std::string_view(&axis, 1), degrees, v);
  };
  std::vector<double> previews;
  // After the dispatcher returns, this still holds the end of the last preview, the moment from
  // which the release time is counted.
  clock_type::time_point last_preview_end{};
  auto ws = std::make_unique<hf::run::work_space>();
  if (!m.fill_work_space(*ws)) {
    state.SkipWithError("no room for the plate's work space");
    return;
  }
  const hf::graphics::selection_model model{*ws, *g, 0, 1, static_cast<int32_t>(m.x.size())};
  hf::graphics::drag_preview_scene scene;
  scene.window_phase_word = 4;
  scene.merge_elements = m.faces;
  scene.beam_first = scene.beam_last = static_cast<int32_t>(m.faces.size() / 6);
  scene.material_headers = m.materials;
  scene.triad_on = true;
  hf::graphics::polyline_buffer polylines{.sink = hf::graphics::platform_polyline_sink()};
  hf::graphics::drag_preview_services ps;
  ps.set_colour = [](int32_t entry) {
    // Colour entries count from 1, so entry 1 takes the first default; an entry below 1 must not
    // be passed.
    hf::platform::draw::set_color(hf::platform::draw::basic_colour_defaults[static_cast<std::size_t>(entry - 1)]);
  };
  ps.clear_window = [] { hf::platform::draw::clear_window(); };
  ps.draw_polyline = [](std::span<const std::array<float, 2>> points) {
    hf::platform::draw::start_polyline();
    for (const auto& p : points) hf::platform::draw::add_vertex(p);
    hf::platform::draw::draw_polyline();
  };
  ps.character_size = [&g] { return std::array<float, 2>{g->text.char_width, g->text.char_height}; };
  ps.polylines = &polylines;
  const hf::ui::window_corners c = wi->registry.geometry[9];
  // Starting 100 pixels left of the centre and moving 10 pixels a step, the pointer goes from
  // centre - 90 at step 1 to centre + 100 at step 20.
  const int32_t px = (c.x1 + c.x2) / 2 - 100, py = (c.y1 + c.y2) / 2;  // main-window pixels, y up
  // The user's next motion comes once the preview of the last one is shown;
  // the release follows the last motion.
  const auto next_user_step = [&] {
    // The number of recorded previews is the step counter: none recorded gives step 1, and 20
    // recorded give step 21, which releases the button. The script's y is flipped, so py = 0
    // becomes 767.
    const int step = static_cast<int>(previews.size()) + 1;
    if (step <= drag_motions)
      display::script::move_pointer(px + 10 * step, screen_h - 1 - py);
    else
      display::script::release_button(2);
  };
  // Called back during the drag. If the window cannot be made current, nothing is drawn, but a
  // time is still recorded and the next step queued, so the drag still reaches its release.
  s.draw_computational_window = [&](int32_t view, float x0, float y0, float width, float height) {
    const clock_type::time_point start = clock_type::now();
    if (g->make_window_kind_current(9)) {
      const hf::graphics::picture_frame_box frame{x0, y0, width, height};
      // The frame is captured by value because ps outlives this block.
      ps.physical_picture_frame = [frame] { return std::optional<hf::graphics::picture_frame_box>(frame); };
      hf::graphics::rebuild_view_matrix(g->view, g->view.axis_scales, g->matrix);
      hf::graphics::draw_view_drag_preview(model, ps, scene, view, frame);
    }
    // Flushing before the clock is read charges pending drawing to this preview; the plain
    // pictures are timed in the same way.
    hf::platform::draw::flush_gdi();
    last_preview_end = clock_type::now();
    // The time must be recorded before next_user_step, which takes its step from the vector's
    // size; the other way round, step 1 would be queued twice.
    previews.push_back(milliseconds(last_preview_end - start));
    next_user_step();
  };
  double poor_ms = 1e300, worst_preview = 0, release_ms = 0;
  for (auto _ : state) {
    // The fastest of three rounds is the yardstick, while the slowest preview is set against it,
    // so the preview ratio is the least favourable one.
    for (int round = 0; round < 3; ++round) {
      const clock_type::time_point start = clock_type::now();
      plain_poor_picture(*g, settings, m);
      hf::platform::draw::flush_gdi();
      poor_ms = std::min(poor_ms, milliseconds(clock_type::now() - start));
    }
    // Emptying the list restarts the step count, and the first motion is queued before the
    // dispatch so that the drag has input waiting.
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
    // Counted from the end of the last preview, this covers the handling of the release as well as
    // the redrawing.
    release_ms = milliseconds(clock_type::now() - last_preview_end);
    // The maximum of an empty list must not be dereferenced; a drag without previews is reported
    // as an error below.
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
// One iteration is fixed because it already holds the three plain rounds and a whole drag.
BENCHMARK(MouseRotationDragOfShellPlate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
