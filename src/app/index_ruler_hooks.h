// What the index rulers and the Window Control menu take from the layers
// above the interface: the current part's index counts, and the renderer's
// use of the menu.
#pragma once

#include "app/part_picture_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// The rulers count the positions of cc's current part and are repainted
// after each computational picture of parts (install_part_picture_hooks must
// have run); the render popup of pictures shows wi's Window Control items.
// All must outlive every run.
void install_index_ruler_hooks(commands::command_context& cc, picture_layer& pictures, part_picture_layer& parts,
                               ui::window_interface& wi);

}  // namespace hf::app
