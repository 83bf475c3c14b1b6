// Small geometry of the elliptic kernels: stored coordinates to Cartesian
// and back with the angles kept continuous, the marker-run fill of the
// control functions, the spacing ratio function and the signed angle of the
// fold-over test.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "part/interpolation/node_difference_vector.h"

namespace hf::part {

using point3 = std::array<float, 3>;

// The gap marker of the control functions.
inline constexpr float control_marker = 10000.0F;

// A stored triple (Cartesian, cylindrical r theta z, or spherical rho theta
// phi, angles in degrees) as a Cartesian point.
[[nodiscard]] point3 to_cartesian(const coordinate_frame& frame, const point3& p);

// A Cartesian point back into the part's coordinates, its angles taken as
// near as possible to those of `source` (the node's stored triple before
// the move): theta within half a turn for a cylinder part; for a sphere
// part a radius of the same sign as the source's and angles near its own.
[[nodiscard]] point3 to_part_coordinates(const coordinate_frame& frame, const point3& cartesian,
                                         const point3& source);

// The spacing ratio of two squared interval lengths a (before a node) and b
// (after it): the marker when either is 0, 0 when equal, +-1/4 ln 25 when one
// is 25 times the other or more, else 1/4 ln(a / b).
[[nodiscard]] float spacing_ratio(float a, float b);

// Along one index line read and written through `at` (index n gives its
// entry), every run of markers between first and last (every index, step 1)
// is replaced by the linear blend of the values that bound it, 0 standing
// for a missing value at either end.
void fill_marker_run_line(const std::function<float&(int32_t)>& at, int32_t first, int32_t last, float marker);

// The angle at the origin from direction (u1, v1) to (u2, v2): the arc
// cosine of the unit directions' dot product, negative for a
// counter-clockwise turn, 0 when a direction has no length.
[[nodiscard]] float signed_angle_2d(float u1, float v1, float u2, float v2);

// Nearest whole number, halves away from zero.
[[nodiscard]] inline float nearest_whole(float v) { return std::round(v); }

}  // namespace hf::part
