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

// Starts the window interface with the process's arguments and $HOME;
// gui_flag 1 when the windows are shown on the screen, 0 headless.
void start_window_interface_for_process(ui::window_interface& wi, int gui_flag);

}  // namespace hf::app
