// The attribute pictures of the draw picture (display modes 1 and 5): the
// kind of model data the picture item word chose, marked on the wireframe
// the draw driver has just drawn.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "merge/merge_context.h"
#include "solver/model/joint_table.h"

namespace hf::graphics {

struct draw_item_call {
  int32_t item = 0;              // the picture item word
  int32_t mode = 1;              // display mode 1 (poor) or 5 (draw)
  int32_t backplane_switch = 0;
  // The located points of items 41 to 45 and 52, projected: screen x,
  // screen y, depth a point.
  std::span<const float> marked_points;
  merge::merge_context* model = nullptr;
  const solver::joint_table* joints = nullptr;  // the run's joints; null: none defined
};

// Whether the item's picture is left out while texts are suppressed (the
// number, surface, curve and part pictures).
[[nodiscard]] bool draw_item_needs_texts(int32_t item);

// Draws the picture of the item in the current (marker) colour; an item
// without a picture draws nothing.
void draw_item_picture(graphics_state& g, const draw_item_call& call);

}  // namespace hf::graphics
