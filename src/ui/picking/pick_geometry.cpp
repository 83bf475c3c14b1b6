// Pick geometry: pixel to screen point, screen point to model point and
// back, the pick ray and the distance of a point from it.
#include "ui/picking/pick_geometry.h"

#include <cmath>

#include "graphics/graphics_state.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/part_loop/part_loop.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/picking/pick_context.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pick_geometry_detail {

// In radians. Angles up to this take the parallel branch, as 0.5 / tan(angle / 2) grows without
// bound towards zero: it is already about 1000 here.
constexpr float parallel_perspective_limit = 0.001f;

float degrees_to_radians(const pick_context& pc) {
  const float k = pc.run.constants.degrees_to_radians;
  // atan(1) is a quarter of pi, so dividing by 45 gives pi / 180, used while the run's constant is
  // still zero.
  return k != 0.0f ? k : static_cast<float>(std::atan(1.0) / 45.0);
}

bool is_part_phase(const pick_context& pc) {
  return pc.wi.interface_phase_word == 3 || pc.wi.interface_phase_word == 10;
}

// q in the coordinates of a part of `kind` to Cartesian, in place.
void to_cartesian(const pick_context& pc, int32_t kind, model_point& q) {
  if (kind != 2 && kind != 3) return;
  const double k = degrees_to_radians(pc);
  if (kind == 2) {
    // Both inputs are copied before q[0] is overwritten, since the second result needs the radius
    // too. q[2] stays as it is: (2, 90, 5) becomes about (0, 2, 5).
    const double r = q[0], t = q[1] * k;
    q[0] = static_cast<float>(r * std::cos(t));
    q[1] = static_cast<float>(r * std::sin(t));
  } else if (kind == 3) {
    // (rho, theta, phi), phi the elevation from the x-y plane.
    const double rho = q[0], t = q[1] * k, phi = q[2] * k;
    q[0] = static_cast<float>(rho * std::cos(phi) * std::cos(t));
    q[1] = static_cast<float>(rho * std::cos(phi) * std::sin(t));
    q[2] = static_cast<float>(rho * std::sin(phi));
  }
}

}  // namespace pick_geometry_detail

int32_t part_coordinate_kind(const pick_context& pc) {
  // The null test comes first because the last line reads through the part.
  if (!pc.part || !pick_geometry_detail::is_part_phase(pc)) return 0;
  return pc.part->copy.part_coordinate_kind;
}

screen_point pixel_to_screen_point(const pick_context& pc, int32_t px, int32_t py, float fx, float fy) {
  int ox = 0, oy = 0;
  platform::window::get_window_origin(ox, oy);
  const graphics::view_device_transform& t = pc.g.device;
  // With the origin at 100, pixel 300 and fx = 0.5, wx is 100; an offset of 20 and a scale of 160
  // then give u = 0.5.
  const float wx = static_cast<float>(px - ox) * fx;
  const float wy = static_cast<float>(py - oy) * fy;
  screen_point s;
  s.u = t.x_scale != 0.0f ? (wx - t.x_offset) / t.x_scale : 0.5f;
  s.v = t.y_scale != 0.0f ? (wy - t.y_offset) / t.y_scale : 0.5f;
  return s;
}

window_point screen_to_window_point(const pick_context& pc, const screen_point& s) {
  const graphics::view_device_transform& t = pc.g.device;
  return {t.x_scale * s.u + t.x_offset, t.y_scale * s.v + t.y_offset};
}

bool screen_to_model_point(const pick_context& pc, const screen_point& s, model_point& p) {
  const graphics::physical_view_state& view = pc.g.view;
  const graphics::physical_view_matrix& mx = pc.g.matrix;
  float a = s.u, b = s.v;
  // The shift is undone first because model_to_screen_point applies it last.
  if (view.shift_mode == 1) {
    a += view.screen_shift[0];
    b += view.screen_shift[1];
  }
  float scale = view.zoom_factor, depth = s.depth;
  if (view.perspective_angle > pick_geometry_detail::parallel_perspective_limit) {
    // The scale depends on depth here. With t = 2 and an object distance of 2, e is 4; screen
    // depth 1 then gives view depth 4 * 1 / 2 = 2 and a scale equal to the zoom factor, while
    // screen depth 0 gives half of it.
    const float t = 0.5f / std::tan(view.perspective_angle / 2.0f);
    const float e = t + view.object_distance;
    // Screen depth -1 would divide by zero in the depth formula below, and e = 0 in the scale.
    if (1.0f + s.depth == 0.0f || e == 0.0f) return false;
    scale = view.zoom_factor * t * (1.0f + s.depth) / e;
    depth = e * s.depth / (1.0f + s.depth);
  }
  if (scale == 0.0f || !std::isfinite(scale)) return false;
  // The view offset from the centre, turned back and added to the centre in
  // double, as the projection takes the centre away first: a pick far from
  // the origin keeps the accuracy of the model's own size.
  const double xv = static_cast<double>((a - 0.5f) / scale);
  const double yv = static_cast<double>((b - 0.5f) / scale);
  const double zv = static_cast<double>(depth);
  const graphics::matrix3& m = mx.view_matrix;
  model_point out{};
  for (std::size_t c = 0; c < 3; ++c) {
    // Dividing by the squared column length stands in for a full matrix inverse, which holds only
    // while the columns are perpendicular. For a column (0, 2, 0) and a view offset of 6 in y,
    // turned is 12, norm is 4 and the model offset is 3.
    const float norm = m[c] * m[c] + m[3 + c] * m[3 + c] + m[6 + c] * m[6 + c];
    // A zero column (a zero axis scale) has no inverse.
    if (!(norm > 0.0f) || !std::isfinite(norm)) return false;
    const double turned = static_cast<double>(m[c]) * xv + static_cast<double>(m[3 + c]) * yv +
                          static_cast<double>(m[6 + c]) * zv;
    out[c] = static_cast<float>(mx.centre[c] + turned / static_cast<double>(norm));
  }
  // Written only after all three axes have succeeded, so a failure on the last one leaves no
  // half-changed point.
  p = out;
  return true;
}

screen_point model_to_screen_point(const pick_context& pc, model_point& p, int32_t cyl, int32_t& behind) {
  behind = 0;
  const int32_t kind = part_coordinate_kind(pc);
  // Since p itself is converted, passing the same point again with cyl = 1 would convert it twice.
  if (cyl == 1 && (kind == 2 || kind == 3)) pick_geometry_detail::to_cartesian(pc, kind, p);
  const graphics::physical_view_state& view = pc.g.view;
  const screen_point s = graphics::with_screen_shift(
      view, graphics::project_point_to_screen(view, pc.g.matrix, p[0], p[1], p[2], view.perspective_angle,
                                              view.zoom_factor));
  if (s.depth == behind_eye_depth) behind = 1;
  return s;
}

void polar_to_xy(const pick_context& pc, float r, float theta, float& x, float& y) {
  const double t = static_cast<double>(theta) * pick_geometry_detail::degrees_to_radians(pc);
  x = static_cast<float>(r * std::cos(t));
  y = static_cast<float>(r * std::sin(t));
}

void xy_to_polar(const pick_context& pc, float x, float y, float& r, float& theta) {
  // Squared in double: a coordinate of 1e20 would overflow a float.
  const double q = static_cast<double>(x) * x + static_cast<double>(y) * y;
  if (q > 0) {
    r = static_cast<float>(std::sqrt(q));
    theta = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) /
                               pick_geometry_detail::degrees_to_radians(pc));
  } else {
    r = 0;
    theta = 0;
  }
}

float point_line_distance_sq(const pick_context& pc, const model_point& a, const model_point& d, model_point q,
                             int32_t mode) {
  // q is a by-value copy, so the caller's point keeps its own coordinates.
  pick_geometry_detail::to_cartesian(pc, mode, q);
  // t is the distance along the line to the foot of the perpendicular, which is true only for a
  // unit d. With a at the origin, d = (1, 0, 0) and q = (3, 4, 0), t is 3 and the result 16.
  const float t = (q[0] - a[0]) * d[0] + (q[1] - a[1]) * d[1] + (q[2] - a[2]) * d[2];
  float sum = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    const float f = a[c] + t * d[c] - q[c];
    sum += f * f;
  }
  return sum;
}

bool build_pick_ray(const pick_context& pc, float u, float v, float h, pick_ray_origin origin, pick_ray& ray) {
  model_point p0{}, a{}, b{};
  // In a perspective view h has to stay below 1, as depth -1 has no model point.
  if (!screen_to_model_point(pc, {u, v, 0.0f}, p0) || !screen_to_model_point(pc, {u, v, -h}, a) ||
      !screen_to_model_point(pc, {u, v, h}, b)) {
    return false;
  }
  model_point d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // Written as a negated comparison so that NaN fails as well; h = 0 also ends here, both ends
  // being the same point.
  if (!(len2 > 0.0f) || !std::isfinite(len2)) return false;
  const float len = std::sqrt(len2);
  for (float& c : d) c /= len;
  // ray is assigned only from here on, so a failed call leaves the caller's ray as it was.
  ray.origin = origin == pick_ray_origin::cursor ? p0 : a;
  ray.direction = d;
  return true;
}

bool cursor_pick_ray(pick_context& pc, int32_t px, int32_t py, float sx, float sy, float d, pick_ray& ray) {
  const screen_point s = pixel_to_screen_point(pc, px, py, sx, sy);
  if (build_pick_ray(pc, s.u, s.v, d, pick_ray_origin::cursor, ray)) return true;
  // The readout is optional; without one the failure shows only in the return value.
  if (pc.wi.mouse_actions.show_pick_readout) pc.wi.mouse_actions.show_pick_readout(" Internal error");
  return false;
}

}  // namespace hf::ui
