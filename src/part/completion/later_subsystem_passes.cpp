// The passes of later subsystems as the end of a part calls them today:
// each does nothing until its subsystem arrives.
#include "part/completion/later_subsystem_passes.h"

namespace hf::part {
void evaluate_coordinate_expressions(const end_of_part_pass_context&) {}
int write_super_blocks(const end_of_part_pass_context&) { return 0; }
void apply_tepro_regions(const end_of_part_pass_context&, int32_t) {}
void apply_fvv_regions(const end_of_part_pass_context&, int32_t) {}
void write_joint_records(const end_of_part_pass_context&) {}
void write_por_records(const end_of_part_pass_context&) {}
void write_setsor_records(const end_of_part_pass_context&) {}
void record_face_projections(const end_of_part_pass_context&) {}

}  // namespace hf::part
