// The services of the Graphics Environment panel's actions and readouts as
// the program has them: the pick readout and ID fields behind the mouse
// actions, the run's autodraw setting as the panel's autodraw flag, the
// surface records behind the surface-edge numbering, and the highlighted
// label and index selection of the pictures.
#pragma once

#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// Fills wi.panel_actions and the readout hooks of wi.mouse_actions; cc,
// pictures and wi must outlive every run.
void install_panel_service_hooks(commands::command_context& cc, picture_layer& pictures, ui::window_interface& wi);

}  // namespace hf::app
