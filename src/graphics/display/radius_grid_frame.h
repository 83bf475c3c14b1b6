// The frame of a radius-grid surface's zoom window in the draw picture: the
// window's border at the lowest and the highest z of the grid, joined by
// vertical edges.
#pragma once

#include <cstdint>

#include "geometry/surfaces/surface_records.h"
#include "graphics/graphics_state.h"
#include "graphics/raster/vaz_surface_grid.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// Draws the frame of surface s in a physical window when s is a shown
// radius-grid surface with data (a data start of 0 or more) whose whole
// grid the surface index holds.
void draw_radius_grid_frame(graphics_state& g, const run::work_space& ws, int32_t surface_count, int32_t s,
                            bool physical_window);

// The frame of the window of parameter words 6 to 9 with the closure word
// 10 (nearest integers, written to closure): nothing, pen unchanged, for an
// empty window; else in white, the sides along the cyclic direction
// following the grid while closure <= 2, a straight box otherwise; the pen
// is left red.
void draw_radius_grid_box(graphics_state& g, const vaz_surface_grid& grid,
                          geometry::surface_parameter_reader parameters, int32_t& closure);

}  // namespace hf::graphics
