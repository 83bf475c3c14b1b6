// Label metrics, screen-raster mapping and label cell tests of the view
// overlays.
#include "graphics/raster/view_label_cells.h"

#include <algorithm>

namespace hf::graphics {

namespace view_label_cells_detail {
constexpr int32_t last_cell = label_grid_cells - 1;

// Tests the whole rectangle before taking any cell, so a refusal leaves the grid as it was. Both
// ends of each range are included.
template <class Free>
int32_t take_cells(label_cell_grid& grid, int32_t r0, int32_t r1, int32_t c0, int32_t c1, const Free& free) {
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      if (grid.taken(r, c) || !free(r, c)) return 1;
    }
  }
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) grid.take(r, c);
  }
  return 0;
}
}  // namespace view_label_cells_detail

// Inverse of screen_to_raster, with x from the column and y from the row. A scale of zero cannot
// be inverted; the origin is returned for that coordinate instead of dividing by zero.
view_screen_point raster_to_screen(const view_raster_mapping& m, float row, float column, float depth) {
  const auto back = [](float v, float scale, float origin) { return scale == 0.0f ? origin : v / scale + origin; };
  return {back(column, m.column_scale, m.column_origin), back(row, m.row_scale, m.row_origin), back(depth, m.depth_scale, m.depth_origin)};
}

view_raster_point screen_to_raster(const view_raster_mapping& m, float x, float y, float depth) {
  return {(y - m.row_origin) * m.row_scale, (x - m.column_origin) * m.column_scale, (depth - m.depth_origin) * m.depth_scale};
}

int32_t view_label_direction(const view_raster_mapping& m) { return m.column_scale > 0.0f ? 1 : -1; }

// A 1024 x 768 window gives a cell width of 9 / 1024 x 512 = 4.5 and a cell height of INT(10.67) +
// 1 = 11.
view_label_metrics label_metrics_for_window(int32_t window_width, int32_t window_height) {
  view_label_metrics out;
  out.char_width = 9.0f / static_cast<float>(std::max(window_width, 1));
  out.char_height = 16.0f / static_cast<float>(std::max(window_height, 1));
  out.cell_width = out.char_width * 512.0f;
  out.cell_height = static_cast<int32_t>(out.char_height * 512.0f) + 1;
  return out;
}

int32_t reserve_label_cells_tight(int32_t col, int32_t row, label_cell_grid& grid, float w, int32_t h, int32_t n) {
  using view_label_cells_detail::last_cell;
  const float span = static_cast<float>(n) * w;
  // The span limit stands before the conversion to an integer in the || chain, so an oversized
  // text is refused before its span could overflow the cast.
  if (col < 0 || row > last_cell || row - h < 3 || span > 1.0e6f ||
      col + 2 + static_cast<int32_t>(span) > last_cell) {
    return 1;
  }
  // With col 10, row 100, w 4.5, h 11 and n 3 the span is 13.5, which gives columns 11 to 25 and
  // rows 87 to 99.
  const int32_t c1 = std::min(col + static_cast<int32_t>(span + 1.0f) + 1, last_cell);
  // Nothing but the grid decides here, so whole row words are tested at once:
  // a number picture offers every node and refuses nearly all of them.
  const int32_t r0 = std::max(row - h - 2, 0), c0 = col + 1;
  // A negative n can leave no columns; the label is then accepted without taking a cell.
  if (c0 > c1) return 0;
  for (int32_t r = r0; r <= row - 1; ++r) {
    if (grid.any_taken(r, c0, c1)) return 1;
  }
  // Reached only when every row was free, so nothing has to be undone on refusal.
  for (int32_t r = r0; r <= row - 1; ++r) grid.take_range(r, c0, c1);
  return 0;
}

int32_t reserve_view_label_cells(const view_raster& v, const view_raster_mapping& m, int32_t col, int32_t row,
                                 label_cell_grid& grid, float w, int32_t h, int32_t n) {
  using view_label_cells_detail::last_cell;
  const float span = static_cast<float>(n) * w;
  if (col < 0 || row > last_cell || row - h - 3 < 0 || span > 1.0e6f ||
      col + 4 + static_cast<int32_t>(span) > last_cell) {
    return 1;
  }
  // Two cells wider on the right than the tight test: col 10 with a span of 13.5 ends at column 27
  // instead of 25.
  const int32_t c1 = std::min(col + static_cast<int32_t>(span + 3.0f) + 1, last_cell);
  // Cell row 0 is the top of the picture, where y is 1, hence the reversal. The depth passed on is
  // arbitrary because only the row and column of the result are used.
  const auto free = [&](int32_t r, int32_t c) {
    const float x = static_cast<float>(c) / static_cast<float>(last_cell);
    const float y = 1.0f - static_cast<float>(r) / static_cast<float>(last_cell);
    const view_raster_point p = screen_to_raster(m, x, y, 0.0f);
    const auto pr = static_cast<int32_t>(p.row), pc = static_cast<int32_t>(p.column);
    if (!v.inside(pr, pc)) return true;
    const int16_t* d = v.depth_at(pr, pc);
    return d == nullptr || *d <= max_depth_code;
  };
  // The depth test differs from cell to cell, so the cells are tested singly here and not as row
  // ranges.
  return view_label_cells_detail::take_cells(grid, std::max(row - h - 2, 0), row - 1, col + 1, c1, free);
}

std::string view_label_number(int32_t value) {
  std::string text = std::to_string(value);
  // Only the front of the text is cut; one that is already shorter than the width comes back
  // without padding.
  const auto n = static_cast<std::size_t>(integer_text_width(value));
  return text.size() > n ? text.substr(text.size() - n) : text;
}

}  // namespace hf::graphics
