// The point-set fit in the pictures of the physical window: the fitted
// boundary curves and surface grid as lines in the draw picture, entered
// into and tested against the depth buffer of the display picture, and
// rendered as lit grey cells and curves into the view picture. Nothing is
// drawn while the point-set panel is closed.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/display/point_set_fit_records.h"
#include "graphics/graphics_state.h"
#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/view_raster_mapping.h"
#include "graphics/view/polyline_buffer.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// What every picture of the fit reads: the point-set array, the panel's
// answers, the physical view and the curve sampling tolerance.
struct point_set_fit_scene {
  point_set_words sets;
  const point_set_fit_source* source = nullptr;
  const physical_view_state* view = nullptr;
  const physical_view_matrix* matrix = nullptr;
  float tolerance = 0;
};

// The scene of the physical window: the point sets of the work space, the
// graphics state's panel answers and view, the tolerance of 0.2 pixel of
// the physical pane.
[[nodiscard]] point_set_fit_scene point_set_fit_scene_of(const graphics_state& g, const run::work_space& ws);

// Line pictures: the boundary curves (colour entry 6), then the grid lines
// (colour entry 5) through the polyline buffer of the physical pane.
void draw_point_set_fit(graphics_state& g, const point_set_fit_scene& f);

// Where the line pictures go: the physical pane, the polyline buffer and
// the pen (palette index).
struct point_set_fit_line_target {
  window_pane pane;
  polyline_buffer& buffer;
  std::function<void(int32_t colour)> colour;
};

// The line pictures into a target: draw_point_set_fit without the window.
void draw_point_set_fit_lines(const point_set_fit_scene& f, point_set_fit_line_target& t);

// The grid's lines, row polylines j = 1 .. N2 then column polylines i = 1 ..
// N1, mapped onto the pane.
void draw_surface_grid_lines(const point_set_fit_scene& f, const fitted_surface_grid& grid,
                             point_set_fit_line_target& t);

// Display picture, depth-fill stage: the grid cells into the mask and the
// depth buffer.
void fill_point_set_fit_depth(const point_set_fit_scene& f, display_raster& d, const raster_depth_scaling& s);

// Display picture, visible-edge stage: the grid lines (colour 5) where no
// nearer face hides them, then the boundary curves (colour 6).
void draw_point_set_fit_hidden(const point_set_fit_scene& f, const display_edge_pen& pen, const display_raster& d,
                               const raster_depth_scaling& s, int32_t interiors);

// View picture: the grid as two-sided lit grey cells, then the boundary
// curves into the image.
void render_point_set_fit_view(const point_set_fit_scene& f, render_state& rs, const view_raster& v,
                               const view_raster_mapping& m);

// The grid's cells, two projected rows at a time: each cell not wholly
// outside the image is lit and filled in grey 102 with two-sided lighting.
void render_surface_grid_view(const point_set_fit_scene& f, const fitted_surface_grid& grid, render_state& rs,
                              const view_raster& v, const view_raster_mapping& m);

}  // namespace hf::graphics
