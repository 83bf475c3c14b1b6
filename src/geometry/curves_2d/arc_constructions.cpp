// Arc, tangent and fillet constructions: the common tangent of two circles,
// the tangent point on a circle, arcs tangent to one or two lines, the arc of
// given radius through two points and the fillet between two lines.
#include "geometry/curves_2d/arc_constructions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/curves_2d/arc_sampling.h"
#include "geometry/services/plane_geometry.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {
namespace {

float pi_value() { return 4.0f * std::atan(1.0f); }
float length(float x, float z) { return std::sqrt(x * x + z * z); }
float angle_about(const point_2d& p, const point_2d& c) { return run::safe_atan2(p.z - c.z, p.x - c.x); }

// p / q, formed only when q is not negligible against p.
bool guarded_quotient(float p, float q, float& out) {
  // The negated test also refuses 0 / 0 and a NaN on either side, and out then keeps its value.
  // With p = 1 a q of 1e-18 is refused, while 1e-17 is divided.
  if (!(std::fabs(p) * 3.16e-18f < std::fabs(q))) return false;
  out = p / q;
  return true;
}

}  // namespace

// The first circle has centre c1 and passes through p; the second has centre c2 and radius
// |radius|. Points follow the first circle from p to where the tangent leaves it, then one point
// is added where the tangent touches the second. The sign of rotation sets the direction of search
// from p, the sign of radius which outer and which inner tangent compete. p itself is not
// appended.
construction_status append_tangent_line_two_circles(float rotation, float radius, const point_2d& p,
                                                    const point_2d& c1, const point_2d& c2,
                                                    std::vector<point_2d>& out) {
  const float pi = pi_value();
  const float rho = std::fabs(radius);
  const float r1 = length(p.x - c1.x, p.z - c1.z);
  if (r1 == 0) return construction_status::last_point_at_centre;
  const float d = length(c2.x - c1.x, c2.z - c1.z);
  // Coincident centres end here too, so d is above 0 in the divisions below.
  if (d + std::min(r1, rho) <= std::max(r1, rho)) return construction_status::circle_contained;
  const float alpha = angle_about(p, c1);
  const float beta = angle_about(c2, c1);
  // Both forms equal acos((r1 - rho) / d), the angle between the line of centres and the radius to
  // an outer tangent; r1 = 2, rho = 1, d = 5 give acos(0.2). The cap at 1 absorbs rounding.
  const float gamma1 = r1 > rho ? std::acos(std::min((r1 - rho) / d, 1.0f)) : pi - std::acos(std::min((rho - r1) / d, 1.0f));
  // Inner tangents need circles that lie apart; 0 marks that there is none.
  const float gamma2 = r1 + rho < d ? std::acos(std::min((r1 + rho) / d, 1.0f)) : 0.0f;
  float theta_a = radius > 0 ? beta - gamma1 : beta + gamma1 - 2 * pi;
  float theta_b = radius > 0 ? beta + gamma2 : beta - gamma2;
  float theta = 0;
  if (rotation > 0) {
    if (theta_a < alpha) theta_a += 2 * pi;
    // With no inner tangent, theta_b is put a full turn beyond theta_a so that the minimum picks
    // the outer one.
    if (gamma2 == 0) {
      theta_b = theta_a + 2 * pi;
    } else if (theta_b < alpha) {
      theta_b += 2 * pi;
    }
    theta = std::min(theta_a, theta_b);
  } else {
    if (theta_a > alpha) theta_a -= 2 * pi;
    if (gamma2 == 0) {
      theta_b = theta_a - 2 * pi;
    } else if (theta_b > alpha) {
      theta_b -= 2 * pi;
    }
    theta = std::max(theta_a, theta_b);
  }
  float theta2 = 0;
  // Exact comparison works because theta is a copy of one of the two candidates. An outer tangent
  // touches both circles at the same angle, an inner one at opposite angles, hence the - pi.
  if (theta == theta_a) {
    theta2 = radius > 0 ? beta - gamma1 : beta + gamma1 - 2 * pi;
  } else {
    theta2 = radius > 0 ? beta + gamma2 - pi : beta - gamma2 - pi;
  }
  float sweep = theta - alpha;
  if (sweep >= 2 * pi) sweep -= 2 * pi;
  if (sweep <= -2 * pi) sweep += 2 * pi;
  // Steps stay below about 2/3 degree: a sweep of 1 radian gives trunc(85.9) + 1 = 86 points. The
  // + 1 keeps n from being 0 in the division.
  const int n = static_cast<int>(std::trunc(std::fabs(sweep) * 270.0f / pi)) + 1;
  for (int k = 1; k <= n; ++k) {
    const float angle = alpha + static_cast<float>(k) * sweep / static_cast<float>(n);
    out.push_back({c1.x + r1 * std::cos(angle), c1.z + r1 * std::sin(angle)});
  }
  out.push_back({c2.x + rho * std::cos(theta2), c2.z + rho * std::sin(theta2)});
  return construction_status::done;
}

// gamma is the angle at c between p and the tangent point: rho = 3 and d = 5 give t = 4 and gamma
// = asin(0.8). The sign of radius chooses the side. For p inside the circle t is 0, and the circle
// point in the direction of p is taken.
void append_tangent_point_on_circle(float radius, const point_2d& p, const point_2d& c, std::vector<point_2d>& out) {
  const float s = radius >= 0 ? 1.0f : -1.0f;
  const float rho = std::fabs(radius);
  const float d = length(p.x - c.x, p.z - c.z);
  const float t = std::sqrt(std::max(d * d - rho * rho, 0.0f));
  const float gamma = std::asin(std::clamp(t / d, -1.0f, 1.0f));
  const float phi = angle_about(p, c);
  out.push_back({c.x + rho * std::cos(phi + s * gamma), c.z + rho * std::sin(phi + s * gamma)});
}

// The arc's centre is where both lines, shifted by radius to their left, cross. For a = (0,0), b =
// (1,0), c = (5,1), d = (5,5) and radius 1 the centre is (4,1), with tangent points (4,0) and
// (5,1). b becomes the tangent point on the first line, and the caller's d ends the output.
construction_status append_tangent_arc_between_lines(float radius, point_2d a, point_2d& b, point_2d c, point_2d d,
                                                     std::vector<point_2d>& out) {
  const point_2d second_point = d;
  bool exchanged = false;
  float u1x = 0, u1z = 0, u2x = 0, u2z = 0;
  for (;;) {
    const float l1 = length(b.x - a.x, b.z - a.z);
    if (l1 == 0) return construction_status::first_line_zero;
    const float l2 = length(d.x - c.x, d.z - c.z);
    if (l2 == 0) return construction_status::second_line_zero;
    u1x = (b.x - a.x) / l1, u1z = (b.z - a.z) / l1;
    u2x = (d.x - c.x) / l2, u2z = (d.z - c.z) / l2;
    // Left normal of u1: (-u1z, u1x).
    if (exchanged || (d.x - a.x) * -u1z + (d.z - a.z) * u1x > 0) break;
    // When d is not left of the first line, the path is walked backwards, from d to a, and the
    // directions are computed again. The flag limits this to one exchange.
    const point_2d oa = a, ob = b, oc = c, od = d;
    a = od, b = oc, c = ob, d = oa;
    exchanged = true;
  }
  const float m1x = -u1z, m1z = u1x, m2x = -u2z, m2z = u2x;
  float ix = 0, iz = 0;
  // The crossing point is not used; the call only rejects lines that it cannot intersect.
  if (!intersect_lines_2d(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z, ix, iz)) return construction_status::ill_posed;
  const float c1 = radius + m1x * a.x + m1z * a.z;
  const float c2 = radius + m2x * d.x + m2z * d.z;
  float qx = 0, qz = 0;
  // The second quotient divides by a component of the unit normal m1, so the branch avoids a tiny
  // m1x; below 0.01, m1z is close to 1 in size.
  if (std::fabs(m1x) >= 0.01f) {
    if (!guarded_quotient(c2 * m1x - m2x * c1, m2z * m1x - m2x * m1z, qz)) return construction_status::ill_posed;
    if (!guarded_quotient(c1 - m1z * qz, m1x, qx)) return construction_status::ill_posed;
  } else {
    if (!guarded_quotient(c2 * m1z - m2z * c1, m2x * m1z - m2z * m1x, qx)) return construction_status::ill_posed;
    if (!guarded_quotient(c1 - m1x * qx, m1z, qz)) return construction_status::ill_posed;
  }
  const float f1 = (qx - a.x) * u1x + (qz - a.z) * u1z;
  const point_2d t1{a.x + f1 * u1x, a.z + f1 * u1z};
  const float f2 = (qx - c.x) * u2x + (qz - c.z) * u2z;
  const point_2d t2{c.x + f2 * u2x, c.z + f2 * u2z};
  b = exchanged ? t2 : t1;
  const std::size_t first = out.size();
  append_arc_to_point(t1, t2, {qx, qz}, out);
  // Only the points added here are turned round, so the arc again runs from the caller's first
  // line to the second.
  if (exchanged) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  out.push_back(second_point);
  return construction_status::done;
}

// The centre lies on the line shifted by radius towards t, at distance radius from t. For a =
// (0,0), b = (10,0), t = (5,2) and radius 2 the candidates are (3,2) and (7,2); the one nearer a
// gives tangent point (3,0).
construction_status append_tangent_arc_to_point(float radius, const point_2d& a, point_2d& b, const point_2d& t,
                                                bool for_lpt, std::vector<point_2d>& out) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  if (!(len2 > 3.16e-18f)) return for_lpt ? construction_status::second_line_zero : construction_status::first_line_zero;
  const float len = std::sqrt(len2);
  const float nx = -dz / len, nz = dx / len;
  const float s = (t.x - a.x) * nx + (t.z - a.z) * nz >= 0 ? 1.0f : -1.0f;
  const float ox = a.x + s * radius * nx, oz = a.z + s * radius * nz;
  const float r2 = radius * radius;
  point_2d minus{}, plus{};
  // Solving along the longer component keeps the slope m within 1 and avoids dividing by a zero dx
  // or dz.
  if (std::fabs(dz) < std::fabs(dx)) {
    const float m = dz / dx;
    const float k = oz - ox * m - t.z;
    const float qa = 1 + m * m, qb = -2 * t.x + 2 * m * k, qc = t.x * t.x + k * k - r2;
    // A negative discriminant counts as 0, which yields the point of the shifted line nearest t.
    const float root = std::sqrt(std::max(qb * qb - 4 * qa * qc, 0.0f));
    minus.x = (-qb - root) / (2 * qa);
    plus.x = (-qb + root) / (2 * qa);
    minus.z = oz + (minus.x - ox) * m;
    plus.z = oz + (plus.x - ox) * m;
  } else {
    const float m = dx / dz;
    const float k = ox - oz * m - t.x;
    const float qa = 1 + m * m, qb = -2 * t.z + 2 * m * k, qc = t.z * t.z + k * k - r2;
    const float root = std::sqrt(std::max(qb * qb - 4 * qa * qc, 0.0f));
    minus.z = (-qb - root) / (2 * qa);
    plus.z = (-qb + root) / (2 * qa);
    minus.x = ox + (minus.z - oz) * m;
    plus.x = ox + (plus.z - oz) * m;
  }
  const auto distance2 = [&a](const point_2d& p) { return (p.x - a.x) * (p.x - a.x) + (p.z - a.z) * (p.z - a.z); };
  const point_2d q = distance2(plus) < distance2(minus) ? plus : minus;
  const point_2d tangent{q.x - s * radius * nx, q.z - s * radius * nz};
  // With for_lpt the arc leaves t and ends on the line, followed by a, and b is unchanged;
  // otherwise b moves to the tangent point and the arc runs to t.
  if (for_lpt) {
    append_arc_to_point(t, tangent, q, out);
    out.push_back(a);
  } else {
    b = tangent;
    append_arc_to_point(tangent, t, q, out);
  }
  return construction_status::done;
}

// A positive radius puts the centre left of p1 to p2: (0,0), (6,0) and radius 5 give h = 3, q = 4
// and centre (3,4), radius -5 gives (3,-4).
construction_status arc_centre_from_chord(const point_2d& p1, const point_2d& p2, float& radius, point_2d& centre) {
  const float hx = (p2.x - p1.x) * 0.5f, hz = (p2.z - p1.z) * 0.5f;
  const float h = length(hx, hz);
  if (h == 0) return construction_status::same_end_points;
  construction_status status = construction_status::done;
  float q2 = radius * radius - h * h;
  float q = 0;
  // A radius shorter than half the chord is replaced by that half, sign kept, and the centre falls
  // on the midpoint; the status tells the caller.
  if (q2 < 0) {
    radius = radius > 0 ? h : -h;
    status = construction_status::radius_changed;
  } else {
    q = std::sqrt(q2);
  }
  if (!(radius > 0)) q = -q;
  centre = {(p1.x + p2.x) * 0.5f + (q / h) * -hz, (p1.z + p2.z) * 0.5f + (q / h) * hx};
  return status;
}

// Each line is a point and an angle in degrees. Shifting both by r to either side gives four
// possible centres, of which the one closest to the segment p1 p2 is used.
construction_status append_fillet(const point_2d& p1, float a1, const point_2d& p2, float a2, float r,
                                  std::vector<point_2d>& out) {
  const float pi = pi_value();
  const float l = length(p2.x - p1.x, p2.z - p1.z);
  if (l == 0) return construction_status::refused;
  const float b1 = a1 * pi / 180.0f, b2 = a2 * pi / 180.0f;
  const point_2d n1{r * std::cos(b1 + pi / 2), r * std::sin(b1 + pi / 2)};
  const point_2d n2{r * std::cos(b2 + pi / 2), r * std::sin(b2 + pi / 2)};
  const float ux = (p2.x - p1.x) / l, uz = (p2.z - p1.z) / l;
  constexpr float signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  int best = -1;
  float best_measure = 0;
  point_2d centre{};
  for (int k = 0; k < 4; ++k) {
    const float s1 = signs[k][0], s2 = signs[k][1];
    float qx = 0, qz = 0;
    if (!intersect_lines_by_angles(p1.x + s1 * n1.x, p1.z + s1 * n1.z, b1, p2.x + s2 * n2.x, p2.z + s2 * n2.z, b2,
                                   qx, qz)) {
      return construction_status::refused;
    }
    const float t = (qx - p1.x) * ux + (qz - p1.z) * uz;
    const float d2 = (qx - p1.x) * (qx - p1.x) + (qz - p1.z) * (qz - p1.z);
    // Squared distance from the segment's line, by Pythagoras. Centres projecting outside the
    // segment get a huge value; if all do, the first combination stays.
    const float measure = t >= 0 && t <= l ? d2 - t * t : 3.16e18f;
    if (best < 0 || measure < best_measure) {
      best = k;
      best_measure = measure;
      centre = {qx, qz};
    }
  }
  const float s1 = signs[best][0], s2 = signs[best][1];
  const point_2d t1{centre.x - s1 * n1.x, centre.z - s1 * n1.z};
  const point_2d t2{centre.x - s2 * n2.x, centre.z - s2 * n2.z};
  const float big_r = length(n1.x, n1.z);
  float alpha1 = angle_about(t1, centre), alpha2 = angle_about(t2, centre);
  float delta = alpha2 - alpha1;
  // Angles of 170 and -170 degrees differ by -340; lifting the negative one to 190 gives the short
  // way, 20.
  if (std::fabs(delta) >= pi) {
    if (alpha1 < 0) alpha1 += 2 * pi;
    if (alpha2 < 0) alpha2 += 2 * pi;
    delta = alpha2 - alpha1;
  }
  // About one step per degree, ending at t2; t1 is not appended. Below roughly one degree n is 0
  // and the loop adds nothing.
  const int n = static_cast<int>(std::trunc(std::fabs(delta) * 57.3f));
  for (int k = 1; k <= n; ++k) {
    const float angle = alpha1 + static_cast<float>(k) * delta / static_cast<float>(n);
    out.push_back({centre.x + big_r * std::cos(angle), centre.z + big_r * std::sin(angle)});
  }
  return construction_status::done;
}

}  // namespace hf::geometry
