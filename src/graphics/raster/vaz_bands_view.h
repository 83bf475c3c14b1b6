// VAZ radius surfaces of the view picture shaded in height bands: each grid
// vertex is lit once per colour of the band scale, and each cell is filled
// smooth-shaded with the band chosen pixel by pixel from the height.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/surfaces/surface_records.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/vaz_surface_grid.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

inline constexpr int32_t max_vaz_bands = 20;
// Columns of a strip, whose vertices keep their lit colours for two rows.
inline constexpr int32_t vaz_strip_columns = 512;

// The band colours (fractions): colour 1 below the bands, colour count above
// them, the others the equal bands between the bounds. The default is the
// scale before any colour scale command.
struct vaz_band_scale {
  int32_t count = 7;
  float low_bound = 0.25f, high_bound = 0.75f;
  std::array<colour_triple, max_vaz_bands> colours{{{0.5f, 0.0f, 0.0f},
                                                    {0.25f, 0.25f, 0.25f},
                                                    {0.35f, 0.35f, 0.35f},
                                                    {0.45f, 0.45f, 0.45f},
                                                    {0.55f, 0.55f, 0.55f},
                                                    {0.65f, 0.65f, 0.65f},
                                                    {0.5f, 0.0f, 0.0f}}};
};

// Band limits a <= b over the data range low .. high: the part of it inside
// the scale's bounds, or its middle half when the two do not overlap.
struct vaz_band_limits {
  float a = 0, b = 0;
};
vaz_band_limits vaz_band_limits_of(float low, float high, float bottom, float top);

// Band 1 .. count of height h.
int32_t vaz_band_of(float h, const vaz_band_limits& limits, int32_t count);

// One grid cell on the screen: corners (i, j), (i + 1, j), (i + 1, j + 1),
// (i, j + 1) with their rows, columns, depths and heights, and each corner's
// lit colour of every band (colours[band][corner]).
struct vaz_cell {
  std::array<float, 4> row{}, column{}, depth{}, height{};
  vaz_band_limits limits;
  int32_t bands = 1;
  std::array<std::array<colour_triple, 4>, max_vaz_bands> colours{};
};

// Fills the cell over columns first_column .. last_column like
// fill_lit_quad: with lighting on, colour models 1, 2 and 4 take at each
// pixel the band of its interpolated height, model 3 the grey of band 1;
// with lighting off the flat surface colour. The corners are reordered.
void scan_vaz_cell(const render_state& rs, const view_raster& v, vaz_cell& cell, float first_column,
                   float last_column);

// The projected grid: row, column and depth of point (i, j) at
// (j - 1) NI + i - 1.
struct vaz_projected_grid {
  std::span<const float> row, column, depth;
};

// Shades the NI x NJ grid of surface s in bands of the heights (the grid's
// z). In a physical window the range of the parameter record (clipped to
// the grid, j wrapping once across the seam), elsewhere the whole grid. A
// grid whose arrays hold fewer than NI x NJ points draws nothing. Two-sided
// lighting is on while the cells are drawn.
void shade_vaz_surface(render_state& rs, int32_t s, const vaz_projected_grid& projected,
                       std::span<const float> heights, geometry::surface_parameter_reader parameters, float low,
                       float high, int32_t ni, int32_t nj, const vaz_band_scale& scale, bool in_physical_window,
                       const view_raster& v);

}  // namespace hf::graphics
