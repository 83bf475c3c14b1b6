// Zoom windows of the radius-grid surfaces: the block of grid cells that a
// zoom box covers, stored in each shown surface's parameter record, the
// model extent those blocks cover, and the extent of one surface.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// Parameter words (from 1) of a radius-grid surface as the surface
// definition stores them.
namespace radius_zoom_word {
inline constexpr int parameter_position = 5;  // integer: second-direction values after nu of the first
inline constexpr int window = 6;              // 6-9: i0, j0, i1, j1
inline constexpr int closure = 10;            // above 2: never closed
inline constexpr int border_extent = 17;      // 17-20: x min, x max, y min, y max
}  // namespace radius_zoom_word

struct grid_index_window {
  int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
  bool empty() const { return !(i0 < i1 && j0 < j1); }
};

// Screen box (0 to 1): x min, y min, x max, y max.
struct zoom_window_box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The cells of the ranges (i from..to, j from..to, j cyclic modulo nv)
// wholly inside the box when there are any, else all that touch it; the
// screen arrays hold y (row) and x of the nu x nv points.
grid_index_window scan_grid_cells_in_box(std::span<const float> sy, std::span<const float> sx, int32_t nu, int32_t nv,
                                         int32_t i_from, int32_t i_to, int32_t j_from, int32_t j_to,
                                         const zoom_window_box& box);

// Widens (x min, x max, y min, y max) over the window's border points.
void radius_grid_window_extent(std::span<const float> x, std::span<const float> y, int32_t nu, int32_t nv,
                               const grid_index_window& w, std::array<float, 4>& extent);

// Sets the zoom window of every shown radius-grid surface with data (a
// data start of 0 or more) and widens the outputs (x, y and z min and max)
// by the covered extents. Returns the view action flag: 1 when any such
// surface took part, else 0.
int32_t find_radius_grid_zoom_windows(run::work_space& ws, int32_t surface_count, const physical_view_state& view,
                                      const physical_view_matrix& matrix, bool physical_window,
                                      const zoom_window_box& box, std::array<float, 3>& low, std::array<float, 3>& high);

// Widens low and high by surface s's extent, its zoom window's in a
// physical window when one is set.
void accumulate_radius_grid_extent(const run::work_space& ws, int32_t s, bool physical_window,
                                   std::array<float, 3>& low, std::array<float, 3>& high);

}  // namespace hf::graphics
