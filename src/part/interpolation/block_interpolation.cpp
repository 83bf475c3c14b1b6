// Block interpolation: the sub-block loop over region list 2, the edge pass
// with its spacing set-up, the index weights, and the incremental face and
// block filling.
#include "part/interpolation/block_interpolation.h"

#include <cmath>

#include "part/index_space/region_readers.h"
#include "part/interpolation/block_transfinite.h"
#include "part/interpolation/node_grid.h"
#include "part/interpolation/region_node_flags.h"
#include "part/node_arrays/live_tests.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_index;

using interpolation_detail::index3;
using interpolation_detail::node_grid;
using interpolation_detail::point3;

// A ratio this close to 1 spaces the edge uniformly (2.4999999e-06 in
// single precision).

// Whether the full bounds lie inside the part, lower bound first.
bool block_inside(const part_node_arrays& nodes, const region_bound_block& b) {
    // Equal bounds pass, so a sub-block one node thick in a direction is kept. With ni = 9, bounds
    // 1 to 9 pass, 0 to 9 and 1 to 10 fail, and so does 5 to 3, which runs downward.
    const int32_t n[3] = {nodes.ni, nodes.nj, nodes.nk};
    for (int d = 0; d < 3; ++d) {
        if (b[as_index(d)] < 1 || b[as_index(d + 3)] > n[d] || b[as_index(d)] > b[as_index(d + 3)]) return false;
    }
    return true;
}

// Measured against the whole part rather than one sub-block, so a pass can decide once, before its
// loop, whether faces and interiors can be filled.
bool weights_cover(const lin_weight_vectors& w, const part_node_arrays& nodes) {
    return w.wi.size() >= static_cast<std::size_t>(nodes.ni) && w.wj.size() >= static_cast<std::size_t>(nodes.nj) &&
           w.wk.size() >= static_cast<std::size_t>(nodes.nk);
}

// Entry d of fixed is not read, since from and to take its place; a caller can therefore hand over
// an edge's lower end unchanged.
void fill_line(part_node_arrays& nodes, int d, const index3& fixed, int32_t from, int32_t to, int32_t step,
               const line_spacing& spacing) {
    if (d == 0) interpolate_line_nodes_i(nodes, from, to, step, fixed[1], fixed[2], spacing);
    if (d == 1) interpolate_line_nodes_j(nodes, fixed[0], from, to, step, fixed[2], spacing);
    if (d == 2) interpolate_line_nodes_k(nodes, fixed[0], fixed[1], from, to, step, spacing);
}

// Takes reduced indices throughout: r1 and r2 bound the edge along d, and the other two entries of
// reduced say which edge it is. Full indices here would test a different edge.
int32_t edge_is_live(const live_test_context& live, int d, int32_t r1, int32_t r2, const index3& reduced) {
    if (d == 0) return i_edge_is_live(live, r1, r2, reduced[1], reduced[2]);
    if (d == 1) return j_edge_is_live(live, reduced[0], r1, r2, reduced[2]);
    return k_edge_is_live(live, reduced[0], reduced[1], r1, r2);
}

// One edge of direction d through the lower end `lo` (full indices, with
// its reduced twin), up to index e2 of d.
void place_edge(const block_mesh_context& ctx, node_grid& grid, part_node_arrays& nodes, int d, const index3& lo,
                const index3& reduced_lo, int32_t r2, int32_t e2, const edge_ratio_arrays& ratios) {
    const live_test_context live{nodes.status, nodes.ni, nodes.nj, nodes.nk, ctx.regions.space};
    if (edge_is_live(live, d, reduced_lo[as_index(d)], r2, reduced_lo) == 0) return;

    const int32_t s = ctx.element_order;
    const int32_t e1 = lo[as_index(d)];
    const index3 hi = interpolation_detail::with(lo, d, e2);
    // Only the first node in from each end is looked at. With e1 = 1, e2 = 9 and s = 2 these are
    // nodes 3 and 7; if both are placed the whole edge counts as done, whatever node 5 holds. One
    // unplaced node of the two has the full edge filled again.
    if (status_is_placed(grid.status(interpolation_detail::with(lo, d, e1 + s))) &&
        status_is_placed(grid.status(interpolation_detail::with(lo, d, e2 - s)))) {
        return;
    }

    const float r = reduced_value_at_full_index(ctx.regions.space, lo[0], lo[1], lo[2], ratios.of(d), ratios.nri,
                                                ratios.nrj, ratios.nrk);
    // Element count, rounded up: from 1 to 9 with s = 2 it is (9 - 1 - 1) / 2 + 1 = 4. The caller
    // passes only edges with e1 + s < e2, so n is at least 2.
    const int32_t n = (e2 - e1 - 1) / s + 1;
    bool reverse = false;
    line_spacing spacing = edge_line_spacing(r, n, reverse);
    const point3 a = grid.get(lo);
    const point3 b = grid.get(hi);
    // Set after edge_line_spacing, which returns a fresh spacing without these flags. The
    // comparison is exact and made per coordinate, so an edge parallel to an axis has two of them
    // set.
    for (std::size_t c = 0; c < 3; ++c) spacing.same[c] = a[c] == b[c] ? 1 : 0;
    // A reversed spacing was worked out from the upper end, so the ends and the sign of the step
    // must be swapped together with it.
    if (reverse) {
        fill_line(nodes, d, lo, e2, e1, -s, spacing);
    } else {
        fill_line(nodes, d, lo, e1, e2, s, spacing);
    }

    // The mid-edge nodes beside the line, one layer out across it.
    index3 dlo{-1, -1, -1};
    index3 dhi{1, 1, 1};
    // Along the edge the offsets point inward, which keeps both end nodes out of the range: for d
    // = 0 it runs from e1 + 1 to e2 - 1 in i, and one index to either side in j and k.
    dlo[as_index(d)] = 1;
    dhi[as_index(d)] = -1;
    reset_region_node_flags(mid_edge_settings(ctx), nodes.status, nodes.ni, nodes.nj, nodes.nk, 0, lo[0], dlo[0],
                            lo[1], dlo[1], lo[2], dlo[2], hi[0], dhi[0], hi[1], dhi[1], hi[2], dhi[2]);
}

// Fetches the next record of list 2 into current_region and converts it;
// false when the list is exhausted or refused.
bool next_sub_block(const block_mesh_context& ctx, sub_block_bounds& block) {
    // Starts as "ended", so the loop stops unless the reader clears it.
    int32_t end_flag = 1;
    if (next_region(ctx.regions, region_list::sub_blocks, end_flag) != region_list_status::ok || end_flag != 0) return false;
    part_index_space& space = ctx.regions.space;
    // The reduced bounds have to be copied first: region_to_full_indices converts current_region
    // in place and they are gone afterwards.
    for (std::size_t f = 0; f < block.reduced.size(); ++f) block.reduced[f] = space.current_region[f];
    region_to_full_indices(space);
    for (std::size_t f = 0; f < block.full.size(); ++f) block.full[f] = space.current_region[f];
    return true;
}

// An element order of 0 would divide by zero in the element count and keep the weight loop from
// advancing, so it is refused before any sub-block is read.
bool arrays_usable(const block_mesh_context& ctx, const part_node_arrays& nodes) {
    return ctx.element_order >= 1 && node_grid(nodes, false).holds_part();
}

}  // namespace

line_spacing edge_line_spacing(float r, int32_t n, bool& reverse) {
    line_spacing spacing;
    spacing.intervals = n;
    reverse = false;
    // Must come before the logarithm, which has no finite value for zero or negative ratios.
    if (r <= 0.0F) r = 1.0F;
    if (std::fabs(1.0F - r) <= uniform_ratio_tolerance) return spacing;
    spacing.geometric = 1;
    spacing.log_r = std::log(static_cast<double>(r));
    // Turning the walk round keeps log_r positive: r = 0.5 gives log 0.5 = -0.693, stored as 0.693
    // with reverse set, so the lengths double from the upper end down.
    if (r < 1.0F) {
        reverse = true;
        spacing.log_r = -spacing.log_r;
    }
    return spacing;
}

bool write_sub_block_weights(const sub_block_bounds& block, int32_t element_order, const lin_weight_vectors& weights) {
    if (element_order < 1) return false;
    // All three directions are checked before the first write, so a refusal leaves the vectors as
    // the previous sub-block left them.
    for (int d = 0; d < 3; ++d) {
        const int32_t hi = block.full[as_index(d + 3)];
        if (block.full[as_index(d)] < 1 || weight_vector(weights, d).size() < static_cast<std::size_t>(hi)) return false;
    }
    for (int d = 0; d < 3; ++d) {
        const std::span<float> w = weight_vector(weights, d);
        const int32_t lo = block.full[as_index(d)];
        const int32_t hi = block.full[as_index(d + 3)];
        w[as_index(lo - 1)] = 1.0F;
        // A direction one node thick keeps the single weight 1; going on would overwrite it with 0
        // and divide by a zero span.
        if (lo >= hi) continue;
        w[as_index(hi - 1)] = 0.0F;
        const auto span = static_cast<float>(hi - lo);
        // From 1 to 9 with element order 2, nodes 3, 5 and 7 get 0.75, 0.5 and 0.25. The entries
        // skipped between them keep their old values.
        for (int32_t e = lo + element_order; e <= hi - element_order; e += element_order) {
            w[as_index(e - 1)] = static_cast<float>(hi - e) / span;
        }
    }
    return true;
}

void interpolate_sub_block_edges(const block_mesh_context& ctx, part_node_arrays& nodes, const sub_block_bounds& block,
                                 const edge_ratio_arrays& ratios) {
    node_grid grid(nodes, false);
    const int32_t s = ctx.element_order;
    const region_bound_block& f = block.full;
    const region_bound_block& r = block.reduced;
    // Per direction: the two other directions, whose bounds give the four
    // edges in the order (lo, lo), (hi, lo), (lo, hi), (hi, hi).
    constexpr int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int d = 0; d < 3; ++d) {
        // The test is strict: with s = 2, bounds 1 to 3 hold no node to place between the ends and
        // the direction is skipped.
        if (!(f[as_index(d)] + s < f[as_index(d + 3)])) continue;
        const int p = others[d][0];
        const int q = others[d][1];
        for (int e = 0; e < 4; ++e) {
            // The low bit of e picks the end in p and the high bit the end in q, so e = 2 is (lo,
            // hi). Adding 3 to a bound's slot moves from its lower to its upper value, in the full
            // and reduced blocks alike.
            const int up_p = e % 2;
            const int up_q = e / 2;
            index3 lo{};
            index3 reduced_lo{};
            lo[as_index(d)] = f[as_index(d)];
            reduced_lo[as_index(d)] = r[as_index(d)];
            lo[as_index(p)] = f[as_index(p + 3 * up_p)];
            reduced_lo[as_index(p)] = r[as_index(p + 3 * up_p)];
            lo[as_index(q)] = f[as_index(q + 3 * up_q)];
            reduced_lo[as_index(q)] = r[as_index(q + 3 * up_q)];
            place_edge(ctx, grid, nodes, d, lo, reduced_lo, r[as_index(d + 3)], f[as_index(d + 3)], ratios);
        }
    }
}

void interpolate_block_mesh(const block_mesh_context& ctx, part_node_arrays& nodes, block_pass mode,
                            const lin_weight_vectors& weights, const edge_ratio_arrays& ratios) {
    // Returns before the rewind, so a refused call leaves the list cursor and current_region
    // untouched.
    if (!arrays_usable(ctx, nodes)) return;
    const bool has_weights = weights_cover(weights, nodes);
    const bool edges = mode == block_pass::all || mode == block_pass::edges;
    const bool faces = mode == block_pass::all || mode == block_pass::faces;
    const bool interiors = mode == block_pass::all || mode == block_pass::interiors;

    rewind_region_list(ctx.regions.lists, region_list::sub_blocks);
    sub_block_bounds block;
    while (next_sub_block(ctx, block)) {
        // Skips this record only; the cursor has already moved on, so the walk continues with the
        // next.
        if (!block_inside(nodes, block.full)) continue;
        if (edges) interpolate_sub_block_edges(ctx, nodes, block, ratios);
        if (mode == block_pass::edges || !has_weights) continue;
        // The vectors are shared by all sub-blocks and overwritten here, so both fills of this
        // block must run before the next record is taken.
        if (!write_sub_block_weights(block, ctx.element_order, weights)) continue;
        if (faces) fill_sub_block_faces(ctx, nodes, block, weights);
        if (interiors) fill_sub_block_interior(ctx, nodes, block, weights);
    }
}

void interpolate_faces_and_blocks(const block_mesh_context& ctx, part_node_arrays& nodes,
                                  const lin_weight_vectors& weights) {
    if (ctx.regions.lists.region_skip_threshold == 0) return;
    // Missing weights end the whole call here, as there is no edge pass that could do without
    // them.
    if (!arrays_usable(ctx, nodes) || !weights_cover(weights, nodes)) return;
    rewind_region_list(ctx.regions.lists, region_list::sub_blocks);
    sub_block_bounds block;
    while (next_sub_block(ctx, block)) {
        if (!block_inside(nodes, block.full)) continue;
        if (!write_sub_block_weights(block, ctx.element_order, weights)) continue;
        // Faces go first because the interior is filled only when the nodes on all six faces hold
        // coordinates; those placed here, with status -4, count towards that.
        fill_sub_block_faces(ctx, nodes, block, weights, fill_rule::boundary_assigned);
        fill_sub_block_interior(ctx, nodes, block, weights, fill_rule::boundary_assigned);
    }
}

}  // namespace hf::part
