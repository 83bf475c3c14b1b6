// The picture commands of block and cylinder parts handed to the part loop:
// the run's part picture state, the view, setting and display-list commands,
// the display picture of the physical window, and the recorded display
// pictures that the part highlight recolours.
#pragma once

#include "app/part_highlight_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "graphics/partview/part_picture_driver.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/partview/part_window_redraw.h"

namespace hf::app {

struct part_picture_layer {
  graphics::part_picture_state state;
  graphics::part_picture_services services;
  // What an exposed picture window of the current part shows again.
  graphics::part_window_redraw redraw;
};

// Fills cc.block_picture_command with calls on layer, the graphics state of
// pictures and the recorded pictures of highlight, and makes the fit of the
// computational window at a part's opening fit the pictures' index view too
// (install_part_highlight_hooks must have run), and fills the part-phase
// redraw of pictures' exposed windows. All must outlive every run.
void install_part_picture_hooks(commands::command_context& cc, picture_layer& pictures,
                                part_highlight_layer& highlight, part_picture_layer& layer);

}  // namespace hf::app
