// The glyphs that the attribute pictures share: octagon and hexagon
// markers, a one-character label beside the free end of a direction, and an
// arrow drawn over the rendered model with the hidden-line test.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Octagon of radius 0.006 scale around (x, y), unclipped, current colour.
void draw_octagon_marker(graphics_state& g, float x, float y, float scale);
// Sides of a hexagon of size 0.01 scale around (x, y): all with selector
// -1, otherwise side i (2 to 7) when i mod 2 equals the selector.
void draw_hexagon_sides(graphics_state& g, float x, float y, float scale, int32_t selector);
// The six sides of the hexagon marker around (x, y), r = 0.01 size:
// corners (x, y + r), (x - r, y + 0.5r), (x - r, y - 0.5r), (x, y - r),
// (x + r, y - 0.5r), (x + r, y + 0.5r), through the pen's clipped segments
// (the picture's draw_clipped_segment for the graphics state).
void draw_hexagon_marker(const stretch_pen& pen, float x, float y, float size);
void draw_hexagon_marker(graphics_state& g, float x, float y, float size);
// The first character of text beside (x, y), on the side away from the
// direction (dx, dy) that points from the end back along what was drawn.
void draw_centred_label(graphics_state& g, float x, float y, float dx, float dy, std::string_view text);

// What an arrow over the rendered model goes through: the view's
// perspective from centred coordinates to picture coordinates, and the
// segment drawn with the hidden-line test of the renderer (raster column,
// row, depth of both ends).
struct hidden_line_drawing {
  std::function<void(float& x, float& y, float& z)> to_picture;
  std::function<void(float c1, float r1, float d1, float c2, float r2, float d2)> segment;
};
// The drawing over a display raster: segments go through draw_line_hidden,
// the picture point of a raster point being u = column / width,
// v = 1 - row / height. pen and raster must outlive the result.
hidden_line_drawing display_hidden_line_drawing(const stretch_pen& pen, const display_raster& raster,
                                                std::function<void(float& x, float& y, float& z)> to_picture);
struct depth_mapping {
  float offset = 0, scale = 1;
};
// An arrow from point 2 to point 1 with its head at point 1 (centred
// coordinates), head length 0.005 len widened by head_factor; nothing for
// an arrow of zero length.
void draw_arrow_hidden(const hidden_line_drawing& d, float x1, float y1, float z1, float x2, float y2, float z2,
                       const depth_mapping& depth, float raster_width, float raster_height, float len,
                       float head_factor);

}  // namespace hf::graphics
