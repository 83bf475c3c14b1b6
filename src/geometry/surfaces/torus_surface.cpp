// Torus (ts, toru): origin, axis, major radius, distance of the tube's
// centre circle along the axis and minor radius; called by sd it also
// appends the 109 x 109 point grid of the torus (no bucket table).
#include <cmath>

#include "geometry/surfaces/surface_definition.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {

// Reads a torus into the current record, checking each radius as soon as it is entered, and with
// call.mode 1 also computes its display grid. The grid is built in a local system whose z runs
// along the axis, one circle around the axis for each angle of the tube, then rotated and shifted
// to the given origin.
void read_sd_torus(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  static constexpr std::string_view prompts[6] = {
      " x-coordinate of local system:", " y-coordinate of local system:", " z-coordinate of local system:",
      " x-component of axis vector:",   " y-component of axis vector:",   " z-component of axis vector:"};
  if (!read_point_and_axis(ctx, call, prompts)) return;
  // Set again so that ended input below is reported whatever read_point_and_axis left in the
  // status.
  call.status = reader_status::input_ended;
  w.set_type(surface_type::torus);
  if (!read_surface_value(ctx, " major radius:", w.word(torus_word::major_radius))) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(w.word(torus_word::major_radius) > 0.0f)) {
    refuse_surface(ctx, call, " error - major axis of torus must have positive length", reader_status::out_of_range);
    return;
  }
  if (!read_surface_value(ctx, " distance along axis:", w.word(torus_word::distance)) ||
      !read_surface_value(ctx, " minor radius:", w.word(torus_word::minor_radius))) {
    return;
  }
  if (!(w.word(torus_word::minor_radius) > 0.0f)) {
    refuse_surface(ctx, call, " error - minor axis of torus must have positive length", reader_status::out_of_range);
    return;
  }
  call.status = reader_status::complete;
  if (call.mode != 1) return;

  const std::array<float, 9> e = run::axis_rotation_matrix({w.word(4), w.word(5), w.word(6)});
  const int n = torus_display_points;
  // Pi / 54, so 108 steps make the full circle.
  const float step = 4.0f * std::atan(1.0f) / 54.0f;
  const float big = w.word(torus_word::major_radius), small = w.word(torus_word::minor_radius);
  const float d = w.word(torus_word::distance);
  surface_grid_points grid;
  grid.resize(n, n);
  for (int j = 0; j < n; ++j) {
    const float phi = static_cast<float>(j % (n - 1)) * step;  // 2 pi repeats 0 exactly
    // The tube angle starts on the inner side: radii 5 and 2 give rho = 3 at 0, 5 at a quarter
    // turn and 7 at half a turn.
    const float rho = big - small * std::cos(phi);
    const float lz = d + small * std::sin(phi);
    for (int i = 0; i < n; ++i) {
      const float theta = static_cast<float>(i % (n - 1)) * step;
      const float lx = rho * std::cos(theta), ly = rho * std::sin(theta);
      const std::size_t k = static_cast<std::size_t>(j * n + i);
      // e holds the images of the local axes one after another: 0 to 2 for x, 3 to 5 for y, 6 to 8
      // for the torus axis.
      grid.x[k] = w.word(1) + e[0] * lx + e[3] * ly + e[6] * lz;
      grid.y[k] = w.word(2) + e[1] * lx + e[4] * ly + e[7] * lz;
      grid.z[k] = w.word(3) + e[2] * lx + e[5] * ly + e[8] * lz;
    }
  }
  // The status is already complete here, so a grid that cannot be appended has to overwrite it.
  if (append_display_grid(ctx.ws, ctx.max_surface_grid_points, n, n, &grid, nullptr, call.position) !=
      grid_build_status::done) {
    call.status = reader_status::invalid_input;
  }
}

}  // namespace hf::geometry
