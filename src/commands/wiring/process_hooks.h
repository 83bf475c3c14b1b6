// Process hooks: the upward calls whose holders live as long as the program
// (the command input, the work space, the expression state, the services of
// the common command sets and of the part phase state). app/main.cpp fills
// them once at start-up. The hooks of one run are in run_hooks.h, those of
// one part in part_hooks.h; process_hooks.cpp lists the live and the unset.
#pragma once

#include "commands/command_context.h"

namespace hf::commands {

// Fills every process hook that has an implementation in this build. The
// callers of an unset hook keep the behaviour its declaration describes.
void wire_process_hooks(command_context& cc);

}  // namespace hf::commands
