// The projection services of the point queries (project, pjdir), handed to
// the command sets at start-up.
#pragma once

#include "commands/command_context.h"

namespace hf::app {

void install_surface_projection_hooks(commands::command_context& cc);

}  // namespace hf::app
