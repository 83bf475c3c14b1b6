// Arc sampling of the 2D curves: arcs by angle, arcs to a point and elliptic
// arcs, each appended as points.
#include "geometry/curves_2d/arc_sampling.h"

#include <algorithm>
#include <cmath>

#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {
namespace {

// Whole steps of a non-negative count; no_point_count when it is not finite
// or too large to be a count.
int64_t whole_steps(float v) {
  // The negated comparison also catches NaN, which compares false with everything, so the cast
  // below only sees values that fit an int64_t.
  if (!(v < 1.0e15f)) return no_point_count;
  return static_cast<int64_t>(std::trunc(v));
}

// The parametric angle of polar angle theta (degrees) on the ellipse of
// semi-axes a and b, within pi/2 of theta.
float parametric_angle(float a, float b, float theta_degrees) {
  const float pi = 4.0f * std::atan(1.0f);
  const float theta = theta_degrees * degrees_to_radians_factor();
  // The arctangent folds the angle into -90 to 90 degrees; the next line brings it back to the
  // half turn of theta. With a = b and theta = 120 degrees, atan gives -60, the rounded quotient
  // is -1, and adding pi restores 120.
  float psi = std::atan(std::tan(theta) * a / b);
  psi -= std::round((psi - theta) / pi) * pi;
  return psi;
}

// Steps of an elliptic arc: whole degrees of its parametric angle, at least 1.
int64_t elliptic_steps(float delta) {
  // 57.3 is slightly above 180 / pi, so rounding in single precision does not lose a step: a
  // quarter turn gives 90.007, which truncates to 90 and not 89.
  const int64_t n = whole_steps(std::fabs(delta) * 57.3f);
  return n < 1 ? 1 : n;
}

}  // namespace

float degrees_to_radians_factor() { return 4.0f * std::atan(1.0f) / 180.0f; }

int64_t arc_by_angle_point_count(float a) {
  const int64_t n = whole_steps(std::fabs(a));
  // At least 1, since append_arc_by_angle still makes one point for an arc of less than a degree.
  return n == no_point_count ? n : std::max<int64_t>(n, 1);
}

int64_t elliptic_arc_point_count(float a, float b, float theta1, float theta2) {
  const float delta = parametric_angle(a, b, theta2) - parametric_angle(a, b, theta1);
  const int64_t n = elliptic_steps(delta);
  // The points are the start, two at 5 % of a step from the ends, n - 1 between them, and the end.
  // no_point_count is passed on as it is, because adding 3 would overflow it.
  return n == no_point_count ? n : n + 3;
}

void append_arc_by_angle(float a, const point_2d& s, const point_2d& c, std::vector<point_2d>& out) {
  const float dx = s.x - c.x, dz = s.z - c.z;
  const float r = std::sqrt(dx * dx + dz * dz);
  if (r == 0) return;
  const float theta0 = run::safe_atan2(dz, dx);
  const float deg = degrees_to_radians_factor();
  const int64_t n = whole_steps(std::fabs(a));
  if (n == no_point_count) return;
  if (n == 0) {
    out.push_back({c.x + r * std::cos(theta0 + a * deg), c.z + r * std::sin(theta0 + a * deg)});
    return;
  }
  // The step is stretched so that point n falls on the full angle: a = 10.5 gives n = 10 and steps
  // of 1.05 degrees. It keeps the sign of a, and with it the sense of the turn.
  const float step = a * deg / static_cast<float>(n);
  for (int64_t k = 1; k <= n; ++k) {
    const float angle = theta0 + static_cast<float>(k) * step;
    out.push_back({c.x + r * std::cos(angle), c.z + r * std::sin(angle)});
  }
}

void append_arc_to_point(const point_2d& s, const point_2d& e, const point_2d& c, std::vector<point_2d>& out) {
  const float dx = s.x - c.x, dz = s.z - c.z;
  const float r = std::sqrt(dx * dx + dz * dz);
  if (r == 0 || (e.x == c.x && e.z == c.z)) return;
  float theta0 = run::safe_atan2(dz, dx);
  float theta1 = run::safe_atan2(e.z - c.z, e.x - c.x);
  const float pi = 4.0f * std::atan(1.0f);
  float delta = theta1 - theta0;
  // Adding a full turn to the smaller angle selects the shorter way round: from 170 to -170
  // degrees delta is -340, theta1 becomes 190 and delta 20.
  if (std::fabs(delta) > pi) {
    if (theta0 < theta1) {
      theta0 += 2 * pi;
    } else {
      theta1 += 2 * pi;
    }
    delta = theta1 - theta0;
  }
  const auto at = [&](float angle) { return point_2d{c.x + r * std::cos(angle), c.z + r * std::sin(angle)}; };
  const int64_t n = whole_steps(std::fabs(delta) / degrees_to_radians_factor());
  if (n == no_point_count) return;
  // Below one degree there is no whole step to divide by, so the 5 % points are measured on the
  // whole arc.
  if (n == 0) {
    out.push_back(at(theta0 + 0.05f * delta));
    out.push_back(at(theta1 - 0.05f * delta));
    out.push_back(at(theta1));
    return;
  }
  const float step = delta / static_cast<float>(n);
  out.push_back(at(theta0 + 0.05f * step));
  for (int64_t k = 1; k <= n - 1; ++k) out.push_back(at(theta0 + static_cast<float>(k) * step));
  out.push_back(at(theta1 - 0.05f * step));
  out.push_back(at(theta1));
}

void append_elliptic_arc(float a, float b, const point_2d& c, float theta1, float theta2, float phi,
                         std::vector<point_2d>& out) {
  const float deg = degrees_to_radians_factor();
  const float psi1 = parametric_angle(a, b, theta1);
  const float psi2 = parametric_angle(a, b, theta2);
  const float delta = psi2 - psi1;
  const int64_t n = elliptic_steps(delta);
  if (n == no_point_count) return;
  const float step = delta / static_cast<float>(n);
  const float cp = std::cos(phi * deg), sp = std::sin(phi * deg);
  const auto at = [&](float psi) {
    const float ca = a * std::cos(psi), sb = b * std::sin(psi);
    return point_2d{c.x + ca * cp - sb * sp, c.z + ca * sp + sb * cp};
  };
  // Unlike the two circular samplers, this one emits the start point too.
  out.push_back(at(psi1));
  out.push_back(at(psi1 + 0.05f * step));
  for (int64_t k = 1; k <= n - 1; ++k) out.push_back(at(psi1 + static_cast<float>(k) * step));
  out.push_back(at(psi2 - 0.05f * step));
  out.push_back(at(psi2));
}

}  // namespace hf::geometry
