// The part highlight handed to the part loops: the computational window's
// view, fitted to the lattice of every part opened, and the highlight state
// of the current part's two pictures, which strghl, strghli and clrghl
// bring up to date.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/command_context.h"
#include "graphics/partview/part_picture_highlight.h"
#include "graphics/picture/window_segments.h"
#include "graphics/view/index_projection.h"
#include "graphics/wireframe/highlight_state.h"
#include "app/picture_hooks.h"

namespace hf::app {

struct part_highlight_layer : graphics::part_highlight_pictures {
  graphics::index_view_state index_view;
  // The projected points of the part pictures that line pictures are
  // highlighted over (set by the part pictures; null: not highlighted).
  const graphics::part_picture_state* line_points = nullptr;
};

// Fills cc's part highlight hooks with calls on layer and pictures' graphics
// state; both must outlive every run.
void install_part_highlight_hooks(commands::command_context& cc, picture_layer& pictures,
                                  part_highlight_layer& layer);

}  // namespace hf::app
