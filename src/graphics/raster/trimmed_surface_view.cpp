// Trimmed surfaces of the view picture: visible grid cells and trim
// triangles lit and edged, or filled smooth-shaded alone.
#include "graphics/raster/trimmed_surface_view.h"

#include <algorithm>
#include <optional>

#include "graphics/raster/grid_surface_view.h"
#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/lit_triangle.h"
#include "graphics/raster/surface_colours.h"

namespace hf::graphics {
namespace trimmed_surface_view_detail {

// The point indices (from 0) of triangle k's corners; empty when a corner
// names no trim point of the lists.
std::optional<std::array<std::size_t, 3>> triangle_points(const trimmed_surface_screen& s, std::size_t k) {
  // Trim points follow the grid points in the same lists, so corner number q lands at
  // point_count() + q - 1: with a 4 by 3 grid, q = 1 is index 12.
  std::array<std::size_t, 3> point{};
  const std::size_t trim_start = s.grid.point_count();
  for (std::size_t c = 0; c < 3; ++c) {
    const int32_t q = s.triangles[k * trim_triangle_words + c];
    // Tested before the cast: a negative q would become a huge unsigned value, and q = 0 would
    // pick the last grid point.
    if (q < 1) return std::nullopt;
    point[c] = trim_start + static_cast<std::size_t>(q) - 1;
    if (point[c] >= s.grid.points.size()) return std::nullopt;
  }
  return point;
}

std::size_t triangles_held(const trimmed_surface_screen& s) {
  if (s.triangle_count < 1) return 0;
  // The stated count is capped by the whole records in the span, so triangle_points can read
  // record k without a check of its own: a count of 5 over 20 words gives 2.
  return std::min(static_cast<std::size_t>(s.triangle_count), s.triangles.size() / trim_triangle_words);
}

}  // namespace trimmed_surface_view_detail

void view_trimmed_surface(render_state& rs, const view_raster& v, int32_t surface_number,
                          const trimmed_surface_screen& s) {
  using namespace trimmed_surface_view_detail;
  const surface_screen_grid& g = s.grid;
  if (rs.image.colour_model == 0 || !g.fits()) return;
  const surface_screen_points& p = g.points;
  const std::size_t count = triangles_held(s);
  const surface_lighting_scope two_sided(rs);
  // Kept for the odd grid lines, which are drawn only after the faces.
  const surface_rgb colour = apply_surface_colour(rs, surface_number);
  shade_grid_cells(rs, v, g);
  // Faces go in before the lines, so the edges need a second pass over the same triangles. A
  // triangle outside the view is dropped here, yet its edges are still handed to the segment
  // drawing below.
  for (std::size_t k = 0; k < count; ++k) {
    const auto corners = triangle_points(s, k);
    if (!corners) continue;
    lit_triangle t;
    for (std::size_t c = 0; c < 3; ++c) {
      t.row[c] = p.row[(*corners)[c]];
      t.column[c] = p.column[(*corners)[c]];
      t.depth[c] = p.depth[(*corners)[c]];
    }
    if (!surface_face_in_view(v, t.row, t.column)) continue;
    const auto [lo, hi] = std::minmax_element(t.column.begin(), t.column.end());
    t.smallest_column = *lo;
    t.largest_column = *hi;
    rasterise_lit_triangle(rs, v, t);
  }
  line_step_values steps;
  // The line calls take no colour argument and rely on the one last set in rs, so the odd lines
  // must come before the switch to white, which then holds for the triangle edges and the even
  // lines.
  set_surface_line_colour(rs, colour);
  draw_odd_grid_lines(v, rs.image, g, steps);
  set_white_line_colour(rs);
  for (std::size_t k = 0; k < count; ++k) {
    const auto corners = triangle_points(s, k);
    if (!corners) continue;
    const std::array<std::size_t, 3>& q = *corners;
    draw_surface_segment(v, rs.image, p, q[0], q[1], steps);
    draw_surface_segment(v, rs.image, p, q[1], q[2], steps);
    draw_surface_segment(v, rs.image, p, q[2], q[0], steps);
  }
  draw_even_grid_lines(v, rs.image, g, steps);
}

void view_trimmed_surface_fill(render_state& rs, const view_raster& v, int32_t surface_number,
                               const trimmed_surface_screen& s) {
  using namespace trimmed_surface_view_detail;
  const surface_screen_grid& g = s.grid;
  if (rs.image.colour_model == 0 || !g.fits()) return;
  const surface_screen_points& p = g.points;
  const surface_lighting_scope two_sided(rs);
  apply_surface_colour(rs, surface_number);
  fill_grid_cells(rs, v, g);
  const std::size_t count = triangles_held(s);
  for (std::size_t k = 0; k < count; ++k) {
    const auto corners = triangle_points(s, k);
    if (!corners) continue;
    lit_corners face;
    for (std::size_t c = 0; c < 4; ++c) {
      // Corners 0, 1, 2, 3 read points 0, 1, 2, 2, so the fourth side has no length.
      const std::size_t i = (*corners)[std::min<std::size_t>(c, 2)];
      face.row[c] = p.row[i];
      face.column[c] = p.column[i];
      face.depth[c] = p.depth[i];
    }
    if (!surface_face_in_view(v, face.row, face.column)) continue;
    const auto [lo, hi] = std::minmax_element(face.column.begin(), face.column.end());
    fill_lit_face(rs, v, face, *lo, *hi);
  }
}

}  // namespace hf::graphics
