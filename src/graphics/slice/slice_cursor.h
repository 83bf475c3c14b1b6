// The cursor of the 2D slice window: a cross-hair through one point of the
// shown column, drawn in exclusive-or across the plot box, and the read-out
// "(abscissa,height)" one line below the title. The pointer only chooses the
// nearest point; the cursor always sits on a grid point.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/slice/slice_grid.h"
#include "graphics/slice/slice_window.h"

namespace hf::graphics {

// Cursor codes of slice_cursor.
inline constexpr int32_t slice_cursor_forget = -3;  // forget without drawing
inline constexpr int32_t slice_cursor_query = -2;
inline constexpr int32_t slice_cursor_remove = 0;

// -3 forgets the cursor (returns the index it had), -2 asks for it, 0
// removes it, k >= 1 moves it to point k of the shown column. Returns the
// index after the call; a refused k leaves it unchanged.
int32_t slice_cursor(slice_call& c, int32_t code);

struct grid_point {
  float x = 0, y = 0, z = 0;
  int32_t coordinate_kind = 0;
};
// Point (i, j) of grid s; false unless s is a grid, 1 <= i <= np, 1 <= j <= nc.
[[nodiscard]] bool get_grid_point(const slice_call& c, int32_t s, int32_t i, int32_t j, grid_point& p);

// "(a,z)": both in the 10-column real form, every blank removed.
std::string slice_readout_text(float abscissa, float height);

// The point of column j whose abscissa is nearest to a (abscissas taken to
// grow with i; a tie goes to the lower index).
int32_t nearest_column_point(const slice_grid& grid, float a, int32_t j);
// The point of the shown column nearest to window-relative pixel column px;
// 0 when the shown surface is not a grid.
int32_t slice_index_at_pixel(const slice_call& c, int32_t px);
// Follows the pointer from a press at screen (x, y) until the button's next event.
void drag_slice_cursor(slice_call& c, int32_t x, int32_t y);

}  // namespace hf::graphics
