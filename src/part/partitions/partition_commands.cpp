// The handlers of insprt, mseq and the grid-line highlight commands.
#include "part/partitions/partition_commands.h"

#include "part/completion/end_of_part.h"
#include "part/completion/part_remap.h"
#include "part/part_loop/block_part_setup.h"
#include "part/partitions/grid_highlight.h"
#include "part/partitions/mesh_sequence.h"
#include "part/partitions/partition_insertion.h"
#include "part/plate_parts/plate_parts.h"

namespace hf::part {

history_listing_hooks highlight_history_filter(const part_phase_state& state) {
    history_listing_hooks hooks;
    hooks.mark_progression_indices = [&state](std::span<const int32_t> i, std::span<const int32_t> j,
                                              std::span<const int32_t> k) -> int32_t {
        const std::array<int32_t, 3>& counts = state.space.reduced_index_counts;
        return regions_intersect(state.grid_highlight, mark_progression_indices(i, j, k, counts), counts) ? 1 : 0;
    };
    return hooks;
}

}  // namespace hf::part

namespace hf::part::block_commands {
namespace {

using answer = part_command_answer;

answer count_changed(int direction) {  // 1 i, 2 j, 3 k
    return static_cast<answer>(static_cast<int32_t>(answer::i_count_changed) + direction - 1);
}

// The node arrays as a picture would show them: laid out again and, for
// the interior, completed by the passes of the end of the part.
void bring_mesh_up_to_date(part_loop_context& ctx) {
    part_phase_state& st = ctx.state;
    // A live coordinate expression always asks for the picture.
    const bool expressions =
        !walk_region_list(lists_of(ctx), region_list::coordinate_expressions, [] { return false; });
    if (expressions) st.mesh_stale_flag = 1;
    if (st.mesh_stale_flag == 0) return;
    if (ctx.dimensions == 2) {
        rebuild_2d_part_arrays(ctx.rc, st);
        plate_preview_request request;
        request.expressions = ctx.expressions;
        run_plate_preview_passes(ctx.rc, st, request);
        return;
    }
    if (ctx.rc.ws.get_ws_array_length(run::ws_slot::part_status) < st.sizes.part_node_count) return;
    if (remap_part_index_space(ctx.rc, st) != remap_status::done) return;
    // The insertion places its new node lines from the mesh as the regions
    // make it; the coordinate expressions apply at the end of the part.
    preview_part_coordinates(ctx.rc, st, expressions ? preview_expressions::skip : preview_expressions::apply);
}

}  // namespace

answer insprt_command(part_loop_context& ctx, const std::string&, int32_t) {
    bring_mesh_up_to_date(ctx);
    part_phase_state& st = ctx.state;
    partition_insertion_context insertion{
        .lists = lists_of(ctx),
        .io = ctx.rc.io,
        .element_order = ctx.rc.settings.element_order,
        .full_counts = st.sizes.full_index_counts,
        .node_limit = max_part_nodes,
    };
    int32_t code = 0;
    const insertion_status status =
        ctx.dimensions == 2 ? insert_partition_2d(insertion, code) : insert_partition(insertion, code);
    if (status != insertion_status::inserted) return answer::taken;
    st.index_picture_state = 1;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
    ctx.insertion_direction = (code - 1) % 3 + 1;
    return count_changed(ctx.insertion_direction);
}

answer mseq_command(part_loop_context& ctx, const std::string&, int32_t) {
    part_phase_state& st = ctx.state;
    const int32_t direction = parse_mseq_command(st.space, ctx.rc.io, ctx.rc.settings.element_order,
                                                 st.sizes.full_index_counts, max_part_nodes);
    if (direction == 0) return answer::taken;
    st.elm_selection_count = 0;
    st.mesh_stale_flag = 1;
    return count_changed(direction);
}

answer grid_highlight_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    (void)set_grid_highlight(ctx.state.grid_highlight, ctx.rc.io, ctx.state.space, keyword, ctx.draw_current_part);
    return answer::taken;
}

}  // namespace hf::part::block_commands
