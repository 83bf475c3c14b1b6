// The labels of the view picture's reference scale: the tick values along a
// box edge turned towards the viewer, and four lines of text giving the
// model extent and the power of ten of the tick values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/raster/axis_triad_view.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// A text of the picture at its picture point (alignment 0).
struct picture_text {
  float x = 0, y = 0;
  std::string text;
};

// What the labels are made from besides the raster: the projected grid
// (columns x, rows y, depth codes z), its tick count, the box corner of
// greatest depth (1 to 8), the model extent, viewport 1's size and the
// character size of picture text.
struct reference_scale_input {
  const reference_grid_table& grid;
  int32_t tick_count = 0;
  int32_t nearest_corner = 0;
  std::array<float, 3> extent_low{}, extent_high{};
  float viewport_width = 0, viewport_height = 0;
  float char_width = 0, char_height = 0;
};

// The tick labels that are shown and then the four extent lines, in the
// order they are drawn.
std::vector<picture_text> reference_scale_texts(const reference_scale_input& in, const view_raster& v,
                                                const view_raster_mapping& norm);

// Labels the n ticks of grid (projected to raster columns x, rows y and
// depth codes z) and writes the extent lines, all as picture text. Only the
// depth buffer of v is read. nearest_corner is the box corner (1 to 8) of
// greatest depth; another value labels no tick. Ticks whose points lie
// beyond the table, or beyond the tick counts, get no label.
void view_reference_scale(graphics_state& g, const reference_grid_table& grid, int32_t n, const view_raster& v,
                          const view_raster_mapping& norm, const std::array<float, 3>& extent_low,
                          const std::array<float, 3>& extent_high, int32_t nearest_corner);

}  // namespace hf::graphics
