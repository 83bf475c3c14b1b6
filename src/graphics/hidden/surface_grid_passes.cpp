// Depth and visible passes of plain and ranged surface grids over the
// display raster.
#include "graphics/hidden/surface_grid_passes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/hidden/cell_block_fill.h"

namespace hf::graphics {
namespace surface_grid_passes_detail {

// A parameter word as the nearest integer (halves away from zero), kept
// inside a range no grid reaches.
int32_t nearest_index(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::round(std::clamp(v, -1.0e9f, 1.0e9f)));
}

// The net lines of one range written after its blocks are filled.
void write_range_lines(const surface_point_grid& g, const grid_net_range& n, display_raster& r,
                       const raster_depth_scaling& s) {
  walk_grid_net(n, [&](const grid_net_segment& seg) {
    const grid_segment_ends e = grid_segment_points(g, seg, s, r.width, r.height);
    if (!(e.a.d < s.depth_limit_real) || !(e.b.d < s.depth_limit_real)) return;
    if (!segment_meets_raster(e.a, e.b, r.width, r.height)) return;
    write_surface_segment(r, e.a, e.b);
  });
}

// Blocks of the range (rows of blocks along j, within a row along i), then
// its net lines.
void depth_pass_over_range(const surface_point_grid& g, const grid_net_range& n, display_raster& r,
                           const raster_depth_scaling& s) {
  for (int32_t j0 = n.j_first; j0 < n.j_last; j0 += n.step_j) {
    const int32_t j1 = std::min(j0 + n.step_j - 1, n.j_last - 1);
    for (int32_t i0 = n.i_first; i0 < n.i_last; i0 += n.step_i) {
      const int32_t i1 = std::min(i0 + n.step_i - 1, n.i_last - 1);
      fill_grid_block(g, i0, i1, j0, j1, r, s);
    }
  }
  write_range_lines(g, n, r, s);
}

void visible_pass_over_range(const stretch_pen& pen, const surface_point_grid& g, const grid_net_range& n,
                             const display_raster& r, const raster_depth_scaling& s) {
  walk_grid_net(n, [&](const grid_net_segment& seg) {
    const grid_segment_ends e = grid_segment_points(g, seg, s, r.width, r.height);
    if (!segment_meets_raster(e.a, e.b, r.width, r.height)) return;
    if (!(e.a.d < s.depth_limit_real) || !(e.b.d < s.depth_limit_real)) return;
    draw_visible_surface_segment(pen, r, e.a, e.b);
  });
}

}  // namespace surface_grid_passes_detail

bool fill_grid_block(const surface_point_grid& g, int32_t i0, int32_t i1, int32_t j0, int32_t j1, display_raster& r,
                     const raster_depth_scaling& s) {
  const int32_t nx = i1 - i0 + 1, ny = j1 - j0 + 1;
  if (nx < 1 || ny < 1 || nx > max_block_cells_per_side || ny > max_block_cells_per_side) return false;
  std::array<block_cell, max_block_cells_per_side * max_block_cells_per_side> cells{};
  std::size_t count = 0;
  float x_min = 3.16e18f, x_max = -3.16e18f, y_min = 3.16e18f, y_max = -3.16e18f;
  for (int32_t j = j0; j <= j1; ++j) {
    for (int32_t i = i0; i <= i1; ++i) {
      block_cell& c = cells[count++];
      const std::array<std::array<int32_t, 2>, 4> corner{{{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
      for (std::size_t k = 0; k < 4; ++k) {
        const surface_raster_end p =
            surface_raster_point(g.points, g.point_number(corner[k][0], corner[k][1]), s, r.width, r.height);
        if (!(p.d < s.depth_limit_real)) return false;
        c.x[k] = p.x;
        c.y[k] = p.y;
        c.z[k] = p.d;
      }
      c.top = *std::min_element(c.y.begin(), c.y.end());
      c.bottom = *std::max_element(c.y.begin(), c.y.end());
      const auto [cx_min, cx_max] = std::minmax_element(c.x.begin(), c.x.end());
      x_min = std::min(x_min, *cx_min);
      x_max = std::max(x_max, *cx_max);
      y_min = std::min(y_min, c.top);
      y_max = std::max(y_max, c.bottom);
      c.flag = {j == j0 ? 1 : 0, i == i1 ? 1 : 0, j == j1 ? 1 : 0, i == i0 ? 1 : 0};
    }
  }
  if (!raster_box_meets(x_min, x_max, y_min, y_max, r.width, r.height)) return false;
  fill_cell_block_depth(std::span<block_cell>(cells.data(), count), nx, ny, r, s.depth_limit);
  return true;
}

bool ranged_grid_sub_range(const surface_point_grid& g, std::span<const float> parameters, bool physical_window,
                           grid_sub_range& out) {
  using namespace surface_grid_passes_detail;
  out = {1, 1, g.n1, g.n2};
  // A first i of 0 is the range the definition lays down: no zoom box has
  // narrowed the grid yet, so the whole of it is drawn.
  if (physical_window && parameters.size() >= 9 && nearest_index(parameters[5]) != 0) {
    out.i_first = std::max(nearest_index(parameters[5]), 1);
    out.j_first = std::clamp(nearest_index(parameters[6]), 1, g.n2);
    out.i_last = std::min(nearest_index(parameters[7]), g.n1);
    out.j_last = std::min(nearest_index(parameters[8]), 2 * g.n2);
  }
  return out.i_first < out.i_last && out.j_first < out.j_last;
}

void draw_grid_depth_pass(const surface_point_grid& g, display_raster& r, const raster_depth_scaling& s) {
  using namespace surface_grid_passes_detail;
  if (!g.fits() || !raster_buffers_fit(r)) return;
  depth_pass_over_range(g, grid_net_of(1, g.n1, 1, g.n2, false), r, s);
}

void draw_ranged_grid_depth_pass(const surface_point_grid& g, std::span<const float> parameters,
                                 bool physical_window, display_raster& r, const raster_depth_scaling& s) {
  using namespace surface_grid_passes_detail;
  grid_sub_range q;
  if (!g.fits() || !raster_buffers_fit(r) || !ranged_grid_sub_range(g, parameters, physical_window, q)) return;
  if (q.j_last <= g.n2) {
    depth_pass_over_range(g, grid_net_of(q.i_first, q.i_last, q.j_first, q.j_last, false), r, s);
    return;
  }
  depth_pass_over_range(g, grid_net_of(q.i_first, q.i_last, q.j_first, g.n2, false), r, s);
  depth_pass_over_range(g, grid_net_of(q.i_first, q.i_last, 1, q.j_last - g.n2, false), r, s);
}

void draw_grid_visible_pass(const stretch_pen& pen, const surface_point_grid& g, const display_raster& r,
                            const raster_depth_scaling& s, int32_t outline_flag) {
  using namespace surface_grid_passes_detail;
  if (!g.fits() || !raster_buffers_fit(r)) return;
  visible_pass_over_range(pen, g, grid_net_of(1, g.n1, 1, g.n2, outline_flag != 0), r, s);
}

void draw_ranged_grid_visible_pass(const stretch_pen& pen, const surface_point_grid& g,
                                   std::span<const float> parameters, bool physical_window, const display_raster& r,
                                   const raster_depth_scaling& s, int32_t outline_flag) {
  using namespace surface_grid_passes_detail;
  grid_sub_range q;
  if (!g.fits() || !raster_buffers_fit(r) || !ranged_grid_sub_range(g, parameters, physical_window, q)) return;
  visible_pass_over_range(pen, g, grid_net_of(q.i_first, q.i_last, q.j_first, q.j_last, outline_flag != 0), r, s);
}

}  // namespace hf::graphics
