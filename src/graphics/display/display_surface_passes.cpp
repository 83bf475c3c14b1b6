// Surfaces, point-set fit and 3D curves of the display picture: their depth
// range, their depth-fill passes and their visible-edge passes by type.
#include "graphics/display/display_surface_passes.h"

#include <bit>

#include "geometry/surfaces/surface_records.h"
#include "graphics/display/point_set_fit_depth.h"
#include "graphics/hidden/facet_surface_passes.h"
#include "graphics/hidden/hidden_polylines.h"
#include "graphics/hidden/surface_grid_passes.h"
#include "graphics/hidden/trimmed_grid_passes.h"
#include "graphics/picture/shown_surface_lines.h"

namespace hf::graphics {
namespace display_surface_passes_detail {

// Picks out the surfaces whose passes also need the parameter record, which
// read_display_shown_items stores in display_surface::parameters.
bool is_radius_grid(int32_t type_code) {
  return type_code == static_cast<int32_t>(geometry::surface_type::radius_data);
}

// The aggregate takes screen y before screen x, while the depth range functions below are given x
// before y. Swapping the two here would transpose the surface in the fill and edge passes.
surface_point_arrays points_of(const view_surface_shape& s) { return {s.y, s.x, s.depth}; }
surface_point_grid grid_of(const view_surface_shape& s) { return {points_of(s), s.ni, s.nj}; }

trimmed_grid_points trimmed_of(const display_surface& s) {
  trimmed_grid_points t;
  t.grid = grid_of(s.shape);
  t.cell_bits = s.shape.kept_cells;
  t.triangles = s.triangles;
  // Counts whole 9-word records, so 18 words make 2 triangles.
  t.triangle_count = static_cast<int32_t>(s.triangles.size() / 9);
  return t;
}

surface_facet_list facets_of(const view_surface_shape& s) {
  // A facet takes 4 words, the same record size that depth_range_shown_items uses for its count.
  return {s.facets, static_cast<int32_t>(s.facets.size() / 4)};
}

// The words of the surface index from the offset held in word 22 (from 0)
// of the block at d; empty when the offset lies outside the index.
std::vector<int32_t> trim_chains_of(std::span<const int32_t> index, int32_t d) {
  // Widened to 64 bits so that the addition cannot overflow for a large d. With d = 100 the offset
  // is read from index word 122.
  const int64_t at = int64_t{d} + 22;
  if (d < 0 || at >= static_cast<int64_t>(index.size())) return {};
  const int64_t first = index[static_cast<std::size_t>(at)];
  if (first < 0 || first >= static_cast<int64_t>(index.size())) return {};
  // Copies from the chain start to the end of the whole index, not just this surface's part,
  // because no length is read here. An offset of 400 gives word 400 and everything after it.
  return {index.begin() + first, index.end()};
}

}  // namespace display_surface_passes_detail

// Collects the items once so that the range, fill and edge stages work on the same projected
// points. Surfaces keep the order in which read_view_surface_shapes returns them.
display_shown_items read_display_shown_items(const graphics_state& g, const run::work_space& ws,
                                             int32_t surface_count) {
  using namespace display_surface_passes_detail;
  display_shown_items items;
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  for (view_surface_shape& shape : read_view_surface_shapes(ws, surface_count, g.view, g.matrix)) {
    display_surface s;
    if (is_radius_grid(shape.type_code)) {
      geometry::surface_parameter_reader p;
      // A radius grid without a readable parameter record is left out here, and so takes no part
      // in any of the three stages.
      if (!geometry::surface_parameters_of(ws, shape.number, p)) continue;
      // The integer words carry float bit patterns; a numeric conversion would give wrong values.
      for (const int32_t w : p.words) s.parameters.push_back(std::bit_cast<float>(w));
    } else if (is_trimmed_surface(shape.type_code)) {
      // Widens each 3-word triangle to the 9-word record the trimmed passes take, with the last 6
      // words zero. Six input words become 18, and a leftover of one or two words is ignored.
      for (std::size_t k = 0; k + 3 <= shape.triangles.size(); k += 3) {
        s.triangles.insert(s.triangles.end(), shape.triangles.begin() + static_cast<std::ptrdiff_t>(k),
                           shape.triangles.begin() + static_cast<std::ptrdiff_t>(k + 3));
        s.triangles.insert(s.triangles.end(), 6, 0);
      }
      geometry::surface_header_reader h;
      // When the header cannot be read, the surface is still kept, with trim_chains empty.
      if (geometry::surface_header_of(ws, shape.number, h)) s.trim_chains = trim_chains_of(index, h.grid_position());
    }
    // The shape is moved last because the branches above still read its type, number and
    // triangles.
    s.shape = std::move(shape);
    items.surfaces.push_back(std::move(s));
  }
  items.fit = point_set_fit_scene_of(g, ws);
  for_each_shown_curve_chain(g, ws, [&items](std::span<const float> records) {
    items.curves.emplace_back(records.begin(), records.end());
  });
  return items;
}

// Only widens r, so the caller sets its starting value. The type tests run in the same order as in
// the fill and edge stages, with the plain grid as the fallback; a new surface type needs a branch
// in all three.
void depth_range_shown_items(const display_shown_items& items, const screen_window& w, depth_range& r) {
  using namespace display_surface_passes_detail;
  for (const display_surface& s : items.surfaces) {
    const view_surface_shape& p = s.shape;
    if (is_polygon_surface(p.type_code)) {
      depth_range_quad_records(p.x, p.y, p.depth, p.facets, static_cast<int32_t>(p.facets.size() / 4), w, r);
    } else if (is_trimmed_surface(p.type_code)) {
      depth_range_quad_grid(p.x, p.y, p.depth, p.ni, p.nj, p.kept_cells, s.triangles,
                            static_cast<int32_t>(s.triangles.size() / 9), w, r);
    } else if (is_radius_grid(p.type_code)) {
      depth_range_surface_window(p.x, p.y, p.depth, p.ni, p.nj, s.parameters, true, w, r, 0);
    } else {
      depth_range_surface_grid(p.x, p.y, p.depth, p.ni, p.nj, w, r, 0);
    }
  }
  // All three pointers are dereferenced in the call, so a scene lacking one of them adds nothing
  // to the range.
  if (items.fit.source != nullptr && items.fit.view != nullptr && items.fit.matrix != nullptr) {
    depth_range_point_set_fit(items.fit.sets, *items.fit.source, *items.fit.view, *items.fit.matrix,
                              items.fit.tolerance, r);
  }
  for (const std::vector<float>& c : items.curves) {
    // Three floats make one point: a curve of 12 floats is a chain of 4.
    depth_range_point_chain(c, static_cast<int32_t>(c.size() / 3), w, r);
  }
}

// Curves are left out because they are lines: they are tested against the depths later but hide
// nothing themselves.
void fill_shown_items_depth(const display_shown_items& items, display_raster& d, const raster_depth_scaling& s) {
  using namespace display_surface_passes_detail;
  for (const display_surface& f : items.surfaces) {
    const view_surface_shape& p = f.shape;
    if (is_polygon_surface(p.type_code)) {
      draw_facet_depth_pass(points_of(p), facets_of(p), d, s);
    } else if (is_trimmed_surface(p.type_code)) {
      draw_trimmed_grid_depth_pass(trimmed_of(f), d, s);
    } else if (is_radius_grid(p.type_code)) {
      draw_ranged_grid_depth_pass(grid_of(p), f.parameters, true, d, s);
    } else {
      draw_grid_depth_pass(grid_of(p), d, s);
    }
  }
  fill_point_set_fit_depth(items.fit, d, s);
}

// Reads the depths without changing them, so the fill stage must have run on d with the same
// scaling s beforehand.
void draw_shown_items_hidden(const display_shown_items& items, const display_edge_pen& pen, const display_raster& d,
                             const raster_depth_scaling& s, int32_t surface_colour, int32_t interiors) {
  using namespace display_surface_passes_detail;
  pen.colour(surface_colour);
  for (const display_surface& f : items.surfaces) {
    const view_surface_shape& p = f.shape;
    if (is_polygon_surface(p.type_code)) {
      // Facets take no interiors argument, so that switch does not alter how polygon surfaces are
      // drawn.
      draw_facet_visible_pass(pen.pen, points_of(p), facets_of(p), d, s);
    } else if (is_trimmed_surface(p.type_code)) {
      draw_trimmed_grid_visible_pass(pen.pen, trimmed_of(f), f.trim_chains, d, s, interiors);
    } else if (is_radius_grid(p.type_code)) {
      draw_ranged_grid_visible_pass(pen.pen, grid_of(p), f.parameters, true, d, s, interiors);
    } else {
      draw_grid_visible_pass(pen.pen, grid_of(p), d, s, interiors);
    }
  }
  draw_point_set_fit_hidden(items.fit, pen, d, s, interiors);
  // Set after the fit, which also receives the pen, so the curves do not depend on the colour in
  // force before.
  pen.colour(7);
  for (const std::vector<float>& c : items.curves) {
    draw_polyline_hidden(pen.pen, d, s, c, static_cast<int32_t>(c.size() / 3));
  }
}

}  // namespace hf::graphics
