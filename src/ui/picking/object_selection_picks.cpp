// The object selection's picks over the program's physical window: the
// selection routines of the graphics layer get their window, events,
// feedback drawing and console through the services built here.
#include "ui/picking/object_selection_picks.h"

#include <algorithm>
#include <limits>

#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/selection/object_selection_set.h"
#include "graphics/selection/rubber_band_selection.h"
#include "graphics/selection/selection_highlight.h"
#include "merge/merge_state.h"
#include "platform/draw/drawing.h"
#include "platform/entry_glue.h"
#include "platform/window/event_ring.h"
#include "run/run_context.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace object_selection_detail {

// Binds the object selection routines of the graphics layer to the program's physical window. Each
// pick, draw or clear call builds a model of what can be selected and a set of window services as
// callbacks, then passes both on with the selection in pc.g. That selection is the state shared
// between calls: a pick fills it, and the draw, clear, next, kind and count calls work on it
// later. Counts and members come back limited to the range of int32_t.
constexpr int32_t physical_kind = 9;
constexpr int32_t hardware_option = 10;  // the "H.W." picture button
constexpr int32_t left_button_type = 1;

// The picture of the physical window in window units: the device map of
// the last picture (pixels) times the window units a pixel.
graphics::picture_frame_box physical_frame(const pick_context& pc) {
  // The third and fourth products serve as the frame's width and height, so a device map whose
  // scales are still 0 gives an empty frame. An offset of 200 pixels at 0.5 units a pixel becomes
  // 100 units.
  const graphics::view_device_transform& d = pc.g.device;
  const picture_window_geometry& p = pc.wi.picture_layout.physical;
  return {d.x_offset * p.scale_x, d.y_offset * p.scale_y, d.x_scale * p.scale_x, d.y_scale * p.scale_y};
}

// Three sources are asked in turn and the first that says yes ends the test. Both callbacks are
// optional, so each is tested before it is called. The option query answers with the option's own
// number when it is on, hence the comparison of 10 with 10.
bool hardware_picture_on(const window_interface& wi) {
  const mouse_action_services& m = wi.mouse_actions;
  return wi.picture_layout.hardware_graphics_word != 0 ||
         (m.hardware_graphics_word && m.hardware_graphics_word() != 0) ||
         (m.query_graphics_option && m.query_graphics_option(hardware_option) == hardware_option);
}

// Negative values become 0 and 3000000000 becomes 2147483647. A caller for whom -1 has a meaning
// must test for it before clamping, as pick_geometry_items does.
int32_t clamp_item(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace object_selection_detail

// The surface count is a copy taken here, 0 when no counting callback is set. A model kept while
// surfaces come or go would hold an old count, so the functions below build a new one for each
// call.
graphics::selection_model physical_selection_model(run::run_context& rc, const graphics::graphics_state& g,
                                                   const graphics::part_picture_state& part_pictures) {
  const int32_t surfaces = part_pictures.surface_count ? part_pictures.surface_count() : 0;
  return graphics::selection_model{rc.ws, g, surfaces, rc.state.get_state_word(run::state_word::parts_started),
                                   merge::global_node_table(rc).node_count};
}

graphics::selection_model physical_selection_model(pick_context& pc) {
  return physical_selection_model(pc.run, pc.g, pc.part_pictures);
}

// The callbacks hold references to pc and to the window interface and graphics state behind it, so
// these must outlive the result just as polylines must. Capturing the local names wi and g by
// reference is valid after the return, because they refer to those longer-lived objects.
graphics::selection_window_services physical_selection_services(pick_context& pc,
                                                                graphics::polyline_buffer& polylines) {
  namespace d = object_selection_detail;
  namespace pw = platform::window;
  window_interface& wi = pc.wi;
  graphics::graphics_state& g = pc.g;
  graphics::selection_window_services w;
  // The window is looked up by its negated kind, -9, and a handle of 0 is reported as failure.
  w.make_physical_current = [&wi] { return get_window_handle(wi.registry, -d::physical_kind) != 0; };
  // The frame is worked out at each call, so a picture drawn after the services were built is
  // taken into account. This one hands back an empty frame as it is, while the next service turns
  // it into no value.
  w.picture_frame = [&pc] { return d::physical_frame(pc); };
  w.physical_picture_frame = [&pc]() -> std::optional<graphics::picture_frame_box> {
    const graphics::picture_frame_box f = d::physical_frame(pc);
    // The negated comparison also rejects a NaN extent, which a test for <= 0 would let through.
    if (!(f.width > 0.0f) || !(f.height > 0.0f)) return std::nullopt;  // no picture drawn yet
    return f;
  };
  w.window_units = [&wi] {
    const picture_window_geometry& p = wi.picture_layout.physical;
    // The values go in by position: extents, origin, then units a pixel. They are all plain
    // numbers, so a swapped pair would still compile.
    return graphics::physical_window_units{static_cast<float>(p.extent_width), static_cast<float>(p.extent_height),
                                           static_cast<float>(p.origin_x), static_cast<float>(p.origin_y),
                                           p.scale_x, p.scale_y};
  };
  w.set_xor_drawing = [&g](int32_t mode) { graphics::set_xor_drawing(g, mode); };
  w.set_face_direction_colour = [&g](int32_t code) { graphics::set_face_direction_colour(g, code); };
  w.set_line_width = [](int32_t width) { platform::draw::set_line_width(width); };
  w.flush_drawing = [&wi](int32_t code) { flush_drawing(wi.registry, code); };
  // The vertices must come between the start and the draw call, which together make one polyline.
  w.draw_window_polyline = [](std::span<const std::array<float, 2>> points) {
    platform::draw::start_polyline();
    for (const auto& p : points) platform::draw::add_vertex(p);
    platform::draw::draw_polyline();
  };
  w.polylines = &polylines;
  // The quit event becomes an empty result, which tells a routine waiting for events that no more
  // will come.
  w.read_event = []() -> std::optional<graphics::selection_event> {
    int16_t value = 0;
    int32_t x = 0, y = 0;
    const int32_t type = pw::read_event(value, x, y);
    if (type == pw::event::quit_seen) return std::nullopt;
    return graphics::selection_event{type, value, x, y};
  };
  // A waiting quit tests as no event here; it shows itself when read_event is called.
  w.test_event = [] {
    const int32_t t = pw::test_event();
    return t != 0 && t != pw::event::quit_seen;
  };
  w.flush_pending_events = [&wi](int32_t window) { flush_pending_events(wi.registry, window); };
  w.restore_output_state = [](const graphics::selection_event& e) { restore_output_state(e.type, e.value, e.x, e.y); };
  w.show_busy_cursor = [] { platform::show_busy_cursor(); };
  w.show_arrow_cursor = [] { platform::show_arrow_cursor(); };
  w.beep = [&wi] { beep(wi); };
  w.console_line = [&wi](std::string_view text) { node_move_console_error(wi, {text}, false); };
  w.hardware_picture = [&wi] { return d::hardware_picture_on(wi); };
  return w;
}

// The button type is fixed to the left button whatever the dispatcher passes, and flag has no
// effect on the pick.
int32_t pick_geometry_items(pick_context& pc, graphics::polyline_buffer& polylines, int32_t mode, int32_t x,
                            int32_t y, int32_t flag, int32_t item_kind) {
  (void)flag;
  const graphics::selection_model m = physical_selection_model(pc);
  const graphics::selection_window_services w = physical_selection_services(pc, polylines);
  const int64_t n = graphics::rubber_band_select_objects(m, w, pc.g.selection, mode, x, y,
                                                         object_selection_detail::left_button_type, item_kind);
  // -1 (nothing done) reaches the dispatcher as a negative count: no readout.
  return n < 0 ? -1 : object_selection_detail::clamp_item(n);
}

void draw_index_selection(pick_context& pc, graphics::polyline_buffer& polylines, int32_t mode) {
  const graphics::selection_model m = physical_selection_model(pc);
  const graphics::selection_window_services w = physical_selection_services(pc, polylines);
  graphics::draw_object_selection(m, w, pc.g.selection, mode);
}

// Window services are needed as well as the selection, because the highlight on the screen has to
// be erased along with the members.
void clear_index_selection(pick_context& pc, graphics::polyline_buffer& polylines) {
  const graphics::selection_model m = physical_selection_model(pc);
  const graphics::selection_window_services w = physical_selection_services(pc, polylines);
  graphics::clear_object_selection(m, w, pc.g.selection);
}

// To walk the members, start with n = 0 and pass each result back in until 0 is returned. A
// negative result from the selection is clamped to 0 and so ends the walk too.
int32_t next_selected_index_item(pick_context& pc, int32_t n) {
  return object_selection_detail::clamp_item(graphics::next_selected_object(pc.g.selection, n));
}

int32_t get_index_selection_kind(const pick_context& pc) { return graphics::get_object_selection_kind(pc.g.selection); }

int32_t count_selected_index_items(const pick_context& pc) {
  return object_selection_detail::clamp_item(graphics::count_selected_objects(pc.g.selection));
}

}  // namespace hf::ui
