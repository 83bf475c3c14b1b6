// What the surface renderers of the view picture share: their projected
// points, the culling test of a face or segment, the depth-tested segment
// between two points, and the grid lines of a point grid (the odd interior
// lines in the surface colour, the others in white).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "graphics/raster/render_lighting.h"
#include "graphics/raster/segment_scan.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Projected points, numbered from 0 here: image rows, columns and depths.
struct surface_screen_points {
  std::span<const float> row, column, depth;
  std::size_t size() const { return std::min({row.size(), column.size(), depth.size()}); }
};

// A grid of nj x ni points (point (i, j) is i nj + j, j fastest) and the
// visibility bits of its cells (bit i + (ni - 1) j of cell (i, j), 1
// visible). Without bits every cell is visible.
struct surface_screen_grid {
  surface_screen_points points;
  int32_t nj = 0, ni = 0;
  std::span<const int32_t> cell_bits;
  std::size_t point(int32_t i, int32_t j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(nj) + static_cast<std::size_t>(j);
  }
  bool cell_visible(int32_t i, int32_t j) const;
  // True when the counts are positive and the points (and the bits, when
  // given) hold the whole grid.
  bool fits() const;
  // The grid's points, the first nj x ni of the lists.
  std::size_t point_count() const { return static_cast<std::size_t>(nj) * static_cast<std::size_t>(ni); }
};

// Two-sided lighting on for the lifetime of the guard.
class surface_lighting_scope {
 public:
  explicit surface_lighting_scope(render_state& rs) : rs_(rs) { set_two_sided_lighting(rs_, 1); }
  ~surface_lighting_scope() { set_two_sided_lighting(rs_, 0); }
  surface_lighting_scope(const surface_lighting_scope&) = delete;
  surface_lighting_scope& operator=(const surface_lighting_scope&) = delete;

 private:
  render_state& rs_;
};

// The culling test: largest row above 0, smallest below H, largest column
// above 0, smallest below W.
template <std::size_t N>
bool surface_face_in_view(const view_raster& v, const std::array<float, N>& rows, const std::array<float, N>& columns) {
  const auto [rlo, rhi] = std::minmax_element(rows.begin(), rows.end());
  if (!(*rhi > 0.0f) || !(*rlo < static_cast<float>(v.height))) return false;
  const auto [clo, chi] = std::minmax_element(columns.begin(), columns.end());
  return *chi > 0.0f && *clo < static_cast<float>(v.width);
}

// Points a and b (indices into p) as a segment in line_pixel_values, under
// the culling test; steps is the renderer's one set of line values.
void draw_surface_segment(const view_raster& v, const render_image_state& im, const surface_screen_points& p,
                          std::size_t a, std::size_t b, line_step_values& steps);

// Lines i = 1, 3, 5, ... up to ni - 2 (segments (i, j) to (i, j + 1)) and
// j = 1, 3, ... up to nj - 2 (segments (i, j) to (i + 1, j)), each segment
// drawn where a cell beside it is visible.
void draw_odd_grid_lines(const view_raster& v, const render_image_state& im, const surface_screen_grid& g,
                         line_step_values& steps);
// The even lines and the last line of each direction, under the same rule;
// a grid without bits draws them whole, also when it has no cell.
void draw_even_grid_lines(const view_raster& v, const render_image_state& im, const surface_screen_grid& g,
                          line_step_values& steps);

}  // namespace hf::graphics
