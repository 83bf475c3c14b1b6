// Numerics of the 3D curve pieces: the circular arc through three points of
// space and the evaluation of a B-spline curve at ascending parameters.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::geometry {

// The arc from P1 through P2 to P3: C + U cos(theta) + V sin(theta) for theta
// from start_degrees to end_degrees (|end - start| at most 360; it may
// decrease). False when the points are co-linear or two of them coincide.
struct space_arc {
  std::array<float, 3> centre{};
  std::array<float, 3> u{};
  std::array<float, 3> v{};
  float start_degrees = 0;
  float end_degrees = 0;
};
[[nodiscard]] bool arc_through_three_points(std::span<const float, 3> x, std::span<const float, 3> y,
                                            std::span<const float, 3> z, space_arc& arc);

// Evaluates the B-spline curve of knots (count C + k), control points (3C
// reals, x y z each) and weights (C; weights[0] == 0: polynomial, the weights
// unread) at the non-decreasing parameters u; with select 0 every point,
// else only those whose code equals select (the others keep their values).
// The knot span moves only forward from the one found for u[0].
void evaluate_bspline_curve_points(std::span<const float> knots, std::span<const float> control,
                                   std::span<const float> weights, std::span<const int32_t> codes, int32_t select,
                                   std::span<const float> u, std::span<float> x, std::span<float> y,
                                   std::span<float> z);

}  // namespace hf::geometry
