// Hands the Viewpoint commands to the surface routines: vpsd defines the
// surfaces of a pair of Viewpoint files, wrvpsd writes a facet surface as
// such a pair, and pvpn and mvpn place or shift one point of it.
#pragma once

#include "commands/command_context.h"

namespace hf::commands {

// Fills the Viewpoint entries of the surface services; called when the
// surface definitions are installed.
void install_viewpoint_surfaces(command_context& cc);

}  // namespace hf::commands
