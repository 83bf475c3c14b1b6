// Edge records of screen edges, the rows at which an edge leaves a pixel
// column, and the depth-tested line drawing of the view picture.
#pragma once

#include <cstdint>

#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Truncation toward zero, kept inside the 32-bit range (inline: it runs
// for every pixel of the shaded faces).
inline int32_t truncate_code(float v) {
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (!(v < 2.0e9f)) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

// kind 1 one column (stepped by rows), 2 row-major, 3 column-major, 4 one
// row. Rows a, columns b; the first end has the smaller row (kinds 1, 2) or
// column (kinds 3, 4).
struct view_edge {
  int32_t kind = 1;
  float first_row_real = 0, last_row_real = 0;
  int32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
  float row_slope = 0, inverse_column_step = 0, column_slope = 0, intercept = 0;
};
// inverse_column_step keeps the value e holds when the ends share a column
// within 3.16e-18.
void setup_view_edge(float a1, float b1, float a2, float b2, view_edge& e);
// The column of a row-major edge at row r.
int32_t column_at_row(const view_edge& e, int32_t r);

// The last row of column s above which the edge leaves it going down, and
// the first going up; end_row_real is the row of the corner the edge was
// given to start at (kinds 1 and 4).
int32_t edge_limit_down(const view_edge& e, int32_t s, float end_row_real);
int32_t edge_limit_up(const view_edge& e, int32_t s, float end_row_real);

// Draws the segment (a1, b1, z1) to (a2, b2, z2) in line_pixel_values with
// the depth test; kind and the three values are those of its edge record.
void draw_depth_segment(const view_raster& v, const render_image_state& im, float a1, float b1, float z1, float a2,
                        float b2, float z2, int32_t kind, float column_slope, float intercept, float row_slope);

}  // namespace hf::graphics
