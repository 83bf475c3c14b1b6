// Fills the mouse actions of the zoom and frame drags, the feedback drawing
// modes and the window highlight, and hands the highlight what it draws
// through: the window layer's flush, the physical window's scale, the
// picked point of the Graphics Environment readout and the items of labels.
#include "app/view_drag_hooks.h"

#include <array>
#include <climits>
#include <memory>
#include <span>

#include "commands/command_context.h"
#include "graphics/display/radius_grid_zoom.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "graphics/selection/selected_geometry_highlight.h"
#include "graphics/view/polyline_buffer.h"
#include "platform/draw/drawing.h"
#include "ui/windows/pending_refresh.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/graphics_panel/surface_edge_numbering.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/object_selection_picks.h"
#include "ui/picking/set_editing_panel.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/view_drag_state.h"
#include "ui/picking/view_drags.h"
#include "ui/point_sets/point_set_panel.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_data_slots.h"
#include "ui/window_system/window_registry.h"

namespace hf::app {

namespace view_drag_wiring {

constexpr int32_t physical_kind = 9;

// The item a highlighted label names, drawn over the physical window's
// picture through its frame (or the whole window) as the last picture left
// the view-to-pixel map.
void draw_labelled_item(const picking_install& in, graphics::polyline_buffer& polylines, int32_t kind, int32_t a,
                        int32_t b) {
  graphics::graphics_state& g = in.pictures.graphics;
  const graphics::selection_model model = ui::physical_selection_model(in.cc.run, g, in.part_pictures.state);
  graphics::selection_window_services w;
  w.make_physical_current = [&g] { return g.make_window_kind_current && g.make_window_kind_current(physical_kind); };
  w.picture_frame = [&g, &wi = in.wi] {
    const graphics::view_device_transform& d = g.device;
    const float sx = wi.picture_layout.physical.scale_x, sy = wi.picture_layout.physical.scale_y;
    return graphics::picture_frame_box{d.x_offset * sx, d.y_offset * sy, d.x_scale * sx, d.y_scale * sy};
  };
  w.set_line_width = [](int32_t width) { platform::draw::set_line_width(width); };
  w.polylines = &polylines;
  switch (kind) {
    case 1: graphics::draw_selected_surface_physical(model, w, a); break;
    case 3: graphics::draw_selected_surface_edge_physical(model, w, a, b); break;
    case 4: graphics::draw_selected_curve_physical(model, w, a); break;
    case 9: graphics::draw_selected_part_physical(model, w, a); break;
    default: break;
  }
}

}  // namespace view_drag_wiring

void install_view_drag_hooks(picking_install& in) {
  ui::mouse_action_services& m = in.wi.mouse_actions;
  graphics::graphics_state& g = in.pictures.graphics;
  ui::window_interface& wi = in.wi;
  ui::pick_context& pc = in.context;

  m.zoom_view_by_drag = [&pc](int32_t view, int32_t y, int32_t type, float base) {
    ui::zoom_view_drag(pc, view, y, type, base);
  };
  m.frame_view_by_drag = [&pc](int32_t view, int32_t x, int32_t y, int32_t type) {
    ui::frame_view_drag(pc, view, x, y, type);
  };
  // The framed box of the physical view: the radius-grid surfaces narrowed
  // to the cells inside it and the model box they cover. The view-action
  // flag, which the frame and rotation drags read, says that such a box was
  // found: a radius-grid surface without a zoom window to narrow gives none,
  // and its frame stays a plain one rather than centring on an extent that
  // did not change.
  ui::view_drag_state& drags = pc.picks.view_drags;
  drags.framed_model_box = [&cc = in.cc, &g, &drags](const std::array<float, 4>& r, std::array<float, 6>& box) {
    constexpr float undefined = 3.16e18f;
    std::array<float, 3> low{undefined, undefined, undefined}, high{-undefined, -undefined, -undefined};
    const int32_t grids = graphics::find_radius_grid_zoom_windows(
        cc.run.ws, cc.surface_definitions.surface_count, g.view, g.matrix, true, {r[0], r[2], r[1], r[3]}, low, high);
    box = {low[0], high[0], low[1], high[1], low[2], high[2]};
    const bool found = low[0] < high[0] && low[1] < high[1] && low[2] < high[2];
    drags.view_action_flag = grids == 1 && found ? 1 : 0;
    return found;
  };
  m.view_action_flag = [&drags] { return drags.view_action_flag; };

  // Feedback drawing: exclusive-or, face-direction colours, the wait cursor.
  g.flush_drawing = [&wi](int32_t code) { ui::flush_drawing(wi.registry, code); };
  m.set_xor_drawing = [&g](int32_t mode) { graphics::set_xor_drawing(g, mode); };
  m.set_face_direction_colour = [&g](int32_t code, int32_t) { graphics::set_face_direction_colour(g, code); };
  m.set_wait_cursor = [&g](int32_t on) { graphics::set_wait_cursor(g, on); };

  // The window highlight: labels picked by a click, erased and redrawn.
  m.erase_window_highlight = [&g] { graphics::erase_window_highlight(g); };
  m.pick_window_label = [&g](int32_t dx, int32_t dy) { return graphics::pick_window_label(g, dx, dy); };
  m.get_highlighted_label_text = [&g](std::string& text) { return graphics::get_highlighted_label_text(g, text); };
  wi.panel_actions.refresh.hooks.draw_window_highlight = [&g] { graphics::draw_window_highlight(g); };
  g.window_scale = [&wi] {
    return std::array<float, 2>{wi.picture_layout.physical.scale_x, wi.picture_layout.physical.scale_y};
  };
  g.picked_model_point = [&wi] {
    std::array<float, 3> p{};
    ui::show_point_coordinates(wi, p[0], p[1], p[2], -1, 0);
    return p;
  };
  // What the highlight reads and posts of the window layer: the refresh
  // word, the object selection (its drawing and clearing are the mouse
  // actions' own) and the running numbers of the surface edges.
  g.request_refresh = [&wi](int32_t bits) { ui::request_refresh(wi, bits); };
  // Until the first switch of picture windows none is recorded as drawn
  // into: the one window is the current one.
  g.drawing_window_is_current = [&wi] {
    return wi.pictures.drawing_picture_window == 0 || ui::is_window_current(wi) == 1;
  };
  g.post_picture_refreshes = [&pc, &wi] {
    ui::request_pick_menu_refresh(pc);
    ui::request_set_panel_refresh(pc);
    ui::mark_point_set_redraw(pc);
    ui::request_refresh(wi, ui::refresh_request::slice_window);
  };
  g.draw_index_selection = [&wi](int32_t mode) {
    if (wi.mouse_actions.draw_index_selection) wi.mouse_actions.draw_index_selection(mode);
  };
  g.clear_index_selection = [&wi] {
    if (wi.mouse_actions.clear_index_selection) wi.mouse_actions.clear_index_selection();
  };
  g.locate_surface_edge = [&wi](int64_t e, int32_t& surface, int32_t& edge) {
    surface = edge = 0;
    if (e < 0 || e > INT32_MAX) return;
    ui::locate_surface_edge(wi, static_cast<int32_t>(e), surface, edge);
  };
  // The current picture window's view record, which the marker lines of
  // the software-rendered view read for its depth and colours.
  pc.picks.core.collectors.software_view_record = [&cc = in.cc, &wi]() -> std::span<const int32_t> {
    if (!wi.windows_exist) return {};
    ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
    const int32_t offset = ui::picture_data_offset(c), words = ui::picture_data_capacity(c);
    if (offset < 0 || words <= 0) return {};
    return cc.run.ws.word_range(offset, words);
  };
  auto polylines = std::make_shared<graphics::polyline_buffer>();
  polylines->sink = graphics::platform_polyline_sink();
  g.draw_labelled_item = [in, polylines](int32_t kind, int32_t a, int32_t b) {
    view_drag_wiring::draw_labelled_item(in, *polylines, kind, a, b);
  };
}

}  // namespace hf::app
