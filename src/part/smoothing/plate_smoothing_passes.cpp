// The tf, relax and tme passes of a plate or disk part.
#include "part/smoothing/plate_smoothing_passes.h"

#include <vector>

#include "part/interpolation/lin_region_pass.h"
#include "part/interpolation/region_node_flags.h"
#include "part/interpolation/transfinite_2d.h"
#include "part/smoothing/elliptic_plate_kernels.h"
#include "part/smoothing/relaxation_kernels.h"
#include "part/smoothing/smoothing_passes.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Callers pass the reduced bounds, not the full ones. Both k arguments are 1 because a plate has
// one layer, and no answer other than 1 counts as live.
bool live_region(const plate_pass_context& ctx, const region_bound_block& r) {
    return ctx.attributes.region_is_live(r[0], r[1], 1, r[3], r[4], 1) == 1;
}

// The mid-edge reset over the face narrowed by one node on every side.
void reset_inside(const plate_pass_context& ctx, const region_bound_block& b) {
    const part_node_arrays& n = ctx.nodes;
    reset_region_node_flags_2d({ctx.settings.step, ctx.settings.region_skip_threshold}, n.status, n.ni, n.nj,
                               node_status::relaxed, b[0], 1, b[1], 1, b[3], -1, b[4], -1);
}

// Copies x and y of the region's nodes (step s) that the test accepts.
template <class Accept>
void copy_plate(const coordinate_copy& from, const coordinate_copy& to, const part_node_arrays& nodes,
                const region_bound_block& b, int32_t s, Accept accept) {
    // Both ends are included: bounds 1 to 9 with step 2 visit 1, 3, 5, 7 and 9. The status codes
    // are shared by the two coordinate copies, so the test gives the same answer whichever way the
    // copy runs.
    for (int32_t j = b[1]; j <= b[4]; j += s) {
        for (int32_t i = b[0]; i <= b[3]; i += s) {
            const std::size_t n = nodes.node_position(i, j, 1);
            if (!accept(nodes.status[n])) continue;
            to.x.set(n, from.x[n]);
            to.y.set(n, from.y[n]);
        }
    }
}

// Has to hold before node_position is used with these bounds. The cast comes before the
// multiplication so that ni * nj is formed in size_t and cannot overflow int32_t.
bool inside_plate(const part_node_arrays& nodes, const region_bound_block& b) {
    return b[0] >= 1 && b[1] >= 1 && b[0] <= b[3] && b[1] <= b[4] && b[3] <= nodes.ni && b[4] <= nodes.nj &&
           nodes.nk == 1 && nodes.status.size() >= static_cast<std::size_t>(nodes.ni) * nodes.nj;
}

// For the first fill of the second copy, which needs the boundary and the unmoving nodes too,
// because later sweeps read neighbours from it.
bool every_node(int32_t) { return true; }
bool not_fixed(int32_t code) { return code != node_status::fixed; }

}  // namespace

void tf_interpolate_regions_2d(const plate_pass_context& ctx, const edge_ratio_arrays& ratios, int32_t dimension,
                               int32_t cycle) {
    const int32_t s = ctx.settings.step;
    const bool second_cycle = dimension == 2 && cycle == 2;
    for_each_relaxation_record(ctx.regions, true, [&](const relaxation_record& rec) {
        if (rec.kind != relaxation_kind::tf_face && rec.kind != relaxation_kind::tf_block) return;
        part_node_arrays nodes = ctx.nodes;
        const region_bound_block& r = rec.reduced;
        const region_bound_block& b = rec.full;
        const bool live = live_region(ctx, r);
        // In the second cycle a region whose samples are already filled is left alone. The mark at
        // the end of this function is what fills them, so a later record over the same samples is
        // passed over.
        if (second_cycle && all_samples_filled(ctx.regions.space, nodes, r, s, true)) return;
        // The dimension and fixed-node tests come before both warnings, so a region that this pass
        // would not fill anyway gives no message.
        const int32_t boundary = check_region_boundary_status(nodes.status, nodes.ni, nodes.nj, 1, b, dimension, s);
        if (boundary == region_other_dimension) return;
        if (region_has_status_code(nodes.status, nodes.ni, nodes.nj, 1, b, node_status::fixed, 1) == 1) return;
        if (!live) {
            run::write_message(ctx.io, " warning - cannot tf deleted region " + bounds_text_2d(b));
        } else if (boundary == region_boundary_dead) {
            run::write_message(ctx.io, " warning - tf unassigned boundary nodes in " + bounds_text_2d(b));
        } else {
            // A region flat in i or j has no interior to blend. This return also skips the sample
            // mark below, whereas the two warning branches go on to it.
            if (b[0] == b[3] || b[1] == b[4]) return;
            const tf_region_2d full{b[0], b[3], b[1], b[4]}, reduced{r[0], r[3], r[1], r[4]};
            // The three calls depend on their order: the edge parameters feed the interior
            // parameters, and the blend uses both. They are kept in ctx.copy, so its x and y hold
            // no coordinates afterwards; the relax and elliptic passes refill it before they
            // sweep.
            tf_face_edge_parameters_2d(ctx.regions, ctx.settings.frame, nodes, full, reduced, ctx.copy.x, ctx.copy.y,
                                       ratios, s, s, 1);
            tf_face_interior_parameters_2d(nodes, full, ctx.copy.x, ctx.copy.y, s, s);
            tf_face_blend_2d(nodes, full, ctx.copy.x, ctx.copy.y, s, s);
            reset_inside(ctx, b);
            // Marking follows the reset, so the interior ends with this code whatever the reset
            // left there.
            mark_box(nodes, interior_of(b, s), s, node_status::face_corner_projected, mark_scope::all);
        }
        if (second_cycle) mark_samples(ctx.regions.space, nodes, r, s, node_status::interpolated, true);
    });
}

void relax_regions_2d(const plate_pass_context& ctx, int32_t dimension, int32_t cycle) {
    const int32_t s = ctx.settings.step;
    const bool second_cycle = dimension == 2 && cycle == 2;
    for_each_relaxation_record(ctx.regions, true, [&](const relaxation_record& rec) {
        if (rec.kind != relaxation_kind::relax) return;
        part_node_arrays nodes = ctx.nodes;
        const region_bound_block& b = rec.full;
        // Comes first because the checks below index the status array with these bounds. A region
        // that fails is dropped without a warning.
        if (!inside_plate(nodes, b)) return;
        if (second_cycle && all_samples_filled(ctx.regions.space, nodes, rec.reduced, s, true)) return;
        const relax_region_check check = check_relax_region_boundary(nodes, b, dimension, s);
        if (check == relax_region_check::other_dimension) return;
        if (check == relax_region_check::unassigned_boundary) {
            run::write_message(ctx.io, " warning - relax with unassigned boundary " + bounds_text_2d(b));
            return;
        }
        // Shifts the status codes of the deleted cells' nodes until the matching call with false
        // below. The early returns all lie above this line; one added between the two calls would
        // leave the codes shifted.
        freeze_deleted_cells(ctx.regions.space, ctx.attributes, nodes, rec.reduced, true);
        const coordinate_copy own = node_copy_of(nodes);
        // The kernel writes movable nodes only, and every second sweep reads from ctx.copy.
        // Without this fill, those sweeps would take boundary and frozen neighbours from stale
        // values.
        copy_plate(own, ctx.copy, nodes, b, s, every_node);
        mark_box(nodes, interior_of(b, s), s, node_status::interpolated, mark_scope::movable);
        // With p at 1 a sweep reads the node arrays and writes the copy; with 0 it does the
        // reverse. The start is chosen so that a full run ends in the node arrays: 4 iterations go
        // 1, 0, 1, 0 and 3 go 0, 1, 0.
        int32_t p = rec.iterations % 2 == 0 ? 1 : 0;
        for (int32_t sweep = 0; sweep < rec.iterations; ++sweep) {
            relax_face_laplace_2d(nodes, b, p == 1 ? own : ctx.copy, p == 1 ? ctx.copy : own, rec.weight, s);
            if (relax_max_displacement_2d(nodes, b, own, ctx.copy) <= rec.tolerance) break;
            p = 1 - p;
        }
        if (p == 0) copy_plate(ctx.copy, own, nodes, b, s, is_movable_code);
        mark_box(nodes, interior_of(b, s), s, node_status::relaxed, mark_scope::movable);
        reset_inside(ctx, b);
        // Must be given the same reduced bounds as the freezing call, and comes after the marks so
        // that frozen nodes are still set apart while the movable ones are marked.
        freeze_deleted_cells(ctx.regions.space, ctx.attributes, nodes, rec.reduced, false);
        if (second_cycle) mark_samples(ctx.regions.space, nodes, rec.reduced, s, node_status::interpolated, true);
    });
}

void elliptic_relax_regions_2d(const plate_pass_context& ctx, int32_t dimension, int32_t cycle) {
    const int32_t s = ctx.settings.step;
    const bool second_cycle = dimension == 2 && cycle == 2;
    // Declared outside the record loop so that the storage is reused from one region to the next.
    std::vector<float> p_values, q_values;
    for_each_relaxation_record(ctx.regions, true, [&](const relaxation_record& rec) {
        if (rec.kind != relaxation_kind::elliptic) return;
        part_node_arrays nodes = ctx.nodes;
        const region_bound_block& r = rec.reduced;
        const region_bound_block& b = rec.full;
        if (!inside_plate(nodes, b)) return;
        if (second_cycle && all_samples_filled(ctx.regions.space, nodes, r, s, true)) return;
        const relax_region_check check = check_relax_region_boundary(nodes, b, dimension, s);
        if (check == relax_region_check::other_dimension) return;
        if (check == relax_region_check::unassigned_boundary) {
            run::write_message(ctx.io, " warning - elliptic with unassigned boundary " + bounds_text_2d(b));
            return;
        }
        // A region that is not live is refused whole, so this pass freezes no cells. The boundary
        // is tested first, and its warning wins when both apply.
        if (!live_region(ctx, r)) {
            run::write_message(ctx.io, " warning - elliptic relaxation on deleted regions");
            return;
        }
        const coordinate_copy own = node_copy_of(nodes);
        copy_plate(own, ctx.copy, nodes, b, s, every_node);
        mark_box(nodes, interior_of(b, s), s, node_status::interpolated, mark_scope::movable);
        const std::size_t words = static_cast<std::size_t>(nodes.ni) * nodes.nj;
        // Cleared for each region, so no control values carry over from the one before. The arrays
        // span the whole plate, with ni as row length, and are filled before controls is built
        // because assign may move their storage.
        p_values.assign(words, 0.0F);
        q_values.assign(words, 0.0F);
        const plate_controls controls{p_values, q_values, nodes.ni};
        // Worked out once, while the node arrays still hold the starting positions; the same
        // controls then serve every sweep.
        elliptic_face_controls_2d(ctx.settings.frame, nodes, b, controls, ctx.h, s);
        int32_t p = rec.iterations % 2 == 0 ? 1 : 0;
        for (int32_t sweep = 0; sweep < rec.iterations; ++sweep) {
            elliptic_face_sweep_2d(ctx.settings.frame, nodes, b, p == 1 ? own : ctx.copy, p == 1 ? ctx.copy : own,
                                   controls, rec.weight, s);
            if (relax_max_displacement_2d(nodes, b, own, ctx.copy) <= rec.tolerance) break;
            p = 1 - p;
        }
        if (p == 0) copy_plate(ctx.copy, own, nodes, b, s, not_fixed);
        mark_box(nodes, interior_of(b, s), s, node_status::relaxed, mark_scope::all_but_fixed);
        reset_inside(ctx, b);
        if (second_cycle) mark_samples(ctx.regions.space, nodes, r, s, node_status::interpolated, true);
    });
}

}  // namespace hf::part
