// Block interpolation of a three-dimensional part: places the nodes that
// still lack a position, one sub-block of region list 2 at a time, from the
// nodes already placed around them. One call runs one pass over all
// sub-blocks: the edges (from their two end corners, geometric by the edge's
// element-length ratio), the faces (from their four edges) or the interiors
// (from their six faces); the face and interior rules live in
// block_transfinite.h. Every node placed gets status -4; an edge, face or
// interior whose near-corner nodes are all placed already (-4 or below) is
// left alone, so a second call with the same pass changes nothing.
//
// The grid-line fillers of the edge pass are interpolate_line_nodes_i/j/k
// (line_nodes.h), the same ones the lin regions use.
//
// Nothing is reported; the face and interior passes allocate per-block
// tables and may run on several threads (run/utilities/parallel_rows.h).
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/interpolation/edge_ratios.h"
#include "part/interpolation/line_nodes.h"
#include "part/interpolation/linear_interpolation.h"
#include "part/interpolation/region_node_flags.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// The pass of interpolate_block_mesh. Any other stored value places no node
// but still writes the index weights of every sub-block.
enum class block_pass : int32_t {
    all = 0,        // edges, faces and interior of each sub-block in turn
    edges = 1,
    faces = 2,
    interiors = 3,
};

// What the block interpolation reads besides the node arrays. The cursor of
// region list 2 and current_region belong to the pass while it runs.
struct block_mesh_context {
    region_list_context regions;
    int32_t element_order = 1;  // the node step s: 1 linear, 2 quadratic
    // Workers of the face and interior fills (resolve_thread_count: 0 every core).
    // Any count places the same bits.
    int32_t thread_count = 1;
};

// The words of the mid-edge reset after a fill: the element order and the
// skip threshold of the context's region lists.
inline node_flag_settings mid_edge_settings(const block_mesh_context& ctx) {
    return {ctx.element_order, ctx.regions.lists.region_skip_threshold};
}

// One sub-block: its full bounds (I1, J1, K1, I2, J2, K2) and the reduced
// bounds of the same record (a1, b1, c1, a2, b2, c2), which the live tests
// take.
struct sub_block_bounds {
    region_bound_block full{};
    region_bound_block reduced{};
};

// interpolate_block_mesh  mode
//
// Walks region list 2 from its head. Per record: keeps the reduced bounds,
// converts current_region to full indices, runs the edge pass (modes 0 and
// 1), writes the index weights (every mode but 1) and runs the face pass
// (modes 0 and 2) and the interior pass (modes 0 and 3). weights.wi, wj, wk
// receive u, v, w of the sub-block (entry n at [n - 1]); after the call
// they hold those of the last sub-block, and current_region its full bounds.
//
// Refused, placing nothing: node arrays shorter than the part, an element
// order below 1. A record whose full bounds lie outside the part (or run
// downward) is passed over; weight vectors shorter than their direction
// leave the weights, faces and interiors alone (the edges are still placed).
void interpolate_block_mesh(const block_mesh_context& ctx, part_node_arrays& nodes, block_pass mode,
                            const lin_weight_vectors& weights, const edge_ratio_arrays& ratios);

// The edge pass on one sub-block: its twelve edges, i-edges first, then j,
// then k, each direction only when it holds an interior node (lo + s < hi).
// Placed as interpolate_block_mesh places them, each filled edge followed
// by the mid-edge reset around it (reset_region_node_flags, nothing in a
// full run); the bounds must lie inside the part and the node arrays hold it.
void interpolate_sub_block_edges(const block_mesh_context& ctx, part_node_arrays& nodes, const sub_block_bounds& block,
                                 const edge_ratio_arrays& ratios);

// The spacing of the nodes strictly inside an edge of n elements whose
// element-length ratio is r (a value not above 0 means 1): uniform when r
// lies within 2.5e-6 of 1; otherwise geometric, walked from the upper end
// (reverse true, growing by 1/r) when r < 1, else from the lower end (by r).
// The same flags are not set here. n must be at least 1.
line_spacing edge_line_spacing(float r, int32_t n, bool& reverse);

// Writes the index weights of the sub-block: u(I1) = 1, and when I1 < I2
// u(I2) = 0 and u(e) = (I2 - e) / (I2 - I1) at e = I1 + s, I1 + 2s, ... below
// I2; v and w alike. false, writing nothing, when a vector is shorter than
// its direction's upper bound.
[[nodiscard]] bool write_sub_block_weights(const sub_block_bounds& block, int32_t element_order,
                                           const lin_weight_vectors& weights);

// interpolate_faces_and_blocks
//
// The face and block filling of an incremental re-run of the part's
// commands (region_skip_threshold not 0), when the driver leaves out the
// block interpolation: for every sub-block of region list 2, each face whose
// edge nodes all hold coordinates (status -12..-1) and then the interior
// when every node on its six faces holds coordinates, each filled by the
// rules of block_transfinite.h (and left alone, as there, when its
// near-corner nodes are placed). With the threshold 0 it does nothing: the
// driver's block interpolation passes place every sub-block in their order.
// Refusals as for interpolate_block_mesh.
void interpolate_faces_and_blocks(const block_mesh_context& ctx, part_node_arrays& nodes,
                                  const lin_weight_vectors& weights);

}  // namespace hf::part
