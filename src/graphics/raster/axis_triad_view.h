// The axis triad of the view picture: three coloured lines from a centre in
// the lower right corner, written into the view image without depth test,
// their letters as picture text, and the plain raster segment they use.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/raster/segment_scan.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/view_raster_mapping.h"

namespace hf::graphics {

// The six values that map screen points to the view raster: a value v of an
// axis becomes (v - offset) scale.

// Writes the segment from (a1, b1) to (a2, b2) (rows a, columns b) in
// line_pixel_values, one pixel wide, without depth test; steps are those
// setup_line_steps gave for the two ends in this order. Pixels outside the
// image are dropped.
void draw_plain_segment(const view_raster& v, const render_image_state& im, float a1, float b1, float a2, float b2,
                        const line_step_values& steps);

// Centre and tips of the triad in picture units, moved so that its rightmost
// point lies at 0.998 - cw and its lowest at ch + 0.002.
struct axis_triad_geometry {
  float centre_x = 0, centre_y = 0;
  std::array<float, 3> tip_x{}, tip_y{};  // x, y, z axis
};
axis_triad_geometry axis_triad_layout(const matrix3& rotation, float char_width, float char_height);

// The z, y and x lines (red, blue, green) from the centre to their tips.
void view_axis_triad(const matrix3& rotation, const view_raster& v, render_image_state& im,
                     const view_raster_mapping& n, float char_width, float char_height);

// The first character of each label beside its tip, in colour 1 (white).
void label_view_axis_triad(graphics_state& g, const matrix3& rotation, std::string_view label_x,
                           std::string_view label_y, std::string_view label_z);

}  // namespace hf::graphics
