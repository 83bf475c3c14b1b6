// The surface definitions, the point-set fit and the 3D curves of the
// display picture: read and projected once, then handed to the depth range,
// the depth-fill stage and the visible-edge stage in the same order.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/display/point_set_fit_pictures.h"
#include "graphics/graphics_state.h"
#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/surface_points_view.h"
#include "graphics/view/depth_ranges.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// One shown surface with what its passes read besides its projected points.
struct display_surface {
  view_surface_shape shape;
  std::vector<float> parameters;       // radius grids: the surface's parameter record
  std::vector<int32_t> triangles;      // trimmed: 9 words a boundary triangle, words 1-3 its points
  std::vector<int32_t> trim_chains;    // trimmed: the chains from the offset in word 22 of its block
};

// Everything of the display picture that is not the mesh: the shown
// surfaces (type above 0, display word 1, a grid record), the point-set fit
// and the shown 3D curves, each curve as (screen x, screen y, depth) records.
struct display_shown_items {
  std::vector<display_surface> surfaces;
  point_set_fit_scene fit;
  std::vector<std::vector<float>> curves;
};

// Reads and projects the shown items through the physical view.
[[nodiscard]] display_shown_items read_display_shown_items(const graphics_state& g, const run::work_space& ws,
                                                           int32_t surface_count);

// Widens the range by the surfaces by type, the point-set fit, then the curves.
void depth_range_shown_items(const display_shown_items& items, const screen_window& w, depth_range& r);

// Depth-fill stage: the surfaces by type, then the point-set fit.
void fill_shown_items_depth(const display_shown_items& items, display_raster& d, const raster_depth_scaling& s);

// Visible-edge stage: pen colour surface_colour, the surfaces' visible
// passes (interiors 1: outlines and trim chains only), the point-set fit,
// then pen colour 7 and every curve with the hidden-line test.
void draw_shown_items_hidden(const display_shown_items& items, const display_edge_pen& pen, const display_raster& d,
                             const raster_depth_scaling& s, int32_t surface_colour, int32_t interiors);

}  // namespace hf::graphics
