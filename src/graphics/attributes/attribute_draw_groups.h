// The draw-picture entries of the number and set pictures: each reads the
// merged model the call carries and draws the picture of its item.
#pragma once

#include "graphics/attributes/draw_item_pictures.h"

namespace hf::graphics {

// Items 47 (surface numbers), 48 (surface points), 49 (surface edges), 51
// (curve numbers) and 53 (curve points).
void draw_geometry_item_picture(graphics_state& g, const draw_item_call& call);

// Items 23 (node numbers), 24 to 26 (element numbers 1D, 2D, 3D), 30 and
// 32 (quadratic element numbers 3D, 2D), 40 (radiation enclosure segment
// numbers) and 50 (moments).
void draw_number_item_picture(graphics_state& g, const draw_item_call& call);

// Items 18 (nodal print blocks), 56 (initial velocities), 71 (ALE
// smoothing constraints), 19 and 67 (element print blocks,
// momentum deposition), 55 and 62 (outlets, inlets), 57 (parts), 59 (point
// masses), 61 (heat generation), 60 (node set), 64 (shell free edges), 66 (brick free faces), 68
// (ordered node set) and 70 (temperature profile).
void draw_set_item_picture(graphics_state& g, const draw_item_call& call);

}  // namespace hf::graphics
