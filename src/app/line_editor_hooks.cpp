// The line editor's services: its window is the registry's window of kind
// 10, its picture is viewport 3 of the picture drivers, its generated lines
// are the reader's line source 14, and a drag reads the platform's events.
#include "app/line_editor_hooks.h"

#include "geometry/curves_2d/line_editor/generated_commands.h"
#include "geometry/curves_2d/line_editor/line_editor_events.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/picture/picture_frame.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "ui/command_window/line_editor.h"
#include "ui/window_system/window_registry.h"

namespace hf::app {

namespace {

constexpr auto editor_kind = static_cast<std::size_t>(ui::window_kind::line_editing);

// Closing the window keeps its last corners for the next opening and takes
// the keyboard and the hover from the editor.
void close_editor_window(geometry::line_editor_session& s, ui::window_interface& wi) {
  const int32_t id = wi.registry.kind_window_id[editor_kind];
  if (id == 0) return;
  ui::close_window_of_kind(wi.registry, id);
  s.state.hover_control = 0;
  wi.curve_editor_focus = 0;
}

// Before a repaint: the window's present origin, size and corners become
// the editor's, so that the redraw lays it out for the size it has.
void record_editor_geometry(geometry::line_editor_session& s, const ui::window_interface& wi) {
  const ui::window_placement& p = wi.registry.placement[editor_kind];
  s.state.origin_x = p.origin_x;
  s.state.origin_y = p.origin_y;
  s.state.extent_width = p.current_width;
  s.state.extent_height = p.current_height;
}

}  // namespace

void install_line_editor_hooks(commands::command_context& cc, picture_layer& layer, ui::window_interface& wi) {
  geometry::line_editor_session& s = cc.line_editor;
  cc.curves_2d.line_editor = &s;
  graphics::graphics_state& g = layer.graphics;
  geometry::line_editor_services& sv = s.services;

  sv.window_handle = [&wi](int32_t k) { return ui::get_window_handle(wi.registry, k); };
  sv.create_window = [&wi](int32_t left, int32_t right, int32_t bottom, int32_t top, std::string_view name) {
    const int32_t id = ui::open_standard_window(wi.registry, ui::window_corners{left, right, bottom, top}, name,
                                                static_cast<int32_t>(editor_kind));
    if (id != 0) wi.curve_editor_focus = 1;  // the new window takes the keyboard
    return id;
  };
  sv.close_window = [&s, &wi] { close_editor_window(s, wi); };
  sv.flush_drawing = [&wi](int32_t n) { ui::flush_drawing(wi.registry, n); };
  sv.beep = [&wi] { ui::beep(wi); };
  sv.character_cell_size = [&wi] {
    return std::array<int32_t, 2>{wi.command.font_cell_width, wi.command.font_cell_height};
  };
  sv.placement = [&wi] {
    const ui::window_corners& c = wi.registry.geometry[editor_kind];
    return std::array<int32_t, 4>{c.x1, c.x2, c.y1, c.y2};
  };
  sv.store_placement = [&wi](const std::array<int32_t, 4>& c) {
    wi.registry.geometry[editor_kind] = ui::window_corners{c[0], c[1], c[2], c[3]};
  };
  sv.define_viewport = [&g](float x1, float x2, float y1, float y2, int32_t viewport, int32_t kind) {
    graphics::define_viewport(g, x1, x2, y1, y2, viewport, kind);
  };
  sv.select_viewport = [&g](int32_t viewport) { return graphics::select_viewport(g, viewport); };
  sv.set_pen_colour = [&g](int32_t index) { graphics::set_pen_colour(g, index); };
  sv.draw_clipped_segment = [&g](float x1, float y1, float x2, float y2) {
    graphics::draw_clipped_segment(g, x1, y1, x2, y2);
  };
  sv.draw_octagon_marker = [&g](float u, float v, float scale) { graphics::draw_octagon_marker(g, u, v, scale); };
  sv.curve_count = [&cc] { return cc.curves_2d.curve2d_count; };
  sv.start_generated_source = [&wi] { wi.command.source = ui::line_source::curve_editor; };
  sv.defer_exposes = [&wi](int32_t window) {
    int32_t id = window;
    ui::flush_pending_events(wi.registry, id);
  };
  sv.restore_output_state = [](int32_t type, int32_t value, int32_t x, int32_t y) {
    ui::restore_output_state(type, value, x, y);
  };

  wi.curve_editor.open_window = [&s] { geometry::open_line_editor_window(s); };
  wi.curve_editor.reset_hover = [&s] { s.state.hover_control = 0; };
  wi.curve_editor.handle_event = [&s](int32_t type, int32_t value, int32_t x, int32_t y) {
    geometry::handle_line_editor_event(s, type, value, x, y);
  };
  wi.curve_editor.redraw = [&s, &wi] {
    if (ui::get_window_handle(wi.registry, -static_cast<int32_t>(editor_kind)) == 0) return;
    record_editor_geometry(s, wi);
    platform::draw::set_color({0, 0, 0});
    platform::draw::fill_rectangle(0, 0, static_cast<float>(s.state.extent_width),
                                   static_cast<float>(s.state.extent_height));
    geometry::redraw_line_editor_window(s, 1);
  };
  wi.curve_editor.next_command = [&s](std::string& line, int32_t& length) {
    return geometry::next_generated_command(s, line, length);
  };
}

}  // namespace hf::app
