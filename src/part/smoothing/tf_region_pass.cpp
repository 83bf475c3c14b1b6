// Transfinite interpolation pass: fills the interior of the faces and blocks
// of the tf command from the nodes already on their boundary, re-projects a
// filled face, and marks the filled nodes (-9 on a face, -11 in a block) for
// the later passes and the second face cycle.
#include <vector>

#include "part/interpolation/lin_region_pass.h"
#include "part/interpolation/transfinite_face.h"
#include "part/interpolation/transfinite_volume.h"
#include "part/smoothing/smoothing_passes.h"
#include "part/spacing/edge_distribution.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

// The part's spacing ratios as the face kernels read them.
struct ratio_copy {
    // The spans in arrays point into this vector, so it must not be resized once they are set, and
    // a copy of the struct would still refer to the original's storage.
    std::vector<float> values;
    edge_ratio_arrays arrays;
};

void load_ratios(const end_of_part_pass_context& ctx, ratio_copy& r) {
    const edge_spacing_ratio_tables tables = edge_spacing_ratios_of(ctx.rc.ws, ctx.st.space, 3);
    const std::size_t n = static_cast<std::size_t>(tables.nri) * tables.nrj * tables.nrk;
    // The three directions lie one after another: with n = 24, i takes 0..23, j 24..47 and k
    // 48..71. A section shorter than n leaves the rest of its part at 0.
    r.values.assign(3 * n, 0.0F);
    for (std::size_t d = 0; d < 3; ++d) {
        for (std::size_t m = 0; m < n && m < tables.sections[d].size(); ++m) r.values[d * n + m] = tables.sections[d][m];
    }
    // The spans are taken only after assign, which may move the vector's storage.
    const std::span<const float> all(r.values);
    r.arrays = edge_ratio_arrays{.i = all.subspan(0, n), .j = all.subspan(n, n), .k = all.subspan(2 * n, n),
                                 .nri = tables.nri, .nrj = tables.nrj, .nrk = tables.nrk};
}

// The order is fixed: parameters on the four edges, then interior parameters derived from them,
// then the blend that uses both. The reset, the projection and the marks follow, since they act on
// the nodes the blend has placed.
void fill_face(const end_of_part_pass_context& ctx, const smoothing_settings& set, const ratio_copy& ratios,
               part_node_arrays& nodes, const relaxation_record& rec, int f) {
    const region_list_context lists{ctx.rc.ws, ctx.st.lists, ctx.st.space};
    const region_bound_block& b = rec.full;
    const region_bound_block& r = rec.reduced;
    // The scratch arrays hold the face parameters here, so whatever they contained is lost with
    // each filled face. Each branch uses the two arrays of the directions that run along the face.
    const real_words s1(ctx.scratch_a), s2(ctx.scratch_b), s3(ctx.scratch_c);
    const int32_t s = set.step;
    if (f == 0) {
        // The bounds are ordered as the fixed index, then low and high of the first running
        // direction, then of the second. For a j face that makes j, imin, imax, kmin, kmax.
        const tf_face_bounds full{b[0], b[1], b[4], b[2], b[5]}, reduced{r[0], r[1], r[4], r[2], r[5]};
        const tf_face_parameters params{s2, s3};
        tf_face_edge_parameters_i(lists, set.frame, nodes, full, reduced, params, ratios.arrays, s, s, 1);
        tf_face_interior_parameters_i(nodes, full, params, s, s);
        tf_face_blend_i(nodes, full, params, s, s);
    } else if (f == 1) {
        const tf_face_bounds full{b[1], b[0], b[3], b[2], b[5]}, reduced{r[1], r[0], r[3], r[2], r[5]};
        const tf_face_parameters params{s1, s3};
        tf_face_edge_parameters_j(lists, set.frame, nodes, full, reduced, params, ratios.arrays, s, s, 1);
        tf_face_interior_parameters_j(nodes, full, params, s, s);
        tf_face_blend_j(nodes, full, params, s, s);
    } else {
        const tf_face_bounds full{b[2], b[0], b[3], b[1], b[4]}, reduced{r[2], r[0], r[3], r[1], r[4]};
        const tf_face_parameters params{s1, s2};
        tf_face_edge_parameters_k(lists, set.frame, nodes, full, reduced, params, ratios.arrays, s, s, 1);
        tf_face_interior_parameters_k(nodes, full, params, s, s);
        tf_face_blend_k(nodes, full, params, s, s);
    }
    reset_around_face(set, nodes, b, f);
    int32_t work_word = 0;
    project_edge_regions(ctx, b, 1, work_word);
    // Marking comes last, so the interior ends at -9 whatever codes the reset and the projection
    // left there. The border nodes are outside the narrowed box and are not marked.
    mark_box(nodes, interior_of(b, s), s, node_status::face_corner_projected, mark_scope::all);
}

void fill_block(const smoothing_settings& set, part_node_arrays& nodes, const region_bound_block& b, int32_t threads) {
    // The stores are sized by the whole part rather than by the region, and are allocated afresh
    // for each block.
    const tf_parameter_store_sizes sizes = tf_parameter_store_sizes_for(nodes.ni, nodes.nj, nodes.nk);
    std::vector<double> u(static_cast<std::size_t>(sizes.u)), v(static_cast<std::size_t>(sizes.v)),
        w(static_cast<std::size_t>(sizes.w));
    const tf_volume_parameters params = split_tf_parameter_stores(u, v, w, nodes.ni, nodes.nj, nodes.nk);
    // Bucket arrays of the six faces i1, j1, k1, i2, j2, k2.
    const std::array<int64_t, 3> counts{b[3] - b[0] + 1, b[4] - b[1] + 1, b[5] - b[2] + 1};
    std::array<std::vector<int32_t>, 6> points, heads;
    tf_volume_buckets buckets;
    for (std::size_t face = 0; face < 6; ++face) {
        // Faces 0 and 3 are the two i faces, 1 and 4 the j faces, 2 and 5 the k faces; a and c are
        // the two directions running along the face. A block of 5 x 4 x 3 nodes needs 12 entries
        // on an i face, 15 on a j face and 20 on a k face.
        const std::size_t d = face % 3;
        const std::size_t a = d == 0 ? 1 : 0, c = d == 2 ? 1 : 2;
        const std::size_t cells = static_cast<std::size_t>(counts[a] * counts[c]);
        points[face].assign(cells, 0);
        heads[face].assign(cells + 2, 0);
        buckets.faces[face] = tf_face_buckets{points[face], heads[face]};
    }
    const tf_region_bounds region{b[0], b[1], b[2], b[3], b[4], b[5]};
    // On any other result the block's interior is not marked -11, and the caller is not told.
    if (tf_interpolate_volume(set.frame, nodes, params, region, buckets, set.step, threads) != tf_volume_status::placed) {
        return;
    }
    mark_box(nodes, interior_of(b, set.step), set.step, node_status::relaxed, mark_scope::all);
}

}  // namespace

void tf_interpolate_regions(const end_of_part_pass_context& ctx, int32_t stage, int32_t iteration) {
    const smoothing_settings set = smoothing_settings_of(ctx);
    const attribute_reader attributes(ctx.rc.ws, ctx.st.space, ctx.st.sizes.attribute_sections);
    // Only in this cycle are filled regions skipped and samples marked at the end.
    const bool second_cycle = stage == 2 && iteration == 2;
    ratio_copy ratios;
    bool ratios_loaded = false;
    for_each_relaxation_record(ctx, [&](const relaxation_record& rec) {
        if (rec.kind != relaxation_kind::tf_face && rec.kind != relaxation_kind::tf_block) return;
        // The copy gives the helpers the mutable object they ask for, as ctx is const; status
        // codes written through it still reach the part's arrays.
        part_node_arrays nodes = ctx.nodes;
        const region_bound_block& r = rec.reduced;
        const bool live = attributes.region_is_live(r[0], r[1], r[2], r[3], r[4], r[5]) == 1;
        // This test relies on the -9 and -11 marks left by an earlier fill, and keeps such a
        // region from being interpolated again.
        if (second_cycle && all_samples_filled(ctx.st.space, nodes, r, set.step)) return;
        const region_bound_block& b = rec.full;
        const int32_t boundary =
            check_region_boundary_status(nodes.status, nodes.ni, nodes.nj, nodes.nk, b, stage, set.step);
        if (boundary == region_other_dimension) return;
        // This and the dimension test return without a message and come before the warnings, so a
        // deleted region is reported only if it passes both.
        if (region_has_status_code(nodes.status, nodes.ni, nodes.nj, nodes.nk, b, node_status::fixed, 1) == 1) return;
        // Deletion is tested before the dead boundary, so a record gives at most one warning.
        if (!live) {
            run::write_message(ctx.rc.io, " warning - cannot tf deleted region " + bounds_text(b));
        } else if (boundary == region_boundary_dead) {
            run::write_message(ctx.rc.io, " warning - tf unassigned boundary nodes in " + bounds_text(b));
        } else {
            const int d = region_dimension(b);
            // An edge or a single node has no interior to fill. Returning here also bypasses the
            // sample marks below.
            if (d <= 1) return;
            if (d == 2) {
                // The ratios are loaded at the first face that is really filled and then reused
                // for the rest of the call; a call that fills only blocks never builds the copy.
                if (!ratios_loaded) {
                    load_ratios(ctx, ratios);
                    ratios_loaded = true;
                }
                fill_face(ctx, set, ratios, nodes, rec, flat_direction(b));
            } else {
                fill_block(set, nodes, b, run::resolve_thread_count(ctx.rc.thread_count));
            }
        }
        // Reached after a fill and also after either warning. On the samples this code replaces
        // the -9 or -11 just set by the fill, while nodes at -5 keep theirs.
        if (second_cycle) mark_samples(ctx.st.space, nodes, r, set.step, node_status::interpolated);
    });
}

}  // namespace hf::part
