// Picking and moving polygon-surface points: the nearest visible point to
// the pick ray, its polygon and corner, the marker and label, and the drag
// that becomes a PVPN command.
#include "ui/mouse/polygon_surface_points.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/window/window_table.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/line_editor.h"
#include "ui/console/text_console.h"
#include "ui/windows/point_drag.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pw = platform::window;

// File-local helpers, named apart for the unity build.
namespace polygon_point_detail {

// The starting best value for squared distances, so only points within about 1.78e9 of the ray can
// win. It is also what depth returns when no point is found.
constexpr float no_hit_distance = 3.16e18f;
constexpr int32_t corners_per_polygon = 4;
// Marker size and label offset differ in use: the size is multiplied by the window scale, while
// the offset is added to the position as it is.
constexpr float pick_marker_pixels = 5.0f;
constexpr float label_offset_pixels = 2.0f;

// A console line of its own, the prompt again and a beep.
void report_pick_failure(window_interface& wi, std::string_view text) {
  show_line_at_prompt(wi, text);
  beep(wi);
}

// v counts from 1. The words hold the bits of floats, so they are reinterpreted and not converted:
// 0x3F800000 reads as 1.0, where a conversion would give 1065353216.0.
float real_at(std::span<const int32_t> words, int32_t v) {
  return std::bit_cast<float>(words[static_cast<std::size_t>(v - 1)]);
}

// Makes the later indexing by point number and polygon number stay inside the arrays; 3 polygons
// need 12 corner words. A negative count is taken as 0. The corner words' own values are not
// checked here.
bool data_is_whole(const polygon_surface_words& d) {
  const auto points = static_cast<std::size_t>(std::max(d.point_count, 0));
  const auto polygons = static_cast<std::size_t>(std::max(d.polygon_count, 0));
  return d.x.size() >= points && d.y.size() >= points && d.z.size() >= points &&
         d.corners.size() >= corners_per_polygon * polygons;
}

// d is reset first, so a failing read does not leave the data of the surface before it.
bool read_polygon_surface(const mouse_action_services& m, int32_t s, polygon_surface_words& d) {
  d = polygon_surface_words{};
  return m.polygon_surface && m.polygon_surface(s, d) != 0 && data_is_whole(d);
}

// v must lie in 1 to point_count of data that passed data_is_whole.
mouse_point point_of(const polygon_surface_words& d, int32_t v) {
  return {real_at(d.x, v), real_at(d.y, v), real_at(d.z, v)};
}

// Squared distance of p from the line through a along the unit vector dir.
double point_line_distance_sq(const mouse_point& p, const std::array<double, 3>& a, const std::array<double, 3>& dir) {
  // By Pythagoras, the squared length of p - a less the square of its part along the ray. With a
  // at the origin, dir (0, 0, 1) and p (3, 4, 10) this is 125 - 100 = 25. It holds only if dir has
  // length 1.
  double w[3], along = 0, all = 0;
  for (std::size_t q = 0; q < 3; ++q) {
    w[q] = static_cast<double>(p[q]) - a[q];
    along += w[q] * dir[q];
    all += w[q] * w[q];
  }
  // Rounding can make the difference slightly negative for a point on the line.
  return std::max(all - along * along, 0.0);
}

// The first polygon that has point v as a corner, and that corner (1 to 4).
bool first_polygon_of_point(const polygon_surface_words& d, int32_t v, int32_t& polygon, int32_t& corner) {
  // A point shared by several polygons gets the first one in storage order. A match at word 6,
  // counted from 0, gives polygon 2, corner 3.
  for (int32_t p = 0; p < d.polygon_count; ++p) {
    for (int32_t c = 0; c < corners_per_polygon; ++c) {
      if (d.corners[static_cast<std::size_t>(corners_per_polygon * p + c)] == v) {
        polygon = p + 1;
        corner = c + 1;
        return true;
      }
    }
  }
  return false;
}

void set_wait_cursor(const window_interface& wi, int32_t on) {
  if (wi.mouse_actions.set_wait_cursor) wi.mouse_actions.set_wait_cursor(on);
}

// Without the hook a default map is used; callers that divide by its scales check them for 0.
view_pixel_map current_pixel_map(const mouse_action_services& m) {
  return m.current_view_pixel_map ? m.current_view_pixel_map() : view_pixel_map{};
}

// The marker and label of a selected point, in exclusive-or.
void mark_selected_point(window_interface& wi, const mouse_point& hit, const std::string& label) {
  const mouse_action_services& m = wi.mouse_actions;
  mouse_point view{};
  // Starts as failed, so without the projection hook no marker is drawn. The coordinates at the
  // end are shown either way.
  int32_t status = 1;
  if (m.model_to_screen_point) m.model_to_screen_point(hit, view, 0, status);
  if (status == 0) {
    const view_pixel_map map = current_pixel_map(m);
    const float px = map.x_scale * view[0] + map.x_offset, py = map.y_scale * view[1] + map.y_offset;
    // The marker and label must both be drawn before the mode goes back to 0. Drawing the same
    // shape again in exclusive-or takes it off the picture.
    if (m.set_xor_drawing) m.set_xor_drawing(2);
    if (m.set_face_direction_colour) m.set_face_direction_colour(1, 4);
    if (m.draw_point_marker) {
      m.draw_point_marker(px, py, pick_marker_pixels * wi.picture_layout.physical.scale_x,
                          pick_marker_pixels * wi.picture_layout.physical.scale_y);
    }
    if (m.draw_pending_message) m.draw_pending_message(px + label_offset_pixels, py + label_offset_pixels, label);
    if (m.set_label_highlight) m.set_label_highlight(-2);
    if (m.set_xor_drawing) m.set_xor_drawing(0);
  }
  if (m.show_point_coordinates) m.show_point_coordinates(hit[0], hit[1], hit[2], 1);
}

void append_value(std::string& text, float value) {
  // A value takes at most 15 characters here: the blank, a sign and 13 more. Positive values get a
  // second blank from the width of 14, which squeeze_blanks removes.
  char field[40];
  std::snprintf(field, sizeof field, " %14.7E", static_cast<double>(value));
  text += field;
}

// Every run of blanks becomes one blank; a trailing blank goes.
std::string squeeze_blanks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace polygon_point_detail

std::string polygon_point_label(int32_t s, int32_t p, int32_t c) {
  return std::to_string(s) + "." + std::to_string(p) + "." + std::to_string(c);
}

// Names only the axes that changed, with the values in the same order as the letters. Moving point
// 2.15.3 from (1, 2, 3) to (1, 2.5, 3) gives "PVPN 2.15.3 Y 2.5000000E+00".
std::string polygon_point_command(int32_t s, int32_t p, int32_t c, const mouse_point& start, const mouse_point& end) {
  static constexpr char letters[3] = {'X', 'Y', 'Z'};
  std::string axes, values;
  for (std::size_t q = 0; q < 3; ++q) {
    // An exact comparison, so an axis the drag kept is left out, while even the smallest change is
    // written.
    if (end[q] == start[q]) continue;
    axes.push_back(letters[q]);
    polygon_point_detail::append_value(values, end[q]);
  }
  if (axes.empty()) return {};
  return polygon_point_detail::squeeze_blanks("PVPN " + polygon_point_label(s, p, c) + " " + axes + values);
}

// The keep mask has bit 1 for x, 2 for y and 4 for z. Mode 1 moves along x only and so keeps 2 + 4
// = 6; mode 5 keeps only x.
polygon_point_constraint constraint_of_mode(int32_t mode) {
  switch (mode) {
    case 1: return {6, 0};  // X: y and z kept
    case 2: return {5, 0};
    case 3: return {3, 0};
    case 4: return {4, 0};  // XY: z kept
    case 5: return {1, 0};
    case 6: return {2, 0};
    case 7: return {0, 1};   // Front View: the depth from the picture
    default: return {0, 0};  // Screen Plane, Rotate, none: the view plane
  }
}

// Turns the panel code into the mode that constraint_of_mode expects. The codes do not run in step
// with the modes: 47 gives 5, 46 gives 6 and 41 gives 7.
int32_t get_mouse_action_mode(const mouse_action_services& m) {
  if (!m.query_graphics_option) return 0;
  switch (m.query_graphics_option(40)) {
    case 42: return 1;
    case 43: return 2;
    case 44: return 3;
    case 45: return 4;
    case 47: return 5;
    case 46: return 6;
    case 41: return 7;
    case 91: return 8;
    default: return 0;
  }
}

bool polygon_surface_corner_point(const mouse_action_services& m, int32_t s, int32_t p, int32_t c, mouse_point& point) {
  polygon_surface_words d;
  if (!polygon_point_detail::read_polygon_surface(m, s, d)) return false;
  // p and c count from 1. For p = 2 and c = 3 the corner word is at 4 * 1 + 2 = 6.
  if (p < 1 || p > d.polygon_count || c < 1 || c > polygon_point_detail::corners_per_polygon) return false;
  const int32_t v = d.corners[static_cast<std::size_t>(polygon_point_detail::corners_per_polygon * (p - 1) + (c - 1))];
  // The corner word comes from the surface data and may name no existing point, so it is checked
  // before use. On failure, point is left unchanged.
  if (v < 1 || v > d.point_count) return false;
  point = polygon_point_detail::point_of(d, v);
  return true;
}

// Works both ways: a surface of 0 or more is stored, and -1 reads the stored point back into the
// arguments. Anything below -1 does nothing.
void remember_surface_point(window_interface& wi, int32_t& surface, int32_t& polygon, int32_t& corner) {
  remembered_surface_point& r = wi.point_picks.surface_point;
  if (surface >= 0) {
    r = {surface, polygon, corner};
  } else if (surface == -1) {
    surface = r.surface;
    polygon = r.polygon;
    corner = r.corner;
  }
}

// Returns 0 with the point found and 1 on failure. surface, polygon and corner change only on
// success, and a failure also leaves the remembered point alone. depth goes in as the ray's reach.
int32_t pick_polygon_surface_point(window_interface& wi, int32_t x, int32_t y, int32_t window_kind, float& depth,
                                   int32_t& surface, int32_t& polygon, int32_t& corner) {
  (void)window_kind;  // the physical window: the current one
  const mouse_action_services& m = wi.mouse_actions;
  if (m.erase_window_highlight) m.erase_window_highlight();
  if (m.clear_index_selection) m.clear_index_selection();
  // From here each return has to switch the wait cursor off again.
  polygon_point_detail::set_wait_cursor(wi, 1);

  int origin_x = 0, origin_y = 0;
  pw::get_window_origin(origin_x, origin_y);
  const view_pixel_map map = polygon_point_detail::current_pixel_map(m);
  // The inverse of the map used in mark_selected_point: from pixels to view coordinates. A scale
  // of 0 gives 0 and not a division by zero.
  const float u = map.x_scale != 0 ? (static_cast<float>(x - origin_x) - map.x_offset) / map.x_scale : 0.0f;
  const float v = map.y_scale != 0 ? (static_cast<float>(y - origin_y) - map.y_offset) / map.y_scale : 0.0f;
  mouse_point near_point{}, far_point{};
  // The same screen position at two depths gives two points that fix the ray. Without the hook
  // both stay at the origin, and the length check below ends the pick.
  if (m.screen_to_view_point) {
    m.screen_to_view_point({u, v, 0.0f}, near_point);
    m.screen_to_view_point({u, v, -depth}, far_point);
  }
  std::array<double, 3> a{}, dir{};
  double length = 0;
  for (std::size_t q = 0; q < 3; ++q) {
    a[q] = near_point[q];
    dir[q] = static_cast<double>(far_point[q]) - near_point[q];
    length += dir[q] * dir[q];
  }
  length = std::sqrt(length);
  // Written as a negation so that a NaN length fails too; the second test catches infinity. Both
  // must be ruled out before the division.
  if (!(length > 0) || !std::isfinite(length)) {
    polygon_point_detail::report_pick_failure(wi, " Internal error");
    if (m.show_pick_readout) m.show_pick_readout(" Internal error");
    polygon_point_detail::set_wait_cursor(wi, 0);
    return 1;
  }
  // point_line_distance_sq needs a unit vector.
  for (double& d : dir) d /= length;

  double best_distance = polygon_point_detail::no_hit_distance;
  (void)locate_picture_depth_buffer(wi);
  const int32_t surfaces = m.surface_count ? m.surface_count() : 0;
  int32_t best_surface = 0, best_point = 0;
  mouse_point hit{};
  polygon_surface_words best_data;
  for (int32_t s = 1; s <= surfaces; ++s) {
    polygon_surface_words d;
    // A surface that cannot be read is passed over, and the search goes on with the others.
    if (!polygon_point_detail::read_polygon_surface(m, s, d)) continue;
    for (int32_t k = 1; k <= d.point_count; ++k) {
      const mouse_point p = polygon_point_detail::point_of(d, k);
      const double dist = polygon_point_detail::point_line_distance_sq(p, a, dir);
      // The visibility test runs only for points at least as near as the best so far. A hidden
      // point does not change the best distance, and of equally near visible points the last one
      // wins.
      if (!(dist <= best_distance) || !point_is_visible(wi, p)) continue;
      best_distance = dist;
      best_surface = s;
      best_point = k;
      // Kept because d ends with this pass, while the polygon is looked up after the loop.
      best_data = d;
      hit = p;
    }
  }

  // From here on depth holds the squared distance from the ray, also when the pick fails below.
  depth = static_cast<float>(best_distance);
  int32_t found_polygon = 0, found_corner = 0;
  if (best_surface == 0 ||
      !polygon_point_detail::first_polygon_of_point(best_data, best_point, found_polygon, found_corner)) {
    polygon_point_detail::report_pick_failure(wi, " Error : No Polygon Surface Data Found");
    if (m.show_pick_readout) m.show_pick_readout("No Polygon Surface Found");
    polygon_point_detail::set_wait_cursor(wi, 0);
    return 1;
  }
  surface = best_surface;
  polygon = found_polygon;
  corner = found_corner;
  // Copies, because remember_surface_point takes references it can write to. As surface is at
  // least 1 here, the call stores them.
  int32_t s = surface, p = polygon, c = corner;
  remember_surface_point(wi, s, p, c);
  polygon_point_detail::mark_selected_point(wi, hit, polygon_point_label(surface, polygon, corner));
  polygon_point_detail::set_wait_cursor(wi, 0);
  return 0;
}

// Drags the remembered point and turns the result into a command. It does not write to the surface
// data itself.
void move_polygon_surface_point(window_interface& wi, int32_t end_type, int32_t x, int32_t y) {
  const mouse_action_services& m = wi.mouse_actions;
  const polygon_point_constraint constraint = constraint_of_mode(get_mouse_action_mode(m));
  // The -1 asks remember_surface_point to fill in the stored point.
  int32_t s = -1, p = 0, c = 0;
  remember_surface_point(wi, s, p, c);
  if (s == 0) {
    polygon_point_detail::report_pick_failure(wi, " Use F5KEY to first select viewpoint node.");
    return;
  }
  mouse_point start{};
  // The start is read anew from the surface data, which may have changed since the pick, so the
  // stored numbers can fail here.
  if (!polygon_surface_corner_point(m, s, p, c, start)) {
    polygon_point_detail::report_pick_failure(wi, " Internal Error");
    return;
  }
  point_drag_request r;
  r.end_type = end_type;
  r.start_x = x;
  r.start_y = y;
  r.map = polygon_point_detail::current_pixel_map(m);
  r.keep_mask = constraint.keep_mask;
  r.depth_flag = constraint.depth_flag;
  r.dead_zone = 3;
  // Starts equal to start, so a drag that leaves it alone gives an empty command and the function
  // returns without queuing anything.
  mouse_point end = start;
  (void)drag_point_with_rubber_line(wi, r, start, end);
  const std::string command = polygon_point_command(s, p, c, start, end);
  if (command.empty()) return;
  std::array<float, 3> values{};
  std::size_t n = 0;
  // Packs the changed values to the front in the order of the command's letters. If only z moved,
  // z is in values[0] and the other two stay 0.
  for (std::size_t q = 0; q < 3; ++q)
    if (end[q] != start[q]) values[n++] = end[q];
  if (m.save_restore_pick_marker) m.save_restore_pick_marker(1, values[0], values[1], values[2]);
  append_history_text(wi, command, 1, 1, 0);
}

}  // namespace hf::ui
