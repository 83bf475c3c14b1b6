// Line node operations: place the nodes strictly between the two end nodes
// of a grid line, uniformly or in geometric progression, one operation per
// direction of the line in three- and two-dimensional parts. The lin kernel
// and the block interpolation fill their lines through them.
#pragma once

#include <array>
#include <cstdint>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// How the fraction t of each node along the line grows. Uniform
// (geometric 0): t starts at 0 and grows by first at every node. Geometric:
// at every node q := q * r (q is the caller's running power, left updated)
// and t = (1 - q) * first. All in single precision.
struct line_spacing {
    int32_t geometric = 0;
    float r = 1.0F;
    float q = 1.0F;
    float first = 0.0F;
    // 1 for a coordinate (x, y, z) that keeps the start node's value.
    std::array<int32_t, 3> same{};
};

// interpolate_line_nodes_i  start end step  j k
//
// Places the nodes (start + step, j, k), (start + 2 step, j, k), ...,
// (end - start - step) / step of them in integer division; step may be
// negative (a walk from the high end). Each coordinate becomes
// value(start) + t (value(end) - value(start)), or value(start) when its
// same flag is 1, and the node's status becomes -4. A line outside the
// arrays, or a step of 0, changes nothing.
void interpolate_line_nodes_i(part_node_arrays& nodes, int32_t start, int32_t end, int32_t step, int32_t j,
                              int32_t k, line_spacing& spacing);
// The same along j at fixed i and k.
void interpolate_line_nodes_j(part_node_arrays& nodes, int32_t i, int32_t start, int32_t end, int32_t step,
                              int32_t k, line_spacing& spacing);
// The same along k at fixed i and j.
void interpolate_line_nodes_k(part_node_arrays& nodes, int32_t i, int32_t j, int32_t start, int32_t end,
                              int32_t step, line_spacing& spacing);

// The same in a two-dimensional part (x and y only, nk = 1).
void interpolate_line_nodes_i_2d(part_node_arrays& nodes, int32_t start, int32_t end, int32_t step, int32_t j,
                                 line_spacing& spacing);
void interpolate_line_nodes_j_2d(part_node_arrays& nodes, int32_t i, int32_t start, int32_t end, int32_t step,
                                 line_spacing& spacing);

}  // namespace hf::part
