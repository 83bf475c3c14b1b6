// The ruled surface between two 2D curves (rule2d): the curves lie in the
// planes y = y1 and y = y2 of a local system (first coordinate local x,
// second local z) and points of equal relative arc length are joined by
// straight rulings, stored as a 7 x N bucketed grid.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {

// Refines a polyline of at least 3 points in place: with h' the smaller of h
// and the non-zero lengths of its interior segments (all but the first and
// the last), a segment of length l gets min(limit, max(1, int(l / h')) - 1)
// evenly spaced new points. Polylines of 2 points, and h' not above 0, are
// left unchanged.
void refine_2d_polyline(std::vector<point_2d>& points, float h, int32_t limit);

// The ends (a, b) of the rulings between two refined curves of lengths l1,
// l2 > 0, paired by relative arc length; segments of zero length are stepped
// over.
struct ruling_ends {
  point_2d first;
  point_2d second;
};
[[nodiscard]] std::vector<ruling_ends> pair_ruling_ends(const std::vector<point_2d>& c1, float l1,
                                                        const std::vector<point_2d>& c2, float l2);

}  // namespace hf::geometry
