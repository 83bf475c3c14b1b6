// Analytic projection kernels: paraboloid, sphere, ellipsoid, planes,
// cylinder, cone and torus, all in single precision about the origin.
#include "geometry/projection/analytic_kernels.h"

#include "geometry/projection/analytic_kernel_lanes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "run/utilities/numeric_geometry.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::dot;

using lanes::tiny_ratio;
constexpr float half_pi = 1.57079633f;

// a + s b
point3 add_scaled(const point3& a, float s, const point3& b) {
  return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}

// s a + t b
point3 combine(float s, const point3& a, float t, const point3& b) {
  return {s * a[0] + t * b[0], s * a[1] + t * b[1], s * a[2] + t * b[2]};
}

// v / length through one reciprocal: the kernels run per node and per
// point of a grid, and a division costs several multiplications.
point3 scaled_down(const point3& v, float length) {
  const float inverse = 1.0f / length;
  return {v[0] * inverse, v[1] * inverse, v[2] * inverse};
}

// v / |v|, or v itself when its length is 0.
point3 unit_or_same(const point3& v) {
  const float length = std::sqrt(dot(v, v));
  if (!(length > 0)) return v;
  return scaled_down(v, length);
}

// x^(1/3) for a positive finite x: a first guess from the exponent bits
// (within 3.3 %), then two Halley steps, each tripling the correct digits.
double cube_root(double x) {
  double y = std::bit_cast<double>(std::bit_cast<uint64_t>(x) / 3 + 0x2A9F7893782DA1CEull);
  for (int step = 0; step < 2; ++step) {
    const double y3 = y * y * y;
    y *= (y3 + 2 * x) / (2 * y3 + x);
  }
  return y;
}

// The cubic s^3 + 3 third s + 2 half = 0 has one real root when its
// discriminant half^2 + third^3 is not negative. Cardano's root, written
// without the cancellation of its two cube roots: with w the larger of
// them, s = -2 half w^2 / (w^4 + third w^2 + third^2).
double single_cubic_root(double third, double half, double disc) {
  if (half == 0) return 0;
  const double w = cube_root(std::fabs(half) + std::sqrt(disc));
  const double w2 = w * w;
  return -2 * half * w2 / (w2 * (w2 + third) + third * third);
}

// The real roots of s^3 + 3 third s + 2 half = 0, ascending; returns how
// many (1 or 3).
int depressed_cubic_roots(double third, double half, std::array<double, 3>& roots) {
  const double disc = half * half + third * third * third;
  if (disc >= 0) {
    roots[0] = single_cubic_root(third, half, disc);
    return 1;
  }
  const double m = std::sqrt(-third);
  const double phi = std::acos(std::clamp(-half / (m * m * m), -1.0, 1.0)) * (1.0 / 3);
  constexpr double two_thirds_pi = 2.0943951023931955;
  roots[0] = 2 * m * std::cos(phi + two_thirds_pi);
  roots[1] = 2 * m * std::cos(phi - two_thirds_pi);
  roots[2] = 2 * m * std::cos(phi);
  return 3;
}

// The root of s^3 + 3 third s + 2 half = 0 on the side of -half (the
// negative one when half is 0): the largest root when half < 0, the
// smallest when half > 0. It is always a simple root, as the other two
// (when real) lie on the other side of 0.
[[gnu::always_inline]] inline double outer_cubic_root(double third, double half) {
  const double disc = half * half + third * third * third;
  if (disc >= 0) return single_cubic_root(third, half, disc);
  const double m = std::sqrt(-third);
  const double s = 2 * m * std::cos(std::acos(std::min(std::fabs(half) / (m * m * m), 1.0)) * (1.0 / 3));
  return half < 0 ? s : -s;
}

// The profile radius at t; mode 2 clamps t outside the roots to the pole,
// where the radius is 0.
float paraboloid_foot_radius(float& t, float a, float b, float c, int32_t mode, float t_low, float t_high) {
  if (mode == 2 && t < t_low) {
    t = t_low;
    return 0;
  }
  if (mode == 2 && t > t_high) {
    t = t_high;
    return 0;
  }
  return (a * t + b) * t + c;
}

// The squared distance from (t0, h) in the meridian plane to the foot the
// paraboloid kernel places for t: the profile point, or the pole that
// mode 2 clamps t to.
double paraboloid_foot_distance2(float t, float t0, float h, float a, float b, float c, int32_t mode, float t_low,
                                 float t_high) {
  const float radius = paraboloid_foot_radius(t, a, b, c, mode, t_low, t_high);
  const double dt = double{t} - t0, dr = double{radius} - h;
  return dt * dt + dr * dr;
}


lanes::triple<float> one_lane(const point3& p) { return {p[0], p[1], p[2]}; }

// The outcome of a one-lane kernel into the point and normal; its fail code.
int32_t take(const lanes::outcome<float>& o, point3& p, point3& n) {
  p = {o.p.x, o.p.y, o.p.z};
  n = {o.n.x, o.n.y, o.n.z};
  return o.failed ? projection_failed : 0;
}
}  // namespace

// In the point's meridian plane, with s = t + b / 2a measured from the
// profile's vertex and (s0, h) the point, the squared distance
// (s - s0)^2 + (a s^2 + vertex - h)^2 is stationary where
//   2 a^2 s^3 + (1 + 2 a (vertex - h)) s - s0 = 0.
// Its second term is even in s, so the nearest foot is the root on the side
// of s0, which the closed form gives directly; a closed surface (mode 2)
// compares the feet of all real roots with their poles.
namespace {

// The paraboloid's terms that wait on nothing of the point: a caller that
// moves many points onto one surface works them out once.
paraboloid_terms paraboloid_terms_of(float a, float b, float c) {
  const double inverse_a = 1 / double{a}, shift = 0.5 * b * inverse_a, scale = 0.5 * inverse_a * inverse_a;
  return {.shift = shift, .scale = scale, .vertex = c - b * shift / 2};
}

[[gnu::always_inline]] inline int32_t project_to_paraboloid_with(point3& p, const point3& e, float a, float b,
                                                                  float c, int32_t mode, float t_low, float t_high,
                                                                  const paraboloid_terms& terms, point3& n) {
  const float t0 = dot(e, p);
  const point3 r = add_scaled(p, -t0, e);
  const float r2 = dot(r, r);
  point3 radial{0, 0, 0};
  float t = t0;
  if (r2 <= 1e-16f) {
    if (mode != 2) return projection_failed;
    if (t_low < t0 && t0 < t_high) return projection_failed;
  } else {
    const float h = std::sqrt(r2);
    radial = scaled_down(r, h);
    if (a == 0) {
      // A straight profile: the foot of the perpendicular.
      const double slope = b;
      t = static_cast<float>((t0 + slope * (double{h} - c)) / (1 + slope * slope));
    } else {
      const double shift = terms.shift, scale = terms.scale, vertex = terms.vertex;
      const double a_wide = a;
      const double s0 = t0 + shift;
      const double third = (0.5 + a_wide * (vertex - h)) * scale * (2.0 / 3), half = -0.5 * s0 * scale;
      if (mode != 2) {
        t = static_cast<float>(outer_cubic_root(third, half) - shift);
      } else {
        std::array<double, 3> roots{};
        const int count = depressed_cubic_roots(third, half, roots);
        double nearest = std::numeric_limits<double>::infinity();
        for (int k = 0; k < count; ++k) {
          const float root = static_cast<float>(roots[static_cast<std::size_t>(k)] - shift);
          const double d = paraboloid_foot_distance2(root, t0, h, a, b, c, mode, t_low, t_high);
          if (d < nearest) nearest = d, t = root;
        }
      }
    }
  }
  const float radius = paraboloid_foot_radius(t, a, b, c, mode, t_low, t_high);
  p = combine(t, e, radius, radial);
  n = unit_or_same(add_scaled(radial, -(2 * a * t + b), e));
  return 0;
}

}  // namespace

int32_t project_to_paraboloid(point3& p, const point3& e, float a, float b, float c, int32_t mode, float t_low,
                              float t_high, point3& n) {
  return project_to_paraboloid_with(p, e, a, b, c, mode, t_low, t_high, paraboloid_terms_of(a, b, c), n);
}

int32_t project_to_sphere(point3& p, float radius, point3& n) {
  return take(lanes::sphere(one_lane(p), one_lane(n), radius), p, n);
}

// The nearest point (A cos q, B sin q) of the meridian quarter ellipse to
// (x0, y0), both positive, as the root of
//   f(q) = A x0 sin q - B y0 cos q - (A^2 - B^2) sin q cos q,
// which is negative at 0, positive at pi/2 and has no other root between.
// With u = tan(q / 2), f (1 + u^2)^2 is the quartic
//   B y0 u^4 + 2 (A x0 + A^2 - B^2) u^3 + 2 (A x0 - A^2 + B^2) u - B y0,
// -B y0 at 0 and 4 A x0 at 1, so Newton's method on u needs no sine or
// cosine. It starts from the point's own polar angle (length is the
// point's distance from the centre), which lies between the angle of the
// foot for points on the ellipse and the normal's angle for distant points.
// Each step is Halley's, u - 2 f f' / (2 f'^2 - f f''), whose error is about
// |f''/f'| times the cube of the step, so the iteration ends once that is
// below 1e-9 (u is within 1e-8, under the float resolution of the foot);
// where f f'' is larger than f'^2 (close to the ellipse's evolute) the step
// is Newton's. A step that would leave
// the bracket of the sign changes halves the bracket instead. False when it
// has not converged, for the caller's bisection to decide.
[[gnu::always_inline]] inline bool nearest_on_quarter_ellipse(double x0, double y0, double length, double A, double B,
                                                              double& u_out) {
  const double k = A * A - B * B, by = B * y0, a3 = 2 * (A * x0 + k), a1 = 2 * (A * x0 - k);
  const double by4 = 4 * by, a3_3 = 3 * a3, by12 = 12 * by, a3_6 = 6 * a3;
  double u = y0 / (x0 + length);
  double lo = 0, hi = 1;
  for (int step = 0; step < 60; ++step) {
    const double u2 = u * u;
    const double f = ((by * u + a3) * u2 + a1) * u - by;
    if (f == 0) break;
    // Written as selections, not branches: the sign of f is no guess.
    lo = f < 0 ? u : lo;
    hi = f > 0 ? u : hi;
    const double slope = (by4 * u + a3_3) * u2 + a1;
    const double bend = (by12 * u + a3_6) * u;
    const bool halley = std::fabs(f * bend) <= slope * slope;
    // One division either way: the divider also takes every square root.
    const double move = (halley ? 2 * f * slope : f) / (halley ? 2 * slope * slope - f * bend : slope);
    const double next = u - move;
    const bool inside = slope > 0 && next > lo && next < hi;
    u = inside ? next : 0.5 * (lo + hi);
    const double size = std::fabs(move);
    if ((inside && halley && size <= 1e-3 && std::fabs(bend) * size * size * size <= 1e-9 * slope) ||
        hi - lo <= 1e-12) {
      break;
    }
    if (step == 59) return false;
  }
  u_out = u;
  return true;
}

void project_to_ellipsoid(point3& p, const point3& e, float along, float across, point3& n) {
  const float t0 = dot(e, p);
  const float s = t0 < 0 ? -1.0f : 1.0f;
  const point3 r = add_scaled(p, -t0, e);
  const float r2 = dot(r, r);
  const float p2 = dot(p, p);
  point3 radial{0, 0, 0};
  float theta = 0, cs = 1, sn = 0;
  if (1e-10f * p2 < r2) {
    const float rho = std::sqrt(r2);
    radial = scaled_down(r, rho);
    const float at = std::fabs(t0);
    // Away from the axis and the equator the angle is the iteration's; the
    // bisection below decides the rest.
    double u = 0;
    if (at > 0 && rho >= 1e-4f * at && nearest_on_quarter_ellipse(at, rho, std::sqrt(double{p2}), along, across, u)) {
      // cos q and sin q are (1 - u^2, 2 u) / (1 + u^2); the normal (B cos q,
      // A sin q) in the meridian plane is made unit there, its length and
      // 1 + u^2 sharing one division.
      const double u2 = u * u, w = 1 - u2, spread = 1 + u2;
      const double axial = double{across} * w, outward = 2 * double{along} * u;
      const double length = std::sqrt(axial * axial + outward * outward);
      const double both = 1 / (spread * length);
      const double inverse = length * both, inverse_length = spread * both;
      cs = static_cast<float>(w * inverse);
      sn = static_cast<float>(2 * u * inverse);
      p = combine(s * along * cs, e, across * sn, radial);
      n = combine(s * static_cast<float>(axial * inverse_length), e, static_cast<float>(outward * inverse_length),
                  radial);
      return;
    }
    theta = run::safe_atan2(rho, at);
    if (theta >= 5e-5f) {
      // f is zero at the nearest point of the meridian ellipse
      // (along cos, across sin), negative at 0 and positive at pi/2.
      const auto f = [&](float q) {
        return along * at * std::sin(q) - across * rho * std::cos(q) -
               (along * along - across * across) * std::sin(q) * std::cos(q);
      };
      float lo = 0, hi = half_pi, flo = -across * rho, fhi = along * at;
      const auto narrow = [&](float q, float fq) {
        if ((fq < 0) == (flo < 0)) {
          lo = q, flo = fq;
        } else {
          hi = q, fhi = fq;
        }
      };
      narrow(theta, f(theta));
      bool exact = false;
      const float spread = std::fabs(flo - fhi);
      if (spread > 1e-15f) {
        theta = along >= across ? lo + (hi - lo) * std::fabs(flo) / spread : hi - (hi - lo) * std::fabs(fhi) / spread;
        const float ft = f(theta);
        if (ft == 0) {
          exact = true;
        } else {
          narrow(theta, ft);
        }
      }
      if (!exact) {
        // The interval halves each time; the cap only guards the float limit.
        for (int step = 0; step < 200 && hi - lo > 5e-5f * (lo + hi); ++step) {
          const float mid = 0.5f * (lo + hi);
          narrow(mid, f(mid));
        }
        theta = 0.5f * (lo + hi);
      }
    }
  }
  cs = std::cos(theta), sn = std::sin(theta);
  p = combine(s * along * cs, e, across * sn, radial);
  n = unit_or_same(combine(s * across * cs, e, along * sn, radial));
}

void unit_normal_split(point3& p, const point3& u, point3& n) { (void)take(lanes::plane(one_lane(p), u), p, n); }

int32_t project_to_cylinder(point3& p, const point3& e, float radius, point3& n) {
  return take(lanes::cylinder(one_lane(p), e, radius), p, n);
}

namespace {

// The cone kernel with T = tan |half angle| given, as a decoded surface keeps it.
void project_to_cone_of_slope(point3& p, const point3& e, float upper_slope, point3& n) {
  const float t = dot(e, p);
  const float slope = t < 0 ? -upper_slope : upper_slope;
  const point3 r = add_scaled(p, -t, e);
  const float r2 = dot(r, r);
  const auto apex = [&] {
    p = {0, 0, 0};
    n = e;
  };
  if (r2 <= slope * slope * tiny_ratio) return apex();
  const float rl = std::sqrt(r2);
  point3 line = add_scaled(e, slope / rl, r);
  const float l2 = dot(line, line);
  if (l2 == 0) return apex();
  line = unit_or_same(line);
  const float along = dot(line, p);
  p = {along * line[0], along * line[1], along * line[2]};
  n = unit_or_same(add_scaled(e, -dot(e, line), line));
}

}  // namespace

void project_to_cone(point3& p, const point3& e, float angle, point3& n) {
  project_to_cone_of_slope(p, e, std::tan(std::fabs(angle)), n);
}

int32_t project_to_torus(point3& p, const point3& e, float major, float offset, float minor, point3& n) {
  return take(lanes::torus(one_lane(p), one_lane(n), e, major, offset, minor), p, n);
}

plane_equation_terms plane_equation_terms_of(float a, float b, float c, float d) {
  plane_equation_terms t;
  t.abc = {a, b, c};
  t.d = d;
  const float m = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
  if (!(m > 0.0f) || !std::isfinite(m)) return t;
  if (m < 0x1p-40f || m >= 0x1p40f) {
    const float unit = std::ldexp(1.0f, -std::ilogb(m));
    t.abc = {a * unit, b * unit, c * unit};
    t.d = d * unit;
    if (!std::isfinite(t.d)) return t;
  }
  t.norm2 = t.abc[0] * t.abc[0] + t.abc[1] * t.abc[1] + t.abc[2] * t.abc[2];
  const float length = std::sqrt(t.norm2);
  t.unit = {t.abc[0] / length, t.abc[1] / length, t.abc[2] / length};
  return t;
}

int32_t project_to_plane_equation(point3& p, float a, float b, float c, float d, point3& n) {
  const plane_equation_terms t = plane_equation_terms_of(a, b, c, d);
  if (!(t.norm2 > 0)) return projection_failed;
  return take(lanes::plane_equation(one_lane(p), t.abc, t.d, t.norm2, t.unit), p, n);
}

bool decode_analytic_surface(int32_t type, const analytic_parameters& q, analytic_surface& s) {
  analytic_surface d;
  d.type = surface_type{type};
  switch (d.type) {
    case surface_type::parabola:
      d.axis = vector_at(q, parabola_word::axis);
      d.a = value_at(q, parabola_word::a);
      d.b = value_at(q, parabola_word::b);
      d.constant = value_at(q, parabola_word::c);
      d.mode = whole_number(value_at(q, parabola_word::mode));
      d.t_low = value_at(q, parabola_word::lower_root);
      d.t_high = value_at(q, parabola_word::upper_root);
      d.paraboloid = paraboloid_terms_of(d.a, d.b, d.constant);
      break;
    case surface_type::sphere:
      d.radius = value_at(q, sphere_word::radius);
      break;
    case surface_type::ellipsoid:
      d.axis = vector_at(q, ellipsoid_word::axis);
      d.along = value_at(q, ellipsoid_word::axial_radius);
      d.across = value_at(q, ellipsoid_word::normal_radius);
      break;
    case surface_type::plane:
      d.axis = vector_at(q, plane_word::normal);
      break;
    case surface_type::cylinder:
      d.axis = vector_at(q, cylinder_word::axis);
      d.radius = value_at(q, cylinder_word::radius);
      break;
    case surface_type::cone:
      d.axis = vector_at(q, cone_word::axis);
      d.slope = std::tan(std::fabs(value_at(q, cone_word::half_angle)));
      break;
    case surface_type::torus:
      d.axis = vector_at(q, torus_word::axis);
      d.radius = value_at(q, torus_word::major_radius);
      d.offset = value_at(q, torus_word::distance);
      d.minor = value_at(q, torus_word::minor_radius);
      break;
    case surface_type::coefficient_plane:
    case surface_type::iges_plane: {
      const point3 abc = vector_at(q, coefficient_plane_word::coefficients);
      const plane_equation_terms t =
          plane_equation_terms_of(abc[0], abc[1], abc[2], value_at(q, coefficient_plane_word::constant));
      d.axis = t.abc;
      d.constant = t.d;
      d.norm2 = t.norm2;
      d.unit = t.unit;
      break;
    }
    default:
      return false;
  }
  s = d;
  return true;
}

int32_t project_to_decoded_surface(const analytic_surface& s, point3& p, point3& n) {
  switch (s.type) {
    case surface_type::parabola:
      return project_to_paraboloid_with(p, s.axis, s.a, s.b, s.constant, s.mode, s.t_low, s.t_high, s.paraboloid,
                                        n);
    case surface_type::sphere:
      return project_to_sphere(p, s.radius, n);
    case surface_type::ellipsoid:
      project_to_ellipsoid(p, s.axis, s.along, s.across, n);
      return 0;
    case surface_type::plane:
      unit_normal_split(p, s.axis, n);
      return 0;
    case surface_type::cylinder:
      return project_to_cylinder(p, s.axis, s.radius, n);
    case surface_type::cone:
      project_to_cone_of_slope(p, s.axis, s.slope, n);
      return 0;
    case surface_type::torus:
      return project_to_torus(p, s.axis, s.radius, s.offset, s.minor, n);
    case surface_type::coefficient_plane:
    case surface_type::iges_plane:
      if (!(s.norm2 > 0)) return projection_failed;
      return take(lanes::plane_equation(one_lane(p), s.axis, s.constant, s.norm2, s.unit), p, n);
    default:
      return 0;
  }
}

// The switch on the type taken once, not once a point, for the iterative
// kernels, which have no lane form: each loop has its kernel in line.
void project_points_one_by_one(const analytic_surface& s, std::span<const point3> points, std::span<point3> feet,
                               std::span<point3> normals, std::span<int32_t> fails) {
  switch (s.type) {
    case surface_type::parabola:
      for (std::size_t k = 0; k < points.size(); ++k) {
        point3 p = points[k];
        fails[k] = project_to_paraboloid_with(p, s.axis, s.a, s.b, s.constant, s.mode, s.t_low, s.t_high,
                                              s.paraboloid, normals[k]);
        feet[k] = p;
      }
      return;
    case surface_type::ellipsoid:
      for (std::size_t k = 0; k < points.size(); ++k) {
        point3 p = points[k];
        project_to_ellipsoid(p, s.axis, s.along, s.across, normals[k]);
        fails[k] = 0;
        feet[k] = p;
      }
      return;
    default:
      for (std::size_t k = 0; k < points.size(); ++k) {
        point3 p = points[k];
        fails[k] = project_to_decoded_surface(s, p, normals[k]);
        feet[k] = p;
      }
      return;
  }
}

// Here, beside the kernels, so that the compiler can put the short ones in
// line: every point of a grid or a part comes through this switch.
bool project_to_analytic_surface(point3& p, point3& n, int32_t type, const analytic_parameters& q, int32_t& fail) {
  switch (surface_type{type}) {
    case surface_type::parabola:
      fail = project_to_paraboloid(p, vector_at(q, parabola_word::axis), value_at(q, parabola_word::a),
                                   value_at(q, parabola_word::b), value_at(q, parabola_word::c),
                                   whole_number(value_at(q, parabola_word::mode)),
                                   value_at(q, parabola_word::lower_root), value_at(q, parabola_word::upper_root), n);
      return true;
    case surface_type::sphere:
      fail = project_to_sphere(p, value_at(q, sphere_word::radius), n);
      return true;
    case surface_type::ellipsoid:
      project_to_ellipsoid(p, vector_at(q, ellipsoid_word::axis), value_at(q, ellipsoid_word::axial_radius),
                           value_at(q, ellipsoid_word::normal_radius), n);
      fail = 0;
      return true;
    case surface_type::plane:
      unit_normal_split(p, vector_at(q, plane_word::normal), n);
      fail = 0;
      return true;
    case surface_type::cylinder:
      fail = project_to_cylinder(p, vector_at(q, cylinder_word::axis), value_at(q, cylinder_word::radius), n);
      return true;
    case surface_type::cone:
      project_to_cone(p, vector_at(q, cone_word::axis), value_at(q, cone_word::half_angle), n);
      fail = 0;
      return true;
    case surface_type::torus:
      fail = project_to_torus(p, vector_at(q, torus_word::axis), value_at(q, torus_word::major_radius),
                              value_at(q, torus_word::distance), value_at(q, torus_word::minor_radius), n);
      return true;
    case surface_type::coefficient_plane:
    case surface_type::iges_plane: {
      const point3 abc = vector_at(q, coefficient_plane_word::coefficients);
      fail = project_to_plane_equation(p, abc[0], abc[1], abc[2], value_at(q, coefficient_plane_word::constant), n);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace hf::geometry
