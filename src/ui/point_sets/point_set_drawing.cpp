// Drawing of the point set's markers: the squares of the set's points and of
// the picks, red for members of the edited object, white for the others, in
// exclusive-or so that a second drawing removes them. Colour changes are
// issued only where the membership differs from the previous marker's.
#include "ui/point_sets/point_set_drawing.h"

#include <algorithm>
#include <cmath>

#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "platform/draw/drawing.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/picking/curve_builder_drawing.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_markers.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_set_drawing_detail {

namespace gb = geometry::point_bits;

bool physical_window_current(pick_context& pc) {
  return get_window_handle(pc.wi.registry, -kind_number(window_kind::physical)) != 0;
}

// The object of a draw mode: 0, 1, -1 the current one, +-2..+-6 objects 0..4.
int32_t object_of_mode(const point_set_state& s, int32_t mode) {
  const int32_t m = mode < 0 ? -mode : mode;
  if (m >= 2 && m <= 6) return m - 2;
  return std::max(s.panel.edited_object, 0);
}

bool packed_bit(std::span<const int32_t> bits, int64_t i) {
  return static_cast<size_t>(i / 32) < bits.size() && run::get_packed_bit(bits, i) != 0;
}

// The markers of points first..last of one array, coordinates through
// at(i) -> {x, y, z}.
template <class Coordinates>
void draw_markers(pick_context& pc, Coordinates at, int32_t first, int32_t last, bool filter,
                  std::span<const int32_t> object_bits, int32_t object, std::span<const int32_t> surface_bits,
                  const point_marker_mapping& map) {
  bool colour_member = false;
  graphics::set_face_direction_colour(pc.g, non_member_marker_colour);
  for (int32_t i = first; i <= last; ++i) {
    if (object != 0 && !packed_bit(surface_bits, i - 1)) continue;
    const bool b = packed_bit(object_bits, i - 1);
    if (filter && !b) continue;
    const std::array<float, 3> p = at(i);
    float px = 0, py = 0;
    if (!map.to_pixel(p[0], p[1], p[2], px, py)) continue;
    if (b != colour_member) {
      colour_member = b;
      graphics::set_face_direction_colour(pc.g, b ? member_marker_colour : non_member_marker_colour);
    }
    draw_square_marker(px, py);
  }
}

}  // namespace point_set_drawing_detail

namespace psd = point_set_drawing_detail;

bool point_marker_mapping::to_pixel(float x, float y, float z, float& px, float& py) const {
  graphics::screen_point s = project(x, y, z);
  if (view != nullptr) s = graphics::with_screen_shift(*view, s);
  if (!(s.depth < graphics::far_depth)) return false;
  const float fx = pixels.a * s.u + pixels.b, fy = pixels.c * s.v + pixels.d;
  if (!(std::fabs(fx) < 1.0e9f) || !(std::fabs(fy) < 1.0e9f)) return false;
  px = fx;
  py = fy;
  return true;
}

point_marker_mapping current_marker_mapping(pick_context& pc) {
  const graphics::graphics_state& g = pc.g;
  return point_marker_mapping{
      graphics::screen_projector(g.view, g.matrix, g.view.perspective_angle, g.view.zoom_factor), &g.view,
      lasso_pixel_mapping{g.device.x_scale, g.device.x_offset, g.device.y_scale, g.device.y_offset}};
}

void draw_point_range(pick_context& pc, std::span<const float> x, std::span<const float> y,
                      std::span<const float> z, int32_t first, int32_t last, bool filter,
                      std::span<const int32_t> object_bits, int32_t object, std::span<const int32_t> surface_bits,
                      const point_marker_mapping& map) {
  const auto size = static_cast<int32_t>(std::min({x.size(), y.size(), z.size()}));
  first = std::max(first, 1);
  last = std::min(last, size);
  const auto at = [&](int32_t i) {
    const auto k = static_cast<size_t>(i - 1);
    return std::array<float, 3>{x[k], y[k], z[k]};
  };
  psd::draw_markers(pc, at, first, last, filter, object_bits, object, surface_bits, map);
}

void draw_pick_range(pick_context& pc, int32_t first, int32_t last, bool filter, int32_t object,
                     const point_marker_mapping& map) {
  const geometry::pick_buffer& b = point_pick_buffer(pc);
  const int32_t c = std::clamp(b.pick_count, 0, geometry::pick_buffer_capacity);
  const auto count = static_cast<size_t>(c);
  draw_point_range(pc, std::span(b.x).first(count), std::span(b.y).first(count), std::span(b.z).first(count), first,
                   last, filter, b.bits[static_cast<size_t>(geometry::object_bit_array(object) - 1)], object,
                   b.bits[static_cast<size_t>(psd::gb::in_surface - 1)], map);
}

void draw_point_set_points(pick_context& pc, int32_t mode, int32_t first, int32_t last) {
  const point_set_state& s = pc.picks.points;
  if (!point_set_panel_open(s) || !psd::physical_window_current(pc)) return;
  const int32_t c = std::clamp(point_pick_buffer(pc).pick_count, 0, geometry::pick_buffer_capacity);
  const int32_t n = point_set_view(pc.run.ws).point_count();
  if (n + c <= 0) return;
  first = std::max(first, 1);
  if (last <= 0 || last > n + c) last = n + c;
  if (first > last) return;
  const bool begun = mode != 0 && marker_drawing_mode(pc, 1);
  const int32_t object = psd::object_of_mode(s, mode);
  const bool filter = s.panel.filter_view != 0 && object == 0;
  const point_marker_mapping map = current_marker_mapping(pc);
  if (first <= n) {
    const geometry::point_set_record r = point_set_view(pc.run.ws);
    const auto at = [&r](int32_t i) {
      return std::array<float, 3>{r.coordinate(0, i), r.coordinate(1, i), r.coordinate(2, i)};
    };
    psd::draw_markers(pc, at, first, std::min(last, n), filter, r.bit_array(geometry::object_bit_array(object)), object,
                      r.bit_array(psd::gb::in_surface), map);
  }
  if (last > n) draw_pick_range(pc, std::max(first, n + 1) - n, last - n, filter, object, map);
  if (begun) (void)marker_drawing_mode(pc, 0);
}

void filter_view_markers(pick_context& pc, int32_t on) {
  (void)on;  // hiding and showing are the same exclusive-or drawing
  const point_set_state& s = pc.picks.points;
  if (!point_set_panel_open(s) || s.panel.edited_object != 0 || !psd::physical_window_current(pc)) return;
  graphics::set_xor_drawing(pc.g, 1);
  platform::draw::set_line_width(1);
  graphics::set_face_direction_colour(pc.g, non_member_marker_colour);
  const point_marker_mapping map = current_marker_mapping(pc);
  const auto draw_outsiders = [&](auto at, int32_t count, std::span<const int32_t> surface) {
    for (int32_t i = 1; i <= count; ++i) {
      if (psd::packed_bit(surface, i - 1)) continue;
      const std::array<float, 3> p = at(i);
      float px = 0, py = 0;
      if (map.to_pixel(p[0], p[1], p[2], px, py)) draw_square_marker(px, py);
    }
  };
  if (const geometry::point_set_record r = point_set_view(pc.run.ws); r.point_count() > 0) {
    draw_outsiders(
        [&r](int32_t i) { return std::array<float, 3>{r.coordinate(0, i), r.coordinate(1, i), r.coordinate(2, i)}; },
        r.point_count(), r.bit_array(psd::gb::in_surface));
  }
  const geometry::pick_buffer& b = point_pick_buffer(pc);
  draw_outsiders(
      [&b](int32_t i) {
        const auto k = static_cast<size_t>(i - 1);
        return std::array<float, 3>{b.x[k], b.y[k], b.z[k]};
      },
      std::clamp(b.pick_count, 0, geometry::pick_buffer_capacity), b.bits[static_cast<size_t>(psd::gb::in_surface - 1)]);
  graphics::set_xor_drawing(pc.g, 0);
}

}  // namespace hf::ui
