// Plane geometry services: the crossing of two segments and of two lines, the
// circle through three points and the subdivision of a polyline. The 2D curve
// constructions use them, and so do the trimmed-surface code, the polygon
// surface reader and the triangulation of trisf parts. Nothing here writes a
// message: a status is the only failure signal.
#pragma once

#include <cstdint>
#include <vector>

namespace hf::geometry {

// How two segments meet (intersect_line_segments).
enum class segment_crossing : int32_t {
  inside = 0,       // the lines cross inside both segments, ends included
  parallel = 1,     // parallel, and no end of the first lies on the second
  outside = 2,      // the lines cross outside one segment or both
  first_end = 3,    // parallel, only the first end of the first lies on the second
  second_end = 5,   // parallel, only its second end does
  both_ends = 7,    // parallel, both ends do
};

struct segment_crossing_result {
  segment_crossing status = segment_crossing::parallel;
  double xi = 0, yi = 0;  // the crossing: set for inside and outside only
  double s = 0, t = 0;    // parameters along the first and the second segment
};

// The segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4), in double precision.
// For the parallel cases with an end on the second segment, s is 0, 1 or 0.5
// and t the parameter of that end (or of the midpoint) projected onto the
// second segment, 0.5 when the second segment has zero length.
[[nodiscard]] segment_crossing_result intersect_line_segments(double x1, double y1, double x2, double y2, double x3,
                                                              double y3, double x4, double y4);

// The centre of the circle through three points, refined so that the three
// distances agree; false (centre untouched) when the points are collinear.
[[nodiscard]] bool circle_through_three_points(double x1, double y1, double x2, double y2, double x3, double y3,
                                               double& xc, double& yc);

// The crossing of the line through (x1, y1), (x2, y2) with the line through
// (x3, y3), (x4, y4); false (x, y untouched) when they are parallel.
[[nodiscard]] bool intersect_lines_2d(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                      float& x, float& y);

// The crossing of the line through (x1, y1) at angle1 with the line through
// (x2, y2) at angle2 (radians from the first axis); false when parallel.
[[nodiscard]] bool intersect_lines_by_angles(float x1, float y1, float angle1, float x2, float y2, float angle2,
                                             float& x, float& y);

// Inserts points into the polyline (pairs x, z) so that no segment is longer
// than hmax or than the shortest inner segment of non-zero length, at most
// cap new points on a segment. Fewer than 3 points change nothing.
void subdivide_2d_polyline(std::vector<float>& points, float hmax, int32_t cap);

}  // namespace hf::geometry
