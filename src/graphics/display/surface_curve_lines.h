// The line pictures of the shown surface definitions and 3D curves: point
// grids, radius grids in their zoom window, facets, trimmed grids, point
// runs and point chains, all through the clipped-segment primitive.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/surfaces/surface_records.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// Screen points of a surface: v (vertical), u (horizontal), depth; a grid
// of na x nb points has point (i, j) (from 1) at entry i - 1 + na (j - 1).
struct screen_grid {
  std::span<const float> v, u, w;
  int32_t na = 0, nb = 0;
};

// Every k-th line of m lines: max(1, int(m / (3 m^0.4))).
int32_t grid_line_step(int32_t m);

// Every k-th line in each direction (interiors 0), else the fixed set of
// the type code (sphere 5, cylinder 11, cone 12, torus 14, others the
// border). Lines a fixed set names beyond the grid are skipped. Segments
// with a point at or nearer than front_clip are skipped.
void draw_point_grid_lines(graphics_state& g, const screen_grid& s, int32_t interiors, int32_t type_code,
                           float front_clip);

// The zoom window of a radius grid, second direction cyclic.
struct grid_window {
  int32_t i0 = 1, j0 = 1, i1 = 1, j1 = 1;
};
// The window of parameter words 6 to 9 (nearest integers, as the radius
// surfaces store it) in a physical window once a zoom box set it (word 6
// not 0), the whole grid elsewhere.
grid_window radius_grid_window(geometry::surface_parameter_reader parameters, const screen_grid& s,
                               bool physical_window);
// The outline (interiors not 0) or every k-th line of the window.
void draw_radius_grid_lines(graphics_state& g, const screen_grid& s, int32_t interiors, const grid_window& window,
                            float front_clip);

// Four point numbers (from 1) a facet: 1-2, 2-3, 3-4 unless 4 repeats 3 on
// the screen, 4-1. Facets naming no stored point are skipped.
void draw_quad_record_edges(graphics_state& g, std::span<const float> v, std::span<const float> u,
                            std::span<const int32_t> facets);

// Grid lines inside the cell mask (bit (i - 1)(nb - 1) + j - 1 a cell) at a
// step of at most 10, then the edges of the border triangles (three point
// numbers a triangle, counted after the na nb grid points).
void draw_sampled_grid_lines(graphics_state& g, const screen_grid& s, std::span<const int32_t> cell_mask,
                             std::span<const int32_t> triangles);

// Runs of a count c and c point numbers; a count of 0 or less ends the list.
void draw_polyline_runs(graphics_state& g, std::span<const float> v, std::span<const float> u,
                        std::span<const int32_t> runs);

// Records of (u, v, w): consecutive drawable records joined.
void draw_point_chain(graphics_state& g, std::span<const float> records, float front_clip);

}  // namespace hf::graphics
