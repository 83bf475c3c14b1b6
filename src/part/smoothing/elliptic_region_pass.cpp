// Elliptic relaxation pass: smooths the face and block regions of the tme
// command towards the solution of an elliptic grid system whose control
// functions carry the border spacing inside, sweep after sweep between the
// node arrays and the scratch copy; a face is re-projected after each sweep.
#include "part/smoothing/elliptic_block_kernels.h"
#include "part/smoothing/elliptic_face_kernels.h"
#include "part/smoothing/relaxation_kernels.h"
#include "part/smoothing/smoothing_passes.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {

// Relaxes each elliptic record of the stage by sweeping back and forth between the node arrays and
// a scratch copy. A record first passes the boundary and live tests, then the box is copied, the
// control functions are set up once from the starting positions, and the sweeps run until the
// tolerance or the iteration count is reached. Stage 2 handles faces and re-projects them after
// each sweep, while any other stage handles blocks. Copying must come before the sweeps because
// they skip fixed nodes and read border nodes from whichever copy is the source. Marking the
// interior as relaxed comes last.
void elliptic_relax_regions(const end_of_part_pass_context& ctx, int32_t stage, int32_t iteration) {
    const smoothing_settings set = smoothing_settings_of(ctx);
    const attribute_reader attributes(ctx.rc.ws, ctx.st.space, ctx.st.sizes.attribute_sections);
    const int32_t s = set.step;
    const float h = ctx.mean_element_size;
    const bool second_cycle = stage == 2 && iteration == 2;
    const int32_t threads = run::resolve_thread_count(ctx.rc.thread_count);
    // Declared outside the callback so that their storage is reused from one record to the next.
    std::vector<float> p_values, q_values;
    block_controls block;
    for_each_relaxation_record(ctx, [&](const relaxation_record& rec) {
        if (rec.kind != relaxation_kind::elliptic) return;
        part_node_arrays nodes = ctx.nodes;
        const region_bound_block& r = rec.reduced;
        if (second_cycle && all_samples_filled(ctx.st.space, nodes, r, s)) return;
        const region_bound_block& b = rec.full;
        const relax_region_check check = check_relax_region_boundary(nodes, b, stage, s);
        // A region of another dimension belongs to a different stage and is passed over without a
        // message.
        if (check == relax_region_check::other_dimension) return;
        if (check == relax_region_check::unassigned_boundary) {
            run::write_message(ctx.rc.io, " warning - elliptic with unassigned boundary " + bounds_text(b));
            return;
        }
        if (attributes.region_is_live(r[0], r[1], r[2], r[3], r[4], r[5]) != 1) {
            run::write_message(ctx.rc.io, " warning - elliptic relaxation on deleted regions");
            return;
        }
        const coordinate_copy own = node_copy_of(nodes), copy = scratch_copy_of(ctx);
        copy_box(own, copy, nodes, b, s);
        const int f = flat_direction(b);
        if (stage == 2) mark_box(nodes, interior_of(b, s), s, node_status::interpolated, mark_scope::movable);

        const elliptic_face face = elliptic_face_of(b);
        face_controls controls;
        if (stage == 2) {
            const std::array<int32_t, 3> counts{nodes.ni, nodes.nj, nodes.nk};
            // The counts follow the free directions in i, j, k order: a face flat in i takes nj
            // and nk, one flat in j takes ni and nk, one flat in k takes ni and nj.
            controls.na = counts[face.flat == 0 ? 1 : 0];
            controls.nb = counts[face.flat == 2 ? 1 : 2];
            const std::size_t words = static_cast<std::size_t>(controls.na) * controls.nb;
            p_values.assign(words, 0.0F);
            q_values.assign(words, 0.0F);
            // The spans are taken after assign, which may move the storage.
            controls.p = p_values;
            controls.q = q_values;
            elliptic_face_controls(set.frame, nodes, face, controls, h, s);
        } else {
            elliptic_block_controls(set.frame, nodes, b, block, h, s);
        }

        // The start is chosen so that a full run ends by writing the node arrays. Four sweeps
        // start from own and go copy, own, copy, own; three start from copy and go own, copy, own.
        // Both copies are equal at first, so either can be the source.
        int32_t p = rec.iterations % 2 == 0 ? 1 : 0;
        for (int32_t sweep = 0; sweep < rec.iterations; ++sweep) {
            const coordinate_copy& src = p == 1 ? own : copy;
            const coordinate_copy& dst = p == 1 ? copy : own;
            if (stage == 2) {
                elliptic_face_sweep(set.frame, nodes, face, src, dst, controls, rec.weight, h, s);
                // Projecting dst before the displacement test makes that test include the
                // projection's shift, and the next sweep starts from the projected points.
                reproject_face(ctx, rec.reduced, b, 0, dst);
            } else {
                elliptic_block_sweep(set.frame, nodes, b, block, src, dst, rec.weight, s, threads);
            }
            // The two copies hold successive iterates, so their difference is the movement of this
            // sweep.
            if (relax_max_displacement(nodes, b, own, copy) <= rec.tolerance) break;
            p = 1 - p;
        }
        if (p == 0) {
            for (int32_t k = b[2]; k <= b[5]; k += s) {
                for (int32_t j = b[1]; j <= b[4]; j += s) {
                    for (int32_t i = b[0]; i <= b[3]; i += s) {
                        const std::size_t n = nodes.node_position(i, j, k);
                        if (nodes.status[n] == node_status::fixed) continue;
                        own.x.set(n, copy.x[n]);
                        own.y.set(n, copy.y[n]);
                        own.z.set(n, copy.z[n]);
                    }
                }
            }
        }
        mark_box(nodes, interior_of(b, s), s, node_status::relaxed, mark_scope::all_but_fixed);
        if (stage == 2) reset_around_face(set, nodes, b, f);
        if (second_cycle) mark_samples(ctx.st.space, nodes, r, s, node_status::interpolated);
    });
}

}  // namespace hf::part
