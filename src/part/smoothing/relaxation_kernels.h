// Relaxation kernels and region checks: one sweep of the relax pass over a
// face (equipotential in the local tangent plane), a plate face (neighbour
// average) or a block (equipotential through elliptic_node_position), the
// check whether a region may be relaxed at all, and the largest node
// displacement between the two coordinate copies. Each sweep reads the
// source copy and writes only the destination entries of the nodes it
// moves; no status is changed. The stored coordinate triples are smoothed
// as they stand, whatever the part's coordinate system. Bounds are full
// indices; every offset and node loop steps by `step` (element_order).
#pragma once

#include <cstdint>

#include "part/smoothing/smoothing_regions.h"

namespace hf::part {

// Results of check_relax_region_boundary.
enum class relax_region_check : int32_t {
    ready = 0,               // the region may be relaxed
    unassigned_boundary = 1, // a dead node on its boundary (warned by the caller)
    other_dimension = 2,     // not of the dimension being treated
};

// A face: a dead node (-19 .. -13) on its border, or inside with a special
// neighbour (below -99), makes it unassigned; a block: a dead node on one of
// its six faces. A region outside the part is of the other dimension.
[[nodiscard]] relax_region_check check_relax_region_boundary(const part_node_arrays& nodes,
                                                             const region_bound_block& b, int32_t dimension,
                                                             int32_t step);

// The largest distance between the two copies over the nodes of the box
// (every node, step 1) whose status lies in -99 .. -1; 0 for none.
[[nodiscard]] float relax_max_displacement(const part_node_arrays& nodes, const region_bound_block& b,
                                           const coordinate_copy& a, const coordinate_copy& c);
[[nodiscard]] float relax_max_displacement_2d(const part_node_arrays& nodes, const region_bound_block& b,
                                              const coordinate_copy& a, const coordinate_copy& c);

// One sweep of a face region of a three-dimensional part.
void relax_face_equipotential(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                              const coordinate_copy& dst, float w, int32_t step);
// One sweep of a face of a two-dimensional part (x and y only).
void relax_face_laplace_2d(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                           const coordinate_copy& dst, float w, int32_t step);
// One sweep of a block region, its k planes on up to `threads` workers (the
// result does not depend on their number).
void relax_block_equipotential(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                               const coordinate_copy& dst, float w, int32_t step, int32_t threads);

// A node the kernels may move: placed (-99 .. -1) and not fixed.
[[nodiscard]] inline bool is_movable_code(int32_t code) { return is_placed_code(code) && code != node_status::fixed; }
// A node that may stand beside a moved node: placed, or frozen (-1000 and below).
[[nodiscard]] inline bool is_neighbour_code(int32_t code) {
    return is_placed_code(code) || code <= node_status::marked_offset;
}

}  // namespace hf::part
