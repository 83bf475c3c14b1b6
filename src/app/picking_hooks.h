// The picks, drags and picking panels of the graphics windows as the
// program has them: one picking state and one pick context for the
// program's life, and the mouse actions, panel hooks and refresh routines
// that reach them.
#pragma once

#include <memory>

#include "app/mouse_action_hooks.h"
#include "app/part_highlight_hooks.h"
#include "app/part_picture_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

struct picking_layer {
  ui::picking_state state;
  std::unique_ptr<ui::pick_context> context;  // over the layers and state
};

// What each group of picks installs; all share the one context.
struct picking_install {
  commands::command_context& cc;
  picture_layer& pictures;
  part_highlight_layer& highlight;
  part_picture_layer& part_pictures;
  ui::window_interface& wi;
  ui::pick_context& context;
};

// Fills the picking hooks of wi; every argument must outlive every run.
void install_picking_hooks(commands::command_context& cc, picture_layer& pictures,
                           part_highlight_layer& highlight, part_picture_layer& part_pictures,
                           picking_layer& layer, ui::window_interface& wi);

}  // namespace hf::app
