// The label arithmetic the view overlays share: label metrics from the
// window size, the six values that map screen points into the view raster,
// and the label cell tests (the tight one, and the one that reads the view
// depth under each cell).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/view_raster_mapping.h"

namespace hf::graphics {


// A screen point (x the column, y the row) and its depth.
struct view_screen_point {
  float x = 0, y = 0, depth = 0;
};
// A point of the raster (row, column, depth code as REAL).
struct view_raster_point {
  float row = 0, column = 0, depth = 0;
};

view_screen_point raster_to_screen(const view_raster_mapping& m, float row, float column, float depth);
view_raster_point screen_to_raster(const view_raster_mapping& m, float x, float y, float depth);
// +1 when the column scale is positive, else -1.
int32_t view_label_direction(const view_raster_mapping& m);

// Character size in screen units and in label cells, from the window size
// in pixels (a size below one pixel counts as one: no label then fits).
struct view_label_metrics {
  float char_width = 0, char_height = 0;  // 9 / width, 16 / height
  float cell_width = 0;                   // char_width x 512
  int32_t cell_height = 0;                // INT(char_height x 512) + 1
};
view_label_metrics label_metrics_for_window(int32_t window_width, int32_t window_height);

// The label test of the draw pictures: rows max(row - h - 2, 0) to row - 1,
// columns col + 1 to min(col + INT(n w + 1) + 1, 511); 0 when they were free
// and are now taken, 1 when refused (grid unchanged).
int32_t reserve_label_cells_tight(int32_t col, int32_t row, label_cell_grid& grid, float w, int32_t h, int32_t n);

// The label test over the view picture: the rectangle of
// reserve_label_cells_at, refused also when the view depth of the pixel
// under any of its cells (cell row counted from the top of the picture,
// mapped through m) lies above the drawable codes, as the locked caption
// boxes do. Cells over no pixel pass.
int32_t reserve_view_label_cells(const view_raster& v, const view_raster_mapping& m, int32_t col, int32_t row,
                                 label_cell_grid& grid, float w, int32_t h, int32_t n);

// The last n characters of value written in a field of 8 (the whole number
// when it needs more).
std::string view_label_number(int32_t value);

}  // namespace hf::graphics
