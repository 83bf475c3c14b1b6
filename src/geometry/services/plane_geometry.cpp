// Plane geometry services: segment and line crossings, the circle through
// three points and polyline subdivision, in the precision each routine names.
#include "geometry/services/plane_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {
namespace {

// True when P lies on the segment (x3, y3)-(x4, y4) of the parallel case:
// close to its line and between its ends along the longer axis.
bool lies_on_segment(double px, double py, double x3, double y3, double x4, double y4, double tol) {
  // Written as a negated comparison so that a NaN counts as off the line. The strict sign also
  // rejects everything when tol is 0, as for two segments without length.
  if (!(std::fabs((x4 - px) * (y4 - y3) - (y4 - py) * (x4 - x3)) < tol)) return false;
  // Along the longer axis the range is widest; a vertical segment would have almost no x range to
  // test against.
  if (std::fabs(x4 - x3) > std::fabs(y4 - y3)) return px >= std::min(x3, x4) && px <= std::max(x3, x4);
  return py >= std::min(y3, y4) && py <= std::max(y3, y4);
}

}  // namespace

// Solves P1 + s d1 = P3 + t d2 by cross products. For (0, 0)-(2, 2) and (0, 2)-(2, 0), den = 8 and
// ns = nt = 4, so s = t = 0.5 and the crossing is (1, 1).
segment_crossing_result intersect_line_segments(double x1, double y1, double x2, double y2, double x3, double y3,
                                                double x4, double y4) {
  segment_crossing_result r;
  const double d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
  const double wx = x3 - x1, wy = y3 - y1;
  const double den = d2x * d1y - d1x * d2y;
  const double ns = d2x * wy - d2y * wx;
  const double nt = d1x * wy - d1y * wx;
  // Bounds both quotients by 1e36 before dividing; den = 0 fails the strict comparison and goes on
  // to the parallel case.
  if (std::fabs(ns) * 1.0e-36 < std::fabs(den) && std::fabs(nt) * 1.0e-36 < std::fabs(den)) {
    r.s = ns / den;
    r.t = nt / den;
    r.xi = x1 + r.s * d1x;
    r.yi = y1 + r.s * d1y;
    const bool inside = r.s >= 0 && r.s <= 1 && r.t >= 0 && r.t <= 1;
    r.status = inside ? segment_crossing::inside : segment_crossing::outside;
    return r;
  }
  const double tol = 1.0e-5 * std::max({std::fabs(d1x), std::fabs(d1y), std::fabs(d2x), std::fabs(d2y)});
  // Bit 2 stands for the first end of segment 1 lying on segment 2, bit 4 for its second end. The
  // sums 1, 3, 5 and 7 are cast directly, so the enumerators must keep these values.
  int code = 1;
  if (lies_on_segment(x1, y1, x3, y3, x4, y4, tol)) code += 2;
  if (lies_on_segment(x2, y2, x3, y3, x4, y4, tol)) code += 4;
  r.status = static_cast<segment_crossing>(code);
  if (code == 1) return r;
  // The answer stands for the overlap: the end that lies on segment 2, or the middle of segment 1
  // when both do. Its projection onto segment 2 gives t; xi and yi are not set here.
  double qx = x1, qy = y1;
  r.s = 0;
  if (code == 5) {
    qx = x2, qy = y2, r.s = 1;
  } else if (code == 7) {
    qx = (x1 + x2) * 0.5, qy = (y1 + y2) * 0.5, r.s = 0.5;
  }
  const double len2 = d2x * d2x + d2y * d2y;
  r.t = len2 > 0 ? ((qx - x3) * d2x + (qy - y3) * d2y) / len2 : 0.5;
  return r;
}

// Starts from the middle of P1P3 and goes num / den along its perpendicular to the bisector of
// P1P2. For (0, 0), (2, 0), (0, 2) that is -2 / -4 = 0.5 times (2, 0) from (0, 1), hence (1, 1).
bool circle_through_three_points(double x1, double y1, double x2, double y2, double x3, double y3, double& xc,
                                 double& yc) {
  const double m12x = (x1 + x2) * 0.5, m12y = (y1 + y2) * 0.5;
  const double m13x = (x1 + x3) * 0.5, m13y = (y1 + y3) * 0.5;
  const double num = (m13y - m12y) * (y2 - y1) - (m13x - m12x) * (x1 - x2);
  const double den = (y3 - y1) * (x1 - x2) - (x1 - x3) * (y2 - y1);
  // Collinear or coinciding points give den = 0 and end here, with xc and yc untouched.
  if (std::fabs(num) * 1.0e-38 >= std::fabs(den)) return false;
  double cx = num * (y3 - y1) / den + m13x;
  double cy = num * (x1 - x3) / den + m13y;
  const std::array<double, 3> a{x1 - x2, x1 - x3, x2 - x3};
  const std::array<double, 3> b{y1 - y2, y1 - y3, y2 - y3};
  double saa = 0, sab = 0, sbb = 0;
  for (int k = 0; k < 3; ++k) {
    saa += a[k] * a[k];
    sab += a[k] * b[k];
    sbb += b[k] * b[k];
  }
  // Reduces the sum of the squared differences between the three squared radii. These differences
  // are linear in the centre, so the matrix of second derivatives is constant, 8 times the sums
  // above.
  for (int pass = 0; pass < 20; ++pass) {
    const double d1 = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy);
    const double d2 = (x2 - cx) * (x2 - cx) + (y2 - cy) * (y2 - cy);
    const double d3 = (x3 - cx) * (x3 - cx) + (y3 - cy) * (y3 - cy);
    const std::array<double, 3> e{d1 - d2, d1 - d3, d2 - d3};
    const double sum = std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]);
    // The first test also keeps a zero radius sum out of the division.
    if (sum <= 0 || sum / (d1 + d2 + d3) <= 1.0e-15) break;
    const double gx = -4 * (e[0] * a[0] + e[1] * a[1] + e[2] * a[2]);
    const double gy = -4 * (e[0] * b[0] + e[1] * b[1] + e[2] * b[2]);
    std::array<double, 4> inv{};
    if (run::invert_2x2_double(8 * saa, 8 * sab, 8 * sab, 8 * sbb, inv) != run::numeric_status::done) break;
    // inv holds (d, -b, -c, a) / det of the matrix [[a, b], [c, d]] column by column.
    const double stepx = inv[0] * gx + inv[2] * gy;
    const double stepy = inv[1] * gx + inv[3] * gy;
    // Each pass takes a twentieth of the full Newton step, so about 0.95 of the remaining error is
    // left after it.
    cx -= 0.05 * stepx;
    cy -= 0.05 * stepy;
  }
  xc = cx;
  yc = cy;
  return true;
}

bool intersect_lines_2d(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                        float& y) {
  const float dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
  const float num = (x4 * y3 - x3 * y4) * dx1 - (x2 * y1 - x1 * y2) * dx2;
  const float p = dx2 * dy1;
  const float q = dx1 * dy2;
  const float den = p - q;
  // Also true for den = 0, so parallel and coinciding lines return false and leave x and y
  // unchanged.
  if (std::fabs(den) <= std::fabs(num) * 3.16e-18f) return false;
  x = num / den;
  if (std::fabs(q) <= std::fabs(p)) {
    y = (x - x3) * dy2 / dx2 + y3;
  } else {
    y = (x - x1) * dy1 / dx1 + y1;
  }
  return true;
}

bool intersect_lines_by_angles(float x1, float y1, float angle1, float x2, float y2, float angle2, float& x,
                               float& y) {
  // The second point of each line is set off by the largest coordinate, so that the offset is not
  // lost in single-precision rounding.
  const float m = std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
  return intersect_lines_2d(x1, y1, x1 + m * std::cos(angle1), y1 + m * std::sin(angle1), x2, y2,
                            x2 + m * std::cos(angle2), y2 + m * std::sin(angle2), x, y);
}

void subdivide_2d_polyline(std::vector<float>& points, float hmax, int32_t cap) {
  const int n = static_cast<int>(points.size() / 2);
  if (n < 3) return;
  const auto length = [&points](int j) {  // segment j from point j to j + 1, from 1
    const float dx = points[2 * j] - points[2 * j - 2];
    const float dz = points[2 * j + 1] - points[2 * j - 1];
    return std::sqrt(dx * dx + dz * dz);
  };
  float h = hmax;
  // The first and last segments do not lower h, and neither do those without length. With three
  // points h stays hmax.
  for (int j = 2; j <= n - 2; ++j) {
    const float l = length(j);
    if (l > 0 && l < h) h = l;
  }
  std::vector<float> out;
  out.reserve(points.size());
  out.push_back(points[0]);
  out.push_back(points[1]);
  for (int j = 1; j <= n - 1; ++j) {
    const float l = length(j);
    int32_t k = 0;
    if (l > 0) {
      const float ratio = l / h;
      // Limited before the cast, since converting a float beyond the int32_t range is undefined.
      const int32_t whole = ratio >= 2.0e9f ? 2'000'000'000 : static_cast<int32_t>(ratio);
      // k is the number of points added, at most cap. For l = 10 and h = 3 the ratio 3.33 gives k
      // = 2, three pieces of 3.33; a segment shorter than 2 h stays whole.
      k = std::min(std::max(whole, 1) - 1, cap);
    }
    const float x0 = points[2 * j - 2], z0 = points[2 * j - 1];
    const float x1 = points[2 * j], z1 = points[2 * j + 1];
    for (int32_t m = 1; m <= k; ++m) {
      const float f = static_cast<float>(m) / static_cast<float>(k + 1);
      out.push_back(x0 + f * (x1 - x0));
      out.push_back(z0 + f * (z1 - z0));
    }
    // The original end point is copied, not interpolated, so the given points survive exactly,
    // repeated ones included.
    out.push_back(x1);
    out.push_back(z1);
  }
  points = std::move(out);
}

}  // namespace hf::geometry
