// The actions of mouse events in the graphics windows as the program has
// them: the panel's first choices, the view rotation of the two windows and
// its quick preview, the part highlight, the render popup and the light
// source. The picking, point-set and panel-readout actions stay unset.
#pragma once

#include "app/part_highlight_hooks.h"
#include "app/part_picture_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "graphics/view/saved_views.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

struct mouse_action_layer {
  graphics::saved_window_views saved{};
  graphics::view_pan_services pan{};
};

// Fills wi.mouse_actions; every argument must outlive every run.
void install_mouse_action_hooks(commands::command_context& cc, picture_layer& pictures,
                                part_highlight_layer& highlight, part_picture_layer& part_pictures,
                                mouse_action_layer& layer, ui::window_interface& wi);

}  // namespace hf::app
