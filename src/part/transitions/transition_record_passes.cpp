// The record passes of the end of a part over the transition units: element
// property and material-dependent records of the transition elements (unit
// 87), face loads on their faces (unit 88) and nodal loads on their new nodes
// (unit 89). The unit-87 and unit-89 branches of the record passes proper are
// built with those passes; until then these write nothing.
#include "part/completion/later_subsystem_passes.h"

namespace hf::part {

void transition_epb_records(const end_of_part_pass_context&, int32_t) {}
void transition_mdep_records(const end_of_part_pass_context&, int32_t) {}
void transition_face_load_records(const end_of_part_pass_context&, int32_t, int32_t) {}
void transition_nodal_load_records(const end_of_part_pass_context&, int32_t) {}

}  // namespace hf::part
