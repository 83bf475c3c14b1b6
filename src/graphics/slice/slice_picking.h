// Choosing the column of the 2D slice window by pointing at a radius grid in
// the physical window, and the mark of the chosen column drawn over the
// picture there: in exclusive-or for the vector pictures, through the pixel
// buffer for the software-rendered view, so it can go without a redraw.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/slice/slice_grid.h"
#include "graphics/slice/slice_window.h"

namespace hf::graphics {

// The pointer action of the physical window: button 1 at (x, y) relative to
// that window; follows the pointer until the button's next event.
void pick_slice_by_pointer(slice_call& c, int32_t button, int32_t x, int32_t y);

// The model point of the picture under pixel (x, y) of the physical window;
// false when there is none.
[[nodiscard]] bool pick_surface_point(slice_call& c, int32_t x, int32_t y, std::array<float, 3>& point);

// Element row * width + column of a 16-bit buffer (two values a word, the
// first in the low half); 0 outside the buffer.
int32_t depth_sample(std::span<const int32_t> buffer, int32_t width, int32_t height, int32_t column, int32_t row);

struct slice_column_hit {
  int32_t surface = 0, column = 0;
};
// The first grid of type 60, by surface number, with a column at (x, y).
[[nodiscard]] bool find_slice_at_point(const slice_call& c, float x, float y, slice_column_hit& hit);
// The column of one grid at (x, y), by angle (polar) or by y (Cartesian).
[[nodiscard]] bool grid_column_at_point(const slice_grid& grid, float x, float y, int32_t& column);

// Shows the column and moves the mark.
void select_slice(slice_call& c, int32_t s, int32_t j);
// k = 1 draws, -1 removes, 0 draws in the current colour without exclusive-or.
void mark_slice_in_picture(slice_call& c, int32_t k);
// Mode 0 as a polyline, any other mode into the pixel buffer.
void draw_slice_mark(slice_call& c, int32_t s, int32_t j, int mode);

}  // namespace hf::graphics
