// The "project" mouse action: the ray through the pointer meets the chosen
// surface (by the surface layer's projection along two planes that hold the
// ray) or the nearest point of a 3D curve or of one edge of a surface
// (segments measured perpendicular to the ray). The point found is marked,
// shown in the readout and recorded as the picked point; no command text.
#include "ui/picking/pick_projection.h"

#include <bit>
#include <cmath>
#include <string_view>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "graphics/selection/object_selection_set.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pick_projection_detail {

// Turns a click into a ray through the model and finds where that ray meets, or passes nearest to,
// the chosen target. The pointer is mapped at several depths to get the ray; a surface is then
// handed to a projection hook with two planes holding the ray, while curves and edges are searched
// segment by segment. The searches end in test_segment and carry one result and best pair along,
// so best must start at the no-distance value, and finding it unchanged means failure. A point
// found is marked if it is in view, then shown and recorded.
constexpr int32_t surface_iteration_limit = 25;
constexpr float marker_half_pixels = 5.0f;
constexpr std::string_view projection_failed = " Projection failed";
constexpr std::string_view internal_error = " Internal error";
constexpr std::string_view bad_surface = " Bad surface number";

using vec = mouse_point;

float dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec minus(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec cross(const vec& a, const vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
vec scaled(const vec& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
// A vector of zero length comes back as it is instead of being divided by zero; (3, 0, 4) becomes
// (0.6, 0, 0.8).
vec unit_if_positive(const vec& a) {
  const float l2 = dot(a, a);
  return l2 > 0 ? scaled(a, 1.0f / std::sqrt(l2)) : a;
}

void show_readout(window_interface& wi, std::string_view text) {
  show_pick_readout(wi, text, static_cast<int32_t>(text.size()));
}

// Data word w (from 1) of the grid data at position p in ws_slot::surface_index.
struct grid_data {
  // The whole store and not just one surface's share, so the bounds tests below guard the end of
  // the store, not the end of the surface's data.
  std::span<const int32_t> store;
  int64_t position = 0;
  // Position counts the elements before the data: with position 100, word 21 is element 121, at
  // store[120]. On false the value is left untouched.
  bool word(int64_t w, int32_t& value) const {
    const int64_t e = position + w;
    if (e < 1 || e > static_cast<int64_t>(store.size())) return false;
    value = store[static_cast<std::size_t>(e - 1)];
    return true;
  }
  bool whole_count(int64_t w, int32_t& n) const {  // a REAL taken to the nearest integer
    int32_t raw = 0;
    if (!word(w, raw)) return false;
    const float v = std::bit_cast<float>(raw);
    // Tested before rounding, since a NaN, an infinity or a huge real has no valid int32_t; the
    // upper limit still fits one.
    if (!std::isfinite(v) || v < 0 || v > 1.0e9f) return false;
    n = static_cast<int32_t>(std::lround(v));
    return true;
  }
  // n reals from element e (from 1) of the store; empty when they do not fit.
  std::vector<float> reals(int64_t e, int64_t n) const {
    // In a store of 1000 elements, e = 991 with n = 10 just fits and n = 11 does not. The searches
    // treat the empty result as having no points and so leave best alone.
    if (e < 1 || n < 0 || e - 1 + n > static_cast<int64_t>(store.size())) return {};
    std::vector<float> out(static_cast<std::size_t>(n));
    for (std::size_t q = 0; q < out.size(); ++q) out[q] = std::bit_cast<float>(store[static_cast<std::size_t>(e - 1) + q]);
    return out;
  }
  // Runs on to the end of the store because the length of a loop list is not known beforehand; the
  // reader has to find the end itself.
  std::span<const int32_t> integers_from(int64_t e) const {
    if (e < 1 || e > static_cast<int64_t>(store.size())) return {};
    return store.subspan(static_cast<std::size_t>(e - 1));
  }
};

// n counts from 1 and is not checked here; both searches that call this first compare it with the
// shortest of the three arrays.
vec point_of(std::span<const float> x, std::span<const float> y, std::span<const float> z, int64_t n) {
  const auto i = static_cast<std::size_t>(n - 1);
  return {x[i], y[i], z[i]};
}

// Tests segment a-b; strictly nearer replaces the best.
void test_segment(const vec& p0, const vec& dir, const vec& a, const vec& b, vec& result, float& best) {
  vec q{};
  const float d = segment_point_nearest_ray(p0, dir, a, b, q);
  // On a tie the earlier segment stays, and a NaN distance compares false, so it cannot replace a
  // good result.
  if (d < best) {
    best = d;
    result = q;
  }
}

// Marks R in the window when it maps there, then shows and records it.
void mark_and_record(pick_context& pc, const pointer_pick& p, const vec& r, bool warn_outside) {
  window_interface& wi = pc.wi;
  // The mapping works on a copy, so r, which is shown and recorded below, stays as it was found.
  model_point m = r;
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc, m, 0, behind);
  // The view spans 0 to 1 both ways, with its borders counted as inside.
  const bool in_window = behind == 0 && s.u >= 0 && s.u <= 1 && s.v >= 0 && s.v <= 1;
  if (in_window) {
    const graphics::view_device_transform& t = pc.g.device;
    // Exclusive-or drawing is switched on for the marker alone and must be off again before later
    // drawing.
    graphics::set_xor_drawing(pc.g, 1);
    graphics::set_face_direction_colour(pc.g, 1);
    draw_picked_items(pc, t.x_scale * s.u + t.x_offset, t.y_scale * s.v + t.y_offset, s,
                      marker_half_pixels * p.scale_x, marker_half_pixels * p.scale_y, small_cross_marker);
    if (graphics::window_label_store* labels = graphics::current_window_labels(pc.g)) labels->highlight = -1;
    graphics::set_xor_drawing(pc.g, 0);
  } else if (warn_outside) {
    show_readout(wi, projection_failed);
  }
  // Reached for points outside the view too: the marker depends on visibility, the recorded point
  // does not.
  float x = r[0], y = r[1], z = r[2];
  show_point_coordinates(wi, x, y, z, 1, 0);
  record_picked_point(pc, r[0], r[1], r[2], 0);
}

}  // namespace pick_projection_detail

float segment_point_nearest_ray(const mouse_point& p0, const mouse_point& dir, const mouse_point& s0,
                                const mouse_point& s1, mouse_point& q) {
  using namespace pick_projection_detail;
  const vec e = minus(s1, s0), w = minus(p0, s0);
  // Removing the part along dir, which works only for a unit dir, leaves a plane problem: the ray
  // becomes the point wp and the segment runs from the origin to ep. With dir (0, 0, 1), p0 (1, 2,
  // 0) and the segment (0, 0, 5) to (4, 0, 9), ep is (4, 0, 0), wp is (1, 2, 0), t is 4 / 16 =
  // 0.25, q is (1, 0, 6) and the squared distance is 4.
  const vec ep = minus(e, scaled(dir, dot(dir, e)));
  const vec wp = minus(w, scaled(dir, dot(dir, w)));
  const float l = dot(ep, ep);
  float t = 0;
  // Clamping keeps q on the segment when the nearest point of its line lies beyond an end. A
  // segment parallel to the ray, or of zero length, has l = 0 and keeps t = 0, its start.
  if (l > 0) t = std::clamp(dot(wp, ep) / l, 0.0f, 1.0f);
  const vec f = minus(scaled(ep, t), wp);
  for (std::size_t c = 0; c < 3; ++c) q[c] = (1 - t) * s0[c] + t * s1[c];
  return dot(f, f);
}

void nearest_curve_point_to_ray(pick_context& pc, int32_t curve, const mouse_point& p0, const mouse_point& dir,
                                mouse_point& result, float& best) {
  const run::work_space& ws = pc.run.ws;
  geometry::curve3d_reader record;
  if (curve < 1 || curve > geometry::curve3d_table_count(ws) || !geometry::curve3d_record_of(ws, curve, record))
    return;
  const int32_t n = record.point_count();
  const int64_t first = record.point_position();
  const std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  // Three reals a point, counted in 64 bits so that a large n cannot overflow: first = 300 with n
  // = 4 reads elements 300 to 311 and needs a store of at least 312.
  if (n <= 0 || first < 0 || first + 3 * int64_t{n} > static_cast<int64_t>(points.size())) return;
  const auto point = [&](int64_t k) {  // point k from 1, x, y, z
    const auto at = static_cast<std::size_t>(first + 3 * (k - 1));
    return mouse_point{std::bit_cast<float>(points[at]), std::bit_cast<float>(points[at + 1]),
                       std::bit_cast<float>(points[at + 2])};
  };
  // A curve of one point has no segment and leaves best unchanged.
  for (int64_t k = 1; k < n; ++k) pick_projection_detail::test_segment(p0, dir, point(k), point(k + 1), result, best);
}

void nearest_loop_point_to_ray(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                               std::span<const int32_t> loops, int32_t loop, const mouse_point& p0,
                               const mouse_point& dir, mouse_point& result, float& best) {
  const auto points = static_cast<int64_t>(std::min({x.size(), y.size(), z.size()}));
  std::size_t at = 0;
  for (int32_t group = 1; at < loops.size(); ++group) {
    const int32_t count = loops[at++];
    // At now stands on the first point number of this loop. In the list 3, 1, 2, 3, 2, 5, 6, 0
    // loop 2 is the segment 5-6, and asking for loop 3 stops at the 0. A count that runs past the
    // end of the list also ends the search.
    if (count <= 0 || at + static_cast<std::size_t>(count) > loops.size()) return;
    if (group == loop) {
      for (int32_t m = 0; m + 1 < count; ++m) {
        const int64_t a = loops[at + static_cast<std::size_t>(m)], b = loops[at + static_cast<std::size_t>(m) + 1];
        // A bad point number drops only the segments that use it. No segment joins the last point
        // to the first, so a closed loop has to repeat its first point.
        if (a < 1 || b < 1 || a > points || b > points) continue;
        pick_projection_detail::test_segment(p0, dir, pick_projection_detail::point_of(x, y, z, a),
                                             pick_projection_detail::point_of(x, y, z, b), result, best);
      }
      return;
    }
    at += static_cast<std::size_t>(count);
  }
}

void nearest_grid_side_point_to_ray(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                    int32_t ni, int32_t nj, int32_t side, const mouse_point& p0,
                                    const mouse_point& dir, mouse_point& result, float& best) {
  if (ni < 1 || nj < 1 || side < 1 || side > 4) return;
  const int64_t size = int64_t{ni} * nj;
  if (static_cast<int64_t>(std::min({x.size(), y.size(), z.size()})) < size) return;
  const auto at = [&](int64_t i, int64_t j) { return pick_projection_detail::point_of(x, y, z, i + (j - 1) * ni); };
  const bool along_i = side == 1 || side == 3;
  // The index held constant along the side. For ni = 5 and nj = 3, side 2 holds i at 5 and tests
  // the segments between points 5, 10 and 15.
  const int64_t fixed = side == 1 ? 1 : side == 2 ? ni : side == 3 ? nj : 1;
  const int64_t count = along_i ? ni : nj;
  for (int64_t m = 1; m < count; ++m) {
    const mouse_point a = along_i ? at(m, fixed) : at(fixed, m);
    const mouse_point b = along_i ? at(m + 1, fixed) : at(fixed, m + 1);
    pick_projection_detail::test_segment(p0, dir, a, b, result, best);
  }
}

void nearest_surface_edge_point_to_ray(pick_context& pc, int32_t surface, int32_t edge, const mouse_point& p0,
                                       const mouse_point& dir, mouse_point& result, float& best) {
  using namespace pick_projection_detail;
  const run::work_space& ws = pc.run.ws;
  // Without the service the count comes from the table itself, which has five words a surface.
  const int32_t count = pc.wi.mouse_actions.surface_count
                            ? pc.wi.mouse_actions.surface_count()
                            : static_cast<int32_t>(ws.get_ws_array_length(run::ws_slot::surface_table) / 5);
  geometry::surface_header_reader header;
  if (surface < 1 || surface > count || !geometry::surface_header_of(ws, surface, header)) return;
  const int32_t type = header.type_code();
  // Surfaces that are not displayed or have no grid data leave best alone, which the caller
  // reports as a failed projection.
  if (type <= 0 || header.display_flag() != 1 || header.grid_position() < 0) return;
  const grid_data g{ws.array(run::ws_slot::surface_index), header.grid_position()};
  if (type == 27 || type == 28) {
    int32_t nu = 0, nv = 0, m = 0, loop_position = 0;
    // The counts are stored as reals and rounded, but the loop position is a plain integer, hence
    // the two ways of reading.
    if (!g.whole_count(1, nu) || !g.whole_count(2, nv) || !g.whole_count(21, m) || !g.word(23, loop_position)) return;
    const int64_t n = int64_t{nu} * nv + m;
    // The x, y and z values lie one after the other, n of each. With nu = 4, nv = 3 and m = 5, n
    // is 17 and they start at elements position + 47, + 64 and + 81.
    const int64_t first = g.position + 35 + int64_t{nu} * nv;
    nearest_loop_point_to_ray(g.reals(first, n), g.reals(first + n, n), g.reals(first + 2 * n, n),
                              g.integers_from(int64_t{loop_position} + 1), edge, p0, dir, result, best);
  } else if (geometry::is_polygon_surface(type)) {
    int32_t nq = 0, np = 0, base = 0, c = 0;
    if (!g.whole_count(1, nq) || !g.whole_count(9, np) || !g.word(10, base)) return;
    // This word lies behind parts whose lengths depend on nq and np, so those are read first; its
    // value c then shifts the start of the loop list.
    if (!g.word(27 + 4 * int64_t{nq} + np, c)) return;
    // Base counts from the start of the store, whereas the loop list is found relative to the grid
    // position.
    const int64_t first = int64_t{base} + 1;
    nearest_loop_point_to_ray(g.reals(first, np), g.reals(first + np, np), g.reals(first + 2 * np, np),
                              g.integers_from(g.position + 31 + 4 * int64_t{nq} + np + c), edge, p0, dir, result,
                              best);
  } else {
    int32_t ni = 0, nj = 0;
    if (!g.whole_count(1, ni) || !g.whole_count(2, nj)) return;
    const int64_t n = int64_t{ni} * nj, first = g.position + 27;
    nearest_grid_side_point_to_ray(g.reals(first, n), g.reals(first + n, n), g.reals(first + 2 * n, n), ni, nj, edge,
                                   p0, dir, result, best);
  }
}

void project_pick_onto_target(pick_context& pc, const pointer_pick& p, float depth, int32_t window_kind) {
  using namespace pick_projection_detail;
  window_interface& wi = pc.wi;
  if (get_window_handle(wi.registry, -window_kind) == 0) return;
  int32_t number = 0, second = 0, kind = 0;
  // Number is the surface or curve; second is the edge and matters only for a surface edge.
  keep_projection_target(wi, number, second, kind, -1);
  if (kind != target_surface && kind != target_curve && kind != target_surface_edge) {
    node_move_console_error(wi, {" Choose surface, curve, or edge first"});
    return;
  }
  graphics::erase_window_highlight(pc.g);
  if (wi.mouse_actions.clear_index_selection) {
    wi.mouse_actions.clear_index_selection();
  } else {
    graphics::clear_object_selection(pc.g.selection, [&pc] { graphics::erase_window_highlight(pc.g); });
  }
  graphics::set_wait_cursor(pc.g, 1);
  const screen_point s = pixel_to_screen_point(pc, p.x, p.y, p.scale_x, p.scale_y);
  const auto model = [&](float u, float v, float d, vec& out) {
    model_point m{};
    const bool ok = screen_to_model_point(pc, screen_point{u, v, d}, m);
    out = m;
    return ok;
  };
  vec p0{}, pn{}, pf{}, q1{}, q2{};
  // p0 lies at depth 0, pn and pf at the two ends of the depth range. q1 and q2 lie beside pf on
  // different diagonals, so that the two planes built from them are not the same. The chain stops
  // at the first mapping that fails, so these points count only when mapped is true.
  const bool mapped = model(s.u, s.v, 0, p0) && model(s.u, s.v, -depth, pn) && model(s.u, s.v, depth, pf) &&
                      model(s.u + 0.1f, s.v + 0.1f, depth, q1) && model(s.u - 0.1f, s.v + 0.1f, depth, q2);
  vec a = minus(pf, pn);
  if (kind == target_surface) {
    // Written as not greater than zero so that a NaN length is turned away along with a zero one.
    if (!mapped || !(dot(a, a) > 0)) {
      node_move_console_error(wi, {internal_error});
    } else {
      // The normal is perpendicular both to the ray and to the line from pf to the side point, so
      // the plane holds the ray. A surface point that lies in both planes therefore lies on the
      // ray.
      const pick_projection_plane first{pf, unit_if_positive(cross(a, minus(q1, pf)))};
      const pick_projection_plane second_plane{pf, unit_if_positive(cross(a, minus(q2, pf)))};
      // Unit length and opposite to a: it leads from pf back towards pn.
      const vec direction = scaled(a, -1.0f / std::sqrt(dot(a, a)));
      vec r = pf;
      const project_point_to_surface_hook& project = pc.picks.moves.project_point_to_surface;
      // Status 0 is a point found, 1 no projection, 2 a bad surface number and other values an
      // internal error; a hook that is not set counts as 2.
      const int32_t status =
          project ? project(r, direction, number, first, second_plane, surface_iteration_limit) : 2;
      if (status == 0) {
        mark_and_record(pc, p, r, false);
      } else if (status == 1) {
        show_readout(wi, projection_failed);
      } else {
        const std::string_view text = status == 2 ? bad_surface : internal_error;
        show_readout(wi, text);
        node_move_console_error(wi, {text});
      }
    }
  } else if (!mapped || !(dot(a, a) > 0)) {
    show_readout(wi, internal_error);
  } else {
    // The segment distance needs a unit direction; the length was found positive above.
    a = scaled(a, 1.0f / std::sqrt(dot(a, a)));
    float best = projection_no_distance;
    vec r{};
    if (kind == target_curve)
      nearest_curve_point_to_ray(pc, number, p0, a, r, best);
    else
      nearest_surface_edge_point_to_ray(pc, number, second, p0, a, r, best);
    // An exact comparison is enough, because best changes only when a segment comes strictly
    // nearer.
    if (best == projection_no_distance)
      show_readout(wi, projection_failed);
    else
      mark_and_record(pc, p, r, true);
  }
  // No path returns between setting the wait cursor and this line; a return added there would
  // leave the cursor waiting.
  if (get_window_handle(wi.registry, window_kind) != 0) graphics::set_wait_cursor(pc.g, 0);
}

}  // namespace hf::ui
