// Decorations of the line pictures of the physical window: the user
// annotations, the axis triad, and the reference scale (box, ticks, tick
// labels and legend).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"

namespace hf::graphics {

// The active annotations, last before the end of a picture; with a picture
// file open first "stroke", the bold font and a line width of 1.5.
void draw_picture_annotations(graphics_state& g);

// Three short axes in the lower right corner, turned like the model's axes
// (rows 1 and 2 of rotation give screen u and v), with their letters; the
// axes take the colours of graphics parameters 3, 2 and 1.
void draw_axis_triad(graphics_state& g, const run::common_settings& settings, const matrix3& rotation,
                     std::string_view first, std::string_view second, std::string_view third);

// The reference box and ticks of picture.grid, the tick labels along the
// edges of the most distant corner that face the viewer, and the legend
// with the extent min .. max and the unit of the tick values.
void draw_reference_scale(graphics_state& g, const std::array<float, 3>& min, const std::array<float, 3>& max);

// The reference scale of a plate or disk part's plan view: the rectangle of
// picture.grid's four corners and the two strokes of every tick group, in
// the current pen; no labels, no legend.
void draw_reference_scale_2d(graphics_state& g);

}  // namespace hf::graphics
