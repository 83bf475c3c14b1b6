// The colour of a surface definition in the view picture, from its number
// alone, and the line colours of its grid lines and facet edges. Every
// surface renderer takes its colours from here.
#pragma once

#include <cstdint>

#include "graphics/raster/render_lighting.h"

namespace hf::graphics {

// Channels 1 to 255 (white lines 255).
struct surface_rgb {
  int32_t red = 0, green = 0, blue = 0;
};

// The colour of surface number n: before a colour model is known the
// numbers fold onto 1 .. 63, so n and n + 63 share a colour; afterwards
// every number has its own.
[[nodiscard]] surface_rgb surface_colour_of(const render_image_state& im, int32_t surface_number);

// Makes surface n's colour the face colour: packed into fill_pixel_values
// and given to set_surface_colour. Returns the colour for the grid lines.
surface_rgb apply_surface_colour(render_state& rs, int32_t surface_number);

// The grid lines in the surface colour itself (unlit); in grey scale the
// grey 0.30 r + 0.59 g + 0.11 b (truncated) in all three channels.
void set_surface_line_colour(render_state& rs, const surface_rgb& colour);
// The white of the outer grid lines and facet edges.
void set_white_line_colour(render_state& rs);

}  // namespace hf::graphics
