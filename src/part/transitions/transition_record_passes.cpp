// The record passes of the end of a part over the transition units: element
// property and material-dependent records of the transition elements (unit
// 87), face loads on their faces (unit 88) and nodal loads on their new nodes
// (unit 89).
#include <memory>

#include "part/completion/later_subsystem_passes.h"
#include "part/records/element_records.h"
#include "part/transitions/transition_face_conditions.h"
#include "part/transitions/transition_node_loads.h"

namespace hf::part {

// A failed read or write has been reported and has ended the run.
void transition_epb_records(const end_of_part_pass_context& ctx, int32_t transition_key_count) {
    (void)write_transition_epb_records(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, transition_key_count);
}

void transition_mdep_records(const end_of_part_pass_context& ctx, int32_t transition_key_count) {
    (void)write_transition_mdep_records(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, transition_key_count);
}

namespace {

part_coordinate_kind coordinate_kind_of(const end_of_part_pass_context& ctx) {
    const int32_t word = ctx.st.copy.part_coordinate_kind;
    if (word == 2) return part_coordinate_kind::cylindrical;
    if (word == 3) return part_coordinate_kind::spherical;
    return part_coordinate_kind::cartesian;
}

}  // namespace

void transition_face_load_records(const end_of_part_pass_context& ctx, int32_t transition_link_count,
                                  int32_t transition_node_count) {
    // Fresh expression services when the part came without the run's.
    std::unique_ptr<expr::expression_state> own;
    if (ctx.st.expressions == nullptr) own = std::make_unique<expr::expression_state>();
    const transition_condition_pass pass{
        .rc = ctx.rc,
        .lists = {ctx.rc.ws, ctx.st.lists, ctx.st.space},
        .nodes = ctx.nodes,
        .nodal_pressures = ctx.second_node_values,
        .pramp_used = ctx.rc.state.get_state_word(run::state_word::pramp_used) == 1,
        .slide_interface_offset = ctx.st.copy.copy_interface_offset,
        .handedness = ctx.st.stack.handedness_factor,
        .coordinate_kind = coordinate_kind_of(ctx),
        .expressions = ctx.st.expressions != nullptr ? ctx.st.expressions : own.get()};
    // A failed read or write has been reported and has ended the run.
    (void)apply_face_conditions_to_transition_faces(pass, transition_link_count, transition_node_count);
}

void transition_nodal_load_records(const end_of_part_pass_context& ctx, int32_t transition_node_count) {
    const part_coordinate_kind kind = coordinate_kind_of(ctx);
    (void)apply_loads_to_transition_nodes(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, kind,
                                          transition_node_count);
}

}  // namespace hf::part
