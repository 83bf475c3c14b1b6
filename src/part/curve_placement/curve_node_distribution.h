// Distribution of an edge's nodes along a polyline: by arc length first,
// then, where the curve is smooth enough, by an iteration that makes the
// chords between successive corner nodes follow the wanted spacing; the
// mid-side nodes of quadratic elements settle between their corners last.
#pragma once

#include <cstdint>
#include <span>

#include "run/command_io.h"

namespace hf::part {

struct curve_distribution_request {
  std::span<const float> points;  // the polyline, x y z a point
  int32_t first = 1;              // point of node 1 (from 1)
  int32_t last = 1;               // point of node n
  int32_t direction = 1;          // 1 forward; -1 backward round a closed polyline
  int32_t curve_number = 0;       // named in the curvature warning
  float spacing_1 = 0;            // kind 1: first element (> 0) or minus the last; kind 2: first
  float spacing_2 = 0;            // kind 2: last element
  int32_t kind = 0;               // 1 one spacing, 2 both ends, otherwise the given positions
  int32_t element_order = 1;      // 2: the even nodes are mid-side nodes
  float accuracy_level = 1.0f;
  bool scan_whole_polyline = false;  // project without the search tree (its reference)
  // A plane curve (z 0 throughout): a vertex angle needs only x and y to
  // differ between the points, and a mid-side node is moved once from the
  // midpoint of its corners onto the curve. Set by the 2D entry.
  bool plane = false;
};

// Fills nodes 1..n of x, y, z (nodes 1 and n from points first and last).
// positions: n relative positions; the corner entries are read, or written
// when a spacing is requested. Returns 1 when the spacing did not fit and
// uniform spacing was used, else 0. A curve that turns by more than about
// 45 degrees at a point keeps the arc-length placement, with a warning.
[[nodiscard]] int32_t distribute_nodes_along_curve(run::command_io& io, std::span<float> x, std::span<float> y,
                                                   std::span<float> z, std::span<float> positions,
                                                   const curve_distribution_request& request);

// The twin for plate and disk parts: request.points holds x y a point, the
// edge's nodes get x and y. A plane curve that turns sharply gets the
// curvature warning (the 3D test skips every angle of a curve whose z never
// changes), and mid-side nodes are not iterated.
[[nodiscard]] int32_t distribute_nodes_along_curve_2d(run::command_io& io, std::span<float> x, std::span<float> y,
                                                      std::span<float> positions,
                                                      const curve_distribution_request& request);

}  // namespace hf::part
