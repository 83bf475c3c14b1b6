// Demonstration menu hooks: the problem menu of the demonstration driver,
// shown between runs when the windows are on the screen.
#pragma once

#include "commands/command_context.h"

namespace hf::app {

void install_demo_menu_hook(commands::command_context& cc);

}  // namespace hf::app
