// Adaptive sampling of B-spline curves for the point-set fit pictures: a knot
// span is bisected at its parameter midpoint until every chord lies within a
// tolerance of the curve.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::graphics {

// A curve of nk knots and m control points (x, y, z after each other); its
// degree is nk - m - 1.
struct bspline_curve_view {
  std::span<const float> knots;
  std::span<const float> control;
  int32_t control_count() const { return static_cast<int32_t>(control.size() / 3); }
};

// The curve point at parameter t.
[[nodiscard]] std::array<float, 3> bspline_curve_point(const bspline_curve_view& curve, float t);

// Samples the knots lo .. hi (from 1; lo raised to nk - m, hi = 0 or above
// m + 1 lowered to m + 1) into u (parameters) and p (x, y, z per point),
// whose capacity is min(u.size(), p.size() / 3). Returns the number of
// points written, first at T(lo), last at T(hi): 0 when the span is empty,
// the curve malformed or the capacity below 2. Splitting stops at parameter
// intervals of 0.0002 or when the points fill the capacity.
[[nodiscard]] int32_t sample_bspline_span(const bspline_curve_view& curve, int32_t lo, int32_t hi, float tolerance,
                                          std::span<float> u, std::span<float> p);

}  // namespace hf::graphics
