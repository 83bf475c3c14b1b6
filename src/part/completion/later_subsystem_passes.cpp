// The passes of later subsystems as the end of a part calls them today:
// each does nothing until its subsystem arrives.
#include "part/completion/later_subsystem_passes.h"

namespace hf::part {
int write_super_blocks(const end_of_part_pass_context&) { return 0; }

}  // namespace hf::part
