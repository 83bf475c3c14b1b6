// The mouse-action modes, the current viewport number, label triples, the
// screen-point pick of the annotation commands and the "Front View" drag of
// a part node over the visible surface of a hidden-line picture.
#include "ui/picking/mouse_action_modes.h"

#include <cmath>

#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "platform/draw/drawing.h"
#include "platform/entry_glue.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/console/text_console.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/mouse/polygon_surface_points.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/region_node_moves.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace action_mode_detail {

namespace ev = platform::window::event;

constexpr int32_t physical_window_kind = 9;
constexpr int32_t constrain_to_group = 40;
constexpr int32_t hidden_line_picture = 4;

// The drag's feedback: the cross at the node's start a (screen point s0),
// the line a-b and the cross-hair at the moving end b (screen point s).
struct surface_drag_feedback {
  pick_context& pc;
  const index_pick_pane& pane;

  void erase(const surface_drag_points& d) const {
    draw_picked_items(pc, d.b[0], d.b[1], {d.s[0], d.s[1], d.s[2]}, 2 * pane.fx, 2 * pane.fy,
                      plain_cross_hair_marker);
    graphics::draw_feedback_line(d.a, d.b);
    draw_picked_items(pc, d.a[0], d.a[1], {d.s0[0], d.s0[1], d.s0[2]}, 2 * pane.fx, 2 * pane.fy, small_cross_marker);
  }
};

}  // namespace action_mode_detail

std::array<bool, 3> mode_held_coordinates(int32_t mode) {
  switch (mode) {
    case action_mode::x: return {false, true, true};
    case action_mode::y: return {true, false, true};
    case action_mode::z: return {true, true, false};
    case action_mode::xy: return {false, false, true};
    case action_mode::yz: return {true, false, false};
    case action_mode::xz: return {false, true, false};
    default: return {false, false, false};
  }
}

int32_t get_mouse_action_mode(window_interface& wi, int32_t key) {
  if (key != 1) return action_mode::screen_plane;
  // The mouse actions' hook when one is set, else the panel itself.
  if (wi.mouse_actions.query_graphics_option) return get_mouse_action_mode(wi.mouse_actions);
  switch (query_graphics_option(wi, action_mode_detail::constrain_to_group)) {
    case 42: return action_mode::x;
    case 43: return action_mode::y;
    case 44: return action_mode::z;
    case 45: return action_mode::xy;
    case 47: return action_mode::yz;
    case 46: return action_mode::xz;
    case 41: return action_mode::front_view;
    case 91: return action_mode::rotate;
    default: return action_mode::screen_plane;
  }
}

void set_current_viewport_number(pick_context& pc, int32_t v) {
  pc.g.current_viewport = v;
}

int32_t parse_index_triple(std::string_view text, int32_t length, int32_t& a, int32_t& b, int32_t& c) {
  // Values beyond any index saturate rather than overflow.
  constexpr int64_t largest_field = 2'000'000'000;
  std::array<int64_t, 3> field{};
  int32_t fields = 1;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  for (std::size_t q = 0; q < n; ++q) {
    const char ch = text[q];
    if (ch >= '0' && ch <= '9') {
      int64_t& f = field[static_cast<std::size_t>(fields - 1)];
      f = std::min(10 * f + (ch - '0'), largest_field);
    } else if (ch == '.') {
      if (fields == 3) return 0;
      ++fields;
    } else {
      return 0;
    }
  }
  a = static_cast<int32_t>(field[0]);
  b = static_cast<int32_t>(field[1]);
  c = static_cast<int32_t>(field[2]);
  return fields;
}

int32_t pick_screen_point(pick_context& pc, std::string_view prompt, float& u, float& v) {
  namespace d = action_mode_detail;
  namespace pw = platform::window;
  window_interface& wi = pc.wi;
  if (get_window_handle(wi.registry, -d::physical_window_kind) == 0) return 0;
  console_show_line(wi.console, prompt);
  graphics::set_wait_cursor(pc.g, 1);
  const picture_window_geometry& geometry = wi.picture_layout.physical;
  const pane_rectangle& pane = wi.picture_layout.physical_pane;
  // A press of the first, second or Control button picks; motions are
  // handed back like any other event.
  const drag_event_rules rules{.follows = nullptr, .supersedes = nullptr, .ends = [](int32_t type, int32_t value) {
    return (type == d::ev::left_button || type == d::ev::middle_button || type == d::ev::control_button) && value == 1;
  }};
  drag_event e;
  if (next_drag_event(wi, rules, e) == drag_step::events_ended) {
    // The events ended without a press: nothing was picked.
    graphics::set_wait_cursor(pc.g, 0);
    return 0;
  }
  int ox = 0, oy = 0;
  pw::get_window_origin(ox, oy);
  const float wx = static_cast<float>(e.x - ox) * geometry.scale_x;
  const float wy = static_cast<float>(e.y - oy) * geometry.scale_y;
  const float width = pane.right - pane.left, height = pane.top - pane.bottom;
  // A pane without extent maps every press to its corner.
  u = width != 0.0f ? (wx - pane.left) / width : 0.0f;
  v = height != 0.0f ? (wy - pane.bottom) / height : 0.0f;
  platform::show_busy_cursor();
  return 1;
}

void drag_node_on_surface(pick_context& pc, surface_drag_points& d, int32_t i, int32_t j, int32_t k,
                          const index_pick_pane& pane, int32_t negative_radius, int32_t& status) {
  namespace md = action_mode_detail;
  if (pc.part_pictures.last_picture_kind_physical != md::hidden_line_picture) {
    status = 1;
    return;
  }
  status = 0;
  (void)setup_depth_raster_map(pc);
  const depth_raster_map& raster = pc.picks.core.raster;
  window_interface& wi = pc.wi;
  const md::surface_drag_feedback feedback{pc, pane};
  const auto end_feedback = [&] {
    graphics::set_xor_drawing(pc.g, 2);
    feedback.erase(d);
    graphics::set_xor_drawing(pc.g, 0);
  };
  // Motion coalesces while the next waiting event is again a motion (a
  // waiting release still sees this last position).
  const drag_event_rules rules;
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(wi, rules, e);
    if (step == drag_step::events_ended) {
      // The events ended before the release: the drag is cancelled.
      end_feedback();
      return;
    }
    if (step == drag_step::finished) break;
    const float wx = (static_cast<float>(e.x) - pane.ox) * pane.fx;
    const float wy = (static_cast<float>(e.y) - pane.oy) * pane.fy;
    mouse_point n = d.s0;
    if (pane.ax != 0.0f && pane.ay != 0.0f && wx >= pane.bx && wx <= pane.bx + pane.ax && wy >= pane.by &&
        wy <= pane.by + pane.ay) {
      const float u = (wx - pane.bx) / pane.ax, v = (wy - pane.by) / pane.ay;
      n = {u, v, raster_depth_at(u, v, raster)};
    }
    if (n[0] == d.s[0] && n[1] == d.s[1]) continue;
    graphics::set_xor_drawing(pc.g, 2);
    feedback.erase(d);
    graphics::set_face_direction_colour(pc.g, 1);
    draw_picked_items(pc, d.a[0], d.a[1], {d.s0[0], d.s0[1], d.s0[2]}, 2 * pane.fx, 2 * pane.fy,
                      small_cross_marker);
    d.b = {pane.ax * n[0] + pane.bx, pane.ay * n[1] + pane.by};
    graphics::draw_feedback_line(d.a, d.b);
    draw_picked_items(pc, d.b[0], d.b[1], {n[0], n[1], n[2]}, 2 * pane.fx, 2 * pane.fy, cross_hair_marker);
    graphics::set_xor_drawing(pc.g, 0);
    d.s = n;
  }
  end_feedback();
  if (d.s0 == d.s) return;  // nothing moved: no command
  if (!screen_to_model_point(pc, {d.s[0], d.s[1], d.s[2]}, d.w)) return;
  mouse_point out = d.w;
  if (part_coordinate_kind(pc) == 2) {
    float r0 = 0, t0 = 0, rw = 0, tw = 0;
    xy_to_polar(pc, d.p0[0], d.p0[1], r0, t0);
    xy_to_polar(pc, d.w[0], d.w[1], rw, tw);
    // The short way round the cut at +-180 degrees.
    if (tw - t0 > 180.0f) tw -= 360.0f;
    if (tw - t0 <= -180.0f) tw += 360.0f;
    if (negative_radius != 0) {
      r0 = -r0;
      rw = -rw;
      t0 += 180.0f;
      tw += 180.0f;
    }
    d.p0 = {r0, t0, d.p0[2]};
    d.w = {rw, tw, d.w[2]};
    model_point stored{};
    if (get_pick_object_point(pc, i, j, k, static_cast<int32_t>(pick_object_kind::reduced_part_node), stored) !=
        1) {
      return;
    }
    for (std::size_t q = 0; q < 3; ++q) out[q] = stored[q] + (d.w[q] - d.p0[q]);
  }
  d.s0 = out;
  const std::string text = region_node_move_text(i, j, k, out);
  int32_t op = 1;
  float px = out[0], py = out[1], pz = out[2];
  save_restore_pick_marker(pc, op, px, py, pz);
  hand_over_command_line(wi, text);
}

}  // namespace hf::ui
