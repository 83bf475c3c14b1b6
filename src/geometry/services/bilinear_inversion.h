// Bilinear inversion: the local coordinates of a plane point with respect to
// a quadrilateral, by a first estimate from one of its corners, Newton steps
// on the bilinear map and, for a point outside, the nearest boundary point.
// Used by the face point search of the transfinite volume kernel (cells of
// a face's parameter grid) and by the trimmed-surface cell searches. The
// routine needs nothing but <cmath>, so it can serve any layer.
#pragma once

#include <cstdint>

namespace hf::geometry {

// Corner numbering and the map inverted, s from P1 toward P2, t from P1
// toward P4:
//
//      P4 ------ P3      B(s, t) = (1 - s)(1 - t) P1 + s (1 - t) P2
//      |          |               + s t P3 + (1 - s) t P4
//      |          |
//      P1 ------ P2      P1 (0, 0), P2 (1, 0), P3 (1, 1), P4 (0, 1)
enum class bilinear_inversion_status : int32_t {
    // 0 <= s, t <= 1 and (xb, yb) = B(s, t), the target up to the Newton
    // convergence.
    inside = 0,
    // The target lies outside (or the Newton steps left the unit square):
    // (s, t) on the border of the unit square, (xb, yb) the nearest point of
    // the quadrilateral's boundary.
    on_boundary = 1,
    // No corner gives a well-conditioned first estimate: the quadrilateral
    // is too degenerate to invert. s = t = g, a measure of how far the
    // target lies outside the corners' bounding box (0 inside it), and
    // (xb, yb) the centroid of the corners for g <= 2, a point far away
    // otherwise. The (s, t) are no local coordinates and must not be used as
    // such; (xb, yb) only serves distance comparisons.
    degenerate = 2,
};

// invert_bilinear_map  target (x, y)  corners P1..P4  ->  s, t, xb, yb
//
// Writes s, t, xb and yb and nothing else; all values double precision.
[[nodiscard]] bilinear_inversion_status invert_bilinear_map(double x, double y, double x1, double y1, double x2,
                                                            double y2, double x3, double y3, double x4, double y4,
                                                            double& s, double& t, double& xb, double& yb);

}  // namespace hf::geometry
