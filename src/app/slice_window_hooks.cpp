// Fills the services of the one 2D slice window of the program from the
// window interface and the pick context, and hands it the mouse action of
// the "Label" pick, the events of its own window and the physical window's
// cursor keys, its exposes and the redraw of its mark.
#include "app/slice_window_hooks.h"

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "graphics/display/pixel_buffer.h"
#include "graphics/slice/slice_picking.h"
#include "graphics/slice/slice_window.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "merge/picture_hooks.h"
#include "platform/window/window_table.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/height_grid_pick.h"
#include "ui/picking/pick_geometry.h"
#include "ui/window_system/drag_tracking.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_data_slots.h"
#include "ui/windows/window_interface.h"
#include "ui/windows/window_layout_file.h"
#include "ui/windows/window_preferences.h"

namespace hf::app {

namespace slice_window_wiring {

constexpr int32_t physical_kind = 9;
constexpr int32_t view_picture_mode = 6;

// What lives as long as the program: the window, the drag of a pick and
// the raster words the display picture's depth pick reads.
struct slice_window_layer {
  graphics::slice_window window;
  ui::drag_state drag;
  std::vector<int32_t> raster_words;
};

// The display picture's depths as the slice pick reads a raster area: the
// mask words (left clear) and then the 16-bit depths, two a word.
graphics::slice_raster_area display_raster_area(const graphics::merge_depth_picture& p, std::vector<int32_t>& words) {
  graphics::slice_raster_area area;
  const int64_t pixels = int64_t{p.width} * p.height;
  if (p.width <= 0 || p.height <= 0 || static_cast<int64_t>(p.depth.size()) < pixels) return area;
  const int64_t mask_words = pixels / 32 + 1;
  words.assign(static_cast<std::size_t>(mask_words + (pixels + 1) / 2), 0);
  std::memcpy(words.data() + mask_words, p.depth.data(), static_cast<std::size_t>(pixels) * sizeof(int16_t));
  area.words = words;
  area.width = p.width;
  area.height = p.height;
  area.pixel_count = pixels;
  area.depth_scale = p.depth_scale;
  area.depth_offset = p.depth_offset;
  return area;
}

// The image record of the view picture in the current picture window's data.
std::span<const int32_t> view_record(commands::command_context& cc, ui::window_interface& wi) {
  if (!wi.windows_exist) return {};
  ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
  return cc.run.ws.word_range(ui::picture_data_offset(c), ui::picture_data_capacity(c));
}

// The lane of a 32-bit image word: one pixel a word.
graphics::image_lane_masks view_image_masks() {
  graphics::image_lane_masks m{};
  m[0] = 0xFFFFFFFFu;
  return m;
}

void fill_window_services(picking_install& in, slice_window_layer& layer) {
  ui::window_interface& wi = in.wi;
  ui::pick_context& pc = in.context;
  graphics::graphics_state& g = in.pictures.graphics;
  graphics::slice_window_services& s = layer.window.services;
  s.window_phase = [&wi] { return wi.interface_phase_word; };
  s.geometry = [&wi](int32_t& x, int32_t& y, int32_t& width, int32_t& height, int mode) {
    ui::slice_window_geometry(wi.slice, x, y, width, height, mode);
  };
  s.open_window = [&wi](int32_t& kind, int32_t x, int32_t y, int32_t width, int32_t height,
                        std::string_view title) {
    ui::window_prefs prefs;
    ui::reset_window_prefs(prefs);
    ui::set_window_pref_size(prefs, width, height);
    ui::set_window_pref_position(prefs, x, y);
    ui::set_window_pref_title(prefs, title, static_cast<int32_t>(title.size()));
    ui::set_window_pref_icon_title(prefs, title, static_cast<int32_t>(title.size()));
    kind = 0;
    const int32_t id = ui::open_window_from_prefs(wi.registry, prefs, kind);
    if (id != 0 && kind == 0) {
      platform::window::destroy_window(id);
      return 0;
    }
    return id;
  };
  s.window_handle = [&wi](int32_t k) { return ui::get_window_handle(wi.registry, k); };
  s.close_window = [&wi](int32_t id, int32_t kind) {
    platform::window::destroy_window(id);
    int32_t freed = kind;
    ui::assign_window_kind(wi.registry, freed, 0);
  };
  s.wait_for_event = [&wi, &layer](const graphics::slice_drag_request& r, bool first, int32_t& dx, int32_t& dy) {
    if (first) layer.drag = ui::drag_state{};
    ui::drag_request d;
    d.end_type = r.stop_type;
    d.start_x = r.start_x;
    d.start_y = r.start_y;
    d.dead_zone = r.threshold;
    d.x_min = r.x_min, d.y_min = r.y_min, d.x_max = r.x_max, d.y_max = r.y_max;
    return ui::track_drag_motion(layer.drag, wi.registry, d, dx, dy);
  };
  s.beep = [&wi] { ui::beep(wi); };
  // The frame of the last picture in the physical window's units.
  s.physical_picture_frame = [&wi, &g] {
    const graphics::view_device_transform& d = g.device;
    const ui::picture_window_geometry& p = wi.picture_layout.physical;
    return std::array<float, 4>{d.x_offset * p.scale_x, d.y_offset * p.scale_y, d.x_scale * p.scale_x,
                                d.y_scale * p.scale_y};
  };
  s.is_physical_window = [&wi] { return wi.pictures.current_picture_window != 0; };
  s.physical_window_geometry = [&wi] {
    const ui::picture_window_geometry& p = wi.picture_layout.physical;
    return std::array<int32_t, 4>{p.origin_x, p.origin_y, p.pixel_width, p.pixel_height};
  };
  // The current picture window's raster area: the view picture keeps its
  // image record in the window's picture data, the display picture its
  // depths in the graphics state.
  commands::command_context& cc = in.cc;
  s.current_raster_area = [&wi, &g, &cc, &layer] {
    const int32_t window = wi.pictures.current_picture_window > 0 ? wi.pictures.current_picture_window : 1;
    if (cc.merge_session != nullptr && cc.merge_session->phase().display_mode_word == view_picture_mode) {
      graphics::slice_raster_area area;
      area.words = view_record(cc, wi);
      return area;
    }
    const graphics::merge_depth_picture& p = g.merge_display_depth;
    if (p.window != window) return graphics::slice_raster_area{};
    return display_raster_area(p, layer.raster_words);
  };
  // The view image's colour under each pixel of the mark, put back when the
  // mark goes.
  s.save_pixel_colours = [&wi, &cc](graphics::pixel_buffer& b) {
    graphics::sample_view_image_colours(b, view_picture_mode, view_record(cc, wi), view_image_masks());
  };

  graphics::slice_pick_services& picking = layer.window.picking;
  picking.view_point_to_model = [&pc](float u, float v, float depth) {
    ui::model_point p{};
    (void)ui::screen_to_model_point(pc, {u, v, depth}, p);
    return std::array<float, 3>{p[0], p[1], p[2]};
  };
  picking.ray_hit_radius_grids = [&pc](const std::array<float, 3>& far_point, const std::array<float, 3>& near_point,
                                       std::array<float, 3>& hit) {
    int32_t status = 1;
    ui::pick_height_grid_node(pc, far_point, near_point, hit[0], hit[1], hit[2], status);
    return status;
  };
}

}  // namespace slice_window_wiring

void install_slice_window_hooks(picking_install& in) {
  namespace d = slice_window_wiring;
  auto layer = std::make_shared<d::slice_window_layer>();
  d::fill_window_services(in, *layer);
  commands::command_context& cc = in.cc;
  graphics::graphics_state& g = in.pictures.graphics;
  ui::window_interface& wi = in.wi;
  // Every call reads the surfaces and the merge phase's picture kind as
  // they are at that moment.
  const auto with_call = [&cc, &g, layer](const auto& act) {
    const int32_t mode = cc.merge_session != nullptr ? cc.merge_session->phase().display_mode_word : 0;
    graphics::slice_call call{layer->window, cc.run.ws, cc.surface_definitions.surface_count, g, mode};
    return act(call);
  };
  // A left press of the "Label" pick that hits no label: the column of the
  // radius grid under the pointer, followed while the button is held.
  wi.mouse_actions.slice_pointer = [&wi, with_call](int32_t button, int32_t x, int32_t y) {
    if (ui::get_window_handle(wi.registry, -d::physical_kind) == 0) return;
    with_call([&](graphics::slice_call& c) { graphics::pick_slice_by_pointer(c, button, x, y); });
  };
  ui::dynamic_window_owners& owners = wi.dynamic_owners;
  owners.slice_window_kind = [layer] { return layer->window.state.kind; };
  owners.handle_slice_window_event = [with_call](int32_t type, int32_t value, int32_t x, int32_t y) {
    return with_call([&](graphics::slice_call& c) { return graphics::handle_slice_window_event(c, type, value, x, y); });
  };
  // The mark over the physical window's picture: drawn again by the refresh
  // pass and with the other overlays.
  wi.panel_actions.refresh.hooks.redraw_slice_window = [with_call](int32_t k) {
    with_call([&](graphics::slice_call& c) { graphics::mark_slice_in_picture(c, k); });
  };
  // A new or redrawn picture of the physical window has lost the mark: the
  // refresh pass puts it back.
  const auto refresh_mark = [&wi, layer] {
    if (layer->window.state.kind != 0) ui::request_refresh(wi, ui::refresh_request::slice_window);
  };
  wi.redraw_picture_window = [refresh_mark, redraw = wi.redraw_picture_window](int32_t kind) {
    if (redraw) redraw(kind);
    if (kind == d::physical_kind) refresh_mark();
  };
  merge::merge_picture_hooks& pictures = in.pictures.hooks;
  pictures.draw_picture = [refresh_mark, draw = pictures.draw_picture](merge::merge_context& mc, int32_t mode) {
    if (draw) draw(mc, mode);
    refresh_mark();
  };
}

}  // namespace hf::app
