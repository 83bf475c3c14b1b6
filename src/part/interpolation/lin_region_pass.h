// Lin region pass: places the interior nodes of the regions of region list
// 11 (the lin, lini and hyr commands) of one dimension, refusing deleted
// regions, regions with dead boundary nodes and regions whose interior holds
// a fixed (-5) or relaxed (-11) node, and hands each accepted region to the
// lin kernel. And the two region checks that the transfinite passes share.
//
// The list is walked twice: the second walk, which writes no message, picks
// up regions whose dead boundary nodes a later region of the list has
// placed in the first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "part/index_space/region_lists.h"
#include "part/interpolation/edge_ratios.h"
#include "part/interpolation/linear_interpolation.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/command_io.h"

namespace hf::part {

// The projections that follow a lin line or face: the surface projection of
// the region's grid nodes (project_grid_to_surfaces) and, for a face, of the
// nodes on its interior grid lines (project_face_line_nodes). Both receive
// the node arrays, the region in reduced indices and h, and must not move
// work-space arrays (the pass keeps its views across the calls). An unset
// member does nothing; the two-dimensional pass calls neither (their twins
// are empty).
struct lin_follow_up_projections {
    std::function<void(part_node_arrays& nodes, const region_bound_block& reduced_bounds, float h)> grid_to_surfaces;
    std::function<void(part_node_arrays& nodes, const region_bound_block& reduced_bounds, float h)> face_line_nodes;
};

// What the pass reads and writes besides the node arrays. The list cursor
// of list 11 and current_region belong to the pass while it runs.
struct lin_pass_context {
    region_list_context regions;          // lists.region_skip_threshold drives the mid-edge reset
    run::command_io& io;                  // the warnings
    const attribute_reader& attributes;   // region_is_live
    int32_t element_order = 1;
    const lin_follow_up_projections* projections = nullptr;
};

// interpolate_lin_regions  dimension (1 lines, 2 faces, 3 blocks)
//
// Interpolates the list-11 regions of the given dimension. Warns, in the
// first walk only, " warning - cannot interpolate deleted region ", " warning
// - lin unassigned boundary nodes in " and " warning - LIN interpolated
// region " (interior nodes placed on curves, code -6, that the kernel
// overwrites), each with the six full bounds. A record whose bounds do not
// convert to full indices inside the part is passed over; so is every
// record when the node arrays are shorter than the part. Another dimension
// does nothing. h goes only to the follow-up projections.
void interpolate_lin_regions(const lin_pass_context& ctx, part_node_arrays& nodes, int32_t dimension,
                             const lin_weight_vectors& weights, const edge_ratio_arrays& ratios, float h);

// The same in a two-dimensional part (nk = 1, no z; dimension 1 or 2):
// records are read with k taken as 1 and the messages carry the four
// bounds imin, jmin, imax, jmax.
void interpolate_lin_regions_2d(const lin_pass_context& ctx, part_node_arrays& nodes, int32_t dimension,
                                const lin_weight_vectors& weights, const edge_ratio_arrays& ratios, float h);

// Results of check_region_boundary_status.
inline constexpr int32_t region_boundary_set = 0;
inline constexpr int32_t region_boundary_dead = 1;
inline constexpr int32_t region_other_dimension = 2;

// check_region_boundary_status  full bounds  wanted
//
// 2 when the region's dimension (the count of directions with extent)
// differs from wanted; 1 when a boundary node is dead: an end node of a
// line, a node of a face's four edges or a block's six faces, visited from
// the low corner of each with the step element_order; 0 otherwise, and for
// a point with wanted 0. A region outside the part, or a status array
// shorter than the part, gives 2. Two-dimensional callers pass nk = 1 and
// kmin = kmax = 1.
[[nodiscard]] int32_t check_region_boundary_status(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk,
                                                   const region_bound_block& bounds, int32_t wanted,
                                                   int32_t element_order);

// 1 when a node of the box (i1, j1, k1)..(i2, j2, k2), visited from the
// low corner with the step element_order, has a dead code; else 0 (also
// for a box outside the part).
[[nodiscard]] int32_t box_has_dead_node(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk,
                                        int32_t i1, int32_t j1, int32_t k1, int32_t i2, int32_t j2, int32_t k2,
                                        int32_t element_order);

// 1 when a node of the region carries `code`, else 0. interior_only 1
// first narrows every direction with extent by one node at each end. Every
// node is visited (step 1). A region outside the part gives 0.
[[nodiscard]] int32_t region_has_status_code(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk,
                                             const region_bound_block& bounds, int32_t code, int32_t interior_only);

}  // namespace hf::part
