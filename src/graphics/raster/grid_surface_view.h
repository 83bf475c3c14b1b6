// Point-grid surfaces of the view picture: every cell of the projected
// grid filled lit, with grid lines over it, or smooth-shaded alone.
#pragma once

#include <cstdint>

#include "graphics/raster/render_lighting.h"
#include "graphics/raster/surface_grid_lines.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Cells through the face rasteriser in the surface's colour, then the odd
// interior lines in that colour (grey in grey scale) and the first, every
// second and the last line of each direction in white. A grid whose points
// do not hold nj x ni entries draws nothing.
void view_grid_surface(render_state& rs, const view_raster& v, int32_t surface_number,
                       const surface_screen_points& p, int32_t nj, int32_t ni);
// Every cell smooth-shaded, lit at each grid point from the normal averaged
// over the cells around it; no lines.
void view_grid_surface_fill(render_state& rs, const view_raster& v, int32_t surface_number,
                            const surface_screen_points& p, int32_t nj, int32_t ni);

// The visible cells of g (corners (i, j), (i, j + 1), (i + 1, j + 1),
// (i + 1, j)) under the culling test, through rasterise_shaded_face or, for
// the fill form, fill_lit_face.
void shade_grid_cells(const render_state& rs, const view_raster& v, const surface_screen_grid& g);
void fill_grid_cells(const render_state& rs, const view_raster& v, const surface_screen_grid& g);

}  // namespace hf::graphics
