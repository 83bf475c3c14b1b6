// Lin interpolation kernel: fills the interior nodes of one lin region from
// the nodes on its boundary. A line gets straight-line spacing, uniform or
// geometric by the edge ratio of its first reduced interval; a face gets the
// bilinear transfinite (Coons) form of its four edges and a block the
// Boolean sum of its six faces, with weights linear in the full index. Each
// edge (face) is first flattened toward its straight chord (its own Coons
// form) in proportion to how much narrower the region is at the station
// than at that edge (face). Every node placed gets status -4.
//
// The kernel works on the stored coordinates as they are (no cylindrical or
// spherical conversion) and allocates nothing.
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/part_index_space.h"
#include "part/interpolation/edge_ratios.h"
#include "part/interpolation/region_node_flags.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// What the kernel reads besides the node arrays: the reduced index maps
// (for the edge ratio of a line) and the words of the mid-edge reset.
struct lin_kernel_context {
    const part_index_space& space;
    node_flag_settings flags;  // flags.element_order is the node step s
};

// The caller's index-weight vectors: wi of ni entries, wj of nj, wk of nk
// (entry n at [n - 1]). Filled for faces and blocks: 1 at the minimum, 0 at
// the maximum, (max - n) / (max - min) at every interior node visited.
struct lin_weight_vectors {
    std::span<float> wi, wj, wk;
};

// The weights of direction d (0 to 2), and weight n (from 1) of them.
inline std::span<float> weight_vector(const lin_weight_vectors& w, int d) { return d == 0 ? w.wi : d == 1 ? w.wj : w.wk; }
inline float weight_at(const lin_weight_vectors& w, int d, int32_t n) {
    return weight_vector(w, d)[static_cast<std::size_t>(n - 1)];
}

// A line ratio this close to 1 spaces the line uniformly.
inline constexpr float uniform_ratio_tolerance = 2.5e-6F;

// lin_interpolate_region  bounds (full indices)  dimension
//
// m, the number of directions with extent, must equal dimension: a line
// (1), a face (2) or a block (3); and every direction with extent must hold
// an interior node (max > min + s). Otherwise, and for bounds outside the
// part, arrays shorter than the part or weight vectors shorter than their
// direction, nothing changes. Only the nodes min + s, min + 2s, ... strictly
// inside are read as stations and written (s = element_order). After the
// region the mid-edge nodes around it are reset (reset_region_node_flags,
// keep code 0).
void lin_interpolate_region(const lin_kernel_context& ctx, part_node_arrays& nodes, const region_bound_block& bounds,
                            int32_t dimension, const lin_weight_vectors& weights, const edge_ratio_arrays& ratios);

// The same in a two-dimensional part (x and y, nk = 1; the k bounds are
// taken as 1): lines along i or j, faces only of constant k, the ratio
// looked up with k = 1 in nri x nrj arrays, reset_region_node_flags_2d.
void lin_interpolate_region_2d(const lin_kernel_context& ctx, part_node_arrays& nodes,
                               const region_bound_block& bounds, int32_t dimension, const lin_weight_vectors& weights,
                               const edge_ratio_arrays& ratios);

}  // namespace hf::part
