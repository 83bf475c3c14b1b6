// Hands the command input and the messages of a run to the window interface
// when the program shows windows: typed lines come from the command window,
// messages go to its transcript (and, as without windows, to standard
// output), notifications to its queue. The interface starts with the first
// call of a run and closes at the run's end.
#pragma once

#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_window_interface_hooks(commands::command_context& cc, ui::window_interface& wi);

}  // namespace hf::app
