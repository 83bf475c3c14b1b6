// The pictures of the point-set fit.
#include "graphics/display/point_set_fit_pictures.h"

#include "graphics/display/point_set_fit_depth.h"

namespace hf::graphics {

point_set_fit_scene point_set_fit_scene_of(const graphics_state& g, const run::work_space& ws) {
  point_set_fit_scene f;
  f.sets.words = ws.array(run::ws_slot::point_sets);
  f.source = &g.point_set_fit;
  f.view = &g.view;
  f.matrix = &g.matrix;
  f.tolerance = fit_curve_tolerance(g.view, g.view.axis_scales, g.physical_pane.width());
  return f;
}

void draw_point_set_fit(graphics_state&, const point_set_fit_scene&) {}

void fill_point_set_fit_depth(const point_set_fit_scene&, display_raster&, const raster_depth_scaling&) {}

void draw_point_set_fit_hidden(const point_set_fit_scene&, const display_edge_pen&, const display_raster&,
                               const raster_depth_scaling&, int32_t) {}

void render_point_set_fit_view(const point_set_fit_scene&, render_state&, const view_raster&,
                               const view_raster_mapping&) {}

}  // namespace hf::graphics
