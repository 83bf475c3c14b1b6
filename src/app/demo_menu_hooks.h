// Demonstration menu hooks: the problem menu of the demonstration driver,
// shown between runs when the windows are on the screen, its panel built in
// the widget pool of the window interface.
#pragma once

#include "commands/command_context.h"

namespace hf::ui {
struct window_interface;
}

namespace hf::app {

void install_demo_menu_hook(commands::command_context& cc, ui::window_interface& wi);

}  // namespace hf::app
