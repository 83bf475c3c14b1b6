// The Graphics Environment panel, the phase switch and the listing-line
// highlight as the program has them: the panel answers the option queries of
// the mouse actions and the dialogues, the phase switch clears the physical
// window's labels, the part pictures share the picture targets of the
// queued text and the panel, and a picked listing line writes the current
// part's highlight flags.
#pragma once

#include "app/part_picture_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// cc, pictures and wi must outlive every run.
void install_graphics_panel_hooks(commands::command_context& cc, picture_layer& pictures, part_picture_layer& parts,
                                  ui::window_interface& wi);

}  // namespace hf::app
