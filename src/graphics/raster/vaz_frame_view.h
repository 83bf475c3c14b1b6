// The frame of a VAZ radius surface in the view picture: a box from the
// lowest to the highest height around the drawn part of the grid, drawn with
// the depth test; with frame codes up to 2 its sides along j follow the grid.
#pragma once

#include <cstdint>

#include "graphics/graphics_state.h"
#include "graphics/raster/axis_triad_view.h"
#include "graphics/raster/vaz_surface_grid.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// How a model point reaches the raster in the view picture: through the
// view (its matrix rebuilt from it, its perspective and zoom) to screen
// coordinates, then the normalisation of the picture.
struct view_point_mapping {
  const physical_view_state& view;
  view_raster_mapping norm;
};

// The corner pairs of the box, corners 1 to 4 at the lowest height ((i1,
// j1), (i2, j1), (i1, j2), (i2, j2)) and 5 to 8 above them: all 12 edges,
// or the 8 that are not sides along j.
inline constexpr std::array<std::array<int32_t, 2>, 12> vaz_frame_edges_12{
    {{1, 2}, {2, 4}, {4, 3}, {3, 1}, {5, 6}, {6, 8}, {8, 7}, {7, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}}};
inline constexpr std::array<std::array<int32_t, 2>, 8> vaz_frame_edges_8{
    {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}}};

// Draws the frame of surface s (1 to surface_count) when the picture is in
// a physical window and s is a shown VAZ surface whose block lies inside
// its table; image_mode 0 (screen) draws white, 1 and 2 (raster picture
// files) black. Nothing otherwise.
void draw_vaz_surface_frame(render_state& rs, const run::work_space& ws, int32_t surface_count, int32_t s,
                            bool in_physical_window, int32_t image_mode, const view_raster& v,
                            const view_point_mapping& mapping);

// The frame of a grid read by read_vaz_surface_grid, over the range of its
// parameter record; nothing when the range is empty.
void draw_vaz_frame(render_state& rs, const vaz_surface_grid& grid, geometry::surface_parameter_reader parameters,
                    int32_t image_mode, const view_raster& v, const view_point_mapping& mapping);

}  // namespace hf::graphics
