// The data areas of the current picture window that a part uses (the copy
// scratch of the end-of-part passes), handed to the part phase.
#pragma once

#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// Fills the part phase's window data hooks over the window data of wi.
void install_part_window_data_hooks(commands::command_context& cc, ui::window_interface& wi);

}  // namespace hf::app
