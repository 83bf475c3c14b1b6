// Parameter-space numerics of trimmed surfaces, each routine in the precision
// its thresholds are stated in (the loops are single precision).
#include "geometry/trimmed/parameter_numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "run/utilities/bit_fields.h"
#include "run/utilities/sorting.h"

namespace hf::geometry::trimmed {
namespace {

constexpr float single_pi = static_cast<float>(std::numbers::pi);
constexpr float huge = 3.16e18f;
constexpr float tiny = 3.16e-18f;

double map_one(double u, std::span<const double> t, double f) {
  const std::size_t n = t.size();
  if (u <= t[0]) return 1 + (u - t[0]) / (t[1] - t[0]);
  if (u > t[n - 1]) return static_cast<double>(n) + (u - t[n - 1]) / (t[n - 1] - t[n - 2]);
  const auto interval = [&](std::size_t k) { return static_cast<double>(k + 1) + (u - t[k]) / (t[k + 1] - t[k]); };
  // In an increasing table (the callers' duty) the one interval with
  // t[k] < u <= t[k + 1] is the one a binary search finds; when the search
  // lands on no such interval the table is scanned in order.
  const std::size_t m = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), u) - t.begin());
  if (m >= 1 && m < n && t[m - 1] < u && u <= t[m]) return interval(m - 1);
  for (std::size_t k = 0; k + 1 < n; ++k)
    if (t[k] < u && u <= t[k + 1]) return interval(k);
  return f;
}

double interpolate_one(double fu, std::span<const double> t) {
  const auto n = static_cast<int64_t>(t.size());
  const auto k = static_cast<int64_t>(fu + 100.0) - 100;
  const double f = fu - static_cast<double>(k);
  const auto kd = static_cast<double>(k), nd = static_cast<double>(n);
  if (k < 1) return ((kd - 1) + f) * t[1] + ((2 - kd) - f) * t[0];
  if (k > n - 1) return ((kd - nd + 1) + f) * t[n - 1] + ((nd - kd) - f) * t[n - 2];
  return (1 - f) * t[k - 1] + f * t[k];
}

}  // namespace

void map_parameter_piecewise_linear(double u, double v, std::span<const double> tu, std::span<const double> tv,
                                    double& fu, double& fv) {
  fu = map_one(u, tu, fu);
  fv = map_one(v, tv, fv);
}

void interpolate_table_at_index(double fu, double fv, std::span<const double> tu, std::span<const double> tv,
                                double& u, double& v) {
  u = interpolate_one(fu, tu);
  v = interpolate_one(fv, tv);
}

void interpolate_on_segment(double x0, double y0, double x1, double y1, double xmin, double xmax, double ymin,
                            double ymax, double& xo, double& yo) {
  double f = 1;
  if (x1 > xmax) f = (xmax - x0) / (x1 - x0);
  double x = x0 + f * (x1 - x0);
  if (x < xmin) f = f * (x0 - xmin) / (x0 - x);
  double y = y0 + f * (y1 - y0);
  if (y > ymax) f = f * (ymax - y0) / (y - y0);
  y = y0 + f * (y1 - y0);
  if (y < ymin) f = f * (y0 - ymin) / (y0 - y);
  f *= static_cast<double>(0.9995f);
  xo = (1 - f) * x0 + f * x1;
  yo = (1 - f) * y0 + f * y1;
}

int32_t locate_parameter_cell(double fu, double fv, int32_t nu, int32_t nv, std::span<const int32_t> clean_cell_mask,
                              float tol) {
  const auto iu = static_cast<int64_t>(fu), iv = static_cast<int64_t>(fv);
  if (iu < 1 || iu > nu - 1 || iv < 1 || iv > nv - 1) return 1;
  const auto bit = [&](int64_t i, int64_t j) { return run::get_packed_bit(clean_cell_mask, (j - 1) * (nu - 1) + i - 1); };
  const int32_t c = bit(iu, iv);
  const double t = tol;
  const auto du = static_cast<double>(iu), dv = static_cast<double>(iv);
  if (iu > 1 && bit(iu - 1, iv) != c && fu - du <= t) return 0;
  if (iu + 1 < nu && bit(iu + 1, iv) != c && du + 1 - fu <= t) return 0;
  if (iv > 1 && bit(iu, iv - 1) != c && fv - dv <= t) return 0;
  if (iv + 1 < nv && bit(iu, iv + 1) != c && dv + 1 - fv <= t) return 0;
  return 1;
}

int32_t point_near_trim_loops(const loop_columns& loops, std::span<const int32_t> loop_starts, int32_t nloops,
                              float d2, float x, float y) {
  for (int32_t m = 0; m < nloops; ++m) {
    for (int64_t k = loop_starts[m] + 1; k <= loop_starts[m + 1] - 1; ++k) {
      const float dx = loops.u(k) - loops.u(k - 1), dy = loops.v(k) - loops.v(k - 1);
      const float wx = x - loops.u(k - 1), wy = y - loops.v(k - 1);
      const float dd = dx * dx + dy * dy, wd = wx * dx + wy * dy;
      if (std::fabs(dd) <= std::fabs(wd) * tiny) continue;
      const float t = std::clamp(wd / dd, 0.0f, 1.0f);
      const float ex = x - (loops.u(k - 1) + t * dx), ey = y - (loops.v(k - 1) + t * dy);
      if (ex * ex + ey * ey < d2) return 0;
    }
  }
  return 1;
}

int32_t loop_winding_angle(const loop_columns& loops, int64_t first, int64_t npts, double x, double y, float d2) {
  float sum = 0;
  const auto xs = static_cast<float>(x), ys = static_cast<float>(y);
  for (int64_t k = first; k < first + npts - 1; ++k) {
    const float ax = loops.u(k) - xs, ay = loops.v(k) - ys;
    const float bx = loops.u(k + 1) - xs, by = loops.v(k + 1) - ys;
    if (ax * ax + ay * ay < d2 || bx * bx + by * by < d2) {
      // Near a segment end: the angle is taken from the unrounded point.
      const double px = static_cast<double>(loops.u(k)) - x, py = static_cast<double>(loops.v(k)) - y;
      const double qx = static_cast<double>(loops.u(k + 1)) - x, qy = static_cast<double>(loops.v(k + 1)) - y;
      const double la = std::sqrt(px * px + py * py), lb = std::sqrt(qx * qx + qy * qy);
      if (la == 0 || lb == 0) return 1;
      const double c = std::clamp((px / la) * (qy / lb) - (py / la) * (qx / lb), -1.0, 1.0);
      const double g = std::asin(c), h = (px / la) * (qx / lb) + (py / la) * (qy / lb);
      const double pi = single_pi;
      sum += static_cast<float>(h > 0 ? g : (g > 0 ? pi - g : -pi - g));
      continue;
    }
    const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    const float c = std::clamp((ax / la) * (by / lb) - (ay / la) * (bx / lb), -1.0f, 1.0f);
    const float g = std::asin(c), h = (ax / la) * (bx / lb) + (ay / la) * (by / lb);
    sum += h > 0 ? g : (g > 0 ? single_pi - g : -single_pi - g);
  }
  return std::fabs(sum) > 4.0f ? 0 : 1;
}

void find_interior_seed_point(float /*umin*/, float /*umax*/, float vmin, float vmax, const loop_columns& loops,
                              std::span<const int32_t> loop_starts, int32_t nloops, float& x, float& y) {
  // A scan line crosses each segment at most once, so the segment count bounds the list.
  int64_t segments = 0;
  for (int32_t m = 0; m < nloops; ++m) segments += std::max<int64_t>(0, loop_starts[m + 1] - loop_starts[m] - 1);
  std::vector<float> crossings;
  crossings.reserve(static_cast<std::size_t>(segments));
  float best = 0;
  float w = 0;
  for (int line = 0; line < 3; ++line) {
    w += 0.25f;
    const float v = (1 - w) * vmin + w * vmax;
    crossings.clear();
    for (int32_t m = 0; m < nloops; ++m) {
      for (int64_t k = loop_starts[m]; k <= loop_starts[m + 1] - 2; ++k) {
        const float v0 = loops.v(k), v1 = loops.v(k + 1);
        if (v0 == v1) continue;
        const bool lower_first = v0 < v1;
        const float lo = lower_first ? v0 : v1, hi = lower_first ? v1 : v0;
        if (!(lo < v && hi >= v)) continue;
        const float u0 = loops.u(k), u1 = loops.u(k + 1);
        crossings.push_back(u0 + (u1 - u0) * ((v - v0) / (v1 - v0)));
      }
    }
    run::heapsort_reals(crossings);
    for (std::size_t p = 0; p + 1 < crossings.size(); p += 2) {
      const float um = (crossings[p] + crossings[p + 1]) / 2;
      float clearance = huge;
      for (int32_t m = 0; m < nloops; ++m) {
        for (int64_t k = loop_starts[m]; k <= loop_starts[m + 1] - 2; ++k) {
          const float dx = um - loops.u(k), dy = v - loops.v(k);
          clearance = std::min(clearance, dx * dx + dy * dy);
        }
      }
      if (clearance > best) {
        best = clearance;
        x = um;
        y = v;
      }
    }
  }
}

void nearest_point_on_trim_polyline(const loop_columns& loops, int64_t first, int64_t npts, double& x, double& y) {
  const auto xs = static_cast<float>(x), ys = static_cast<float>(y);
  float rx = xs, ry = ys, best = huge;
  for (int64_t k = first + 1; k < first + npts; ++k) {
    const float dx = loops.u(k) - loops.u(k - 1), dy = loops.v(k) - loops.v(k - 1);
    const float wx = xs - loops.u(k - 1), wy = ys - loops.v(k - 1);
    const float dd = dx * dx + dy * dy, wd = wx * dx + wy * dy;
    if (std::fabs(dd) <= std::fabs(wd) * tiny) continue;
    const float t = std::max(std::min(wd / dd, 1.0f), 0.0f);
    const float px = loops.u(k - 1) + t * dx, py = loops.v(k - 1) + t * dy;
    const float d2 = (px - xs) * (px - xs) + (py - ys) * (py - ys);
    if (d2 < best) {
      best = d2;
      rx = px;
      ry = py;
    }
  }
  x = rx;
  y = ry;
}

triangle_measures triangle_shape_measures(int32_t a, int32_t b, int32_t c, std::span<const double> x,
                                          std::span<const double> y) {
  const auto at = [](std::span<const double> s, int32_t v) { return s[static_cast<std::size_t>(v - 1)]; };
  const double x1 = at(x, a), y1 = at(y, a), x2 = at(x, b), y2 = at(y, b), x3 = at(x, c), y3 = at(y, c);
  const auto length = [](double dx, double dy) {
    const double s = dx * dx + dy * dy;
    return s > 0 ? static_cast<float>(std::sqrt(s)) : 0.0f;
  };
  triangle_measures m;
  m.lengths[0] = length(x2 - x1, y2 - y1);
  m.lengths[1] = length(x2 - x3, y2 - y3);
  m.lengths[2] = length(x3 - x1, y3 - y1);
  m.area = static_cast<float>(0.5 * std::fabs((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)));
  const double la = m.lengths[0], lb = m.lengths[1], lc = m.lengths[2];
  const double den = (lb + lc - la) * (la + lc - lb) * (la + lb - lc);
  const double ratio = den > 0 ? la * lb * lc / den : 0;
  constexpr double largest_computed = 3.4028233e38;  // one step below the flat triangle's ratio
  m.ratio = den > 0 ? static_cast<float>(std::min(ratio, largest_computed)) : degenerate_shape_ratio;
  return m;
}

}  // namespace hf::geometry::trimmed
