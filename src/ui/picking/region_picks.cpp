// Region picks of the part phase: a node picked in the physical window (the
// ray pick of the picked index lists) or in the index view of the
// computational window (the vertex nearest the line of sight), the box from
// the remembered node to the node under the pointer, and the box dragged
// while the left button is held.
#include "ui/picking/region_picks.h"

#include <algorithm>
#include <cmath>

#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "part/part_loop/part_loop.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/command_window/line_editor.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/region_selection.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace region_picks_detail {


// Finds the node under the pointer in either window, selects it and remembers it as the fixed
// corner for later boxes. The pick and drag entry points start with region_pick_start, whose
// result decides whether a drag may follow and whether the wait cursor has to be taken off. The
// physical window searches along a ray in model space, while the index view turns the pixel into a
// line through index space and takes the vertex nearest to it. Extending joins the remembered node
// with the pointer's node and leaves the remembered one as it is.
constexpr int32_t physical_pick_kind = 9;
constexpr int32_t move_points_option = 39;
constexpr int32_t region_readout = 75;
// Starting bound for the smallest squared distance; a vertex has to be strictly nearer to replace
// it.
constexpr float no_vertex = 3.16e18f;
constexpr int32_t display_picture_kind = 4;
// At or below this angle, in radians, the index view counts as parallel, which keeps the tangent
// in the perspective formula away from 0.
constexpr float index_parallel_limit = 0.001f;
constexpr float index_eye_offset = 0.51f;

bool region_window_exists(pick_context& pc, int32_t kind) { return get_window_handle(pc.wi.registry, -kind) != 0; }

void region_set_wait(pick_context& pc, int32_t on) { graphics::set_wait_cursor(pc.g, on); }

void region_redraw_physical(pick_context& pc, int32_t request) {
  if (pc.run.io.hooks.redraw_physical_window) pc.run.io.hooks.redraw_physical_window(request);
}

void region_draw_part(pick_context& pc) {
  if (pc.wi.mouse_actions.draw_current_part) pc.wi.mouse_actions.draw_current_part(0, 0, 0);
}

void region_redraw_with_part(pick_context& pc, int32_t request) {
  region_redraw_physical(pc, request);
  region_draw_part(pc);
}

// The pane of a window in window units: the physical picture where its
// view-to-window transform puts the view (u, v in 0 .. 1), the index view
// of the computational window.
pane_rectangle region_pane_of(pick_context& pc, int32_t kind) {
  if (kind != physical_pick_kind) return pc.wi.picture_layout.computational_pane;
  const graphics::view_device_transform& t = pc.g.device;
  // A negative scale flips the picture, so the ends are sorted: y_offset 500 with y_scale -500
  // gives bottom 0 and top 500.
  return {std::min(t.x_offset, t.x_offset + t.x_scale), std::max(t.x_offset, t.x_offset + t.x_scale),
          std::min(t.y_offset, t.y_offset + t.y_scale), std::max(t.y_offset, t.y_offset + t.y_scale)};
}

struct region_pane_point {
  float x = 0, y = 0;
};

// The origin of the current window in screen pixels. A drag reads it once:
// the redraws during the drag may make another window current.
struct region_window_origin {
  int x = 0, y = 0;
};
region_window_origin region_current_window_origin() {
  region_window_origin o;
  platform::window::get_window_origin(o.x, o.y);
  return o;
}

region_pane_point region_window_point_of(int32_t px, int32_t py, const pointer_pick& p, const region_window_origin& o) {
  return {static_cast<float>(px - o.x) * p.scale_x, static_cast<float>(py - o.y) * p.scale_y};
}

bool region_outside(const pane_rectangle& r, const region_pane_point& w) {
  return w.x < r.left || w.x > r.right || w.y < r.bottom || w.y > r.top;
}

// Normalised view coordinates of the index view at a pixel.
bool region_index_view_uv(pick_context& pc, int32_t px, int32_t py, const pointer_pick& p, const region_window_origin& o, float& u,
                   float& v) {
  const pane_rectangle& r = pc.wi.picture_layout.computational_pane;
  // A pane without width or height has no view coordinates; refusing it here protects the
  // divisions below.
  if (!(r.right != r.left) || !(r.top != r.bottom)) return false;
  const region_pane_point w = region_window_point_of(px, py, p, o);
  u = (w.x - r.left) / (r.right - r.left);
  v = (w.y - r.bottom) / (r.top - r.bottom);
  return true;
}

int32_t region_vertex_under_pixel(pick_context& pc, int32_t px, int32_t py, const pointer_pick& p, const region_window_origin& o,
                           region_node& n) {
  float u = 0, v = 0;
  if (!region_index_view_uv(pc, px, py, p, o, u, v)) return 0;
  const index_point near = index_view_to_index_space(pc, u, v, 0.0f);
  const index_point far = index_view_to_index_space(pc, u, v, 1.0f);
  return nearest_index_vertex(pc, near, far, n[0], n[1], n[2]);
}

void region_no_points_error(pick_context& pc, bool sound) {
  node_move_console_error(pc.wi, {" Error : No initialized points"}, sound);
}

void region_clear_readout(pick_context& pc) {
  float x = 0, y = 0, z = 0;
  show_point_coordinates(pc.wi, x, y, z, 0, 0);
}

// What the pick start found: -1 the window is gone, 0 no node, 1 a node
// (selected and remembered), 2 the physical pick met an existing selection.
int32_t region_pick_start(pick_context& pc, const pointer_pick& p, int32_t kind, region_node& node) {
  // The picture is refreshed before the search, and the window is checked afterwards. A result of
  // -1 is returned before the wait cursor is set; for the other results the callers have to take
  // the cursor off.
  region_redraw_with_part(pc, 1);
  flush_drawing(pc.wi.registry, 1);
  if (!region_window_exists(pc, kind)) return -1;
  region_set_wait(pc, 1);
  int32_t found = 0;
  if (kind == physical_pick_kind) {
    const index_pick_pane pane = physical_pick_pane(pc, p.scale_x, p.scale_y);
    found = pick_index_node(pc, p.x, p.y, pane, node[0], node[1], node[2]);
    // An existing selection is left as it is: no further redraw, no new remembered node, and no
    // drag by the callers.
    if (found == 2) return 2;
  } else {
    found = region_vertex_under_pixel(pc, p.x, p.y, p, region_current_window_origin(), node);
    // The index view search only finds a vertex, so the one-node box is selected here; in the
    // physical window pick_index_node takes care of that.
    if (found == 1) select_index_box(pc, node, node);
  }
  if (found != 1) {
    region_no_points_error(pc, false);
    region_clear_readout(pc);
    return 0;
  }
  region_redraw_with_part(pc, 2);
  flush_drawing(pc.wi.registry, 1);
  show_picked_id(pc.wi, region_readout, node[0], node[1], node[2]);
  // Remembered before the coordinates are looked up, so the box can be extended from this node
  // even when it has none to show.
  remember_region_node(pc, node);
  model_point q{};
  if (get_pick_object_point(pc, node[0], node[1], node[2], static_cast<int32_t>(pick_object_kind::reduced_part_node),
                            q) != 1) {
    region_clear_readout(pc);
    return 1;
  }
  const int32_t coordinate_kind = part_coordinate_kind(pc);
  const int32_t polar = coordinate_kind == 2 ? 1 : 0;
  {
    // A copy is converted for display, because q is still in stored coordinates and is converted
    // once below; a second conversion would take x, y, z for radius and angles.
    model_point shown = q;
    // A spherical point is shown, like every other, in x, y, z.
    if (coordinate_kind == 3) {
      int32_t behind = 0;
      (void)model_to_screen_point(pc, shown, 1, behind);
    }
    show_point_coordinates(pc.wi, shown[0], shown[1], shown[2], 1, polar);
  }
  if (coordinate_kind == 2 || coordinate_kind == 3) {
    int32_t behind = 0;
    (void)model_to_screen_point(pc, q, 1, behind);  // into x, y, z in place
  }
  // While the panel is set to move points the pick only updates the saved marker and is not
  // recorded as a picked point.
  if (chosen_panel_option(pc.wi, move_points_option) != move_points_option) {
    record_picked_point(pc, q[0], q[1], q[2], 0);
  } else {
    int32_t op = 1;
    save_restore_pick_marker(pc, op, q[0], q[1], q[2]);
  }
  return 1;
}

void region_finish_action(pick_context& pc, int32_t kind) {
  if (region_window_exists(pc, kind)) region_set_wait(pc, 0);
}

// The physical node nearest the pick ray of pixel (px, py), as F6 finds it.
bool region_physical_node_at(pick_context& pc, int32_t px, int32_t py, const pointer_pick& p, region_node& n) {
  const index_pick_pane pane = physical_pick_pane(pc, p.scale_x, p.scale_y);
  if (!(pane.ax != 0) || !(pane.ay != 0)) return false;
  const float u = pane.u_of(static_cast<float>(px)), v = pane.v_of(static_cast<float>(py));
  model_point a{}, b{};
  // The same u and v at two opposite depths give the ends of the pick ray.
  if (!screen_to_model_point(pc, screen_point{u, v, -index_pick_half_depth}, a) ||
      !screen_to_model_point(pc, screen_point{u, v, index_pick_half_depth}, b)) {
    return false;
  }
  (void)setup_depth_raster_map(pc);
  const bool hidden = pc.part_pictures.last_picture_kind_physical == 4;
  return search_index_nodes(pc, a, b, hidden, n[0], n[1], n[2]);
}

// F6 in the physical window with the pointer at (px, py).
void region_extend_physical(pick_context& pc, int32_t px, int32_t py, const pointer_pick& p) {
  if (!region_window_exists(pc, physical_pick_kind)) return;
  const region_node first = recall_region_node(pc);
  if (first[0] == 0) {
    beep(pc.wi);
    return;
  }
  region_node n = first;
  if (region_physical_node_at(pc, px, py, p, n)) {
    // The remembered node is not replaced, so repeated extensions turn about it: from (2,2,1),
    // going to (5,4,1) and then (3,1,1) ends with the box between (2,2,1) and (3,1,1).
    select_index_box(pc, n, first);
    region_redraw_with_part(pc, 2);
  } else {
    beep(pc.wi);
  }
  if (region_window_exists(pc, physical_pick_kind)) flush_drawing(pc.wi.registry, 1);
}

// The events of a region drag until the left button's release. false when
// the events ended first (the drag is cancelled).
template <typename Follow>
bool region_follow_region_drag(pick_context& pc, const pointer_pick& p, int32_t kind, const region_window_origin& origin,
                        Follow&& follow) {
  // Starting from the press position makes a motion event without real movement do nothing.
  int32_t last_x = p.x, last_y = p.y;
  drag_event e;
  for (;;) {
    switch (next_drag_event(pc.wi, drag_event_rules{}, e)) {
      case drag_step::events_ended: return false;
      case drag_step::finished: return true;
      case drag_step::moved:
        if (region_outside(region_pane_of(pc, kind), region_window_point_of(e.x, e.y, p, origin))) break;
        if (e.x == last_x && e.y == last_y) break;
        follow(e.x, e.y);
        last_x = e.x;
        last_y = e.y;
        break;
    }
  }
}

}  // namespace region_picks_detail

// Undoes the index view's projection for u, v across the pane and w in depth: first the depth
// scaling, then the perspective or parallel scaling, then the view matrix.
index_point index_view_to_index_space(const pick_context& pc, float u, float v, float w) {
  using namespace region_picks_detail;
  const graphics::index_view_state& s = pc.part_pictures.index_view;
  // A zero factor is taken as 1, so the divisions by it below stay defined.
  const float z = s.index_zoom_factor != 0 ? s.index_zoom_factor : 1.0f;
  const float depth_scale = s.index_depth_scale != 0 ? s.index_depth_scale : 1.0f;
  const float d = w / depth_scale + s.index_depth_minimum;
  const float p = s.index_perspective_angle;
  const auto& c = s.index_transformed_centre;
  float X = 0, Y = 0, D = 0;
  if (p > index_parallel_limit) {
    // t is the distance at which a width of 1 fills the viewing angle: 90 degrees give 0.5. With z
    // = 1 and d = 0, e = 1.01 makes f = 2.02, so u = 0.75 lies 0.505 from the centre.
    const float t = 0.5f / std::tan(p / 2.0f);
    const float e = t + index_eye_offset;
    const float denominator = t * (z + d);
    // At z + d = 0 the division has no value and the point falls back to the view centre.
    const float f = denominator != 0 ? e / denominator : 0.0f;
    X = (u - 0.5f) * f + c[0];
    Y = (v - 0.5f) * f + c[1];
    D = (z + d) != 0 ? e * d / (z + d) : 0.0f;
  } else {
    X = (u - 0.5f) / z + c[0];
    Y = (v - 0.5f) / z + c[1];
    D = d / z;
  }
  D += c[2];
  // The view matrix is a rotation with scaled columns: its inverse is its
  // transpose with each row divided by the squared length of that column.
  const graphics::matrix3& R = s.index_view_matrix;
  index_point out{};
  for (std::size_t col = 0; col < 3; ++col) {
    const float r1 = R[col], r2 = R[3 + col], r3 = R[6 + col];
    const float length_sq = r1 * r1 + r2 * r2 + r3 * r3;
    // For a column (0, 2, 0) and Y = 3 this gives 6 / 4 = 1.5, which the matrix would scale back
    // to 3. A column of zeros yields 0 instead of a division by zero.
    out[col] = length_sq > 0 ? (X * r1 + Y * r2 + D * r3) / length_sq : 0.0f;
  }
  return out;
}

int32_t nearest_index_vertex(pick_context& pc, const index_point& near, const index_point& far, int32_t& i,
                             int32_t& j, int32_t& k) {
  using namespace region_picks_detail;
  if (!pc.part) return 0;
  std::array<float, 3> D{far[0] - near[0], far[1] - near[1], far[2] - near[2]};
  const float length = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  // The negated comparison also catches NaN; a line without direction finds nothing.
  if (!(length > 0) || !std::isfinite(length)) return 0;
  for (float& c : D) c /= length;
  const auto& n = pc.part->space.reduced_index_counts;
  const part::attribute_reader attributes(pc.run.ws, pc.part->space, pc.part->sizes.attribute_sections);
  // On the display picture a vertex counts when it shows in the picture.
  std::span<const int32_t> ranges;
  if (pc.part_pictures.last_picture_kind_computational == display_picture_kind &&
      pc.picks.region.computational_vertex_ranges) {
    ranges = pc.picks.region.computational_vertex_ranges();
    // A list too short for the vertex count is ignored, so the edge test is used and the lookup
    // below stays within the list. The 64-bit product keeps large parts from overflowing.
    if (ranges.size() < 2 * static_cast<std::size_t>(int64_t{n[0]} * n[1] * n[2])) ranges = {};
  }
  const auto shows = [&](int32_t ii, int32_t jj, int32_t kk) {
    if (ranges.empty()) return node_on_shown_edge(pc, ii, jj, kk) != 0;
    // Counts of 4, 3, 2 put vertex (2, 3, 1) at 2 * (1 + 4 * 2) = 18, so words 18 and 19 are its
    // first and last record.
    const auto at = static_cast<std::size_t>(2 * ((ii - 1) + int64_t{n[0]} * ((jj - 1) + int64_t{n[1]} * (kk - 1))));
    return ranges[at + 1] >= ranges[at];
  };
  float best = no_vertex;
  int32_t found = 0;
  for (int32_t kk = 1; kk <= n[2]; ++kk) {
    for (int32_t jj = 1; jj <= n[1]; ++jj) {
      for (int32_t ii = 1; ii <= n[0]; ++ii) {
        int32_t code = 0;
        if (attributes.corner_attribute_code(ii, jj, kk, code) == 0) continue;
        if (!shows(ii, jj, kk)) continue;
        const std::array<float, 3> q{static_cast<float>(ii) - near[0], static_cast<float>(jj) - near[1],
                                     static_cast<float>(kk) - near[2]};
        // D has length 1, so this is the distance along the line, and what remains of q is
        // perpendicular to it: D = (0,0,1) and q = (3,4,7) leave a squared distance of 25. The
        // line is not cut off at near and far.
        const float along = q[0] * D[0] + q[1] * D[1] + q[2] * D[2];
        float d2 = 0;
        for (std::size_t c = 0; c < 3; ++c) {
          const float w = q[c] - along * D[c];
          d2 += w * w;
        }
        // Ties keep the vertex found first, the one with the lowest k, then j, then i. The outputs
        // are untouched when nothing is found.
        if (d2 < best) {
          best = d2;
          i = ii;
          j = jj;
          k = kk;
          found = 1;
        }
      }
    }
  }
  return found;
}

void pick_region_node(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  region_node node{};
  const int32_t r = region_picks_detail::region_pick_start(pc, p, window_kind, node);
  // A negative result means the window has gone and the wait cursor was not set.
  if (r >= 0) region_picks_detail::region_finish_action(pc, window_kind);
}

void index_window_pick_node(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  pick_region_node(pc, p, window_kind);
}

void extend_region_to_pointer(pick_context& pc, const pointer_pick& p, int32_t) {
  region_picks_detail::region_extend_physical(pc, p.x, p.y, p);
}

void index_window_extend_region(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  using namespace region_picks_detail;
  const region_node first = recall_region_node(pc);
  if (first[0] == 0) {
    beep(pc.wi);
    return;
  }
  if (!region_window_exists(pc, window_kind)) return;
  region_node n = first;
  if (region_vertex_under_pixel(pc, p.x, p.y, p, region_current_window_origin(), n) == 1) {
    select_index_box(pc, n, first);
    region_redraw_with_part(pc, 2);
    flush_drawing(pc.wi.registry, 1);
  } else {
    region_no_points_error(pc, true);
  }
}

void pick_region_by_drag(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  using namespace region_picks_detail;
  region_node first{};
  const int32_t r = region_pick_start(pc, p, window_kind, first);
  if (r < 0) return;
  // Only a newly picked node starts a drag; a press on an existing selection or on nothing goes
  // straight to the end.
  if (r == 1 && region_window_exists(pc, window_kind)) {
    // Each motion extends from the remembered node, which region_pick_start has just set to first.
    const bool released = region_follow_region_drag(pc, p, window_kind, region_current_window_origin(),
                                             [&](int32_t x, int32_t y) { region_extend_physical(pc, x, y, p); });
    if (!released) {
      // Cancelled: the selection is the picked node again.
      select_index_box(pc, first, first);
      region_redraw_with_part(pc, 2);
    }
  }
  region_finish_action(pc, window_kind);
}

void index_window_pick_by_drag(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  using namespace region_picks_detail;
  region_node first{};
  const int32_t r = region_pick_start(pc, p, window_kind, first);
  if (r < 0) return;
  if (r == 1 && region_window_exists(pc, window_kind)) {
    region_node corner = first;
    const region_window_origin origin = region_current_window_origin();
    const bool released = region_follow_region_drag(pc, p, window_kind, origin, [&](int32_t x, int32_t y) {
      region_node n = corner;
      // Many pixels share one vertex, so the box is selected and drawn again only when the vertex
      // changes.
      if (region_vertex_under_pixel(pc, x, y, p, origin, n) == 1 && n != corner) {
        select_index_box(pc, first, n);
        region_redraw_with_part(pc, 2);
        corner = n;
      }
    });
    // If the corner never left the first node, or came back to it, the selection is already that
    // single node.
    if (!released && corner != first) {
      select_index_box(pc, first, first);
      region_redraw_with_part(pc, 2);
    }
  }
  region_finish_action(pc, window_kind);
}

}  // namespace hf::ui
