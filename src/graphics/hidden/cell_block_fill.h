// The depth fill of a block of up to 10 by 10 projected cells (surface grid
// cells, the sub-cells of a curved face): the cells are walked row by row
// together, flagged edges stay out of the fill so that the lines drawn along
// them keep their pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

inline constexpr int32_t max_block_cells_per_side = 10;

// One cell: corners in order around it (pixel column x, pixel row y, scaled
// depth z), a flag per edge k (corner k to k + 1; 1 leaves the edge's pixels
// out), and the smallest and largest corner row. The fill renumbers the
// corners and flags in place.
struct block_cell {
  std::array<float, 4> x{}, y{}, z{};
  std::array<int32_t, 4> flag{};
  float top = 0, bottom = 0;
};

// Fills nx by ny cells (row by row in cells, 1 to 10 each) into the depth
// buffer: a pixel takes the cell's depth when it is above the stored one and
// not above depth_limit, and its mask bit is cleared. A block of another
// size, fewer cells than nx ny, or buffers shorter than the raster fill nothing.
void fill_cell_block_depth(std::span<block_cell> cells, int32_t nx, int32_t ny, display_raster& d,
                           int32_t depth_limit);

// Where a cell's span starts (left end) or ends (right end) in row r on one
// edge: the column and the x that orders and interpolates spans. flagged 1
// keeps the edge's own pixels out of the span.
struct edge_row_end {
  int32_t col = 0;
  float x = 0;
};
edge_row_end edge_row_left_end(const segment_scan& s, float x_first, float x_second, int32_t r, int32_t flagged);
edge_row_end edge_row_right_end(const segment_scan& s, float x_first, float x_second, int32_t r, int32_t flagged);

}  // namespace hf::graphics
