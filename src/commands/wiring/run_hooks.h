// Run hooks: the upward calls of the merge phase, whose state is made afresh
// for every run. The run driver fills them at the start of the run;
// run_hooks.cpp lists the live and the unset. The hooks of the process are in
// process_hooks.h, those of one part in part_hooks.h.
#pragma once

#include "commands/command_context.h"
#include "merge/merge_loop.h"

namespace hf::commands {

// Fills the hooks of the run's merge session and the merge phase's calls to
// the layer above. cc outlives both.
void wire_run_hooks(command_context& cc, merge::merge_session& session, merge::merge_hooks& hooks);

}  // namespace hf::commands
