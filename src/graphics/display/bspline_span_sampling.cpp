// The bisection of one knot span into a polyline in curve order: accepted
// points fill the front of the buffer, points still to be tested form a
// stack at its back.
#include "graphics/display/bspline_span_sampling.h"

#include <algorithm>

#include "geometry/services/space_curve_numerics.h"

namespace hf::graphics {

std::array<float, 3> bspline_curve_point(const bspline_curve_view& curve, float t) {
  const std::array<float, 1> weights{0.0f};
  const std::array<float, 1> u{t};
  std::array<float, 1> x{}, y{}, z{};
  geometry::evaluate_bspline_curve_points(curve.knots, curve.control, weights, {}, 0, u, x, y, z);
  return {x[0], y[0], z[0]};
}

int32_t sample_bspline_span(const bspline_curve_view& curve, int32_t lo, int32_t hi, float tolerance,
                            std::span<float> u, std::span<float> p) {
  const int32_t nk = static_cast<int32_t>(curve.knots.size());
  const int32_t m = curve.control_count();
  const int64_t cap = std::min<int64_t>(static_cast<int64_t>(u.size()), static_cast<int64_t>(p.size() / 3));
  if (m < 1 || nk - m - 1 < 0 || cap < 2) return 0;
  lo = std::max(lo, nk - m);
  if (hi == 0 || hi > m + 1) hi = m + 1;
  if (hi <= lo) return 0;
  const auto knot = [&](int32_t i) { return curve.knots[std::size_t(i - 1)]; };
  const auto put = [&](int64_t at, float t, const std::array<float, 3>& q) {
    u[std::size_t(at)] = t;
    for (std::size_t c = 0; c < 3; ++c) p[std::size_t(at) * 3 + c] = q[c];
  };
  const auto point_at = [&](int64_t at) {
    return std::array<float, 3>{p[std::size_t(at) * 3], p[std::size_t(at) * 3 + 1], p[std::size_t(at) * 3 + 2]};
  };
  // Indices from 0: the front is 0 .. f - 1, the stack top at cap - b.
  int64_t f = 1, b = 0;
  put(0, knot(lo), bspline_curve_point(curve, knot(lo)));
  for (int32_t i = hi; i >= lo + 1 && f + b < cap; --i) {
    ++b;
    put(cap - b, knot(i), bspline_curve_point(curve, knot(i)));
  }
  const float tolerance_squared = tolerance * tolerance;
  while (b > 0) {
    const float a = u[std::size_t(f - 1)];
    const float top = u[std::size_t(cap - b)];
    const std::array<float, 3> pa = point_at(f - 1), pb = point_at(cap - b);
    const float tm = (a + top) / 2.0f;
    const std::array<float, 3> q = bspline_curve_point(curve, tm);
    float d2 = 0.0f;
    for (std::size_t c = 0; c < 3; ++c) {
      const float d = (pa[c] + pb[c]) / 2.0f - q[c];
      d2 += d * d;
    }
    if (d2 > tolerance_squared && top - tm > 0.0001f) {
      ++b;
      put(cap - b, tm, q);
      if (f + b >= cap) {
        // Full: the pending points follow the accepted ones in curve order.
        f = cap;
        break;
      }
    } else {
      put(f, top, pb);
      ++f;
      --b;
    }
  }
  return static_cast<int32_t>(f);
}

}  // namespace hf::graphics
