// The passes of later subsystems as the end of a part calls them today:
// each does nothing until its subsystem arrives.
#include "part/completion/later_subsystem_passes.h"

namespace hf::part {
int write_super_blocks(const end_of_part_pass_context&) { return 0; }
void write_vhg_records(const end_of_part_pass_context&, const region_bound_block&, int32_t, int32_t, int32_t) {}
void write_epb_records(const end_of_part_pass_context&, std::span<const int32_t>, const region_bound_block&, int32_t,
                       int32_t) {}
void write_mdep_records(const end_of_part_pass_context&, const region_bound_block&, int32_t) {}
void write_csf_records(const end_of_part_pass_context&) {}

}  // namespace hf::part
