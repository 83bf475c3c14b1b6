// Surfaces and 3D curves of the draw picture, projected through the
// physical view and drawn with the surface and curve line routines.
#include "graphics/picture/shown_surface_lines.h"

#include <bit>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/display/radius_grid_frame.h"
#include "graphics/display/surface_curve_lines.h"
#include "graphics/raster/surface_points_view.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {

// Draws the shown surfaces and 3D curves as lines, after their points have been projected through
// the physical view. Surfaces arrive already projected and are sent by type code to the facet,
// trimmed, radius or point grid routine. Curves are read from the work space, projected here and
// handed on as chains, so a caller can use for_each_shown_curve_chain for something other than
// drawing.
int32_t draw_shown_surfaces(graphics_state& g, const run::work_space& ws, int32_t surface_count, int32_t interiors,
                            bool physical_window) {
  const float front = g.picture.front_clip_depth;
  int32_t drawn = 0;
  for (const view_surface_shape& s : read_view_surface_shapes(ws, surface_count, g.view, g.matrix)) {
    const screen_grid grid{s.y, s.x, s.depth, s.ni, s.nj};
    if (is_polygon_surface(s.type_code)) {
      // The facet edges; with interiors off the surface keeps no point runs
      // of its own, so its facets stand for them.
      draw_quad_record_edges(g, s.y, s.x, s.facets);
    } else if (is_trimmed_surface(s.type_code)) {
      if (interiors != 1) draw_sampled_grid_lines(g, grid, s.kept_cells, s.triangles);
    } else if (s.type_code == static_cast<int32_t>(geometry::surface_type::radius_data)) {
      geometry::surface_parameter_reader parameters;
      // A radius surface without readable parameters has no zoom window; it is skipped before the
      // counter and is not part of the result.
      if (!geometry::surface_parameters_of(ws, s.number, parameters)) continue;
      draw_radius_grid_lines(g, grid, interiors, radius_grid_window(parameters, grid, physical_window), front);
      draw_radius_grid_frame(g, ws, surface_count, s.number, physical_window);
    } else {
      draw_point_grid_lines(g, grid, interiors, s.type_code, front);
    }
    ++drawn;
  }
  return drawn;
}

int32_t for_each_shown_curve_chain(const graphics_state& g, const run::work_space& ws,
                                   const std::function<void(std::span<const float> records)>& chain) {
  const std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  int32_t visited = 0;
  // One buffer serves all curves, so the span given to chain is valid only during that call; a
  // callback that needs the points later must copy them.
  std::vector<float> records;
  for (int32_t c = 1; c <= geometry::curve3d_table_count(ws); ++c) {
    geometry::curve3d_reader curve;
    if (!geometry::curve3d_record_of(ws, c, curve) || curve.point_count() <= 0 || curve.display_flag() != 1) continue;
    const int64_t first = curve.point_position(), n = curve.point_count();
    // Each point takes three words: first = 10 and n = 4 need an array of at least 22. The sum is
    // formed in 64 bits so that a large count cannot overflow; a curve that does not fit is
    // skipped and not counted.
    if (first < 0 || first + 3 * n > static_cast<int64_t>(points.size())) continue;
    records.assign(static_cast<std::size_t>(3 * n), 0.0f);
    for (int64_t p = 0; p < n; ++p) {
      // The integer array holds the bit patterns of floats, so they are reinterpreted, not
      // converted. For p = 2 and d = 1 the word at first + 7 is read.
      const auto at = [&](int64_t d) { return std::bit_cast<float>(points[static_cast<std::size_t>(first + 3 * p + d)]); };
      const screen_point q =
          project_point_to_screen(g.view, g.matrix, at(0), at(1), at(2), g.view.perspective_angle, g.view.zoom_factor);
      const auto k = static_cast<std::size_t>(3 * p);
      records[k] = q.u, records[k + 1] = q.v, records[k + 2] = q.depth;
    }
    chain(records);
    ++visited;
  }
  return visited;
}

int32_t draw_shown_curves(graphics_state& g, const run::work_space& ws) {
  // The front depth is read anew for each chain, and the count of visited curves serves as the
  // count drawn.
  return for_each_shown_curve_chain(
      g, ws, [&g](std::span<const float> records) { draw_point_chain(g, records, g.picture.front_clip_depth); });
}

}  // namespace hf::graphics
