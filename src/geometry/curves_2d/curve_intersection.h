// The first crossing of two 2D polylines (lpil) and the transforms of whole
// curves (lrot, lsca, lt, ladv) and their shifted copies (lstl).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {

struct curve_crossing {
  bool found = false;
  // The first counted crossing in the order of the loops; when every
  // crossing found repeated a segment start, the first one found.
  point_2d at;
  int32_t count = 0;    // crossings counted (a repeat of a segment start counts once)
};

// Tests every segment i of a (outer loop) against every segment j of b
// (inner loop) with find_segment_crossing. The pairs whose boxes cannot meet
// are skipped through a bucket grid over b, so long curves cost far less
// than the double loop; the result is the double loop's.
curve_crossing intersect_2d_curves(std::span<const point_2d> a, std::span<const point_2d> b);
// The plain double loop, kept as the reference of the tests and the bench.
curve_crossing intersect_2d_curves_by_double_loop(std::span<const point_2d> a, std::span<const point_2d> b);

// The point transforms, applied to every point in place.
void rotate_points(std::span<point_2d> points, float angle_degrees);
void scale_points(std::span<point_2d> points, float fx, float fz);
void translate_points(std::span<point_2d> points, float dx, float dz);

}  // namespace hf::geometry
