// Projection kernels of the surfaces made from a 2D curve (pairs of reals,
// first coordinate then second): the curve rotated about an axis and the
// curve moved along an axis of a local frame. Both find the nearest point of
// the curve in a plane and lift it back to space, with a normal smoothed
// across the curve's corners.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "geometry/projection/analytic_kernels.h"

namespace hf::geometry {

class profile_segment_index;

// A 2D curve as the kernels read it from the work space: count points of two
// reals (first coordinate, second coordinate) kept as 32-bit words.
struct curve_points {
  std::span<const int32_t> words;
  int32_t count() const { return static_cast<int32_t>(words.size() / 2); }
  float x(int32_t i) const { return std::bit_cast<float>(words[static_cast<std::size_t>(2 * i - 2)]); }  // from 1
  float y(int32_t i) const { return std::bit_cast<float>(words[static_cast<std::size_t>(2 * i - 1)]); }
};

// Statuses of project_to_revolved_curve besides 0 (projected) and
// projection_failed (on the axis, which the curve never reaches). The two
// failures leave point and normal unchanged.
inline constexpr int32_t foot_near_curve_end = -1;  // within 5 % of an end segment's end
inline constexpr int32_t foot_at_curve_end = -2;    // exactly the first or the last point
inline constexpr int32_t curve_without_segment = 2;  // every segment has zero length

// The curve's points are (radius from the axis, position along it) about
// the unit axis e through the origin; negative radii are found on the
// point's side of the axis. With a segment tree of the curve the nearest
// segment is found through it, with the same answer as the scan of every
// segment.
[[nodiscard]] int32_t project_to_revolved_curve(point3& p, const point3& e, const curve_points& points,
                                                point3& n, const profile_segment_index* index = nullptr);

// frame: the 9 reals of an orthonormal frame, the local (u, v, w) of a point
// being u = f1 x + f4 y + f7 z, v = f2 x + f5 y + f8 z, w = f3 x + f6 y + f9 z.
// The curve lies in the (u, w) plane and is moved along v. A curve without a
// segment of non-zero length leaves point and normal unchanged.
void project_to_extruded_curve(point3& p, std::span<const float, 9> frame, const curve_points& points,
                               point3& n);

}  // namespace hf::geometry
