// The draw picture's constraint, condition, interface and joint pictures
// over the merged model: gathers what they read and picks one by item.
#pragma once

#include "graphics/attributes/condition_node_pictures.h"
#include "graphics/attributes/draw_item_pictures.h"

namespace hf::graphics {

// The node view of the merged model that the node pictures read.
condition_picture_model condition_model_of(const graphics_state& g, merge::merge_context& mc);

// Draws the picture of a constraint, condition, joint or axis item (1, 3
// to 17, 21, 22, 27, 46, 63, 69); false for another item.
bool draw_condition_item_picture(graphics_state& g, const draw_item_call& call);

}  // namespace hf::graphics
