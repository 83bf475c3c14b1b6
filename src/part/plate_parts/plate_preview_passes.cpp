// The rebuild of a plate or disk part's node arrays and the preview passes
// that complete them: what a picture of the part shows and what each copy of
// the part writes.
#include <algorithm>
#include <vector>

#include "part/completion/edge_ratio_tables.h"
#include "part/completion/end_of_part.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/completion/mean_element_size.h"
#include "part/completion/part_remap.h"
#include "part/interpolation/block_interpolation_2d.h"
#include "part/interpolation/quadratic_nodes.h"
#include "part/plate_parts/plate_parts.h"
#include "part/records/coordinate_expressions.h"
#include "part/smoothing/plate_smoothing_passes.h"
#include "part/spacing/edge_distribution.h"
#include "part/spacing/spaced_line_marks.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Gives the first n words, or an empty span when the array is shorter, so a pass gets either a
// full set of node words or none. With n 200, an array of 150 words yields an empty span, not a
// partial one.
std::span<int32_t> plate_prefix(std::span<int32_t> a, std::size_t n) { return a.size() >= n ? a.first(n) : std::span<int32_t>{}; }

// The preview's views of one part: taken again after every pass that may
// move work-space arrays (the edge distribution).
struct plate_views {
    part_node_arrays nodes;
    end_of_part_pass_context pass;
    // Views into the work space like the nodes, so they go stale together and are renewed
    // together.
    edge_spacing_ratio_tables ratio_tables;
};

// The views again, after a pass that may have moved arrays.
void refresh_plate_views(run::run_context& rc, part_phase_state& st, plate_views& v) {
    // Replaces the array views and nothing else. The mean element size stored in the pass context
    // after the first set-up is not touched and stays valid across the sweeps.
    const int32_t ni = st.sizes.full_index_counts[0], nj = st.sizes.full_index_counts[1];
    const std::size_t n = static_cast<std::size_t>(int64_t{ni} * nj);
    v.nodes = node_arrays_of(rc.ws, ni, nj, 1);
    const finish_part_arrays a = current_copy_arrays(rc.ws, st);
    v.pass.nodes = v.nodes;
    v.pass.scratch_a = plate_prefix(a.scratch1, n);
    v.pass.scratch_b = plate_prefix(a.scratch2, n);
    v.pass.scratch_c = plate_prefix(a.scratch3, n);
    v.pass.node_temperatures = a.node_pairs_a;
    v.pass.second_node_values = a.node_pairs_b;
    v.ratio_tables = edge_spacing_ratios_of(rc.ws, st.space, 2);
}

// Builds the first set of views. The mean element size is not known yet; the caller computes it
// from these nodes and stores it in the pass context.
plate_views plate_views_of(run::run_context& rc, part_phase_state& st) {
    const int32_t ni = st.sizes.full_index_counts[0], nj = st.sizes.full_index_counts[1];
    const std::size_t n = static_cast<std::size_t>(int64_t{ni} * nj);
    part_node_arrays nodes = node_arrays_of(rc.ws, ni, nj, 1);
    const finish_part_arrays a = current_copy_arrays(rc.ws, st);
    return plate_views{
        .nodes = nodes,
        .pass = end_of_part_pass_context{.rc = rc,
                                         .st = st,
                                         .nodes = nodes,
                                         .scratch_a = plate_prefix(a.scratch1, n),
                                         .scratch_b = plate_prefix(a.scratch2, n),
                                         .scratch_c = plate_prefix(a.scratch3, n),
                                         .node_temperatures = a.node_pairs_a,
                                         .second_node_values = a.node_pairs_b},
        .ratio_tables = edge_spacing_ratios_of(rc.ws, st.space, 2),
    };
}

// The float copy of the i and j ratio tables that the kernels read.
struct plate_ratio_copy {
    // The i table followed by the j table, each nri * nrj long: with 3 by 4 entries, i fills words
    // 0 to 11 and j words 12 to 23.
    std::vector<float> values;
    // Points into the vector above, so it holds until the next take, and a copy of this struct
    // would still refer to the vector of the original.
    edge_ratio_arrays arrays;
    void take(const edge_spacing_ratio_tables& t) {
        const std::size_t r = static_cast<std::size_t>(t.nri) * static_cast<std::size_t>(t.nrj);
        // Zeros first, because a section shorter than the table leaves the rest of its entries
        // unset by the loop below.
        values.assign(2 * r, 0.0F);
        for (std::size_t d = 0; d < 2; ++d) {
            for (std::size_t n = 0; n < r && n < t.sections[d].size(); ++n) values[d * r + n] = t.sections[d][n];
        }
        const std::span<const float> all(values);
        arrays = edge_ratio_arrays{.i = all.first(r), .j = all.subspan(r, r), .k = {}, .nri = t.nri, .nrj = t.nrj,
                                   .nrk = 1};
    }
};

}  // namespace

void rebuild_2d_part_arrays(run::run_context& rc, part_phase_state& st) {
    const int64_t n = int64_t{st.sizes.full_index_counts[0]} * st.sizes.full_index_counts[1];
    // Arrays shorter than the part have not been sized for it, so there is nothing to lay out.
    if (rc.ws.get_ws_array_length(run::ws_slot::part_status) < n) return;
    // A failed layout costs a warning and no more: the z words are cleared in both cases.
    if (remap_part_index_space(rc, st) != remap_status::done) {
        run::write_message(rc.io, " warning - the node arrays of the part could not be laid out");
    }
    std::span<int32_t> z = rc.ws.array(run::ws_slot::part_z);
    std::fill(z.begin(), z.begin() + std::min<std::ptrdiff_t>(std::ssize(z), n), 0);
}

void run_plate_preview_passes(run::run_context& rc, part_phase_state& st, const plate_preview_request& request) {
    const int32_t ni = st.sizes.full_index_counts[0], nj = st.sizes.full_index_counts[1];
    const std::size_t n = static_cast<std::size_t>(int64_t{ni} * nj);
    plate_views v = plate_views_of(rc, st);
    // Without nodes or with arrays too short the passes are left out silently; the caller gets no
    // status.
    if (n == 0 || v.nodes.x.size() < n || v.nodes.y.size() < n || v.nodes.status.size() < n) return;
    const region_list_context lists{rc.ws, st.lists, st.space};
    const attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
    const int32_t order = rc.settings.element_order == 2 ? 2 : 1;
    const part_coordinate_kind kind = coordinate_kind_of(st.copy.part_coordinate_kind);

    // Comes first because the later passes share this one length: the pass context, the lin
    // interpolation, the edge distribution and the smoothing all take h.
    const float h = mean_element_size_2d(v.nodes, st.space, attributes, kind);
    v.pass.mean_element_size = h;
    (void)load_edge_spacing_ratios_2d(lists, v.ratio_tables);
    // A copy, not a view: it is taken after the ratios are loaded and has to be taken again
    // whenever the tables change.
    plate_ratio_copy ratios;
    ratios.take(v.ratio_tables);
    place_curve_regions_2d(v.pass);
    // The surfaces of region list 8 in the plane: their corners are marked
    // placed, nothing moves.
    project_part_to_surface_intersections_2d(v.pass);

    // One weight vector per direction, each long enough for the longer side plus one. For 11 by 21
    // nodes m is 22, and wi, wj and wk start at words 0, 22 and 44 of the 66.
    const std::size_t m = static_cast<std::size_t>(std::max(ni, nj)) + 1;
    std::vector<float> weight_words(3 * m, 0.0F);
    const std::span<float> w(weight_words);
    const lin_weight_vectors weights{.wi = w.first(m), .wj = w.subspan(m, m), .wk = w.subspan(2 * m, m)};
    const lin_pass_context lin{.regions = lists, .io = rc.io, .attributes = attributes, .element_order = order};
    const block_mesh_context block{.regions = lists, .element_order = order};
    // A nonzero threshold means that a checkpoint holds the earlier state of the part; the two
    // block interpolation passes are then skipped.
    const bool full_run = st.lists.region_skip_threshold == 0;

    // Runs once or twice: the step expression sets the sweep to 2 and the break at the end stops
    // it there.
    for (int32_t sweep = 1;; sweep = 2) {
        // Pass 1 of the lin regions goes before the edge distribution and pass 2 after the block
        // edges, so that the second pass and the interiors build on edges already distributed.
        interpolate_lin_regions_2d(lin, v.nodes, 1, weights, ratios.arrays, h);
        const edge_distribution_context edges{.lists = lists,
                                              .io = rc.io,
                                              .attributes = attributes,
                                              .coordinate_kind = kind,
                                              .element_order = order,
                                              .zero_tolerance = rc.settings.zero_tolerance,
                                              .characteristic_length = h};
        (void)distribute_edge_nodes_2d(edges, v.nodes, v.ratio_tables);
        // The distribution may move work-space arrays and is handed the ratio tables, so both the
        // views and the float copy are renewed before another pass reads them.
        refresh_plate_views(rc, st, v);
        ratios.take(v.ratio_tables);
        // Done in the second sweep alone, on the refreshed status words and before the block edges
        // are interpolated.
        if (sweep == 2) (void)mark_spaced_edge_lines_2d(lists, attributes, order, v.nodes.status, ni, nj);
        if (full_run) interpolate_block_mesh_2d(block, v.nodes, plate_block_pass::edges, weights, ratios.arrays);
        interpolate_lin_regions_2d(lin, v.nodes, 2, weights, ratios.arrays, h);
        if (full_run) interpolate_block_mesh_2d(block, v.nodes, plate_block_pass::interiors, weights, ratios.arrays);
        // Built anew in each sweep because it keeps its own copy of the node views, which the
        // refresh above has just replaced.
        const plate_pass_context smoothing{.regions = lists,
                                           .io = rc.io,
                                           .attributes = attributes,
                                           .nodes = v.nodes,
                                           .copy = scratch_copy_of(v.pass),
                                           .settings = smoothing_settings_of(v.pass),
                                           .h = h};
        tf_interpolate_regions_2d(smoothing, ratios.arrays, 2, sweep);
        relax_regions_2d(smoothing, 2, sweep);
        elliptic_relax_regions_2d(smoothing, 2, sweep);
        // The face-region pass runs after sweep 1, and an answer of 0 ends the loop there. In
        // sweep 2 the first test already holds, so the face regions are not processed a second
        // time.
        if (sweep == 2 || process_face_regions(v.pass) == 0) break;
    }
    // Waits for the last sweep, so the quadratic nodes are placed from the final positions of the
    // others.
    place_quadratic_nodes_2d(v.nodes, order);

    if (request.evaluate_expressions && request.expressions != nullptr) {
        // The caller's arrays are used when they hold n words, otherwise the part's scratch
        // arrays, which may be empty themselves. The third array is local, so it is present in
        // either case.
        std::span<int32_t> t1 = request.t1.size() >= n ? request.t1 : v.pass.scratch_a;
        std::span<int32_t> t2 = request.t2.size() >= n ? request.t2 : v.pass.scratch_b;
        std::vector<int32_t> t3(n, 0);
        const std::span<int32_t> pramp = plate_prefix(v.pass.second_node_values, n);
        const coordinate_expression_pass expressions{.rc = rc,
                                                     .lists = lists,
                                                     .expressions = *request.expressions,
                                                     .nodes = v.nodes,
                                                     .t1 = plate_prefix(t1, n),
                                                     .t2 = plate_prefix(t2, n),
                                                     .t3 = t3,
                                                     .pramp = pramp,
                                                     .element_order = order,
                                                     .pramp_given =
                                                         rc.state.get_state_word(run::state_word::pramp_used) == 1};
        // Last of the passes, so the expressions see the completed coordinates and no smoothing
        // changes their results.
        evaluate_coordinate_expressions(expressions);
        // z is not a coordinate of a plate: a "z" expression changes nothing.
        std::fill_n(v.nodes.z.words().begin(), std::min(n, v.nodes.z.size()), 0);
    }
}

}  // namespace hf::part
