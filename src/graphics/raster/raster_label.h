// What the view overlays put into the image beside the faces: label text in
// a 9 x 15 bitmap font with black outlines, and the interior point of a
// face at which a number or symbol goes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Glyph rows 0 to 14 of character code c (0 to 127); row 3 is the bottom
// of a character written in direction +1, bit 15 its leftmost pixel.
const std::array<uint16_t, 15>& raster_glyph(int32_t code);
// The one-pixel outline around the glyph, in the same layout.
const std::array<uint16_t, 15>& raster_glyph_outline(int32_t code);

// Writes text at (row, column) of the image in the current line colour of
// im, then the outlines in black (which stays the line colour). Direction
// +1 or -1 mirrors the text about its base row. Nothing while suppressed.
void draw_raster_label(render_image_state& im, const view_raster& v, float row, float column, std::string_view text,
                       int32_t direction, bool suppressed);

// The interior point of a screen face (rows, columns, depths of its corners;
// flag 1 for a triangle, set when a quadrilateral is a sliver): row, column
// and the depth code there, -1 when there is none or it lies beyond
// max_depth_code (a triangle's code is not limited). xo, ixo hold the row,
// yo, iyo the column.
face_label view_face_point(int32_t& triangle_flag, std::array<float, 4>& rows, std::array<float, 4>& columns,
                           std::array<float, 4>& depths);

}  // namespace hf::graphics
