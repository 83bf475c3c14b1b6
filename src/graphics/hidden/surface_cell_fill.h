// The depth fill of projected surface cells for the surface hidden-line
// passes: each cell's inside pixels take its depth where it is nearer, with
// the mask bit cleared, except the pixels of the edges left out, along which
// the passes write their lines afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/raster/display_depth.h"

namespace hf::graphics {

// A cell: corners 1 to 4 in order around it (pixel column x, row y, scaled
// depth z); edge k runs from corner k to corner k + 1, edge 4 back to
// corner 1. A triangle repeats its third corner.
struct surface_fill_cell {
  std::array<float, 4> x{}, y{}, z{};
  std::array<bool, 4> edge_left_out{};
};

// Fills the cells: a pixel (c, r) whose point (c, r) lies in a cell (its
// outline included) and on none of the left-out edges of the cells given
// together takes the cell's depth there (truncated; planar over the
// triangles 1-2-3 and 1-3-4) when that is above the stored code and not
// above depth_limit. The edges' pixels are those the segment writer visits.
// Buffers that do not hold the raster are not written.
void fill_surface_cells_depth(display_raster& r, std::span<const surface_fill_cell> cells, int32_t depth_limit);

}  // namespace hf::graphics
