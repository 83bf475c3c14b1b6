// Resampling of trimming polylines: stretches ended at multiples of the
// spacing where the turn sum reaches its limit, then evenly spaced points
// along each stretch.
#include "geometry/trimmed/polyline_resampling.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry::trimmed {
namespace {

// Points first .. first + n - 1 (from 1) of the model columns, seen as
// points 1 .. n.
struct model_points {
  std::span<const double> x, y, z;
  int64_t first = 1;
  int64_t n = 0;
  std::array<double, 3> at(int64_t k) const {
    const auto i = static_cast<std::size_t>(first + k - 2);
    return {x[i], y[i], z[i]};
  }
  // |P(e) - P(e - 1)|, kept in single precision; 0 when not positive.
  float segment(int64_t e) const {
    const auto a = at(e - 1), b = at(e);
    const double s = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]);
    return s > 0.0 ? static_cast<float>(std::sqrt(s)) : 0.0f;
  }
  // The angle at P(e) between P(e - 1) -> P(e) and P(e) -> P(e + 1).
  float turn(int64_t e) const {
    const auto a = at(e - 1), b = at(e), c = at(e + 1);
    const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double c0 = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv);
    return static_cast<float>(std::acos(std::clamp(c0, -1.0, 1.0)));
  }
};

// The resampling of points 1 .. n after the first: interpolated(j, t) for a
// point (1 - t) P(j) + t P(j - 1), exact(e) for a copied stretch end.
template <class Interpolated, class Exact>
void resample_points(const model_points& p, float h, float amax, Interpolated interpolated, Exact exact) {
  const int64_t n = p.n;
  int64_t s = 1;
  float a = 0.0f;  // the turning angle carried from one stretch to the next
  while (s < n) {
    // The stretch end: the turn sum restarts at every whole multiple of h.
    float ls = 0.0f, r = 0.0f, turns = a, g = 0.0f;
    int64_t e = s;
    // The end is tested after each whole multiple of h is taken off; the
    // last point ends a stretch that is short of the next multiple.
    bool at_last_point = false;
    for (;;) {
      if (r < h) {
        if (e >= n) {
          at_last_point = true;
          break;
        }
        ++e;
        g = p.segment(e);
        if (g > 0.0f && e < n) {
          if (p.segment(e + 1) > 0.0f) {
            a = p.turn(e);
            turns += a;
          } else {
            a = 0.0f;
          }
        }
        ls += g;
        r += g;
      } else {
        r -= h;
        turns = a;
        if ((e >= n || turns >= amax) && r <= 1.5f * h) break;
      }
    }
    if (!at_last_point && g <= r && e - 1 > s) {
      --e;
      ls -= g;
    }
    const int64_t k = std::max<int64_t>(1, static_cast<int64_t>(ls / h + 0.5f));
    const float d = ls / static_cast<float>(k);
    // A stretch without length gives its end point alone.
    if (d > 0.0f) {
      double rr = 0.0;
      int64_t j = s;
      double gj = 0.0;
      for (;;) {
        if (rr < d) {
          ++j;
          gj = p.segment(j);
          rr += gj;
        } else {
          rr -= d;
          interpolated(j, gj > 0.0 ? rr / gj : 0.0);
        }
        if (j >= e && rr <= 1.5 * d) break;
      }
    }
    exact(e);
    s = e;
  }
}

}  // namespace

int64_t resample_polyline(const polyline_columns& in, int64_t n, float h, float amax, const polyline_output& out) {
  for (const auto& c : in) {
    if (static_cast<int64_t>(c.size()) < n) return 0;
  }
  int64_t m = 0;
  const auto write = [&](const std::array<double, 5>& v) {
    ++m;
    for (std::size_t c = 0; c < 5; ++c) {
      if (static_cast<int64_t>(out[c].size()) >= m) out[c][static_cast<std::size_t>(m - 1)] = v[c];
    }
  };
  const auto input = [&](int64_t k) {
    std::array<double, 5> v{};
    for (std::size_t c = 0; c < 5; ++c) v[c] = in[c][static_cast<std::size_t>(k - 1)];
    return v;
  };
  if (n < 1) return 0;
  if (!(h > 0.0f) || !std::isfinite(h)) {
    for (int64_t k = 1; k <= n; ++k) write(input(k));
    return m;
  }
  write(input(1));
  const model_points p{in[2], in[3], in[4], 1, n};
  resample_points(
      p, h, amax,
      [&](int64_t j, double t) {
        const auto a = input(j), b = input(j - 1);
        std::array<double, 5> v{};
        for (std::size_t c = 0; c < 5; ++c) v[c] = (1.0 - t) * a[c] + t * b[c];
        write(v);
      },
      [&](int64_t e) { write(input(e)); });
  return m;
}

int64_t count_resampled_points(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                               std::span<const int32_t> starts, float h, float amax) {
  int64_t count = 1;
  const auto size = static_cast<int64_t>(std::min({x.size(), y.size(), z.size()}));
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const int64_t first = starts[i - 1], last = starts[i];
    if (first < 1 || last < first || last > size) continue;
    if (!(h > 0.0f) || !std::isfinite(h)) {
      count += last - first;
      continue;
    }
    const model_points p{x, y, z, first, last - first + 1};
    resample_points(p, h, amax, [&](int64_t, double) { ++count; }, [&](int64_t) { ++count; });
  }
  return count;
}

}  // namespace hf::geometry::trimmed
