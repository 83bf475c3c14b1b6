// Picks into the curve builder's point list: a recorded pick fills a row,
// a press picks the nearest row, a drag moves the current row.
#include "ui/picking/point_list_picks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/command_window/line_editor.h"
#include "ui/console/text_console.h"
#include "ui/picking/curve_builder_drawing.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/point_list_window.h"
#include "ui/widgets/list_operations.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_list_pick_detail {

namespace pw = platform::window;

constexpr float nothing_found_distance = 1.0e38f;
constexpr int32_t list_pick_readout_code = 79;

bool physical_current(window_interface& wi) {
  return get_window_handle(wi.registry, -kind_number(window_kind::physical)) != 0;
}

void record_last_pick(pick_context& pc, float x, float y, float z) {
  int32_t op = 1;
  save_restore_pick_marker(pc, op, x, y, z);
}

bool same_point(const screen_point& a, const screen_point& b) {
  return a.u == b.u && a.v == b.v && a.depth == b.depth;
}

// Ends the editing of the list's current line and moves to `row`: the row
// comes into view, becomes the list's current line, and its first cell takes
// the caret when a cell held it, so a pick never changes a row out of sight.
void edit_list_line(window_interface& wi, int32_t list, const list_provider& provider, int32_t row) {
  if (list != 0 && row >= 1) go_to_list_line(wi, list, provider, row);
}

}  // namespace point_list_pick_detail

namespace plp = point_list_pick_detail;

void fill_point_list_row(pick_context& pc, float x, float y, float z, int32_t force) {
  const point_list_state& s = pc.picks.curve.window;
  if (force == 0 && point_list_confirm_selection(pc)) return;
  if (s.save_pending != 0) return;
  window_interface& wi = pc.wi;
  const list_provider provider = point_list_provider(pc);
  const int32_t list = s.w.list;
  int32_t r = point_list_integer(pc, point_list_code::current_row);
  plp::edit_list_line(wi, list, provider, r);
  if (list != 0 && is_insert_mode(wi.widgets, list)) {
    if (point_list_integer(pc, point_list_code::row_count) >= point_list_integer(pc, point_list_code::row_capacity)) {
      beep(wi);
      return;
    }
    // Row r owns cells 3r - 2 to 3r, so row 4 has 10, 11 and 12. In insert mode a complete row is
    // kept and the point goes to row r + 1, made current after a line is inserted; a row with an
    // undefined cell is filled in place.
    if (is_cell_defined(pc, 3 * r - 2) && is_cell_defined(pc, 3 * r - 1) && is_cell_defined(pc, 3 * r)) {
      insert_list_lines(wi, list, provider, r, 1);
      make_row_current(pc, r + 1);
    }
  }
  // Read again, because the insertion above may have moved the current row to r + 1.
  r = point_list_integer(pc, point_list_code::current_row);
  set_current_row_point(pc, x, y, z);
  if (list != 0) refresh_list_lines(wi, list, provider, r, r);
}

// best is both limit and result: a row must lie at a squared distance no greater than the value
// passed in. With <= the later of two equally near rows wins. When no row is found, best and x, y,
// z keep their values and the result is 0.
int32_t nearest_point_list_entry(pick_context& pc, const std::array<float, 3>& origin,
                                 const std::array<float, 3>& direction, float& best, float& x, float& y, float& z) {
  const curve_point_list& l = pc.picks.curve.points;
  int32_t found = 0;
  for (int32_t r = 1; r <= l.row_count; ++r) {
    if (!is_row_defined(l, r)) continue;
    const std::size_t o = 3 * static_cast<std::size_t>(r - 1);
    const model_point q{l.row_coordinates[o], l.row_coordinates[o + 1], l.row_coordinates[o + 2]};
    const float d2 = point_line_distance_sq(pc, origin, direction, q, 0);
    if (d2 <= best) {
      best = d2;
      found = r;
      x = q[0], y = q[1], z = q[2];
    }
  }
  return found;
}

int32_t pick_point_list_entry(pick_context& pc, int32_t px, int32_t py, float sx, float sy, float d, float& best) {
  window_interface& wi = pc.wi;
  if (pc.picks.curve.window.save_pending != 0 || !point_list_window_open(pc)) return 0;
  if (!plp::physical_current(wi)) return 0;
  pick_ray ray;
  if (!cursor_pick_ray(pc, px, py, sx, sy, d, ray)) return 0;
  float x = 0, y = 0, z = 0;
  const int32_t k = nearest_point_list_entry(pc, ray.origin, ray.direction, best, x, y, z);
  if (k > 0) {
    make_point_list_window_current(pc);
    plp::edit_list_line(wi, pc.picks.curve.window.w.list, point_list_provider(pc), k);
    make_row_current(pc, k);
    if (wi.mouse_actions.show_pick_list) wi.mouse_actions.show_pick_list(plp::list_pick_readout_code, k, 0);
    plp::record_last_pick(pc, x, y, z);
    return k;
  }
  // With no row taken, best is still the caller's limit. A limit of 1e38 or more means nothing
  // nearer was known, and the user is told that the list has no points; with a smaller limit, say
  // 4, the rows may just be farther off, so 0 is returned silently.
  if (best >= plp::nothing_found_distance) {
    if (wi.mouse_actions.show_readout_text) wi.mouse_actions.show_readout_text(plp::list_pick_readout_code, "None");
    node_move_console_error(wi, {" No List Pts. Initialized"});
  }
  return 0;
}

// status becomes 0 when the window is open and all three cells of the current row could be read.
// The values go through a, b and c, so a partly filled row leaves x, y and z untouched.
void get_current_point_coordinates(pick_context& pc, float& x, float& y, float& z, int32_t& status) {
  status = 1;
  if (!point_list_window_open(pc)) return;
  const int32_t r = point_list_integer(pc, point_list_code::current_row);
  float a = 0, b = 0, c = 0;
  if (r < 1 || !read_row_coordinate(pc, r, 0, a) || !read_row_coordinate(pc, r, 1, b) ||
      !read_row_coordinate(pc, r, 2, c))
    return;
  x = a, y = b, z = c;
  status = 0;
}

// Silently does nothing when the list window cannot be made current. Editing of the line ends
// before the write, and the refresh is limited to the row written.
void set_current_point_coordinates(pick_context& pc, float x, float y, float z) {
  if (!make_point_list_window_current(pc)) return;
  const int32_t r = point_list_integer(pc, point_list_code::current_row);
  const int32_t list = pc.picks.curve.window.w.list;
  const list_provider provider = point_list_provider(pc);
  plp::edit_list_line(pc.wi, list, provider, r);
  set_current_row_point(pc, x, y, z);
  if (list != 0) refresh_list_lines(pc.wi, list, provider, r, r);
}

// Follows the pointer from the press at (px, py), rewriting the current row at each accepted
// position. Each position is worked out from the start point p0 and s0, not from the previous one,
// so rounding errors do not add up.
void drag_current_point(pick_context& pc, int32_t px, int32_t py) {
  namespace pw = plp::pw;
  window_interface& wi = pc.wi;
  if (pc.picks.curve.window.save_pending != 0) return;
  float x0 = 0, y0 = 0, z0 = 0;
  int32_t status = 1;
  get_current_point_coordinates(pc, x0, y0, z0, status);
  if (status != 0) {
    node_move_console_error(wi, {" Error : Focus point not initialized"});
    return;
  }
  const int32_t mode = get_mouse_action_mode(wi, 1);
  const std::array<bool, 3> held = mode_held_coordinates(mode);
  const bool any_held = held[0] || held[1] || held[2];
  // The depth raster is prepared in front_view mode alone. If that yields nothing, the drag falls
  // back to keeping the start depth.
  const bool on_surface = mode == action_mode::front_view && setup_depth_raster_map(pc) != 0;
  if (!plp::physical_current(wi)) return;
  model_point p0{x0, y0, z0};
  int32_t behind = 0;
  const screen_point s0 = model_to_screen_point(pc, p0, 1, behind);
  if (behind != 0) {
    node_move_console_error(wi, {" Internal error (ph2scr)"});
    return;
  }
  auto wait_cursor = [&wi](int32_t on) {
    if (wi.mouse_actions.set_wait_cursor) wi.mouse_actions.set_wait_cursor(on);
  };
  // From here on there is no early return: the loop is left by break, so the wait cursor is
  // switched off again at the end.
  wait_cursor(1);
  int ox = 0, oy = 0, width = 0, height = 0;
  pw::get_window_origin(ox, oy);
  pw::get_window_size(width, height);
  const float sx = wi.picture_layout.physical.scale_x, sy = wi.picture_layout.physical.scale_y;
  screen_point last = s0;
  model_point shown = p0;
  flush_drawing(wi.registry, 1);
  int32_t threshold = 2;
  bool released = false;
  // Every motion counts (no coalescing): the row follows each position.
  const drag_event_rules rules{.follows = is_pointer_motion_event, .supersedes = nullptr, .ends = {}};
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(wi, rules, e);
    if (step == drag_step::events_ended) break;  // the events ended: the drag is cancelled
    if (step == drag_step::finished) {
      released = true;
      break;
    }
    const int32_t x = e.x, y = e.y;
    // Until the first move the pointer must go 2 pixels in x or y, afterwards 1. From a press at
    // (100, 100), position (101, 101) is ignored, (102, 100) is taken, and then (103, 100) is
    // enough.
    if (std::abs(x - px) < threshold && std::abs(y - py) < threshold) continue;
    threshold = 1;
    px = x, py = y;
    // These start values stand when the pointer is outside the window, so leaving it shows the row
    // at its starting point again.
    screen_point s = s0;
    model_point p = p0;
    const bool inside = x >= ox && x < ox + width && y >= oy && y < oy + height;
    if (inside) {
      const screen_point at = pixel_to_screen_point(pc, x, y, sx, sy);
      if (on_surface) {
        s = {at.u, at.v, raster_depth_at(at.u, at.v, pc.picks.core.raster)};
        // A position that maps to no model point is skipped, and the row stays where it was last
        // put.
        if (!screen_to_model_point(pc, s, p)) continue;
      } else {
        s = {at.u, at.v, s0.depth};
        if (!screen_to_model_point(pc, s, p)) continue;
        if (any_held) {
          // Held coordinates return to their start values, which can move the point off the
          // cursor. s is then projected anew, so the comparison with last below sees the
          // constrained point and not the cursor.
          for (std::size_t c = 0; c < 3; ++c)
            if (held[c]) p[c] = p0[c];
          int32_t b = 0;
          model_point q = p;
          s = model_to_screen_point(pc, q, 0, b);
        }
      }
    }
    if (plp::same_point(s, last)) continue;
    set_current_point_coordinates(pc, p[0], p[1], p[2]);
    plp::record_last_pick(pc, p[0], p[1], p[2]);
    shown = p;
    last = s;
    if (!plp::physical_current(wi)) {
      released = true;  // the window went: the row stays where it was shown
      break;
    }
  }
  // A cancelled drag puts the row back where it started.
  if (!released && shown != p0) {
    set_current_point_coordinates(pc, p0[0], p0[1], p0[2]);
    plp::record_last_pick(pc, p0[0], p0[1], p0[2]);
  }
  wait_cursor(0);
}

}  // namespace hf::ui
