// The super-block pass of the end of a part: the writer of the CFD grid
// formats, reached through its hook (the other passes of the header live
// with their subsystems).
#include "part/completion/later_subsystem_passes.h"

namespace hf::part {
int write_super_blocks(const end_of_part_pass_context& ctx) {
    const end_of_part_hooks& hooks = ctx.st.end_of_part;
    return hooks.write_super_blocks ? hooks.write_super_blocks(ctx) : 0;
}

}  // namespace hf::part
