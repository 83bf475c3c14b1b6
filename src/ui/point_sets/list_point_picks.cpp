// List-point picks: the nearest list point along the pick ray, the press
// that picks it (unless a curve-builder row is at least as near), the drag
// of the focus point, and the one-step edit journal behind "Undo".
#include "ui/point_sets/list_point_picks.h"

#include <algorithm>
#include <cmath>

#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "graphics/graphics_state.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/command_window/line_editor.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/point_list_picks.h"
#include "ui/picking/point_list_window.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_lasso.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/windows/point_drag.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace list_point_pick_detail {

constexpr float nothing_found_distance = 1.0e38f;
constexpr int32_t drag_dead_zone_pixels = 2;

bool physical_current(pick_context& pc) {
  return get_window_handle(pc.wi.registry, -kind_number(window_kind::physical)) != 0;
}

void mark_last_pick(pick_context& pc, float x, float y, float z) {
  int32_t op = 1;
  save_restore_pick_marker(pc, op, x, y, z);
}

bool surface_bit(std::span<const int32_t> bits, int64_t i) {
  return static_cast<size_t>(i / 32) < bits.size() && run::get_packed_bit(bits, i) != 0;
}

// The view-to-pixel map of the drag: the hook's when the program set it,
// else the current drawing's transform.
view_pixel_map drag_pixel_map(pick_context& pc) {
  if (pc.wi.mouse_actions.current_view_pixel_map) return pc.wi.mouse_actions.current_view_pixel_map();
  const auto& d = pc.g.device;
  return {d.x_offset, d.y_offset, d.x_scale, d.y_scale};
}

// Journal step 3 undone (or redone): the point goes back to the recorded
// coordinates, which then hold the ones it left.
void swap_moved_point(pick_context& pc, edit_journal_record& j) {
  list_point p;
  if (get_list_point(pc, j.list_number, p) != list_point_status::ok) {
    j = {};
    return;
  }
  draw_list_point_marker(pc, -j.list_number);
  if (set_list_point_coordinates(pc, j.list_number, j.x, j.y, j.z) != list_point_status::ok) return;
  draw_list_point_marker(pc, j.list_number);
  mark_last_pick(pc, j.x, j.y, j.z);
  j.x = p.x, j.y = p.y, j.z = p.z;
}

// Whether end lies where start does on the screen: a press released inside
// the drag's dead zone gives the start back through a projection and its
// inverse, which may differ from it in the last bits.
bool same_screen_position(pick_context& pc, const mouse_point& start, const mouse_point& end) {
  if (start == end) return true;
  model_point a = start, b = end;
  int32_t behind_a = 0, behind_b = 0;
  const screen_point sa = model_to_screen_point(pc, a, 0, behind_a);
  const screen_point sb = model_to_screen_point(pc, b, 0, behind_b);
  if (behind_a != 0 || behind_b != 0) return false;
  const auto& d = pc.g.device;
  constexpr float pixel_tolerance = 1.0e-3f;
  constexpr float depth_tolerance = 1.0e-5f;
  return std::fabs(d.x_scale * (sa.u - sb.u)) < pixel_tolerance && std::fabs(d.y_scale * (sa.v - sb.v)) < pixel_tolerance &&
         std::fabs(sa.depth - sb.depth) <= depth_tolerance * std::max(1.0f, std::fabs(sa.depth));
}

}  // namespace list_point_pick_detail

namespace lpp = list_point_pick_detail;

void edit_journal(pick_context& pc, int32_t op, int32_t k, float x, float y, float z) {
  edit_journal_record& j = pc.picks.points.edit.journal;
  if (op != journal_op::undo) {
    if (op == journal_op::none) {
      j = {};
      return;
    }
    j = {op, k > 0 ? k : list_point_count(pc), x, y, z};
    return;
  }
  if (j.operation == journal_op::none || !lpp::physical_current(pc)) return;
  switch (j.operation) {
    case journal_op::membership:
      undo_membership_edit(pc);
      break;
    case journal_op::pick_appended: {
      // Only the last pick can be taken back; a step that names another
      // list point no longer describes the buffer.
      geometry::pick_buffer& b = point_pick_buffer(pc);
      if (b.pick_count <= 0 || j.list_number != list_point_count(pc)) {
        j = {};
        break;
      }
      if (set_current_list_point(pc, -1) == j.list_number) move_list_point_highlight(pc, 0);
      draw_list_point_marker(pc, -j.list_number);
      geometry::drop_last_picks(b, 1);
      j.operation = journal_op::pick_removed;
      break;
    }
    case journal_op::point_moved:
      lpp::swap_moved_point(pc, j);
      break;
    case journal_op::pick_removed: {
      const edit_journal_record kept = j;
      const int32_t before = point_pick_buffer(pc).pick_count;
      append_pick(pc, kept.x, kept.y, kept.z, current_edited_object(pc.picks.points));
      // A suppressed append leaves the pick removed.
      if (point_pick_buffer(pc).pick_count == before)
        j = kept;
      else
        j = {journal_op::pick_appended, list_point_count(pc), kept.x, kept.y, kept.z};
      break;
    }
    default:
      j = {};
      break;
  }
}

void clear_pick_journal_step(pick_context& pc) {
  edit_journal_record& j = pc.picks.points.edit.journal;
  if (j.operation == journal_op::pick_appended || j.operation == journal_op::pick_removed) j = {};
}

int32_t nearest_list_point(pick_context& pc, const std::array<float, 3>& origin,
                           const std::array<float, 3>& direction, float& best, float& x, float& y, float& z) {
  const point_set_state& s = pc.picks.points;
  if (!point_set_panel_open(s)) return 0;
  const bool surface_only = s.panel.edited_object != 0 || s.panel.filter_view != 0;
  int32_t found = 0;
  const auto consider = [&](int32_t k, const model_point& q) {
    const float d2 = point_line_distance_sq(pc, origin, direction, q, 0);
    if (d2 <= best) {
      best = d2;
      found = k;
      x = q[0], y = q[1], z = q[2];
    }
  };
  const geometry::point_set_record r = point_set_view(pc.run.ws);
  const int32_t n = r.point_count();
  if (n > 0) {
    const std::span<const int32_t> surface = r.bit_array(geometry::point_bits::in_surface);
    for (int32_t i = 1; i <= n; ++i) {
      if (surface_only && !lpp::surface_bit(surface, i - 1)) continue;
      consider(i, {r.coordinate(0, i), r.coordinate(1, i), r.coordinate(2, i)});
    }
  }
  const geometry::pick_buffer& b = point_pick_buffer(pc);
  const int32_t c = std::clamp(b.pick_count, 0, geometry::pick_buffer_capacity);
  for (int32_t i = 1; i <= c; ++i) {
    if (surface_only && !b.bit(geometry::point_bits::in_surface, i)) continue;
    const auto k = static_cast<size_t>(i - 1);
    consider(n + i, {b.x[k], b.y[k], b.z[k]});
  }
  return found;
}

int32_t pick_list_point(pick_context& pc, int32_t px, int32_t py, float sx, float sy, float d, float& best) {
  window_interface& wi = pc.wi;
  if (!lpp::physical_current(pc)) return 0;
  pick_ray ray;
  if (!cursor_pick_ray(pc, px, py, sx, sy, d, ray)) return 0;
  float x = 0, y = 0, z = 0;
  const int32_t k = nearest_list_point(pc, ray.origin, ray.direction, best, x, y, z);
  // The curve builder's row wins a tie: it is offered the same best.
  const bool builder_open = point_list_window_open(pc);
  if (pick_point_list_entry(pc, px, py, sx, sy, d, best) > 0) return k;
  if (k > 0) {
    (void)lpp::physical_current(pc);
    move_list_point_highlight(pc, k);
    float a = x, b = y, c = z;
    show_point_coordinates(wi, a, b, c, 1, 0);
    // The point is a row of the curve builder when its window is open; it
    // is not appended to the pick buffer a second time.
    const int32_t suppress = get_set_marker_suppress(pc, 1);
    record_picked_point(pc, x, y, z, 0);
    (void)get_set_marker_suppress(pc, suppress);
    return k;
  }
  if (best >= lpp::nothing_found_distance) {
    (void)lpp::physical_current(pc);
    move_list_point_highlight(pc, 0);
    // The builder has said so already when its window is open.
    if (!builder_open) node_move_console_error(wi, {" No List Pts. Initialized"});
  }
  return 0;
}

void drag_focus_point(pick_context& pc, int32_t px, int32_t py) {
  window_interface& wi = pc.wi;
  if (!point_set_panel_open(pc.picks.points)) return;
  const int32_t k = set_current_list_point(pc, -1);
  if (k <= 0) {
    node_move_console_error(wi, {" Error : Focus point not initialized"});
    return;
  }
  list_point p;
  if (get_list_point(pc, k, p) != list_point_status::ok) {
    node_move_console_error(wi, {" Error : Focus point not initialized"});
    (void)set_current_list_point(pc, 0);
    return;
  }
  if (!p.eligible()) {
    node_move_console_error(wi, {" Error : Focus point not visible"});
    return;
  }
  const int32_t mode = get_mouse_action_mode(wi, 1);
  const std::array<bool, 3> held = mode_held_coordinates(mode);
  if (!lpp::physical_current(pc)) return;
  flush_drawing(wi.registry, 1);
  point_drag_request r;
  r.start_x = px;
  r.start_y = py;
  r.map = lpp::drag_pixel_map(pc);
  r.keep_mask = (held[0] ? 1 : 0) | (held[1] ? 2 : 0) | (held[2] ? 4 : 0);
  r.depth_flag = mode == action_mode::front_view ? 1 : 0;
  r.dead_zone = lpp::drag_dead_zone_pixels;
  const mouse_point start{p.x, p.y, p.z};
  mouse_point end = start;
  // A cancelled drag (the events ended, the pointer left the window) gives
  // the start back, which records nothing.
  if (drag_point_with_rubber_line(wi, r, start, end) != point_drag_result::moved) return;
  if (lpp::same_screen_position(pc, start, end)) return;
  edit_journal(pc, journal_op::point_moved, k, start[0], start[1], start[2]);
  draw_list_point_marker(pc, -k);
  if (set_list_point_coordinates(pc, k, end[0], end[1], end[2]) != list_point_status::ok) return;
  draw_list_point_marker(pc, k);
  lpp::mark_last_pick(pc, end[0], end[1], end[2]);
  (void)lpp::physical_current(pc);
}

}  // namespace hf::ui
