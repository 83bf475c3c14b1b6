// Arc sampling: circular and elliptic arcs turned into runs of points, one
// point per whole degree, the arc to a point and the elliptic arc adding
// points at 5 % of a step from their two ends. The points are appended to
// `out`; the start point of an arc is never repeated.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {

// pi / 180 with pi taken as 4 atan(1).
float degrees_to_radians_factor();

// The points an arc by angle and an elliptic arc append, counted before any
// is made, so that a command can refuse an arc the work space could never
// hold. An angle that is not finite, or whose step count is no count at
// all, gives no_point_count, and the samplers then append nothing.
inline constexpr int64_t no_point_count = std::numeric_limits<int64_t>::max();
[[nodiscard]] int64_t arc_by_angle_point_count(float a);
[[nodiscard]] int64_t elliptic_arc_point_count(float a, float b, float theta1, float theta2);

// lad: the arc about c from s through a degrees (positive from the x axis
// towards the z axis). Nothing when s lies on c.
void append_arc_by_angle(float a, const point_2d& s, const point_2d& c, std::vector<point_2d>& out);

// lap, lar: the shorter arc about c from s to the angle of e, at the radius
// of s. Nothing when s or e lies on c.
void append_arc_to_point(const point_2d& s, const point_2d& e, const point_2d& c, std::vector<point_2d>& out);

// lep, lcc: the elliptic arc of semi-axes a and b about c from polar angle
// theta1 to theta2, the ellipse turned by phi (all degrees); n + 3 points
// with n whole degrees of parametric angle (at least 1).
void append_elliptic_arc(float a, float b, const point_2d& c, float theta1, float theta2, float phi,
                         std::vector<point_2d>& out);

}  // namespace hf::geometry
