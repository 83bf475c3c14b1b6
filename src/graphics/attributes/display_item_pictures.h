// The attribute pictures of the display picture (display mode 4): the
// operation the item dispatch chose, drawn over the depth buffer the
// display driver has just filled.
#pragma once

#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// Draws the picture of the operation; an operation without a picture draws
// nothing.
void draw_display_item_picture(graphics_state& g, display_item_operation operation, const display_item_call& call);

}  // namespace hf::graphics
