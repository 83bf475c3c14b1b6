// Dialogue boxes: the hooks through which they reach the layers above the
// interface (the Graphics Environment options, the part's history texts),
// the field editor behind pasted text, and their start with the window
// interface (metrics, the control phase's stow file, the record file).
#pragma once

#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_dialogue_hooks(commands::command_context& cc, ui::window_interface& wi);

// "dial NAME" typed at a terminal without windows opens the dialogue in
// the headless windows (or says it is not found) instead of reaching the
// phase loops as an unknown command.
void install_typed_dial_hook(commands::command_context& cc, ui::window_interface& wi);

// At each start of the window interface.
void start_dialogue_boxes(ui::window_interface& wi);

}  // namespace hf::app
