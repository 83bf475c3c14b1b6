// The passes of the polyline engine that only trimming polylines on a
// surface run: the (u, v) closeness of new points, the grading of spans, the
// stop at knot lines of full multiplicity and the repair of the corners
// where the members of a composite meet.
#include <algorithm>

#include "geometry/nurbs/trim_loop_sampler.h"

namespace hf::geometry::polyline_detail {

// A new point whose neighbours lie within the span tolerance in (u, v) (on
// a NURBS surface), or within 2e-5 of the samples' parameter diagonal (on an
// IGES surface), is dropped.
bool neighbours_close(const sampler& sm, std::size_t i) {
  const auto& a = sm.out.uv[i - 1];
  const auto& b = sm.out.uv[i + 1];
  const double du = b[0] - a[0], dv = b[1] - a[1];
  if (sm.rules.space == polyline_space::nurbs_surface) return std::sqrt(du * du + dv * dv) <= sm.rules.span_tolerance;
  return du * du + dv * dv <= sm.extent.parameter_diagonal_squared() * 4.0e-10;
}

// Grading after a pass without insertions: a dropped point whose bridged
// span is more than four times one of its neighbouring spans is refined
// again. The spans wrap around the closed polyline; the next span of the
// last inner point, which would start at point n, wraps like a span past n.
int32_t grade(sampler& sm) {
  using c = sample_code;
  const int32_t n = sm.out.size();
  const auto P = [&](int32_t k) -> const point3d& { return sm.out.p[static_cast<std::size_t>(k - 1)]; };
  const auto code = [&](int32_t k) { return sm.out.code[static_cast<std::size_t>(k - 1)]; };
  const double t = 1.0e-6 * sm.extent.box.diagonal();
  int32_t marked = 0;
  for (int32_t p = 2; p < n; ++p) {
    if (code(p) != c::dropped) continue;
    const double l2 = squared(P(p + 1), P(p - 1));
    if (!(l2 > t)) continue;
    const double quarter = 0.25 * std::sqrt(l2);
    int32_t a = code(p - 1) == c::offset ? p - 5 : p - 1;
    if (a <= 1) a = n - 2;
    int32_t b = a - 1 >= 1 && code(a - 1) == c::dropped ? a - 2 : a - 1;
    if (a >= 1 && b >= 1 && quarter > std::sqrt(squared(P(a), P(b)))) {
      sm.out.code[static_cast<std::size_t>(p - 1)] = c::refine;
      ++marked;
      continue;
    }
    a = code(p + 1) == c::offset ? p + 5 : p + 1;
    if (a >= n) a = 4;
    b = a + 1 <= n && code(a + 1) == c::dropped ? a + 2 : a + 1;
    if (a <= n && b <= n && quarter > std::sqrt(squared(P(b), P(a)))) {
      sm.out.code[static_cast<std::size_t>(p - 1)] = c::refine;
      ++marked;
    }
  }
  return marked;
}

// After three passes a code-5 point whose neighbours straddle a knot line of
// full multiplicity is kept as a vertex and not refined further.
void stop_at_knot_breaks(sampler& sm) {
  const auto straddles = [](double a, double b, const std::vector<double>& breaks) {
    for (double k : breaks) {
      if ((a < k && k < b) || (b < k && k < a)) return true;
    }
    return false;
  };
  curve_polyline_samples& o = sm.out;
  for (std::size_t p = 1; p + 1 < o.s.size(); ++p) {
    if (o.code[p] != sample_code::refine) continue;
    if (straddles(o.uv[p - 1][0], o.uv[p + 1][0], sm.rules.u_breaks) ||
        straddles(o.uv[p - 1][1], o.uv[p + 1][1], sm.rules.v_breaks))
      o.code[p] = sample_code::vertex;
  }
}

// Corners of a composite on a surface: a hairpin drops the corner and its
// neighbours; uneven spans move the corner's model point to where the two
// end lines come closest; the offset samples next to it are dropped, except
// that a member ending (or starting) away from the corner in the parameter
// plane gets a vertex right at the corner, evaluated afresh. A breakpoint
// equal to the one before (a point member between them) is the same corner,
// or the start of the curve.
// False when an evaluation failed.
bool repair_surface_corners(sampler& sm) {
  using c = sample_code;
  curve_polyline_samples& o = sm.out;
  const int32_t n = o.size();
  const auto P = [&](int32_t k) -> point3d& { return o.p[static_cast<std::size_t>(k - 1)]; };
  const auto UV = [&](int32_t k) -> const std::array<double, 2>& { return o.uv[static_cast<std::size_t>(k - 1)]; };
  const auto S = [&](int32_t k) -> double& { return o.s[static_cast<std::size_t>(k - 1)]; };
  const auto code = [&](int32_t k) -> c& { return o.code[static_cast<std::size_t>(k - 1)]; };
  const auto uv2 = [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
  };
  int32_t k = 1;
  for (std::size_t j = 1; j + 1 < o.breaks.size(); ++j) {
    if (o.breaks[j] == o.breaks[j - 1]) continue;  // after a point member: no corner of its own
    ++k;
    while (k <= n && S(k) < o.breaks[j]) ++k;
    if (k - 3 < 1 || k + 4 > n) continue;
    if (detect_polyline_fold(P(k - 3), P(k - 1), P(k), P(k + 3)) == 4 ||
        detect_polyline_fold(P(k - 3), P(k), P(k + 1), P(k + 3)) == 4) {
      code(k) = c::dropped;
    } else {
      const double l1 = squared(P(k - 1), P(k - 2)), l2 = squared(P(k), P(k - 1));
      const double l3 = squared(P(k + 1), P(k)), l4 = squared(P(k + 2), P(k + 1));
      point3d q{};
      if ((l1 > 1.5 * l2 || l2 > 1.5 * l1 || l3 > 1.5 * l4 || l4 > 1.5 * l3) &&
          line_frame_double(P(k - 3), P(k - 1), P(k + 1), P(k + 4), q))
        P(k) = q;
    }
    code(k - 2) = c::dropped;
    code(k + 2) = c::dropped;
    if (code(k) == c::dropped) {
      code(k - 1) = c::dropped;
      code(k + 1) = c::dropped;
      continue;
    }
    if (100 * uv2(UV(k - 2), UV(k - 1)) < uv2(UV(k - 1), UV(k))) {
      S(k - 1) = S(k) - 1.0e-5 * std::fabs(S(k) - S(k - 1));
      sm.store(static_cast<std::size_t>(k - 2), sm.stored_sample(S(k - 1), false));
      if (sm.failed) return false;
      code(k - 1) = c::vertex;
    } else {
      code(k - 1) = c::dropped;
    }
    if (100 * uv2(UV(k + 2), UV(k + 1)) < uv2(UV(k + 1), UV(k))) {
      S(k + 1) = S(k) + 1.0e-6 * std::fabs(S(k + 1) - S(k));
      sm.store(static_cast<std::size_t>(k), sm.stored_sample(S(k + 1), false));
      if (sm.failed) return false;
      code(k + 1) = c::vertex;
    } else {
      code(k + 1) = c::dropped;
    }
  }
  return true;
}

}  // namespace hf::geometry::polyline_detail
