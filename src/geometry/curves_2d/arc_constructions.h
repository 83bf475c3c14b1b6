// Arc, tangent and fillet constructions of the 2D curve segment commands:
// arcs fixed by tangency rather than by listed points. Each appends its
// points to `out`; those that move the curve's last point take it by
// reference. Single precision; angles of the commands in degrees.
#pragma once

#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {

enum class construction_status {
  done,
  last_point_at_centre,   // ltas: " warning - last point at center of first circle"
  circle_contained,       // ltas: " warning - one circle contained in the other"
  first_line_zero,        // lat: " error - first line segment has zero length"
  second_line_zero,       // lat, lpt: " error - second line segment has zero length"
  ill_posed,              // lat: " error - ill-posed tangent arc problem"
  same_end_points,        // lar: no arc, the end points coincide
  radius_changed,         // lar: the radius was too short for the chord
  refused,                // lfil: the fillet cannot be constructed
};

// ltas: from the last point p an arc about c1 (rotation > 0 counter-
// clockwise), then the tangent point on the circle of |radius| about c2.
construction_status append_tangent_line_two_circles(float rotation, float radius, const point_2d& p,
                                                    const point_2d& c1, const point_2d& c2,
                                                    std::vector<point_2d>& out);

// lpta: the point where a tangent from p touches the circle of |radius|
// about c; the sign of radius picks the tangent. The caller makes sure that p
// lies outside the circle.
void append_tangent_point_on_circle(float radius, const point_2d& p, const point_2d& c, std::vector<point_2d>& out);

// lat: a -> b the curve's last segment (b its last point), c -> d the line
// through the two points read. On done, b holds the new last point (the
// tangent point on the last segment) and out the arc and d.
construction_status append_tangent_arc_between_lines(float radius, point_2d a, point_2d& b, point_2d c, point_2d d,
                                                     std::vector<point_2d>& out);

// ltp (for_lpt false): the line a -> b is the last segment and t the
// termination; b becomes the tangent point and the arc to t is appended.
// lpt (for_lpt true): a the second point read, b the first, t the curve's
// last point; the arc from t to the tangent point and then a are appended.
// a and b must differ (second_line_zero otherwise, nothing appended).
construction_status append_tangent_arc_to_point(float radius, const point_2d& a, point_2d& b, const point_2d& t,
                                                bool for_lpt, std::vector<point_2d>& out);

// lar: the centre of the arc of the signed radius from p1 to p2 (left of the
// chord for a positive radius). radius_changed: |radius| was below half the
// chord and became it; same_end_points: nothing to build.
construction_status arc_centre_from_chord(const point_2d& p1, const point_2d& p2, float& radius, point_2d& centre);

// lfil: the fillet of radius r between the line through p1 at angle a1 and
// the line through p2 at angle a2 (degrees). refused: p1 equals p2 or a pair
// of candidate lines is parallel.
construction_status append_fillet(const point_2d& p1, float a1, const point_2d& p2, float a2, float r,
                                  std::vector<point_2d>& out);

}  // namespace hf::geometry
