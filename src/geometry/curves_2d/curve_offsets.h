// Offsets of 2D curves: a source polyline moved sideways and appended to the
// current curve. A positive distance lies on the left of the direction of
// travel (left normal (-dz, dx) of a direction (dx, dz)); a backward source
// (flag -1) reverses the travel and so the side. Points closer than
// 5.0e-6 max(L, |x1|, |z1|) count as one (L the source's length, (x1, z1)
// its first point).
#pragma once

#include <span>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {

// lnof: every point moved by d along the normal of its averaged tangent.
// A source of zero length appends nothing.
void offset_2d_curve_along_normals(std::span<const point_2d> source, float d, int direction,
                                   std::vector<point_2d>& out);

enum class offset_mode { constant = 1, between_points = 2 };

// lod (constant, distance d) and lo (between_points: the stretch of the
// source between the feet of first and last, the distance changing linearly
// with arc length). False, appending nothing, when the source is empty, of
// zero length, or all its points lie within the tolerance of one end.
[[nodiscard]] bool offset_2d_curve(std::span<const point_2d> source, offset_mode mode, float d,
                                   const point_2d& first, const point_2d& last, int direction,
                                   std::vector<point_2d>& out);

}  // namespace hf::geometry
