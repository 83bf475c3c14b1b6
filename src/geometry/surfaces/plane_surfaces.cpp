// Planes: by a point and a normal (plan, plane), by a transformation
// (xyplan .. zxplan), through three points (pl3, pl3o) and by the
// coefficients of a x + b y + c z = d (iplan). Called by sd each appends the
// 9 x 9 display reservation.
#include <cmath>

#include "geometry/surfaces/surface_definition.h"

namespace hf::geometry {
namespace {

void finish(surface_reader_context& ctx, surface_reader_call& call, surface_type type) {
  ctx.current.set_type(type);
  call.status = reader_status::complete;
  if (call.mode != 1) return;
  if (append_display_grid(ctx.ws, ctx.max_surface_grid_points, plane_display_points, plane_display_points, nullptr,
                          nullptr, call.position) != grid_build_status::done) {
    call.status = reader_status::invalid_input;
  }
}

}  // namespace

// plan, plane (kind 1): point and normal. xyplan and yxplan (2), yzplan and
// zyplan (3), xzplan and zxplan (4): a transformation; its translation is the
// point and its image of the z, x or y axis the normal (not normalised).
void define_plane_surface(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  if (call.kind == 1) {
    static constexpr std::string_view prompts[6] = {
        " x-coordinate of point in plane:", " y-coordinate of point in plane:", " z-coordinate of point in plane:",
        " x-component of normal:",          " y-component of normal:",          " z-component of normal:"};
    if (!read_point_and_axis(ctx, call, prompts)) return;
  } else {
    surface_transformation t = identity_transformation;
    if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
    const int column = call.kind == 2 ? 2 : call.kind == 3 ? 0 : 1;
    for (int k = 0; k < 3; ++k) {
      w.word(plane_word::point + k) = t[static_cast<std::size_t>(k)];
      w.word(plane_word::normal + k) = t[static_cast<std::size_t>(3 + 3 * k + column)];
    }
  }
  finish(ctx, call, surface_type::plane);
}

// pl3, pl3o: the plane through three points, normal (P2 - P1) x (P3 - P1).
void read_sd_pl3(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  if (!ctx.services.read_point_by_coord_option) return;
  std::array<std::array<float, 3>, 3> p{};
  for (auto& q : p) {
    const int status = ctx.services.read_point_by_coord_option(ctx.io, q[0], q[1], q[2]);
    if (status != 0) {
      call.status = status == 2 ? reader_status::input_ended : reader_status::invalid_input;
      return;
    }
  }
  const float a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  const float b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const float s = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  if (s == 0.0f) {
    refuse_surface(ctx, call, " error - three points are colinear", reader_status::invalid_input);
    return;
  }
  const float length = std::sqrt(s);
  current_surface_record& w = ctx.current;
  for (int k = 0; k < 3; ++k) {
    w.word(plane_word::point + k) = p[0][static_cast<std::size_t>(k)];
    w.word(plane_word::normal + k) = n[k] / length;
  }
  finish(ctx, call, surface_type::plane);
}

// iplan: a x + b y + c z = d. A zero normal (a = b = c = 0) is refused: the
// projection divides by a^2 + b^2 + c^2.
void read_sd_iplan(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  for (int k = 1; k <= 3; ++k) w.word(k) = 0.0f;
  static constexpr std::string_view prompts[4] = {" x-coefficient:", " y-coefficient:", " z-coefficient:",
                                                  " constant coefficient:"};
  for (int k = 0; k < 4; ++k) {
    if (!read_surface_value(ctx, prompts[k], w.word(coefficient_plane_word::coefficients + k))) return;
  }
  const float a = w.word(4), b = w.word(5), c = w.word(6);
  if (a == 0.0f && b == 0.0f && c == 0.0f) {
    refuse_surface(ctx, call, " error - plane normal has zero length", reader_status::invalid_input);
    return;
  }
  finish(ctx, call, surface_type::coefficient_plane);
}

}  // namespace hf::geometry
