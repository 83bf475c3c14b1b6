// The 3D curve table behind the common commands: its count, the deletion,
// the purge reset, the piece commands' readers and the corner check of ckl.
#pragma once

#include "commands/command_context.h"

namespace hf::commands {

// Fills, once at start-up, the hooks that read or change the 3D curve table.
void wire_3d_curves(command_context& cc);

}  // namespace hf::commands
