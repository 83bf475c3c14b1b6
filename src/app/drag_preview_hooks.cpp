// The view-drag preview of the two picture windows, fed from the run's work
// space, the current part and the merge phase of the last picture.
#include "app/drag_preview_hooks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/selection/drag_preview.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/entry_glue.h"
#include "ui/picking/object_selection_picks.h"

namespace hf::app {

namespace drag_preview_wiring {

// Compared with interface_phase_word, and so chosen after the part phases have been ruled out.
constexpr int32_t merge_phase_word = 4;
constexpr int32_t hardware_option_code = 10;

// What the hook keeps from one motion to the next: the polyline buffer of
// the window drawn in, the current part's coordinates as reals and its
// visible index lines.
struct drag_preview_scratch {
  // The buffer writes through the platform sink and lives as long as the hook, so each motion
  // reuses it.
  graphics::polyline_buffer polylines{.sink = graphics::platform_polyline_sink()};
  // Kept between motions so that resizing to an unchanged grid needs no new allocation.
  std::vector<float> x, y, z;
  std::vector<int32_t> lines;
};

// Both phase words draw from cc.part, which the caller must still test, as a part phase can be
// current with no part present.
bool is_part_phase(int32_t phase) { return phase == 3 || phase == 10; }

// Colour entries count from 1, so entry 1 reads table[0]. An entry below 1 or past the table
// changes nothing, and drawing goes on in the colour set before.
void set_basic_colour(int32_t entry) {
  const auto& table = platform::draw::basic_colour_defaults;
  if (entry < 1 || entry > static_cast<int32_t>(table.size())) return;
  platform::draw::set_color(table[static_cast<std::size_t>(entry - 1)]);
}

// Feeds one vertex list to the platform between begin and finish; the pair passed in decides
// whether it becomes an open polyline or a filled polygon. An empty span still calls both.
template <class Begin, class Finish>
void platform_points(std::span<const std::array<float, 2>> points, Begin begin, Finish finish) {
  begin();
  for (const auto& p : points) platform::draw::add_vertex(p);
  finish();
}

// The current part as the index-line preview reads it; false when its node
// arrays do not hold the full grid.
bool fill_part_source(run::run_context& rc, part::part_phase_state& st, drag_preview_scratch& scratch,
                      graphics::index_grid_source& p) {
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  // Tested before the product, since two negative counts would multiply to a positive one and pass
  // the size test below.
  if (f[0] < 1 || f[1] < 1 || f[2] < 1) return false;
  // Widened before the first multiplication: 2000 x 2000 x 1000 nodes make 4,000,000,000, which
  // does not fit in 32 bits.
  const int64_t count = int64_t{f[0]} * f[1] * f[2];
  const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, f[0], f[1], f[2]);
  // The shortest of the four arrays decides. A 10 x 10 x 10 grid needs 1000 entries, so a status
  // array of 900 refuses the part even when the coordinates are complete. The scratch is still
  // untouched at this point.
  if (static_cast<int64_t>(std::min({nodes.x.size(), nodes.y.size(), nodes.z.size(), nodes.status.size()})) < count)
    return false;
  const auto n = static_cast<std::size_t>(count);
  scratch.x.resize(n);
  scratch.y.resize(n);
  scratch.z.resize(n);
  for (std::size_t m = 0; m < n; ++m) {
    scratch.x[m] = nodes.x[m];
    scratch.y[m] = nodes.y[m];
    scratch.z[m] = nodes.z[m];
  }
  // The lines the index pictures show: the edges of the shown faces and the
  // edges shown on their own.
  const part::region_display_flags flags = part::part_region_display_flags(rc.ws, st);
  // A negative count must become 0 here, because the cast to size_t below would turn it into an
  // enormous length.
  const int32_t column_words = std::max(flags.edge_column_words, 0);
  // Assigned rather than resized, so that every word starts at zero and no line marked in the
  // previous motion stays visible.
  scratch.lines.assign(3 * static_cast<std::size_t>(column_words), 0);
  const part::attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
  attributes.mark_visible_lines(flags.faces, flags.face_column_words, flags.edges, scratch.lines, column_words);
  p.reduced_counts = st.space.reduced_index_counts;
  for (std::size_t d = 0; d < 3; ++d) p.maps[d] = st.space.reduced_index_maps[d];
  p.edge_bits = scratch.lines;
  p.column_words = column_words;
  p.full_counts = f;
  p.node_x = scratch.x;
  p.node_y = scratch.y;
  p.node_z = scratch.z;
  // Direction d picks the live test, and the edge runs from the given node to the next one along
  // d: d = 1 at (4, 2, 7) tests j from 2 to 3 with i = 4 and k = 7.
  p.edge_is_live = [live = part::live_test_context{nodes.status, f[0], f[1], f[2], st.space}](
                       int32_t d, int32_t i, int32_t j, int32_t k) {
    if (d == 0) return part::i_edge_is_live(live, i, i + 1, j, k) != 0;
    if (d == 1) return part::j_edge_is_live(live, i, j, j + 1, k) != 0;
    return part::k_edge_is_live(live, i, j, k, k + 1) != 0;
  };
  // Kind 2 is passed on; every other value becomes 1.
  p.coordinate_kind = st.copy.part_coordinate_kind == 2 ? 2 : 1;
  p.degrees_to_radians = rc.constants.degrees_to_radians;
  return true;
}

}  // namespace drag_preview_wiring

// Each call gathers the scene and services afresh from the referenced state, so a part or phase
// changed between two motions is picked up. What persists is the scratch.
std::function<void(int32_t view, float x0, float y0, float width, float height)> make_drag_preview_hook(
    commands::command_context& cc, picture_layer& pictures, part_picture_layer& part_pictures,
    ui::window_interface& wi) {
  namespace d = drag_preview_wiring;
  // Shared because std::function copies its closure: copies of the hook then use the same buffers.
  auto scratch = std::make_shared<d::drag_preview_scratch>();
  return [&cc, &pictures, &part_pictures, &wi, scratch](int32_t view, float x0, float y0, float width,
                                                          float height) {
    graphics::graphics_state& g = pictures.graphics;
    if (view != graphics::preview_physical_window && view != graphics::preview_computational_window) return;
    const int32_t kind = view == graphics::preview_physical_window ? 9 : 8;
    // Must come before any drawing, which goes to the current window. A missing hook and a refusal
    // both end the preview here.
    if (!g.make_window_kind_current || !g.make_window_kind_current(kind)) return;
    platform::draw::set_line_width(1);
    // The matrix has to follow the dragged view before g is handed to physical_selection_model
    // below.
    graphics::rebuild_view_matrix(g.view, g.view.axis_scales, g.matrix);

    run::run_context& rc = cc.run;
    const int32_t phase = wi.interface_phase_word;
    const graphics::selection_model model = ui::physical_selection_model(rc, g, part_pictures.state);
    const graphics::picture_frame_box frame{x0, y0, width, height};

    graphics::drag_preview_scene scene;
    scene.window_phase_word = phase;
    scene.index_view = &part_pictures.state.index_view;
    scene.measured_faces = rc.ws.array(run::ws_slot::picture_items);
    scene.material_headers = rc.ws.array(run::ws_slot::material_headers);
    // Declared outside the branch because scene.part points to it until the draw call at the end.
    graphics::index_grid_source part_source;
    if (d::is_part_phase(phase) && cc.part) {
      // When the node arrays are too short, scene.part stays unset, but the rest of the scene is
      // still drawn.
      if (d::fill_part_source(rc, *cc.part, *scratch, part_source)) scene.part = &part_source;
      scene.measured_face_count = cc.part->elm_selection_count;
    } else if (phase == d::merge_phase_word && pictures.last_merge) {
      const merge::merge_context& mc = *pictures.last_merge;
      scene.measured_face_count = mc.phase.labels.interface_item_count;
      scene.merge_elements = rc.ws.array(run::ws_slot::merge_face_table);
      // The beams are bounded by two record counts: 120 face records and a line count of 150 give
      // 120 and 150.
      scene.beam_first = mc.faces.face_record_count;
      scene.beam_last = mc.faces.line_record_count;
    }
    const ui::mouse_action_services& m = wi.mouse_actions;
    // Any one of three sources is enough, and each hook is tested before it is called. The option
    // counts as on when the query returns the very code it was asked for.
    scene.hardware_picture = wi.picture_layout.hardware_graphics_word != 0 ||
                             (m.hardware_graphics_word && m.hardware_graphics_word() != 0) ||
                             (m.query_graphics_option && m.query_graphics_option(d::hardware_option_code) ==
                                                             d::hardware_option_code);
    scene.triad_on = rc.pictures.triad_flag == 1;

    graphics::drag_preview_services s;
    s.show_busy_cursor = [] { platform::show_busy_cursor(); };
    s.show_arrow_cursor = [] { platform::show_arrow_cursor(); };
    s.set_colour = d::set_basic_colour;
    s.clear_window = [] { platform::draw::clear_window(); };
    s.flush_drawing = [](int32_t) { platform::draw::flush_gdi(); };
    s.draw_polyline = [](std::span<const std::array<float, 2>> points) {
      d::platform_points(points, platform::draw::start_polyline, platform::draw::draw_polyline);
    };
    s.fill_polygon = [](std::span<const std::array<float, 2>> points) {
      d::platform_points(points, platform::draw::begin_polygon, platform::draw::fill_polygon);
    };
    s.character_size = [&g] { return std::array<float, 2>{g.text.char_width, g.text.char_height}; };
    // The frame is offered for the physical window alone; the computational window gets an empty
    // optional.
    s.physical_picture_frame = [view, frame]() -> std::optional<graphics::picture_frame_box> {
      if (view != graphics::preview_physical_window) return std::nullopt;
      return frame;
    };
    s.polylines = &scratch->polylines;
    graphics::draw_view_drag_preview(model, s, scene, view, frame);
  };
}

// Needs just a colour, a polygon fill and the pane's geometry, so the other preview services stay
// unset.
std::function<void()> make_pane_margin_hook(picture_layer& pictures, ui::window_interface& wi) {
  namespace d = drag_preview_wiring;
  return [&pictures, &wi] {
    graphics::graphics_state& g = pictures.graphics;
    if (!g.make_window_kind_current || !g.make_window_kind_current(8)) return;
    const ui::picture_window_geometry& c = wi.picture_layout.computational;
    const ui::pane_rectangle& pane = wi.picture_layout.computational_pane;
    graphics::drag_preview_services s;
    s.set_colour = d::set_basic_colour;
    s.fill_polygon = [](std::span<const std::array<float, 2>> points) {
      d::platform_points(points, platform::draw::begin_polygon, platform::draw::fill_polygon);
    };
    // The window's size in its drawing units, and the pane inside it.
    s.index_window_size = {static_cast<float>(c.extent_width), static_cast<float>(c.extent_height)};
    // The order is left, right, bottom, top, unlike the origin and size of a picture frame.
    s.index_pane = {pane.left, pane.right, pane.bottom, pane.top};
    graphics::mask_index_pane_margins(s);
    // Flushed directly, as s carries no flush_drawing service here.
    platform::draw::flush_gdi();
  };
}

}  // namespace hf::app
