// The part highlight handed to the part loops: the computational window's
// view, fitted to the lattice of every part opened, and the highlight state
// of the current part's two pictures, which strghl, strghli and clrghl
// bring up to date.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/command_context.h"
#include "graphics/picture/window_segments.h"
#include "graphics/view/index_projection.h"
#include "graphics/wireframe/highlight_state.h"
#include "app/picture_hooks.h"

namespace hf::app {

struct part_highlight_layer {
  graphics::index_view_state index_view;
  graphics::highlight_state_tables state;
  // The colour codes, 14 words a reduced node; sized only while a window
  // shows a line or display picture of the part.
  std::vector<int32_t> codes;
  int64_t code_nodes = 0;  // the reduced nodes the codes are laid out for
  // The pictures of the part in the physical and the computational window:
  // kind 2 line picture, 4 recorded display picture, 0 none drawn yet.
  int32_t physical_kind = 0, computational_kind = 0;
  graphics::stored_part_picture physical, computational;
};

// Fills cc's part highlight hooks with calls on layer and pictures' graphics
// state; both must outlive every run.
void install_part_highlight_hooks(commands::command_context& cc, picture_layer& pictures,
                                  part_highlight_layer& layer);

}  // namespace hf::app
