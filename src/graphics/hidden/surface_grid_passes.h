// Hidden-line passes of surfaces stored as point grids: the depth passes
// fill the grid's cells block by block and write its net lines into the
// display raster; the visible passes draw the stretches of the net lines
// that still own their pixels.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/hidden/grid_net_lines.h"

namespace hf::graphics {

// The whole grid: blocks of cells filled (a block with a corner at or
// beyond the eye plane is dropped whole), then the net lines segment by
// segment (both ends below the eye plane). Nothing when the grid does not
// fit its arrays or the buffers do not hold the raster.
void draw_grid_depth_pass(const surface_point_grid& g, display_raster& r, const raster_depth_scaling& s);

// The sub-range of words 6 to 9 of the surface's parameter record (first i,
// first j, last i, last j, rounded), used only in a physical window and
// once a zoom box set it (first i not 0); else the whole grid. A last j beyond N2 is drawn as two ranges, first j .. N2
// and 1 .. last j - N2. Nothing unless first < last along both indices.
void draw_ranged_grid_depth_pass(const surface_point_grid& g, std::span<const float> parameters,
                                 bool physical_window, display_raster& r, const raster_depth_scaling& s);

// The trimmed grid's depth pass is draw_trimmed_grid_depth_pass
// (trimmed_grid_passes.h).

// The net lines of the whole grid (outline_flag not 0: the first and last
// row and column only) through the pen.
void draw_grid_visible_pass(const stretch_pen& pen, const surface_point_grid& g, const display_raster& r,
                            const raster_depth_scaling& s, int32_t outline_flag);

// The net lines of the sub-range as one range, the second index wrapping
// past N2 back to row 1.
void draw_ranged_grid_visible_pass(const stretch_pen& pen, const surface_point_grid& g,
                                   std::span<const float> parameters, bool physical_window, const display_raster& r,
                                   const raster_depth_scaling& s, int32_t outline_flag);

// The sub-range the ranged passes draw, clipped to the grid: i within 1 ..
// N1, first j within 1 .. N2, last j at most 2 N2. False when it is empty
// or inverted.
struct grid_sub_range {
  int32_t i_first = 1, j_first = 1, i_last = 1, j_last = 1;
};
[[nodiscard]] bool ranged_grid_sub_range(const surface_point_grid& g, std::span<const float> parameters,
                                         bool physical_window, grid_sub_range& out);

// Block filling shared with the trimmed pass: the cells i0 .. i1 by j0 .. j1
// of one block. The result says whether the block was filled (it met the
// raster and no corner reached the eye plane).
bool fill_grid_block(const surface_point_grid& g, int32_t i0, int32_t i1, int32_t j0, int32_t j1, display_raster& r,
                     const raster_depth_scaling& s);

}  // namespace hf::graphics
