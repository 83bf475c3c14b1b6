// The surfaces given by a formula: paraboloid of revolution, sphere,
// ellipsoid of revolution, cylinder and cone. Each reader prompts, checks,
// leaves the definition in the current record and, called by sd, appends the
// display grid (points computed for the sphere and ellipsoid only).
#include <cmath>
#include <initializer_list>

#include "geometry/surfaces/surface_definition.h"
#include "run/input/keyword_reader.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {
namespace {

float pi_value() { return 4.0f * std::atan(1.0f); }

// Fills consecutive words of the current record, one per prompt, and stops at the first failed
// read. Words read before the failure keep their new values, and call.status isn't touched here,
// so each reader sets the status it wants for a failed read beforehand.
bool read_words(surface_reader_context& ctx, int first, std::initializer_list<std::string_view> prompts) {
  int w = first;
  for (const std::string_view prompt : prompts) {
    if (!read_surface_value(ctx, prompt, ctx.current.word(w++))) return false;
  }
  return true;
}

// The point goes to words 1-3 and the axis to words 4-6, which is where axis_of looks for it. The
// axis is normalised only once all six reads have succeeded.
bool read_axis_system(surface_reader_context& ctx, surface_reader_call& call, std::string_view x, std::string_view y,
                      std::string_view z) {
  if (!read_words(ctx, 1, {x, y, z, " x-component of axis vector:", " y-component of axis vector:",
                           " z-component of axis vector:"})) {
    return false;
  }
  return normalise_surface_axis(ctx, call);
}

// Appends the display grid in mode 1; the status says whether it could.
void finish(surface_reader_context& ctx, surface_reader_call& call, surface_type type, int32_t n1, int32_t n2,
            const surface_grid_points* points) {
  // The type and the complete status are set first, so a call in any mode but 1 ends here with the
  // definition alone. In mode 1 a grid that can't be appended turns the status into invalid_input,
  // while the type stays set.
  ctx.current.set_type(type);
  call.status = reader_status::complete;
  if (call.mode != 1) return;
  if (append_display_grid(ctx.ws, ctx.max_surface_grid_points, n1, n2, points, nullptr, call.position) !=
      grid_build_status::done) {
    call.status = reader_status::invalid_input;
  }
}

std::array<float, 3> axis_of(const current_surface_record& c) { return {c.word(4), c.word(5), c.word(6)}; }

}  // namespace

// The parabola r = a t^2 + b t + c through three (r, t) points. False when two
// t values (nearly) coincide.
bool fit_parabola_three_points(float r1, float t1, float r2, float t2, float r3, float t3, float& a, float& b,
                               float& c) {
  // These are the Lagrange denominators, except that d2 has its sign reversed, which is why the w2
  // terms below carry the opposite sign to the others. For (r, t) = (1, 0), (2, 1), (5, 2): d1 =
  // 2, d2 = 1, d3 = 2, so w = 0.5, 2, 2.5 and a = 1, b = 0, c = 1, that is r = t^2 + 1.
  const float d1 = (t3 - t1) * (t2 - t1), d2 = (t3 - t2) * (t2 - t1), d3 = (t3 - t2) * (t3 - t1);
  const float e = relative_zero_guard;
  // Compares each numerator with its denominator before anything is divided: r for a, r * tt for c
  // and r * ts for b. The comparison is strict, so a zero denominator fails even when r is 0, and
  // so does a value that is not a number.
  const auto fits = [e](float r, float tt, float ts, float d) {
    const float m = std::fabs(d);
    return std::fabs(r) * e < m && std::fabs(r * tt) * e < m && std::fabs(r * ts) * e < m;
  };
  if (!fits(r1, t2 * t3, t2 + t3, d1) || !fits(r2, t1 * t3, t1 + t3, d2) || !fits(r3, t1 * t2, t1 + t2, d3)) {
    return false;
  }
  const float w1 = r1 / d1, w2 = r2 / d2, w3 = r3 / d3;
  a = w1 - w2 + w3;
  b = w2 * (t1 + t3) - w1 * (t2 + t3) - w3 * (t1 + t2);
  c = t2 * t3 * w1 - t1 * t3 * w2 + t1 * t2 * w3;
  return true;
}

// pr: point and axis, three (r, t) points.
void read_sd_parabola(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  if (!read_axis_system(ctx, call, " x-coordinate of local axis:", " y-coordinate of local axis:",
                        " z-coordinate of local axis:")) {
    return;
  }
  // Set again after the axis step, which is also given the call, so that a failed read of the
  // coordinates below returns input_ended.
  call.status = reader_status::input_ended;
  float r[3] = {}, t[3] = {};
  static constexpr std::string_view prompts[3][2] = {
      {" first local r-coordinate on parabola:", " first local t-coordinate on parabola:"},
      {" second local r-coordinate on parabola:", " second local t-coordinate on parabola:"},
      {" third local r-coordinate on parabola:", " third local t-coordinate on parabola:"}};
  for (int k = 0; k < 3; ++k) {
    if (!read_surface_value(ctx, prompts[k][0], r[k]) || !read_surface_value(ctx, prompts[k][1], t[k])) return;
  }
  float a = 0, b = 0, c = 0;
  if (!fit_parabola_three_points(r[0], t[0], r[1], t[1], r[2], t[2], a, b, c)) {
    refuse_surface(ctx, call, " error - parabola cannot be formed", reader_status::invalid_input);
    return;
  }
  current_surface_record& w = ctx.current;
  w.word(parabola_word::a) = a;
  w.word(parabola_word::b) = b;
  w.word(parabola_word::c) = c;
  float& mode = w.word(parabola_word::mode);
  float& low = w.word(parabola_word::lower_root);
  float& high = w.word(parabola_word::upper_root);
  // Cleared before the root test because the record may be left as it is here: with a zero or
  // negative discriminant, mode and both root words stay 0.
  mode = low = high = 0.0f;
  const float d = b * b - 4.0f * a * c;
  if (d > 0.0f) {
    const float q = std::sqrt(d);
    low = (-b - q) / 2.0f;
    high = (q - b) / 2.0f;
    // The test comes ahead of the division, so a straight line (a = 0) never divides by zero; mode
    // then stays 0.
    if (std::fabs(low) * relative_zero_guard < std::fabs(a) && std::fabs(high) * relative_zero_guard < std::fabs(a)) {
      low /= a;
      high /= a;
      bool between = true;
      for (const float tk : t) between = between && low <= tk && tk <= high;
      if (between) mode = parabola_word::bounded_mode;
    }
  }
  finish(ctx, call, surface_type::parabola, parabola_display_points, parabola_display_points, nullptr);
}

// sp, sphe: centre and radius.
void define_sphere_surface(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  // The four values land in words 1-4, so sphere_word::radius has to name word 4.
  if (!read_words(ctx, 1, {" x-coordinate of sphere center:", " y-coordinate of sphere center:",
                           " z-coordinate of sphere center:", " radius of sphere:"})) {
    return;
  }
  const current_surface_record& w = ctx.current;
  const float r = w.word(sphere_word::radius);
  // Written as a negated comparison so that a radius that is not a number is refused along with
  // zero and negative ones.
  if (!(r > 0.0f)) {
    refuse_surface(ctx, call, " error - radius must be positive", reader_status::invalid_input);
    return;
  }
  // Stays empty outside mode 1, where finish returns before it looks at the points.
  surface_grid_points grid;
  if (call.mode == 1) {
    const int n = sphere_display_points;
    grid.resize(n, n);
    const float pi = pi_value();
    for (int i = 0; i < n; ++i) {
      // Latitude, from pole to pole in steps of pi / 108: i = 0 gives -pi / 2, i = 54 the equator
      // and i = 108 the other pole. The 108 here and in theta must stay one less than
      // sphere_display_points, or the grid would no longer end at the pole and close around the
      // axis.
      const float phi = -pi / 2.0f + static_cast<float>(i) * pi / 108.0f;
      for (int j = 0; j < n; ++j) {
        const float theta = static_cast<float>(j) * 2.0f * pi / 108.0f;
        const std::size_t k = static_cast<std::size_t>(i * n + j);
        grid.x[k] = w.word(1) + r * std::cos(theta) * std::cos(phi);
        grid.y[k] = w.word(2) + r * std::sin(theta) * std::cos(phi);
        grid.z[k] = w.word(3) + r * std::sin(phi);
      }
    }
  }
  finish(ctx, call, surface_type::sphere, sphere_display_points, sphere_display_points, &grid);
}

// er: centre, axis, radius normal to the axis, radius along it.
void read_sd_ellipsoid(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  if (!read_words(ctx, 1, {" x-coordinate of ellipse center:", " y-coordinate of ellipse center:",
                           " z-coordinate of ellipse center:", " x-component along axis:", " y-component along axis:",
                           " z-component along axis:"})) {
    return;
  }
  if (!normalise_surface_axis(ctx, call)) return;
  call.status = reader_status::input_ended;
  // Both radii are read in one run of words, so axial_radius has to be the word right after
  // normal_radius.
  if (!read_words(ctx, ellipsoid_word::normal_radius, {" radius normal to axis:", " radius along axis:"})) return;
  const current_surface_record& w = ctx.current;
  const float rn = w.word(ellipsoid_word::normal_radius), ra = w.word(ellipsoid_word::axial_radius);
  if (!(rn > 0.0f) || !(ra > 0.0f)) {
    refuse_surface(ctx, call, " error - radius must be positive", reader_status::out_of_range);
    return;
  }
  surface_grid_points grid;
  if (call.mode == 1) {
    const int n = sphere_display_points;
    grid.resize(n, n);
    // The matrix is used column by column: m[6] to m[8] multiply the local component along the
    // axis, the other two columns those normal to it.
    const std::array<float, 9> m = run::axis_rotation_matrix(axis_of(w));
    const float pi = pi_value();
    // The step is shortened a little so that the grid keeps off the poles: phi runs from -pi / 2 +
    // 5e-6 to pi / 2 - 5e-6 at j = 108. Theta takes twice the step and ends about 2e-5 short of a
    // full turn from its start, so the seam doesn't quite close.
    const float h = (pi - 1.0e-5f) / 108.0f;
    for (int i = 0; i < n; ++i) {
      // Here the first index runs around the axis and the second from pole to pole, the reverse of
      // the sphere's grid.
      const float theta = 5.0e-6f + 2.0f * static_cast<float>(i) * h;
      for (int j = 0; j < n; ++j) {
        const float phi = 5.0e-6f - pi / 2.0f + static_cast<float>(j) * h;
        const float l[3] = {rn * std::cos(phi) * std::cos(theta), rn * std::cos(phi) * std::sin(theta),
                            ra * std::sin(phi)};
        const std::size_t k = static_cast<std::size_t>(i * n + j);
        grid.x[k] = w.word(1) + m[0] * l[0] + m[3] * l[1] + m[6] * l[2];
        grid.y[k] = w.word(2) + m[1] * l[0] + m[4] * l[1] + m[7] * l[2];
        grid.z[k] = w.word(3) + m[2] * l[0] + m[5] * l[1] + m[8] * l[2];
      }
    }
  }
  finish(ctx, call, surface_type::ellipsoid, sphere_display_points, sphere_display_points, &grid);
}

// cy, cyli (kind 1): point and axis, radius; xcy, ycy, zcy (2-4): radius,
// then a transformation whose translation is the point of the axis and whose
// image of the x, y or z axis is the axis.
void define_cylinder_surface(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  // Only kind 1 prompts for point and axis; kinds 2 to 4 get those words from the transformation,
  // after the radius.
  if (call.kind == 1) {
    if (!read_axis_system(ctx, call, " x-coordinate of local system:", " y-coordinate of local system:",
                          " z-coordinate of local system:")) {
      return;
    }
    call.status = reader_status::input_ended;
  }
  current_surface_record& w = ctx.current;
  if (!read_surface_value(ctx, " radius of cylinder:", w.word(cylinder_word::radius))) return;
  if (!(w.word(cylinder_word::radius) > 0.0f)) {
    refuse_surface(ctx, call, " error - radius must be positive", reader_status::out_of_range);
    return;
  }
  if (call.kind >= 2 && call.kind <= 4) {
    surface_transformation t = identity_transformation;
    // Without a transformation service, or when it fails, the reader returns with input_ended; the
    // radius is already in the record but the type is not set.
    if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
    const int column = call.kind - 2;  // image of x, y or z: a column of the matrix
    for (int k = 0; k < 3; ++k) {
      w.word(cylinder_word::point + k) = t[static_cast<std::size_t>(k)];
      // The matrix follows the three translation values row by row, so a column is picked with a
      // stride of 3. For kind 3 the column is 1 and the axis comes from t[4], t[7] and t[10].
      w.word(cylinder_word::axis + k) = t[static_cast<std::size_t>(3 + 3 * k + column)];
    }
  }
  finish(ctx, call, surface_type::cylinder, cylinder_display_along, cylinder_display_around, nullptr);
}

// cone: origin, axis, radius at the origin, angle at the apex (degrees);
// cn2p: origin, axis and two (r, t) points. Words 1-3 end as the apex.
void read_sd_cone(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  if (!read_axis_system(ctx, call, " x-coordinate of local system:", " y-coordinate of local system:",
                        " z-coordinate of local system:")) {
    return;
  }
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  if (run::keyword_is(call.keyword, "cn2p")) {
    float r1 = 0, t1 = 0, r2 = 0, t2 = 0;
    if (!read_surface_value(ctx, " first r-coordinate on cone:", r1) ||
        !read_surface_value(ctx, " first t-coordinate on cone:", t1) ||
        !read_surface_value(ctx, " second r-coordinate on cone:", r2) ||
        !read_surface_value(ctx, " second t-coordinate on cone:", t2)) {
      return;
    }
    w.word(cone_word::second_r) = r2;
    w.word(cone_word::second_t) = t2;
    const float dr = r1 - r2, dt = t1 - t2;
    // Both tests guard the quotient dr / dt, this one against a vanishing dt and the next against
    // a vanishing dr. Two identical points give 0 >= 0 and are refused here, with the 90 degree
    // message.
    if (std::fabs(dr) * relative_zero_guard >= std::fabs(dt)) {
      refuse_surface(ctx, call, " error - cone angle must be less than 90 degrees", reader_status::out_of_range);
      return;
    }
    if (std::fabs(dt) * relative_zero_guard >= std::fabs(dr)) {
      refuse_surface(ctx, call, " error - cone angle must be non-zero", reader_status::out_of_range);
      return;
    }
    w.word(cone_word::half_angle) = std::atan(dr / dt);
    // Extends the line through the two points to t = 0. For (r, t) = (2, 1) and (3, 2), dr = dt =
    // -1, so the half angle is 45 degrees and the radius at the origin is 2 + 1 * (-1) / 1 = 1.
    w.word(cone_word::origin_radius) = r1 + t1 * dr / (t2 - t1);
  } else {
    float r0 = 0, angle = 0;
    if (!read_surface_value(ctx, " radius of cross section at origin:", r0)) return;
    // Zero is accepted: the origin is then the apex itself.
    if (r0 < 0.0f) {
      refuse_surface(ctx, call, " error - radius of cone must be non-negative", reader_status::type_failure);
      return;
    }
    if (!read_surface_value(ctx, " angle of cone at apex:", angle)) return;
    if (angle == 0.0f) {
      refuse_surface(ctx, call, " error - cone angle must be non-zero", reader_status::out_of_range);
      return;
    }
    // Negative angles pass as long as their size is below 90; the negated form also refuses an
    // angle that is not a number.
    if (!(std::fabs(angle) < 90.0f)) {
      refuse_surface(ctx, call, " error - cone angle must be less than 90 degrees", reader_status::out_of_range);
      return;
    }
    w.word(cone_word::origin_radius) = r0;
    w.word(cone_word::half_angle) = angle * ctx.degrees_to_radians;
  }
  // The distance from the origin back to the apex, which needs the angle in radians and an axis of
  // unit length. Words 1-3 hold the origin until the loop overwrites them in place, so it must run
  // just once. With radius 1 and 45 degrees the apex lies 1 behind the origin; a negative angle
  // makes k negative and puts it ahead along the axis.
  const float k = w.word(cone_word::origin_radius) / std::tan(w.word(cone_word::half_angle));
  for (int i = 0; i < 3; ++i) w.word(cone_word::apex + i) -= k * w.word(cone_word::axis + i);
  finish(ctx, call, surface_type::cone, cone_display_along, cone_display_around, nullptr);
}

}  // namespace hf::geometry
