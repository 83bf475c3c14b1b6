// Transfinite filling of the faces and the interior of one sub-block of a
// three-dimensional part, the face and interior passes of the block
// interpolation. Both are Coons patches in the sub-block's index weights
// u, v, w, reading only the nodes on the boundary of what they fill. Before
// a boundary edge (face) enters the blend, its deviation from its chord (its
// own Coons patch) is scaled down by the ratio of the cross-section through
// the node being placed to the size of that boundary, whenever the
// cross-section is the smaller; so a bulge of a long boundary reaches a
// narrower interior in proportion and is never enlarged. Single precision
// throughout; nothing is reported. Both passes keep per-line and per-face
// values in vectors and split their rows (planes) among worker threads
// (ctx.thread_count); any count places the same bits.
#pragma once

#include <cstdint>

#include "part/interpolation/block_interpolation.h"
#include "part/interpolation/linear_interpolation.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// Which faces or interiors a pass fills.
enum class fill_rule : int32_t {
    // Every live face (interior) whose near-corner nodes are not all placed.
    unplaced = 0,
    // Only those among them whose boundary nodes all hold coordinates
    // (status -12..-1): the incremental filling of interpolate_faces_and_blocks.
    boundary_assigned = 1,
};

// The face pass on one sub-block: the faces k = K1, k = K2, j = J1, j = J2,
// i = I1, i = I2 in this order, each pair only when both its in-plane
// directions hold an interior node, each face only when its live test holds
// and its four near-corner nodes (one step in from each corner) are not all
// at -4 or below. Every node inside a face taken is placed anew (status -4).
// weights hold u, v, w of this sub-block (write_sub_block_weights). After
// a face is filled, the mid-edge nodes around it go back to status 0
// (reset_region_node_flags with the threshold of ctx.regions.lists, which
// does nothing in a full run). The bounds must lie inside the part and the
// node arrays hold it.
void fill_sub_block_faces(const block_mesh_context& ctx, part_node_arrays& nodes, const sub_block_bounds& block,
                          const lin_weight_vectors& weights, fill_rule rule = fill_rule::unplaced);

// The interior pass on one sub-block: when block_is_live holds, every
// direction holds an interior node and the eight near-corner nodes are not
// all at -4 or below, every node inside the sub-block is placed anew
// (status -4) from the six faces. Same preconditions and mid-edge reset as
// the face pass.
void fill_sub_block_interior(const block_mesh_context& ctx, part_node_arrays& nodes, const sub_block_bounds& block,
                             const lin_weight_vectors& weights, fill_rule rule = fill_rule::unplaced);

}  // namespace hf::part
