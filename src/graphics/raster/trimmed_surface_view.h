// Trimmed surfaces of the view picture (trimmed NURBS and trimmed IGES): the
// visible cells of the projected grid and the triangles between the trim
// points, lit with the grid and triangle edges over them, or smooth-shaded.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/trimmed/trimmed_record.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/surface_grid_lines.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// The inputs as the stored trimmed record holds them, its points projected:
// nj = N1, ni = N2, the NV points (the grid, then the extra vertices as trim
// points), the cell mask (its trimmed_cell_bit of record cell (j + 1, i + 1)
// is the bit i + (ni - 1) j of cell (i, j) here) and the triangle records:
// 9 words each, words 1 to 3 the trim point numbers q (from 1) of the
// corners; trim point q is point nj ni + q of the lists.
inline constexpr auto trim_triangle_words = static_cast<std::size_t>(geometry::trimmed::trimmed_triangle_words);

// A trimmed surface: the grid with its cell bits, and the triangles.
struct trimmed_surface_screen {
  surface_screen_grid grid;
  std::span<const int32_t> triangles;
  int32_t triangle_count = 0;
};

// Visible cells through rasterise_shaded_face, triangles through
// rasterise_lit_triangle; then the odd grid lines beside a visible cell in
// the surface colour (grey in grey scale), and in white the triangle edges
// and the even and last grid lines beside a visible cell. Nothing when the
// lists or bits do not hold the grid; a triangle naming a point outside the
// lists is skipped, records beyond the span are not read.
void view_trimmed_surface(render_state& rs, const view_raster& v, int32_t surface_number,
                          const trimmed_surface_screen& s);
// The same faces through fill_lit_face (a triangle as a face whose fourth
// corner repeats its third); no lines.
void view_trimmed_surface_fill(render_state& rs, const view_raster& v, int32_t surface_number,
                               const trimmed_surface_screen& s);

}  // namespace hf::graphics
