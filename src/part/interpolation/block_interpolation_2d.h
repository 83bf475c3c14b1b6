// Block interpolation of a plate or disk part: places the nodes of the
// sub-blocks of region list 2 that earlier passes left without a position,
// first along the four edges of each sub-block (straight lines, uniform or
// geometric by the edge's element-length ratio), then inside it by a Coons
// patch whose boundary curves are pulled toward their chords where the
// sub-block is narrower than its edges. Every node placed gets status -4; an
// edge or interior whose nodes next to its corners are placed already (-4 or
// below) is left alone, so a second call with the same mode changes nothing.
//
// The part's single k layer is addressed with k = 1; z is never read or
// written. Nothing is reported.
#pragma once

#include <cstdint>

#include "part/interpolation/block_interpolation.h"

namespace hf::part {

// The modes of interpolate_block_mesh_2d.
enum class plate_block_pass : int32_t {
    all = 0,        // edges and interior of each sub-block in turn
    edges = 1,
    interiors = 2,  // the sub-block's face
};

// interpolate_block_mesh_2d  mode
//
// Walks region list 2 from its head (whatever the records' sequence
// numbers). weights.wi and wj receive the index weights of each sub-block
// (entry n at [n - 1]) before its interior is placed. Refused, placing
// nothing: node arrays shorter than the part, nk other than 1, an element
// order below 1, weight vectors shorter than ni or nj. A record whose full
// bounds lie outside the part is passed over.
void interpolate_block_mesh_2d(const block_mesh_context& ctx, part_node_arrays& nodes, plate_block_pass mode,
                               const lin_weight_vectors& weights, const edge_ratio_arrays& ratios);

}  // namespace hf::part
