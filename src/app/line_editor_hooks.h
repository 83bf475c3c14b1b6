// The line editor of 2D curves wired into the program: its services reach
// the window registry, the command-line reader and the picture drivers,
// and the reader reaches its event handler, redraw and generated commands.
#pragma once

#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// cc, layer and wi must outlive every run.
void install_line_editor_hooks(commands::command_context& cc, picture_layer& layer, ui::window_interface& wi);

}  // namespace hf::app
