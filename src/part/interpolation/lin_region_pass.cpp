// Lin region pass over region list 11, and the region checks shared with
// the transfinite passes.
#include "part/interpolation/lin_region_pass.h"

#include <algorithm>
#include <string>

#include "part/index_space/region_readers.h"
#include "part/interpolation/linear_interpolation.h"
#include "part/interpolation/node_grid.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_index;

// The whole list is walked twice. A region passed over on the first walk because of dead boundary
// nodes is tested again on the second, against the statuses as they stand by then, so its warning
// does not mean that it stays uninterpolated.
constexpr int lin_walk_count = 2;
constexpr int bound_columns = 4;
constexpr int curve_count_columns = 6;

// Entries 0..2 are the low and 3..5 the high indices, counted from 1 and both included. Equal
// bounds pass, as a flat direction; reversed bounds fail, so callers can rely on high minus low
// being zero or more.
bool region_inside(int32_t ni, int32_t nj, int32_t nk, const region_bound_block& b) {
    const int32_t n[3] = {ni, nj, nk};
    for (int d = 0; d < 3; ++d) {
        if (b[as_index(d)] < 1 || b[as_index(d + 3)] > n[d] || b[as_index(d)] > b[as_index(d + 3)]) return false;
    }
    return true;
}

// The product is formed in 64 bits because it can pass the 32-bit range: 2000 x 2000 x 1000 nodes
// are already 4e9. A status array longer than the part is accepted.
bool status_covers(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk) {
    return ni >= 1 && nj >= 1 && nk >= 1 && static_cast<int64_t>(status.size()) >= int64_t{ni} * nj * nk;
}

// Indices count from 1 with i fastest: for ni = 4, nj = 3 the node (2, 3, 2) is at 1 + 4 * (2 + 3
// * 1) = 21. Nothing is checked here, so callers first establish status_covers and the index
// ranges.
int32_t status_at(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t i, int32_t j, int32_t k) {
    return status[static_cast<std::size_t>((i - 1) + int64_t{ni} * ((j - 1) + int64_t{nj} * (k - 1)))];
}

// Nodes of the region with status `code`, every direction with extent
// narrowed by one node at each end when interior_only is 1.
int32_t count_status_code(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk,
                          const region_bound_block& b, int32_t code, int32_t interior_only) {
    // Unusable arguments give 0, which a caller cannot tell from a region without such nodes.
    if (!status_covers(status, ni, nj, nk) || !region_inside(ni, nj, nk, b)) return 0;
    int32_t lo[3];
    int32_t hi[3];
    for (int d = 0; d < 3; ++d) {
        lo[d] = b[as_index(d)];
        hi[d] = b[as_index(d + 3)];
        // A flat direction keeps its single index, otherwise a face or line would have no interior
        // at all. A direction of just two nodes becomes empty (3..4 turns into 4..3), and the
        // count is then 0 for the whole region.
        if (interior_only == 1 && lo[d] < hi[d]) {
            ++lo[d];
            --hi[d];
        }
    }
    int32_t count = 0;
    for (int32_t k = lo[2]; k <= hi[2]; ++k) {
        for (int32_t j = lo[1]; j <= hi[1]; ++j) {
            for (int32_t i = lo[0]; i <= hi[0]; ++i) {
                if (status_at(status, ni, nj, i, j, k) == code) ++count;
            }
        }
    }
    return count;
}

// The bounds as the messages write them, each in four columns and a blank.
std::string bounds_text(const region_bound_block& b, bool planar) {
    std::string text;
    const auto add = [&](int32_t v) { text += run::format_integer(v, bound_columns) + " "; };
    if (planar) {
        for (const int f : {0, 1, 3, 4}) add(b[as_index(f)]);
    } else {
        for (const int32_t v : b) add(v);
    }
    return text;
}

// One walk over list 11; walk 1 writes the messages.
void walk_lin_list(const lin_pass_context& ctx, part_node_arrays& nodes, bool planar, int32_t dimension,
                   const lin_weight_vectors& weights, const edge_ratio_arrays& ratios, float h, int walk) {
    part_index_space& space = ctx.regions.space;
    const lin_kernel_context kernel{space, {ctx.element_order, ctx.regions.lists.region_skip_threshold}};
    // Each walk has to start from the head of the list, since the previous one left it at its end.
    rewind_region_list(ctx.regions.lists, region_list::linear_interpolation);
    for (;;) {
        int32_t end_flag = 0;
        // A read that fails ends this walk without a message, just as the end of the list does.
        if (next_region(ctx.regions, region_list::linear_interpolation, end_flag) != region_list_status::ok) return;
        if (end_flag == 1) return;

        region_bound_block reduced{};
        // The reduced bounds must be saved before region_to_full_indices works on the same
        // current_region; the liveness query and the projections take reduced indices, while the
        // status tests and the interpolation take full ones.
        std::copy_n(space.current_region.begin(), region_bound_count, reduced.begin());
        if (planar) reduced[2] = reduced[5] = 1;
        const int32_t live = ctx.attributes.region_is_live(reduced[0], reduced[1], reduced[2], reduced[3],
                                                           reduced[4], reduced[5]);
        region_to_full_indices(space);
        region_bound_block full{};
        std::copy_n(space.current_region.begin(), region_bound_count, full.begin());
        if (planar) full[2] = full[5] = 1;
        if (!region_inside(nodes.ni, nodes.nj, nodes.nk, full)) continue;

        const int32_t boundary =
            check_region_boundary_status(nodes.status, nodes.ni, nodes.nj, nodes.nk, full, dimension,
                                         ctx.element_order);
        if (boundary == region_other_dimension) continue;
        // One fixed or relaxed interior node is enough to leave the whole region alone. This comes
        // before the warnings, so such a region is passed over silently even when it is deleted or
        // has dead boundary nodes.
        if (region_has_status_code(nodes.status, nodes.ni, nodes.nj, nodes.nk, full, node_status::fixed, 1) == 1 ||
            region_has_status_code(nodes.status, nodes.ni, nodes.nj, nodes.nk, full, node_status::relaxed, 1) == 1) {
            continue;
        }
        if (live != 1) {
            if (walk == 1) {
                run::write_message(ctx.io, " warning - cannot interpolate deleted region " + bounds_text(full, planar));
            }
            continue;
        }
        if (boundary == region_boundary_dead) {
            if (walk == 1) {
                run::write_message(ctx.io, " warning - lin unassigned boundary nodes in " + bounds_text(full, planar));
            }
            continue;
        }
        // Interior nodes placed on curves only cause a warning; the region is interpolated all the
        // same.
        const int32_t on_curves =
            count_status_code(nodes.status, nodes.ni, nodes.nj, nodes.nk, full, node_status::on_curve, 1);
        if (on_curves > 0 && walk == 1) {
            run::write_message(ctx.io, " warning - LIN interpolated region " + bounds_text(full, planar));
            run::write_message(ctx.io, "  had " + run::format_integer(on_curves, curve_count_columns) +
                                           " nodes originally placed on curves with " + "the CUR command");
        }

        if (planar) {
            lin_interpolate_region_2d(kernel, nodes, full, dimension, weights, ratios);
            continue;  // the two-dimensional follow-up projections do nothing
        }
        lin_interpolate_region(kernel, nodes, full, dimension, weights, ratios);
        // m counts the directions with extent. Only lines (1) and faces (2) are projected, volumes
        // are not, and the face line step runs after the surface projection.
        int32_t m = 0;
        for (int d = 0; d < 3; ++d) m += full[as_index(d)] != full[as_index(d + 3)] ? 1 : 0;
        if (ctx.projections == nullptr || (m != 1 && m != 2)) continue;
        if (ctx.projections->grid_to_surfaces) ctx.projections->grid_to_surfaces(nodes, reduced, h);
        if (m == 2 && ctx.projections->face_line_nodes) ctx.projections->face_line_nodes(nodes, reduced, h);
    }
}

void run_lin_pass(const lin_pass_context& ctx, part_node_arrays& nodes, bool planar, int32_t dimension,
                  const lin_weight_vectors& weights, const edge_ratio_arrays& ratios, float h) {
    // A planar part has no third direction, so dimension 3 is turned away there and nothing is
    // walked.
    if (dimension < 1 || dimension > (planar ? 2 : 3)) return;
    if (!interpolation_detail::node_grid(nodes, planar).holds_part()) return;
    for (int walk = 1; walk <= lin_walk_count; ++walk) {
        walk_lin_list(ctx, nodes, planar, dimension, weights, ratios, h, walk);
    }
}

}  // namespace

// One call treats only the regions with exactly `dimension` directions of extent; lines, faces and
// volumes each need a call of their own.
void interpolate_lin_regions(const lin_pass_context& ctx, part_node_arrays& nodes, int32_t dimension,
                             const lin_weight_vectors& weights, const edge_ratio_arrays& ratios, float h) {
    run_lin_pass(ctx, nodes, false, dimension, weights, ratios, h);
}

void interpolate_lin_regions_2d(const lin_pass_context& ctx, part_node_arrays& nodes, int32_t dimension,
                                const lin_weight_vectors& weights, const edge_ratio_arrays& ratios, float h) {
    run_lin_pass(ctx, nodes, true, dimension, weights, ratios, h);
}

int32_t box_has_dead_node(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk, int32_t i1, int32_t j1,
                          int32_t k1, int32_t i2, int32_t j2, int32_t k2, int32_t element_order) {
    const int32_t s = element_order;
    if (s < 1 || !status_covers(status, ni, nj, nk)) return 0;
    if (i1 < 1 || j1 < 1 || k1 < 1 || i2 > ni || j2 > nj || k2 > nk) return 0;
    // The count takes both ends when the range is a whole number of steps: 1..5 with s = 2 gives
    // (4 + 2) / 2 = 3 nodes, 1, 3 and 5. Nodes between the steps are not looked at, and a reversed
    // range visits none.
    for (int32_t mk = 0; mk < (k2 - k1 + s) / s; ++mk) {
        for (int32_t mj = 0; mj < (j2 - j1 + s) / s; ++mj) {
            for (int32_t mi = 0; mi < (i2 - i1 + s) / s; ++mi) {
                if (status_is_dead(status_at(status, ni, nj, i1 + mi * s, j1 + mj * s, k1 + mk * s))) return 1;
            }
        }
    }
    return 0;
}

int32_t check_region_boundary_status(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk,
                                     const region_bound_block& b, int32_t wanted, int32_t element_order) {
    // Bad bounds or a short status array are reported as another dimension, so the list walk skips
    // them without a warning.
    if (!status_covers(status, ni, nj, nk) || !region_inside(ni, nj, nk, b)) return region_other_dimension;
    int32_t dimension = 0;
    // Each direction adds 1 if it has extent and 0 if flat: (1, 1, 4) to (5, 3, 4) gives 1 + 1 + 0
    // = 2.
    for (int d = 0; d < 3; ++d) dimension += std::min(b[as_index(d + 3)] - b[as_index(d)], 1);
    if (dimension != wanted) return region_other_dimension;

    // The box of the region with direction d fixed at index g.
    const auto dead_with_fixed = [&](int d, int32_t g) {
        region_bound_block box = b;
        box[as_index(d)] = box[as_index(d + 3)] = g;
        return box_has_dead_node(status, ni, nj, nk, box[0], box[1], box[2], box[3], box[4], box[5],
                                 element_order) == 1;
    };
    if (dimension == 1) {
        // With two directions flat, the low and high corners are the two end nodes of the line.
        const bool dead = status_is_dead(status_at(status, ni, nj, b[0], b[1], b[2])) ||
                          status_is_dead(status_at(status, ni, nj, b[3], b[4], b[5]));
        return dead ? region_boundary_dead : region_boundary_set;
    }
    if (dimension == 2) {
        // The face's edges: the second in-plane direction fixed at its
        // minimum and maximum, then the first.
        int c = 0;
        while (c < 2 && b[as_index(c)] != b[as_index(c + 3)]) ++c;
        // The flat direction c leaves the in-plane pair (a, bb): c = 0 gives (1, 2), c = 1 gives
        // (0, 2) and c = 2 gives (0, 1). The search may stop at 2 untested because dimension 2
        // guarantees one flat direction.
        const int a = c == 0 ? 1 : 0;
        const int bb = c == 2 ? 1 : 2;
        for (const int d : {bb, a}) {
            if (dead_with_fixed(d, b[as_index(d)]) || dead_with_fixed(d, b[as_index(d + 3)])) return region_boundary_dead;
        }
        return region_boundary_set;
    }
    if (dimension == 3) {
        for (const int d : {2, 1, 0}) {
            if (dead_with_fixed(d, b[as_index(d)]) || dead_with_fixed(d, b[as_index(d + 3)])) return region_boundary_dead;
        }
    }
    // A single node, when dimension 0 is wanted, also ends here and counts as set without its
    // status being read.
    return region_boundary_set;
}

int32_t region_has_status_code(std::span<const int32_t> status, int32_t ni, int32_t nj, int32_t nk,
                               const region_bound_block& bounds, int32_t code, int32_t interior_only) {
    return count_status_code(status, ni, nj, nk, bounds, code, interior_only) > 0 ? 1 : 0;
}

}  // namespace hf::part
