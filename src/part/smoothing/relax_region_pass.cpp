// Relax pass: smooths the face and block regions of the relax command, sweep
// after sweep between the node arrays and the scratch copy, re-projecting a
// face after every sweep; nodes of deleted cells around the region are
// frozen for the run so that they stand as neighbours but never move.
#include <algorithm>
#include <cstdlib>

#include "part/interpolation/region_node_flags.h"
#include "part/smoothing/relaxation_kernels.h"
#include "part/smoothing/smoothing_passes.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

// The full index after reduced index r in direction d: map(r + 1), or
// map(r + 2) when map(r + 1) is 0 and r + 2 is a reduced index; 0 when
// there is none.
int32_t next_full_index(const part_index_space& space, std::size_t d, int32_t r) {
    const auto& map = space.reduced_index_maps[d];
    const int32_t count = space.reduced_index_counts[d];
    if (r + 1 <= count && map[static_cast<std::size_t>(r)] != 0) return map[static_cast<std::size_t>(r)];
    if (r + 2 <= count) return map[static_cast<std::size_t>(r + 1)];
    return 0;
}

void shift_box(part_node_arrays& nodes, const region_bound_block& box, bool freeze) {
    for (int32_t k = std::max(box[2], 1); k <= std::min(box[5], nodes.nk); ++k) {
        for (int32_t j = std::max(box[1], 1); j <= std::min(box[4], nodes.nj); ++j) {
            for (int32_t i = std::max(box[0], 1); i <= std::min(box[3], nodes.ni); ++i) {
                int32_t& code = nodes.status[nodes.node_position(i, j, k)];
                if (freeze && code > node_status::deleted_offset) {
                    code += node_status::marked_offset;
                } else if (!freeze && code <= node_status::marked_offset) {
                    code -= node_status::marked_offset;
                }
            }
        }
    }
}

// The full box of the reduced cell (ir, jr, kr) spanning the directions in
// `spans`; false when a lower map entry or an upper one is missing.
bool cell_box(const part_index_space& space, std::array<int32_t, 3> low, std::array<bool, 3> spans,
              region_bound_block& box) {
    for (std::size_t d = 0; d < 3; ++d) {
        if (low[d] < 1 || low[d] > space.reduced_index_counts[d]) return false;
        // By magnitude: a plate or disk part keeps its one k entry as -1.
        const int32_t m = std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(low[d] - 1)]);
        if (m == 0) return false;
        box[d] = m;
        box[d + 3] = m;
        if (spans[d]) {
            const int32_t next = next_full_index(space, d, low[d]);
            if (next == 0) return false;
            box[d + 3] = next;
        }
    }
    return true;
}

}  // namespace

void freeze_deleted_cells(const part_index_space& space, const attribute_reader& attributes, part_node_arrays& nodes,
                          const region_bound_block& reduced, bool freeze) {
    const int f = flat_direction(reduced);
    const std::array<int32_t, 3> counts = space.reduced_index_counts;
    int32_t code = 0;
    region_bound_block box{};
    if (f < 0) {
        for (int32_t kr = 1; kr < counts[2]; ++kr) {
            for (int32_t jr = 1; jr < counts[1]; ++jr) {
                for (int32_t ir = 1; ir < counts[0]; ++ir) {
                    if (attributes.block_attribute_bit(ir, jr, kr) != 0) continue;
                    if (cell_box(space, {ir, jr, kr}, {true, true, true}, box)) shift_box(nodes, box, freeze);
                }
            }
        }
        return;
    }
    // A face: the deleted face cells of its plane (the whole plane for a j or
    // k face, the region's own cells for an i face).
    const std::size_t fd = static_cast<std::size_t>(f);
    const std::size_t p = fd == 0 ? 1 : 0, q = fd == 2 ? 1 : 2;
    const int32_t p_lo = fd == 0 ? reduced[p] : 1, p_hi = fd == 0 ? reduced[p + 3] - 1 : counts[p] - 1;
    const int32_t q_lo = fd == 0 ? reduced[q] : 1, q_hi = fd == 0 ? reduced[q + 3] - 1 : counts[q] - 1;
    for (int32_t qr = q_lo; qr <= q_hi; ++qr) {
        for (int32_t pr = p_lo; pr <= p_hi; ++pr) {
            std::array<int32_t, 3> low{};
            low[fd] = reduced[fd];
            low[p] = pr;
            low[q] = qr;
            if (attributes.face_attribute_code(f + 1, low[0], low[1], low[2], code) != 0) continue;
            std::array<bool, 3> spans{true, true, true};
            spans[fd] = false;
            if (cell_box(space, low, spans, box)) shift_box(nodes, box, freeze);
        }
    }
}

void relax_regions(const end_of_part_pass_context& ctx, int32_t stage, int32_t iteration) {
    const smoothing_settings set = smoothing_settings_of(ctx);
    const attribute_reader attributes(ctx.rc.ws, ctx.st.space, ctx.st.sizes.attribute_sections);
    const int32_t s = set.step;
    const bool second_cycle = stage == 2 && iteration == 2;
    const int32_t threads = run::resolve_thread_count(ctx.rc.thread_count);
    for_each_relaxation_record(ctx, [&](const relaxation_record& rec) {
        if (rec.kind != relaxation_kind::relax) return;
        part_node_arrays nodes = ctx.nodes;
        if (second_cycle && all_samples_filled(ctx.st.space, nodes, rec.reduced, s)) return;
        const region_bound_block& b = rec.full;
        const relax_region_check check = check_relax_region_boundary(nodes, b, stage, s);
        if (check == relax_region_check::other_dimension) return;
        if (check == relax_region_check::unassigned_boundary) {
            run::write_message(ctx.rc.io, " warning - relax with unassigned boundary " + bounds_text(b));
            return;
        }
        freeze_deleted_cells(ctx.st.space, attributes, nodes, rec.reduced, true);
        const coordinate_copy own = node_copy_of(nodes), copy = scratch_copy_of(ctx);
        copy_box(own, copy, nodes, b, s);
        const int f = flat_direction(b);
        if (stage == 2) mark_box(nodes, interior_of(b, s), s, node_status::interpolated, mark_scope::movable);

        int32_t p = rec.iterations % 2 == 0 ? 1 : 0;
        for (int32_t sweep = 0; sweep < rec.iterations; ++sweep) {
            const coordinate_copy& src = p == 1 ? own : copy;
            const coordinate_copy& dst = p == 1 ? copy : own;
            if (stage == 2) {
                relax_face_equipotential(nodes, b, src, dst, rec.weight, s);
                reproject_face(ctx, rec.reduced, b, 0, dst);
            } else {
                relax_block_equipotential(nodes, b, src, dst, rec.weight, s, threads);
            }
            if (relax_max_displacement(nodes, b, own, copy) <= rec.tolerance) break;
            p = 1 - p;
        }
        if (p == 0) {
            for (int32_t k = b[2]; k <= b[5]; k += s) {
                for (int32_t j = b[1]; j <= b[4]; j += s) {
                    for (int32_t i = b[0]; i <= b[3]; i += s) {
                        const std::size_t n = nodes.node_position(i, j, k);
                        if (!is_movable_code(nodes.status[n])) continue;
                        own.x.set(n, copy.x[n]);
                        own.y.set(n, copy.y[n]);
                        own.z.set(n, copy.z[n]);
                    }
                }
            }
        }
        if (stage == 2) {
            mark_box(nodes, interior_of(b, s), s, node_status::relaxed, mark_scope::movable);
            reset_around_face(set, nodes, b, f);
        } else {
            mark_box(nodes, b, s, node_status::relaxed, mark_scope::movable);
        }
        freeze_deleted_cells(ctx.st.space, attributes, nodes, rec.reduced, false);
        if (second_cycle) mark_samples(ctx.st.space, nodes, rec.reduced, s, node_status::interpolated);
    });
}

}  // namespace hf::part
