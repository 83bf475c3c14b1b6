// Set-up and copies of plate and disk parts.
#include <algorithm>
#include <cstdlib>

#include "part/completion/shell_elements.h"
#include "part/completion/node_numbering.h"
#include "part/elements/element_orientation.h"
#include "part/index_space/index_lists.h"
#include "part/part_loop/block_part_setup.h"
#include "part/plate_parts/plate_parts.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

// The largest node count of a plate: as for every part, each per-node array
// stays addressable by a 32-bit word number.
constexpr int64_t max_plate_nodes = 200'000'000;

// A node a copy writes: it holds its coordinates.
bool plate_node_is_live(int32_t code) { return status_holds_coordinates(code); }

// The region lists whose records a block part turns into output records.
constexpr region_list written_record_lists[] = {
    region_list::boundary_conditions, region_list::edge_loads,         region_list::properties,
    region_list::nodal_loads,         region_list::momentum_deposits,  region_list::face_conditions,
    region_list::beam_lines,          region_list::joint_nodes,        region_list::block_interfaces,
    region_list::transition_interfaces, region_list::output_nodes,     region_list::output_elements,
    region_list::distributed_loads,   region_list::refleqs_regions,    region_list::source_terms,
    region_list::point_masses,        region_list::node_sets,          region_list::springs,
    region_list::named_regions,       region_list::cross_sections,     region_list::temperature_profiles,
    region_list::nodal_motions,
};

}  // namespace

// Prepares the node, history and index arrays once, then repeats size, allocate and run until the
// part loop answers something other than a changed index count. The re-entry is needed because the
// arrays are sized from the full index counts, which the loop's own commands can change.
part_loop_result set_up_plate_part(part_loop_context& ctx, const std::string& keyword) {
    run::run_context& rc = ctx.rc;
    part_phase_state& st = ctx.state;
    ctx.coordinate_kind = run::keyword_is(keyword, "disk") ? 2 : 0;
    ctx.dimensions = 2;
    st.copy.part_coordinate_kind = ctx.coordinate_kind;
    const auto failed = [] { return part_loop_result::aborted; };

    // Five words per global node are wanted: 1,000 nodes need 5,000 words. An array that is
    // already long enough is left alone, because the second half of the condition runs only when
    // the first finds it short.
    if (rc.ws.get_ws_array_length(run::ws_slot::global_nodes) < 5 * int64_t{rc.counts.node_count} &&
        !rc.ws.set_ws_array_length(run::ws_slot::global_nodes, 5 * int64_t{rc.counts.node_count})) {
        return failed();
    }
    if (!rc.ws.grow_ws_arrays()) return failed();
    rewind_region_list(st.lists, 0);
    st.index_picture_state = 0;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
    // The history gets at least one word, so it exists before the part loop starts.
    if (rc.ws.get_ws_array_length(run::ws_slot::part_history) < 1 &&
        !rc.ws.resize_ws_array(run::ws_slot::part_history, 1)) {
        return failed();
    }

    index_list_settings settings;
    settings.mode = rc.settings.index_mode;
    settings.element_order = rc.settings.element_order;
    settings.coordinate_kind = ctx.coordinate_kind == 2 ? part_coordinate_kind::cylindrical
                                                        : part_coordinate_kind::cartesian;
    std::array<int32_t, 3>& full = st.sizes.full_index_counts;
    // All three counts start at 1. The reader is asked for two directions, and the third count is
    // set to 1 again afterwards, so that the later sizes describe a single layer.
    full = {1, 1, 1};
    if (read_part_index_lists(rc.io, st.space, 2, full, settings) != index_list_status::ok) return failed();
    full[2] = 1;
    // The part phase's windows (started here when the run has windows).
    if (rc.io.windows_enabled != 0 && rc.io.hooks.set_output_state) rc.io.hooks.set_output_state(3);
    rc.io.phase_word = 2;
    // Must follow the reading of the index lists, because the domain is reset from the index space
    // they filled.
    reset_expression_domain(st.expression_commands, st.space);

    bool first_entry = true;
    ctx.part_loop_status = 0;
    for (;;) {
        // Tested on each entry, since the counts may have grown. The product is taken in 64 bits:
        // 50,000 by 50,000 is 2,500,000,000, which a 32-bit integer cannot hold, and it is refused
        // here before anything is sized from it.
        if (int64_t{full[0]} * full[1] > max_plate_nodes) {
            run::write_message(rc.io, " error - a part cannot have more than " +
                                          run::format_integer(static_cast<int32_t>(max_plate_nodes), 10) + " nodes");
            run::report_input_error(rc.io);
            return failed();
        }
        compute_part_sizes(st.space, st.sizes);
        // The estimate uses the sizes just computed and comes before the arrays are sized, so a
        // part over the memory ceiling stops before it claims the space.
        if (!rc.ws.check_memory_ceiling(estimate_block_part_words(rc.ws, st, first_entry))) return failed();
        if (!size_block_part_arrays(rc, st, first_entry)) return failed();
        first_entry = false;
        const part_loop_result result = run_part_loop_2d(ctx);
        // Turns the answer into a direction, 0 for i, 1 for j and 2 for k. This relies on the
        // three count-change enumerators being consecutive and in that order; an answer outside
        // them is final and goes to the caller.
        const int d = static_cast<int>(result) - static_cast<int>(part_loop_result::i_count_changed);
        if (d < 0 || d > 2) return result;
        // Set before the next entry, where 1, 2 or 3 tells the part loop which direction it comes
        // back for.
        ctx.part_loop_status = d + 1;
        if (d == 2) continue;  // a sequence change in k: nothing to resize
        const auto dir = static_cast<std::size_t>(d);
        const int32_t last = st.space.reduced_index_counts[dir];
        // The last entry of the reduced index map is the highest full index, and entries may be
        // negative, so its magnitude is the new count: a map 1, 5, -11 gives 11. An empty map
        // leaves the old count.
        if (last >= 1) full[dir] = std::abs(st.space.reduced_index_maps[dir][static_cast<std::size_t>(last - 1)]);
    }
}

bool generate_plate_copy(run::run_context& rc, part_phase_state& st, int32_t copy,
                         const plate_preview_request& request) {
    const int32_t ni = st.sizes.full_index_counts[0], nj = st.sizes.full_index_counts[1];
    const std::size_t n = static_cast<std::size_t>(int64_t{ni} * nj);
    {
        part_node_arrays nodes = node_arrays_of(rc.ws, ni, nj, 1);
        // A part without nodes, or one whose arrays are not sized, writes nothing and counts as
        // success; false is kept for failed writes.
        if (n == 0 || nodes.status.size() < n || nodes.boundary.size() < n || nodes.z.size() < n) return true;
        if (copy == 0) std::fill_n(nodes.boundary.begin(), n, 0);
    }
    // The passes run for the first copy alone; later copies reuse the coordinates it left. They
    // can move work-space arrays, so the views above end with their block and are taken again
    // below.
    if (copy == 0) {
        rebuild_2d_part_arrays(rc, st);
        run_plate_preview_passes(rc, st, request);
    }
    part_node_arrays nodes = node_arrays_of(rc.ws, ni, nj, 1);
    if (copy != 0) {
        // The numbers of the previous copy: the same nodes are live again.
        for (int32_t& s : nodes.status.first(n)) {
            // A positive status is a node number left by the copy before. Nodes that were set to 0
            // stay 0, so the copies write the same set of nodes.
            if (s > 0) s = node_status::interpolated;
        }
    }
    std::fill_n(nodes.z.words().begin(), n, 0);

    point_numbering pn = start_point_numbering(rc, nodes);
    for (int32_t j = 1; j <= nj; ++j) {
        for (int32_t i = 1; i <= ni; ++i) {
            int32_t& s = nodes.status[nodes.node_position(i, j, 1)];
            // The status has to be judged before the node is appended, since a written node's
            // status becomes its number.
            if (!plate_node_is_live(s)) {
                s = 0;  // no number: the shells around it are not written
                continue;
            }
            if (append_part_node(pn, i, j, 1) != 0) return false;
        }
    }

    const int32_t order = rc.settings.element_order == 2 ? 2 : 1;
    element_writer_state writer;
    // The whole layer is one box, one node thick in k. Its corner offsets are filled for the ij
    // orientation, and the shell writer takes the same box and order.
    const region_bound_block box{1, 1, 1, ni, nj, 1};
    fill_element_corner_offsets(box, orientation_case::ij, order, writer.offsets);
    writer.block_start_flag = 1;
    element_run_counters counters;
    const element_writer_services services;
    element_output_context out{.rc = rc,
                               .lists = {rc.ws, st.lists, st.space},
                               .nodes = nodes,
                               .scratch_a = {},
                               .scratch_b = {},
                               .scratch_c = {},
                               .material_by_volume_flag = 0,
                               .counters = counters,
                               .services = services};
    const shell_box_request shells{.box = box,
                                   .properties = element_properties{.material = st.options.part_material_number,
                                                                    .third = st.options.default_tn_value,
                                                                    .thickness = st.options.part_thickness}};
    // The running maximum over the parts is kept up to date here, before the shells that use the
    // material are written.
    rc.counts.highest_material = std::max(rc.counts.highest_material, st.options.part_material_number);
    // The writer wants a face counter; its value is not used afterwards.
    int32_t faces = 0;
    return write_flat_box_shells(out, writer, shells, faces);
}

void warn_unwritten_plate_records(run::run_context& rc, const part_phase_state& st) {
    for (region_list l : written_record_lists) {
        // List numbers start at 1 and the heads array at 0, hence the subtraction. A head of 0 is
        // an empty list, and the return after the first filled one keeps the warning to a single
        // line.
        if (st.lists.region_list_heads[static_cast<std::size_t>(list_number(l) - 1)] != 0) {
            run::write_message(rc.io, " warning - plate and disk parts write nodes and shells only");
            return;
        }
    }
}

}  // namespace hf::part
