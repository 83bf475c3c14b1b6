// Corner values of a face whose load is given by an angle curve: at each
// corner the curve is read at the angle between a direction and the normal
// of the plane through the corner and its two neighbours.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "run/utilities/numeric_geometry.h"

namespace hf::graphics {

// The unit normal of the plane through p1, p2, p3, turned so that p2 + n
// lies no nearer the origin than p2 - n; (0, 0, 0) for collinear points.
run::vector3 plane_normal_from_points(const run::vector3& p1, const run::vector3& p2, const run::vector3& p3);

// The angle in degrees between the direction d (used as given, not
// normalised) and that normal; the cosine is limited to -1 .. 1.
float corner_angle_to_direction(const run::vector3& d, const run::vector3& p1, const run::vector3& p2,
                                const run::vector3& p3);

// The value of an angle curve of n pairs (angle in degrees, value) in
// increasing angle, starting at position (from 1) of points: the end values
// outside its range, linear between. 0 for a curve that points does not
// hold.
float angle_curve_value(float angle, int32_t n, int32_t position, std::span<const float> points);

// The node coordinates (node n at index n - 1), the merged number of each
// node, and the angle curves: two words a curve in headers (point count,
// position of its first pair), the pairs in points.
struct angle_curve_tables {
  std::span<const float> x, y, z;
  std::span<const int32_t> merged;
  std::span<const int32_t> headers;
  std::span<const float> points;
};
// The four corner values of the face of the corner nodes, by curve c and
// direction d. A corner takes the coordinates of the lowest node of its
// merged number; a corner outside the tables, or a curve outside them,
// gives 0.
std::array<float, 4> corner_values_by_angle(const angle_curve_tables& t, const std::array<int32_t, 4>& corners,
                                            int32_t curve, const run::vector3& d);

}  // namespace hf::graphics
