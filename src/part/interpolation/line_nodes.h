// Line node operations: place the nodes strictly between the two end nodes
// of a grid line, uniformly or in geometric progression, one operation per
// direction of the line in three- and two-dimensional parts. The lin kernel
// and the block interpolation fill their lines through them.
#pragma once

#include <array>
#include <cstdint>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// How the fraction t of node m (m = 1 .. intervals - 1 from the start node)
// along the line is found, each from its own index in double precision:
// uniform (geometric 0) t = m / intervals; geometric, where the intervals
// grow by r from the start node, t = (r^m - 1) / (r^intervals - 1), r given
// by its natural log (-ln of the typed ratio when the line is walked from
// its far end, so that no rounded 1/r is raised to a power).
struct line_spacing {
    int32_t geometric = 0;
    double log_r = 0.0;
    int32_t intervals = 1;
    // 1 for a coordinate (x, y, z) that keeps the start node's value.
    std::array<int32_t, 3> same{};
};

// The fraction t of node m along a line of the given spacing.
double line_fraction(const line_spacing& spacing, int32_t m);

// interpolate_line_nodes_i  start end step  j k
//
// Places the nodes (start + step, j, k), (start + 2 step, j, k), ...,
// (end - start - step) / step of them in integer division; step may be
// negative (a walk from the high end). Each coordinate becomes
// value(start) + t (value(end) - value(start)), evaluated in double and rounded
// once, or value(start) when its
// same flag is 1, and the node's status becomes -4. A line outside the
// arrays, or a step of 0, changes nothing.
void interpolate_line_nodes_i(part_node_arrays& nodes, int32_t start, int32_t end, int32_t step, int32_t j,
                              int32_t k, const line_spacing& spacing);
// The same along j at fixed i and k.
void interpolate_line_nodes_j(part_node_arrays& nodes, int32_t i, int32_t start, int32_t end, int32_t step,
                              int32_t k, const line_spacing& spacing);
// The same along k at fixed i and j.
void interpolate_line_nodes_k(part_node_arrays& nodes, int32_t i, int32_t j, int32_t start, int32_t end,
                              int32_t step, const line_spacing& spacing);

// The same in a two-dimensional part (x and y only, nk = 1).
void interpolate_line_nodes_i_2d(part_node_arrays& nodes, int32_t start, int32_t end, int32_t step, int32_t j,
                                 const line_spacing& spacing);
void interpolate_line_nodes_j_2d(part_node_arrays& nodes, int32_t i, int32_t start, int32_t end, int32_t step,
                                 const line_spacing& spacing);

}  // namespace hf::part
