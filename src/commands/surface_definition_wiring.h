// Hands the surface definitions to the phases: the sd command of the control
// and part phases (through the common set) and of the merge phase, the
// surface count of the listings, nextsrf and delsd, and the services the
// surface readers take from the part, merge and picture code.
#pragma once

#include "commands/command_context.h"
#include "merge/commands/display_state.h"

namespace hf::commands {

// Fills the surface hooks of the command context and of the merge phase's
// information services; called by the run driver at the start of each run.
void install_surface_definitions(command_context& cc, merge::merge_information_services& merge_services);

}  // namespace hf::commands
