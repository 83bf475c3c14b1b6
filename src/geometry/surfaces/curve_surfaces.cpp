// Surfaces from 2D curves: the surface of revolution (cr, crx, cry, crz),
// which turns a curve (radius, position along the axis) about an axis, and
// cp, which places a curve (local x, local z) in space by a transformation
// and sweeps it along the local y axis. The curve is referred to by number.
#include <cmath>

#include "geometry/surfaces/surface_definition.h"
#include "run/input/keyword_reader.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {
namespace {

bool read_curve_number(surface_reader_context& ctx, surface_reader_call& call, int word) {
  if (!read_surface_value(ctx, " 2D curve definition number:", ctx.current.word(word))) return false;
  return check_2d_curve_number(ctx, call, whole_number(ctx.current.word(word)));
}

}  // namespace

// The display grid of a surface of revolution: 223 points around the axis a
// row, one row a curve point; words 15-17 the origin and 18-26 the axis frame
// (e1, e2, axis), which the rebuild after a curve edit reads.
void read_sd_curve_revolution(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  if (run::keyword_is(call.keyword, "cr")) {
    static constexpr std::string_view prompts[6] = {
        " x-coordinate of local system:", " y-coordinate of local system:", " z-coordinate of local system:",
        " x-component of axis vector:",   " y-component of axis vector:",   " z-component of axis vector:"};
    if (!read_point_and_axis(ctx, call, prompts)) return;
    call.status = reader_status::input_ended;
  } else {
    for (int k = 1; k <= 6; ++k) w.word(k) = 0.0f;
    const int axis = run::keyword_is(call.keyword, "crx") ? 0 : run::keyword_is(call.keyword, "cry") ? 1 : 2;
    w.word(revolution_word::axis + axis) = 1.0f;
  }
  if (!read_curve_number(ctx, call, revolution_word::curve)) return;
  w.set_type(surface_type::revolution);
  call.status = reader_status::complete;
  if (call.mode != 1) return;

  const int32_t curve = whole_number(w.word(revolution_word::curve));
  const curve_2d_store store(ctx.ws, ctx.curves);
  const int32_t rows = store.point_count(curve);
  const int n = revolution_display_around;
  const std::array<float, 9> m = run::axis_rotation_matrix({w.word(4), w.word(5), w.word(6)});
  const float pi = 4.0f * std::atan(1.0f);
  surface_grid_points grid;
  grid.resize(n, rows);
  for (int32_t k = 1; k <= rows; ++k) {
    const point_2d q = store.point(curve, k);
    for (int j = 0; j < n; ++j) {
      const float theta = static_cast<float>(j % (n - 1)) * pi / 111.0f;  // the last point repeats the first
      const float lx = q.x * std::cos(theta), ly = q.x * std::sin(theta);
      const std::size_t i = static_cast<std::size_t>((k - 1) * n + j);
      grid.x[i] = w.word(1) + m[0] * lx + m[3] * ly + m[6] * q.z;
      grid.y[i] = w.word(2) + m[1] * lx + m[4] * ly + m[7] * q.z;
      grid.z[i] = w.word(3) + m[2] * lx + m[5] * ly + m[8] * q.z;
    }
  }
  std::array<float, 12> placement{w.word(1), w.word(2), w.word(3)};
  for (std::size_t k = 0; k < 9; ++k) placement[3 + k] = m[k];
  if (append_display_grid(ctx.ws, ctx.max_surface_grid_points, n, rows, &grid, &placement, call.position) !=
      grid_build_status::done) {
    call.status = reader_status::invalid_input;
  }
}

// cp: curve number, then the transformation (translation words 1-3, matrix
// 4-12); the display grid of 9 x (curve points) is reserved.
void read_sd_cp(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  if (!read_curve_number(ctx, call, placed_curve_word::curve)) return;
  call.status = reader_status::input_ended;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  for (int k = 0; k < 12; ++k) w.word(1 + k) = t[static_cast<std::size_t>(k)];
  w.set_type(surface_type::placed_curve);
  call.status = reader_status::complete;
  if (call.mode != 1) return;
  const curve_2d_store store(ctx.ws, ctx.curves);
  const int32_t rows = store.point_count(whole_number(w.word(placed_curve_word::curve)));
  if (append_display_grid(ctx.ws, ctx.max_surface_grid_points, placed_curve_display_along, rows, nullptr, nullptr,
                          call.position) != grid_build_status::done) {
    call.status = reader_status::invalid_input;
  }
}

}  // namespace hf::geometry
