// Hidden-line passes of trimmed surfaces sampled as a point grid with a
// bit set of shown cells, boundary triangles and trim chains: the depth
// pass of the shown cells and triangles and the visible pass of their net.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/hidden/grid_net_lines.h"

namespace hf::graphics {

// The shown cells and boundary triangles of a trimmed grid. Point arrays:
// the N1 x N2 grid, then the border points (border point p at N1 N2 + p).
struct trimmed_grid_points {
  surface_point_grid grid;
  std::span<const int32_t> cell_bits;  // bit (i - 1)(N2 - 1) + j - 1 of cell (i, j), 1 shown
  std::span<const int32_t> triangles;  // 9 words a triangle, words 1 to 3 border point numbers
  int32_t triangle_count = 0;
  // True when cell (i, j) exists and its bit is present and set.
  bool cell_shown(int32_t i, int32_t j) const;
  // The triangles the table holds (at most triangle_count).
  int32_t triangles_held() const;
  // Corner k (0 to 2) of triangle t (from 1) as a point number, false when it
  // names a point outside the arrays.
  bool triangle_corner(int32_t t, int k, int64_t& point) const;
  // Point number of border point p, false when outside the arrays.
  bool border_point(int64_t p, int64_t& point) const;
};

// Full blocks: filled, their perimeter written; partly shown blocks: each
// shown cell filled and its four edges written; then the triangles.
void draw_trimmed_grid_depth_pass(const trimmed_grid_points& t, display_raster& r,
                                     const raster_depth_scaling& s);

// outline_flag 0: the boundary triangles' edges, then the net segments next
// to shown cells or full blocks; otherwise only the trim chains (a count c
// and c border point numbers each, a count of 0 or less ends the list; a
// list without its end stops at the end of the span; chain points outside
// the arrays are skipped with their segments).
void draw_trimmed_grid_visible_pass(const stretch_pen& pen, const trimmed_grid_points& t,
                                    std::span<const int32_t> trim_chains, const display_raster& r,
                                    const raster_depth_scaling& s, int32_t outline_flag);

}  // namespace hf::graphics
