// Shared steps of the intersection routines: vector arithmetic on points,
// the relative zeroing of distances and changes, the tolerances of one call
// and the warning of a large remaining error.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "geometry/intersection/surface_intersection.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry::intersection_steps {

using run::add;
using run::cross;
using run::dot;
using run::norm;
using run::scale;
using run::sub;

inline point3 midpoint(const point3& a, const point3& b) { return scale(add(a, b), 0.5f); }
inline point3 normalised(const point3& a) {
  const float l = norm(a);
  return l > 0.0f ? scale(a, 1.0f / l) : a;
}

// Runs body(q, entries) with q = p and the entries in the local coordinates
// of origin, then puts the moved q back into p.
template <std::size_t N, class Body>
void in_local_coordinates(const local_origin& origin, point3& p, const std::array<const surface_entry*, N>& in,
                          Body body) {
  std::array<surface_entry, N> entries{};
  for (std::size_t s = 0; s < N; ++s) {
    entries[s] = *in[s];
    if (!origin.moved()) continue;
    const point3 ref = origin.local({entries[s].params[0], entries[s].params[1], entries[s].params[2]});
    for (std::size_t k = 0; k < 3; ++k) entries[s].params[k] = ref[k];
  }
  point3 q = origin.local(p);
  body(q, entries);
  p = origin.global(q);
}

// |a - b|, a coordinate difference at most eps times the larger magnitude
// of the two coordinates taken as 0.
inline float zeroed_distance(const point3& a, const point3& b, float eps) {
  float s = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) {
    const float d = a[c] - b[c];
    if (std::fabs(d) <= eps * std::fmax(std::fabs(a[c]), std::fabs(b[c]))) continue;
    s += d * d;
  }
  return std::sqrt(s);
}

// |now - before|, a difference at most eps times |now| taken as 0.
inline float zeroed_change(const point3& now, const point3& before, float eps) {
  float s = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) {
    const float d = now[c] - before[c];
    if (std::fabs(d) <= eps * std::fabs(now[c])) continue;
    s += d * d;
  }
  return std::sqrt(s);
}

struct call_tolerances {
  float eps, converged, minimised, accepted;
};
inline call_tolerances tolerances_of(float accuracy, float length) {
  return {1e-6f / accuracy, 1e-5f * length / accuracy, 2.5e-7f / accuracy, 5e-5f * length / accuracy};
}

// The iteration cap max(10, trunc(budget * factor * accuracy)).
inline int32_t iteration_cap(int32_t budget, float factor, float accuracy) {
  const double v = static_cast<double>(budget) * factor * accuracy;
  const int32_t m = v > 2.0e9 ? 2'000'000'000 : static_cast<int32_t>(v);
  return m > 10 ? m : 10;
}

// The exponent form of the warnings: 13 columns, one digit before the point
// and five after ("  1.23456E-03").
std::string format_error_e13(float value);

// Writes the numerical-error warning of `surfaces` surfaces for the node.
void write_intersection_warning(const intersection_context& ctx, std::string_view surfaces, const projection_node& node,
                                float error, bool nearly_tangent);

// The relaxed move toward q: p = (1 - w) p + w q, then w = 1 - 0.66 (1 - w).
inline void relaxed_move(point3& p, const point3& q, float& weight) {
  for (std::size_t c = 0; c < 3; ++c) p[c] = (1.0f - weight) * p[c] + weight * q[c];
  weight = 1.0f - 0.66f * (1.0f - weight);
}

// The minimisation step shared by the two- and three-surface routines: from
// q over list (whose last entry is the point entry, weighted here), with
// the second set of directions when the first gives no improvement.
// Returns the minimisation's status.
int32_t minimisation_step(const intersection_context& ctx, point3& q, const point3& p, const point3& p0, float spread,
                          std::span<surface_entry> list, float tolerance);

}  // namespace hf::geometry::intersection_steps
