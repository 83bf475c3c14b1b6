// The shown surfaces and 3D curves of the view picture: read and projected
// once, measured into the depth range, rendered by type, and the number
// overlays that label the picture.
#include "graphics/display/view_surface_passes.h"

#include <algorithm>
#include <cstdio>

#include "geometry/surfaces/surface_records.h"
#include "graphics/picture/shown_surface_lines.h"
#include "graphics/raster/faceted_surface_view.h"
#include "graphics/raster/grid_surface_view.h"
#include "graphics/raster/surface_renderer_choice.h"
#include "graphics/raster/trimmed_surface_view.h"
#include "graphics/raster/vaz_bands_view.h"
#include "graphics/raster/vaz_frame_view.h"
#include "graphics/raster/vaz_surface_grid.h"
#include "graphics/raster/view_overlays.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {
namespace view_surface_passes_detail {

constexpr int32_t radius_grid_type = 60;

// The trim triangles as 9-word records (words 1 to 3 the corners), the
// layout the depth range and the trimmed renderers read.
std::vector<int32_t> triangle_records(const view_surface_shape& s) {
  // Each corner triple grows to trim_triangle_words words, with zeros after the three corners. Six
  // corner words hold two triangles and give 18 words. The k + 2 bound drops an incomplete triple
  // at the end, so callers can divide the result's size by trim_triangle_words and get a whole
  // count.
  std::vector<int32_t> out;
  out.reserve(s.triangles.size() / 3 * trim_triangle_words);
  for (std::size_t k = 0; k + 2 < s.triangles.size(); k += 3) {
    out.insert(out.end(), {s.triangles[k], s.triangles[k + 1], s.triangles[k + 2]});
    out.resize(out.size() + trim_triangle_words - 3, 0);
  }
  return out;
}

// The shape's points in raster units.
struct raster_points {
  std::vector<float> row, column, depth;
  // The returned views refer to the three vectors, so this object must outlive every renderer call
  // that uses them.
  surface_screen_points view() const { return {row, column, depth}; }
};
raster_points to_raster_points(const view_surface_shape& s, const view_raster_mapping& m) {
  raster_points p;
  // The shortest of the three arrays sets the count, so a shape whose arrays differ in length is
  // cut to the points that have all three values.
  const std::size_t n = std::min({s.x.size(), s.y.size(), s.depth.size()});
  p.row.resize(n), p.column.resize(n), p.depth.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const overlay_point q = to_raster(m, {s.x[k], s.y[k], s.depth[k]});
    p.row[k] = q.row, p.column[k] = q.column, p.depth[k] = q.depth;
  }
  return p;
}

// A radius grid in its bands over the drawn range of its parameter record,
// then its frame.
bool render_radius_grid(render_state& rs, const view_raster& v, const view_raster_mapping& m,
                        const view_surface_shape& s, const raster_points& p, const view_surface_context& c) {
  // The grid is read from the work space and the frame needs the view, so without either nothing
  // is drawn and the caller doesn't count the surface.
  if (c.ws == nullptr || c.view == nullptr) return false;
  vaz_surface_grid grid;
  geometry::surface_parameter_reader parameters;
  // Both reads come before any drawing, so a surface with an unreadable grid or parameter record
  // leaves the image as it was.
  if (!read_vaz_surface_grid(*c.ws, c.surface_count, s.number, grid) ||
      !geometry::surface_parameters_of(*c.ws, s.number, parameters))
    return false;
  shade_vaz_surface(rs, s.number, {p.row, p.column, p.depth}, grid.z, parameters, grid.low, grid.high, grid.ni,
                    grid.nj, vaz_band_scale{}, true, v);
  draw_vaz_surface_frame(rs, *c.ws, c.surface_count, s.number, true, c.image_mode, v, {*c.view, m});
  return true;
}

}  // namespace view_surface_passes_detail

// The shapes hold screen coordinates, not raster ones. One scene can therefore be measured by
// depth_range_view_scene first and then rendered with a mapping passed in later.
view_scene read_view_scene(const graphics_state& g, const run::work_space& ws, int32_t surface_count) {
  view_scene s;
  s.surfaces = read_view_surface_shapes(ws, surface_count, g.view, g.matrix);
  for_each_shown_curve_chain(g, ws, [&](std::span<const float> records) {
    // The chain is copied into a vector of its own, so the scene doesn't depend on the span
    // staying valid after the callback.
    s.curves.emplace_back(records.begin(), records.end());
  });
  return s;
}

// Each surface is measured by the connectivity it is drawn from: facets, trimmed cells plus
// triangles, or the full grid. The range r is not reset here; it carries over from one call to the
// next, so the caller sets its starting value.
void depth_range_view_scene(const view_scene& s, const screen_window& w, depth_range& r) {
  using namespace view_surface_passes_detail;
  for (const view_surface_shape& f : s.surfaces) {
    if (is_polygon_surface(f.type_code)) {
      // A facet takes four words, so 8 words count as 2 facets.
      depth_range_quad_records(f.x, f.y, f.depth, f.facets, static_cast<int32_t>(f.facets.size() / 4), w, r);
    } else if (is_trimmed_surface(f.type_code)) {
      const std::vector<int32_t> t = triangle_records(f);
      depth_range_quad_grid(f.x, f.y, f.depth, f.ni, f.nj, f.kept_cells, t,
                            static_cast<int32_t>(t.size() / trim_triangle_words), w, r);
    } else {
      depth_range_surface_grid(f.x, f.y, f.depth, f.ni, f.nj, w, r, 0);
    }
  }
  for (const std::vector<float>& c : s.curves) depth_range_point_chain(c, static_cast<int32_t>(c.size() / 3), w, r);
}

void depth_range_reference_grid(const reference_grid_table& grid, depth_range& r) {
  // The table uses 8 points plus 16 for each tick group: a count of 2 gives 40. A negative count
  // clamps to 0 and a large one to the array size. reference_grid_raster_points uses the same
  // formula, so change both together.
  const auto n = static_cast<std::size_t>(std::clamp(8 + 16 * grid.tick_group_count, 0,
                                                      static_cast<int32_t>(grid.z.size())));
  depth_range_of_values(std::span<const float>(grid.z.data(), n), r);
}

// Returns how many surfaces were drawn. Surfaces without a renderer here, and radius grids that
// could not be read, are left out of the count.
int32_t render_view_surfaces(render_state& rs, const view_raster& v, const view_raster_mapping& m,
                             std::span<const view_surface_shape> surfaces, int32_t interiors,
                             const view_surface_context& c) {
  using namespace view_surface_passes_detail;
  int32_t drawn = 0;
  // The interior renderers while the switch is below 1, the outline ones
  // otherwise.
  const int32_t choice = interiors < 1 ? 0 : 1;
  for (const view_surface_shape& s : surfaces) {
    const raster_points p = to_raster_points(s, m);
    // Radius grids branch off before the renderer choice because they need the work space and view
    // from the context, which the other renderers are not given.
    if (s.type_code == radius_grid_type) {
      drawn += render_radius_grid(rs, v, m, s, p, c) ? 1 : 0;
      continue;
    }
    const surface_renderer how = choose_surface_renderer(static_cast<geometry::surface_type>(s.type_code), choice);
    const int32_t facets = static_cast<int32_t>(s.facets.size() / 4);
    switch (how) {
      case surface_renderer::faceted: view_faceted_surface(rs, v, s.number, p.view(), s.facets, facets); break;
      case surface_renderer::faceted_fill: view_faceted_surface_fill(rs, v, s.number, p.view(), s.facets, facets); break;
      case surface_renderer::trimmed:
      case surface_renderer::trimmed_fill: {
        const std::vector<int32_t> t = triangle_records(s);
        const trimmed_surface_screen screen{{p.view(), s.ni, s.nj, s.kept_cells}, t,
                                            static_cast<int32_t>(t.size() / trim_triangle_words)};
        if (how == surface_renderer::trimmed) view_trimmed_surface(rs, v, s.number, screen);
        else view_trimmed_surface_fill(rs, v, s.number, screen);
        break;
      }
      case surface_renderer::grid: view_grid_surface(rs, v, s.number, p.view(), s.ni, s.nj); break;
      case surface_renderer::grid_fill: view_grid_surface_fill(rs, v, s.number, p.view(), s.ni, s.nj); break;
      case surface_renderer::height_bands:
      // This continue belongs to the surface loop, not the switch, so it skips the increment
      // below.
      case surface_renderer::none: continue;
    }
    ++drawn;
  }
  return drawn;
}

void render_view_curves(render_state& rs, const view_raster& v, const view_raster_mapping& m,
                        std::span<const std::vector<float>> curves) {
  // The colour is set once for all curves and stays in the image state after the call; later line
  // drawing must set its own.
  set_line_colour(rs.image, 255, 255, 0);
  std::vector<overlay_point> points;
  for (const std::vector<float>& c : curves) {
    points.clear();
    for (std::size_t k = 0; k + 2 < c.size(); k += 3) points.push_back(to_raster(m, {c[k], c[k + 1], c[k + 2]}));
    // A chain with fewer than two points has no segment to draw.
    if (points.size() >= 2) view_render_pass(rs.image, v, points);
  }
}

// Point k of the result is point k of the table, so indices into the table remain valid for the
// raster points.
std::vector<overlay_point> reference_grid_raster_points(const reference_grid_table& grid,
                                                        const view_raster_mapping& m) {
  const auto n = static_cast<std::size_t>(std::clamp(8 + 16 * grid.tick_group_count, 0,
                                                      static_cast<int32_t>(grid.z.size())));
  std::vector<overlay_point> out(n);
  for (std::size_t k = 0; k < n; ++k) out[k] = to_raster(m, {grid.x[k], grid.y[k], grid.z[k]});
  return out;
}

// The hooks keep references to frame and t and a span over the surfaces, so all three must outlive
// the returned object. Each hook does nothing when the overlay inputs carry no labels.
view_overlay_hooks view_number_overlay_hooks(view_label_frame& frame, const view_model_tables& t,
                                             std::span<const view_surface_shape> surfaces) {
  view_overlay_hooks h;
  h.surface_points = [&frame, surfaces](view_overlay_inputs& in) {
    if (in.labels != nullptr) view_surface_points(frame, surfaces, *in.labels);
  };
  h.surface_numbers = [&frame, surfaces](view_overlay_inputs& in) {
    if (in.labels != nullptr) view_surfaces(frame, surfaces, *in.labels);
  };
  h.node_numbers = [&frame, &t](view_overlay_inputs& in) {
    if (in.labels != nullptr) view_node_numbers(frame, t, *in.labels);
  };
  h.element_numbers = [&frame, &t](view_overlay_inputs& in, int32_t class_code) {
    if (in.labels != nullptr) view_element_numbers(frame, t, *in.labels, class_code);
  };
  return h;
}

view_model_tables view_model_tables_of(const mesh_line_tables& t, std::span<const float> rows,
                                       std::span<const float> columns, std::span<const float> depths,
                                       std::span<const int32_t> merged) {
  view_model_tables m;
  m.rows = rows, m.columns = columns, m.depths = depths;
  m.merged_numbers = merged;
  m.picture_elements = t.faces;
  m.last_solid_face = t.n3d, m.last_shell = t.n2d, m.last_beam = t.n1d;
  m.quadratic_faces = t.quadratic_faces;
  m.last_quadratic_solid = t.quadratic_3d, m.last_quadratic_shell = t.quadratic_2d;
  // Quadratic faces take 10 words each and part rows 31, so the counts follow from the table
  // sizes.
  m.quadratic_total = static_cast<int32_t>(t.quadratic_faces.size() / 10);
  m.part_table = t.part_ranges;
  m.part_count = static_cast<int32_t>(t.part_ranges.size() / 31);
  m.material_headers = t.material_headers;
  // Kinds are kept 1dl, 2dl, 3dl, 1dq, 2dq, 3dq; the overlays read 3D first.
  const auto on = [&](std::size_t k) { return t.kinds[k] ? 1 : 0; };
  // The order becomes 3dl, 2dl, 1dl, 3dq, 2dq, 1dq, so index 2 of kinds comes first.
  m.type_display = {on(2), on(1), on(0), on(5), on(4), on(3)};
  return m;
}

shell_normal_tables shell_normal_tables_of(const mesh_line_tables& t) {
  shell_normal_tables s;
  constexpr std::size_t face_words = 6, material_words = 10, part_words = 31;
  // Only the first five of a face's six words are kept, so 12 words in give 10 out. An incomplete
  // row at the end is dropped, here and in the two loops below.
  for (std::size_t k = 0; k + face_words <= t.faces.size(); k += face_words)
    s.elements.insert(s.elements.end(), t.faces.begin() + static_cast<std::ptrdiff_t>(k),
                      t.faces.begin() + static_cast<std::ptrdiff_t>(k + 5));
  // One word per material, the fifth of its ten, so entry i belongs to material row i.
  for (std::size_t k = 0; k + material_words <= t.material_headers.size(); k += material_words)
    s.material_shown.push_back(t.material_headers[k + 4]);
  // Likewise the eleventh of a part's 31 words, in part order.
  for (std::size_t k = 0; k + part_words <= t.part_ranges.size(); k += part_words)
    s.part_shown.push_back(t.part_ranges[k + 10]);
  return s;
}

std::unique_ptr<reference_grid_table> reference_grid_in_raster(const reference_grid_table& grid,
                                                               const view_raster_mapping& m) {
  // The conversion works on a copy, so the caller's grid keeps its screen coordinates. Pass that
  // original, not this result, to reference_grid_raster_points, or the mapping is applied twice.
  auto out = std::make_unique<reference_grid_table>(grid);
  for (std::size_t k = 0; k < out->x.size(); ++k) {
    const overlay_point p = to_raster(m, {grid.x[k], grid.y[k], grid.z[k]});
    // The column goes into x and the row into y, the reverse of the row-first order of raster
    // points elsewhere in these passes.
    out->x[k] = p.column, out->y[k] = p.row, out->z[k] = p.depth;
  }
  return out;
}

std::string velocity_time_text(float time) {
  char text[32];
  // The text is right-aligned in ten columns: 0.00123 gives " 1.230E-03".
  std::snprintf(text, sizeof text, "%10.3E", static_cast<double>(time));
  std::string s(text);
  // A three-digit exponent takes the E's column.
  const std::size_t e = s.find('E');
  // An infinite or NaN time prints without an E, so the search must be checked before its position
  // is used. In " 1.230E-03" the E is at 6 and 10 - 6 - 2 leaves two digits, so it stays.
  if (e != std::string::npos && s.size() - e - 2 == 3) s.erase(e, 1);
  if (s.size() > 10) return std::string(10, '*');
  return s;
}

}  // namespace hf::graphics
