// Nearest point of an open or closed polyline in 3D (and its 2D twin): the
// point moves onto the polyline, and the segment and the fraction along it
// tell callers where to interpolate values kept at the vertices. A polyline
// is closed when its last point lies within 0.001 of its length from its
// first.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/analytic_kernels.h"

namespace hf::geometry {

struct polyline_foot {
  int32_t segment = 1;  // 1 to n - 1: the foot is p(s) + fraction (p(s+1) - p(s))
  float fraction = 0;
  float distance = 0;   // how far the point moved
};

// points: n points of three reals (x, y, z). Fewer than 1 point, or no
// segment found on either side of the nearest vertex, changes nothing
// (segment 1, fraction 0, distance 0). Points that all coincide give the
// first point.
[[nodiscard]] polyline_foot nearest_point_on_polyline(point3& p, std::span<const float> points);

// The steps of nearest_point_on_polyline (3D), for searches that find the
// nearest vertex by other means and must end as it does: the measure by
// which vertex i (from 1) is nearest, the squared distance from p to the ray
// from the vertex along its segment (to the vertex itself at the last point
// and before a segment of no length); the sum of the segment lengths in
// point order; and the foot from nearest vertex k with that sum.
[[nodiscard]] float polyline_vertex_measure(const point3& p, std::span<const float> points, int32_t i);
[[nodiscard]] float polyline_total_length(std::span<const float> points);
[[nodiscard]] polyline_foot polyline_foot_from_vertex(point3& p, std::span<const float> points, int32_t k,
                                                      float total);

// The clamped foot of p on segment i (1 to n - 1) of n points of three
// reals, worked in double so that a point already on the segment stays where
// it is: the fraction along the segment, the foot and its squared distance
// from p. A segment of no length is not usable.
struct polyline_segment_foot {
  bool usable = false;
  double fraction = 0;
  std::array<double, 3> q{};
  double d2 = 0;
};
[[nodiscard]] polyline_segment_foot segment_foot_in_double(const std::array<double, 3>& p,
                                                           std::span<const float> points, int32_t i);

// The same for n points of two reals (u, v).
[[nodiscard]] polyline_foot nearest_point_on_polyline_b(float& u, float& v, std::span<const float> points);

}  // namespace hf::geometry
