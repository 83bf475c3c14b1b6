// Analytic projection kernels: paraboloid, sphere, ellipsoid, planes,
// cylinder, cone and torus, all in single precision about the origin.
#include "geometry/projection/analytic_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {
namespace {

constexpr float tiny_ratio = 3.16e-18f;
constexpr float half_pi = 1.57079633f;

float dot(const point3& a, const point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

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

// Newton's method on c3 t^3 + c2 t^2 + c1 t + c0 from t, a few steps.
double polish_cubic_root(double c3, double c2, double c1, double c0, double t) {
  for (int step = 0; step < 3; ++step) {
    const double slope = (3 * c3 * t + 2 * c2) * t + c1;
    if (!(slope != 0)) break;
    const double next = t - (((c3 * t + c2) * t + c1) * t + c0) / slope;
    if (!std::isfinite(next)) break;
    t = next;
  }
  return t;
}

// The real roots of c3 t^3 + c2 t^2 + c1 t + c0 (c3 not 0) other than
// `known` when that is a root (converged), else all of them; returns how
// many are written to roots.
int other_cubic_roots(double c3, double c2, double c1, double c0, double known, bool converged,
                      std::array<double, 3>& roots) {
  const double p2 = c2 / c3, p1 = c1 / c3, p0 = c0 / c3;
  const double shift = p2 / 3;
  const double third = (p1 - p2 * shift) / 3;
  const double half = (2 * p2 * p2 * p2 / 27 - p2 * p1 / 3 + p0) / 2;
  const double disc = half * half + third * third * third;
  int count = 0;
  if (disc > 0) {
    // One real root: the known one, when it is a root.
    if (converged) return 0;
    const double s = std::sqrt(disc);
    roots[0] = std::cbrt(-half + s) + std::cbrt(-half - s) - shift;
    count = 1;
  } else if (converged) {
    // Divide the known root out and solve the quadratic that is left.
    const double q1 = p2 + known, q0 = p1 + q1 * known;
    const double d = q1 * q1 - 4 * q0;
    if (d < 0) return 0;
    const double w = -0.5 * (q1 + std::copysign(std::sqrt(d), q1));
    if (w == 0) return 0;
    roots[0] = w, roots[1] = q0 / w;
    count = 2;
  } else if (third == 0) {
    roots[0] = -shift;
    count = 1;
  } else {
    const double m = 2 * std::sqrt(-third);
    const double phi = std::acos(std::clamp(half / (third * std::sqrt(-third)), -1.0, 1.0)) / 3;
    constexpr double two_thirds_pi = 2.0943951023931955;
    for (int k = 0; k < 3; ++k) roots[static_cast<std::size_t>(k)] = m * std::cos(phi - k * two_thirds_pi) - shift;
    count = 3;
  }
  for (int k = 0; k < count; ++k) {
    roots[static_cast<std::size_t>(k)] = polish_cubic_root(c3, c2, c1, c0, roots[static_cast<std::size_t>(k)]);
  }
  return count;
}

// The squared distance from (t0, h) in the meridian plane to the foot the
// paraboloid kernel places for t: the profile point, or the pole that
// mode 2 clamps t to.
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

double paraboloid_foot_distance2(float t, float t0, float h, float a, float b, float c, int32_t mode, float t_low,
                                 float t_high) {
  const float radius = paraboloid_foot_radius(t, a, b, c, mode, t_low, t_high);
  const double dt = double{t} - t0, dr = double{radius} - h;
  return dt * dt + dr * dr;
}

}  // namespace

int32_t project_to_paraboloid(point3& p, const point3& e, float a, float b, float c, int32_t mode, float t_low,
                              float t_high, point3& n) {
  const float t0 = dot(e, p);
  const point3 r = add_scaled(p, -t0, e);
  const float r2 = dot(r, r);
  point3 radial{0, 0, 0};
  float t = t0;
  if (r2 <= 1e-16f) {
    if (mode != 2) return projection_failed;
    if (t_low < t0 && t0 < t_high) return projection_failed;
  } else {
    const float rl = std::sqrt(r2);
    radial = {r[0] / rl, r[1] / rl, r[2] / rl};
    const float h = dot(radial, p);
    // The squared distance from (t0, h) to the profile has its derivative
    // zero where this cubic is.
    const float a3 = -2 * a * a, a2 = -3 * a * b, a1 = 2 * a * (h - c) - b * b - 1, a0 = t0 + b * (h - c);
    // The cubic and its slope are summed in pairs rather than by Horner's
    // rule: each step then waits on two multiplications less.
    const float b3 = 3 * a3, b2 = 2 * a2;
    bool converged = false;
    for (int step = 0; step < 10; ++step) {
      const float t2 = t * t;
      const float f = (a3 * t + a2) * t2 + (a1 * t + a0);
      const float slope = b3 * t2 + (b2 * t + a1);
      if (slope == 0) {
        converged = f == 0;
        break;
      }
      const float move = f / slope;
      const float before = t;
      t -= move;
      // A step that leaves t as it was repeats itself exactly: stop there.
      if (std::fabs(move) <= 1e-7f * std::fabs(a0) || t == before) {
        converged = true;
        break;
      }
    }
    // Newton's method from t0 may settle on a root of the cubic that is a
    // farther foot (or a local maximum of the distance), or stop short of
    // any root. Another real root whose foot is clearly nearer replaces it;
    // an answer that is already the nearest is kept as it is.
    std::array<double, 3> roots{};
    const int count = a3 != 0 ? other_cubic_roots(a3, a2, a1, a0, t, converged, roots) : 0;
    const double found = paraboloid_foot_distance2(t, t0, h, a, b, c, mode, t_low, t_high);
    double nearest = found;
    float nearest_t = t;
    for (int k = 0; k < count; ++k) {
      const float root = static_cast<float>(roots[static_cast<std::size_t>(k)]);
      if (!std::isfinite(root) || root == t) continue;
      const double d = paraboloid_foot_distance2(root, t0, h, a, b, c, mode, t_low, t_high);
      if (d < nearest) nearest = d, nearest_t = root;
    }
    if (nearest < found * (1 - 1e-6)) t = nearest_t;
  }
  const float radius = paraboloid_foot_radius(t, a, b, c, mode, t_low, t_high);
  p = combine(t, e, radius, radial);
  n = unit_or_same(add_scaled(radial, -(2 * a * t + b), e));
  return 0;
}

int32_t project_to_sphere(point3& p, float radius, point3& n) {
  const float d2 = dot(p, p);
  if (d2 == 0) return projection_failed;
  const float d = std::sqrt(d2);
  if (d <= tiny_ratio || radius * tiny_ratio >= d) return projection_failed;
  n = {p[0] / d, p[1] / d, p[2] / d};
  p = {radius * n[0], radius * n[1], radius * n[2]};
  return 0;
}

// The nearest point (A cos q, B sin q) of the meridian quarter ellipse to
// (x0, y0), both positive, as the root of
//   f(q) = A x0 sin q - B y0 cos q - (A^2 - B^2) sin q cos q,
// which is negative at 0, positive at pi/2 and has no other root between.
// With u = tan(q / 2), f (1 + u^2)^2 is the quartic
//   B y0 u^4 + 2 (A x0 + A^2 - B^2) u^3 + 2 (A x0 - A^2 + B^2) u - B y0,
// -B y0 at 0 and 4 A x0 at 1, so Newton's method on u needs no sine or
// cosine. It starts from the point's own parametric angle, exact for points
// on the surface; a step that would leave the bracket of the sign changes
// halves the bracket instead. False when it has not converged, for the
// caller's bisection to decide.
bool nearest_on_quarter_ellipse(double x0, double y0, double A, double B, float& cs, float& sn) {
  const double k = A * A - B * B, by = B * y0, a3 = 2 * (A * x0 + k), a1 = 2 * (A * x0 - k);
  // tan(q0 / 2) of the angle q0 of (x0 / A, y0 / B), scaled by A B.
  const double bx = B * x0, ay = A * y0;
  double u = ay / (bx + std::sqrt(bx * bx + ay * ay));
  double lo = 0, hi = 1;
  for (int step = 0; step < 60; ++step) {
    const double u2 = u * u;
    const double f = ((by * u + a3) * u2 + a1) * u - by;
    if (f < 0) {
      lo = u;
    } else if (f > 0) {
      hi = u;
    } else {
      break;
    }
    const double slope = (4 * by * u + 3 * a3) * u2 + a1;
    const double move = slope > 0 ? f / slope : 0;
    const double next = u - move;
    const bool newton = slope > 0 && next > lo && next < hi;
    u = newton ? next : 0.5 * (lo + hi);
    if ((newton && std::fabs(move) <= 1e-7) || hi - lo <= 1e-12) break;
    if (step == 59) return false;
  }
  const double u2 = u * u, inverse = 1 / (1 + u2);
  cs = static_cast<float>((1 - u2) * inverse);
  sn = static_cast<float>(2 * u * inverse);
  return true;
}

void project_to_ellipsoid(point3& p, const point3& e, float along, float across, point3& n) {
  const float t0 = dot(e, p);
  const float s = t0 < 0 ? -1.0f : 1.0f;
  const point3 r = add_scaled(p, -t0, e);
  const float r2 = dot(r, r);
  point3 radial{0, 0, 0};
  float theta = 0, cs = 1, sn = 0;
  if (1e-10f * dot(p, p) < r2) {
    radial = scaled_down(r, std::sqrt(r2));
    const float rho = dot(radial, p);
    const float at = std::fabs(t0);
    // Away from the axis and the equator the angle is Newton's; the
    // bisection below decides the rest.
    if (at > 0 && rho >= 1e-4f * at && nearest_on_quarter_ellipse(at, rho, along, across, cs, sn)) {
      p = combine(s * along * cs, e, across * sn, radial);
      n = unit_or_same(combine(s * across * cs, e, along * sn, radial));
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

void unit_normal_split(point3& p, const point3& u, point3& n) {
  const float d = dot(p, u);
  p = add_scaled(p, -d, u);
  n = u;
}

int32_t project_to_cylinder(point3& p, const point3& e, float radius, point3& n) {
  const float t = dot(e, p);
  n = add_scaled(p, -t, e);
  const float r2 = dot(n, n);
  if (r2 <= tiny_ratio || radius * tiny_ratio >= r2) return projection_failed;
  n = scaled_down(n, std::sqrt(r2));
  p = add_scaled(combine(t, e, 0, e), radius, n);
  return 0;
}

void project_to_cone(point3& p, const point3& e, float angle, point3& n) {
  const float t = dot(e, p);
  float slope = std::tan(std::fabs(angle));
  if (t < 0) slope = -slope;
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

int32_t project_to_torus(point3& p, const point3& e, float major, float offset, float minor, point3& n) {
  const point3 r = add_scaled(p, -dot(e, p), e);
  const float r2 = dot(r, r);
  if (r2 == 0) return projection_failed;
  const float rl = std::sqrt(r2);
  const point3 centre = combine(major / rl, r, offset, e);
  n = add_scaled(p, -1, centre);
  const float v2 = dot(n, n);
  if (v2 == 0) return projection_failed;
  n = scaled_down(n, std::sqrt(v2));
  p = add_scaled(centre, minor, n);
  return 0;
}

int32_t project_to_plane_equation(point3& p, float a, float b, float c, float d, point3& n) {
  const float s = a * a + b * b + c * c;
  if (!(s > 0)) return projection_failed;
  const float lambda = (d - (a * p[0] + b * p[1] + c * p[2])) / s;
  p = {p[0] + lambda * a, p[1] + lambda * b, p[2] + lambda * c};
  const float length = std::sqrt(s);
  n = {a / length, b / length, c / length};
  return 0;
}

}  // namespace hf::geometry
