// The record passes of the end of a part over the transition units: element
// property and material-dependent records of the transition elements (unit
// 87), face loads on their faces (unit 88) and nodal loads on their new nodes
// (unit 89). The element property, material and face-condition passes over
// units 87 and 88 are built with those record passes; until then they write
// nothing.
#include "part/completion/later_subsystem_passes.h"
#include "part/transitions/transition_node_loads.h"

namespace hf::part {

void transition_epb_records(const end_of_part_pass_context&, int32_t) {}
void transition_mdep_records(const end_of_part_pass_context&, int32_t) {}
void transition_face_load_records(const end_of_part_pass_context&, int32_t, int32_t) {}
void transition_nodal_load_records(const end_of_part_pass_context& ctx, int32_t transition_node_count) {
    const int32_t word = ctx.st.copy.part_coordinate_kind;
    const part_coordinate_kind kind = word == 2   ? part_coordinate_kind::cylindrical
                                      : word == 3 ? part_coordinate_kind::spherical
                                                  : part_coordinate_kind::cartesian;
    (void)apply_loads_to_transition_nodes(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, kind,
                                          transition_node_count);
}

}  // namespace hf::part
