// Zoom-window frame of the radius-grid surfaces.
#include "graphics/display/radius_grid_frame.h"

#include <array>

#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace radius_grid_frame_detail {

screen_point project(const graphics_state& g, float x, float y, float z) {
  return project_point_to_screen(g.view, g.matrix, x, y, z, g.view.perspective_angle, g.view.zoom_factor);
}

void segment(graphics_state& g, const screen_point& a, const screen_point& b) {
  draw_clipped_segment(g, a.u, a.v, b.u, b.v);
}

}  // namespace radius_grid_frame_detail

void draw_radius_grid_frame(graphics_state& g, const run::work_space& ws, int32_t surface_count, int32_t s,
                            bool physical_window) {
  if (!physical_window) return;
  vaz_surface_grid grid;
  if (!read_vaz_surface_grid(ws, surface_count, s, grid)) return;
  geometry::surface_parameter_reader parameters;
  if (!geometry::surface_parameters_of(ws, s, parameters)) return;
  int32_t closure = 0;
  draw_radius_grid_box(g, grid, parameters, closure);
}

void draw_radius_grid_box(graphics_state& g, const vaz_surface_grid& grid,
                          geometry::surface_parameter_reader parameters, int32_t& closure) {
  using namespace radius_grid_frame_detail;
  const auto word = [&](int k) { return geometry::signed_whole_number(parameters.real(k)); };
  // Written before the window is checked, so the caller gets the closure word even when nothing is
  // drawn.
  closure = word(10);
  const int32_t i0 = word(6), j0 = word(7), i1 = word(8), j1 = word(9);
  if (!(i0 < i1 && j0 < j1)) return;
  // A window outside the grid draws nothing: its corners name no point.
  if (i0 < 1 || j0 < 1 || i1 > grid.ni || grid.nj < 1) return;
  const auto at = [&](int32_t i, int32_t j) {
    return static_cast<std::size_t>(int64_t{vaz_grid_row(j, grid.nj) - 1} * grid.ni + i - 1);
  };
  if (grid.x.size() < static_cast<std::size_t>(grid.ni) * static_cast<std::size_t>(grid.nj)) return;
  // The pen is changed only after the last early return, which is what leaves it untouched for a
  // window that is not drawn.
  set_pen_colour(g, 1);
  const std::array<float, 2> levels{grid.low, grid.high};
  if (closure <= 2) {
    // Four polylines, at i1 and i0 on both levels, run through each grid point from j0 to j1. With
    // j0 = 3 and j1 = 5 each has two segments.
    for (const int32_t i : {i1, i0}) {
      for (const float z : levels) {
        screen_point prev = project(g, grid.x[at(i, j0)], grid.y[at(i, j0)], z);
        for (int32_t j = j0 + 1; j <= j1; ++j) {
          const screen_point p = project(g, grid.x[at(i, j)], grid.y[at(i, j)], z);
          segment(g, prev, p);
          prev = p;
        }
      }
    }
  }
  std::array<screen_point, 8> c;
  // Corners 1 to 4 take this order at the low level and 5 to 8 repeat it at the high one, so a
  // corner and the one above it differ by 4. The edge tables rely on this numbering.
  const std::array<std::array<int32_t, 2>, 4> corners{{{i0, j0}, {i1, j0}, {i0, j1}, {i1, j1}}};
  for (std::size_t l = 0; l < 2; ++l)
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t p = at(corners[k][0], corners[k][1]);
      c[4 * l + k] = project(g, grid.x[p], grid.y[p], levels[l]);
    }
  // Only the sides along i and the verticals are listed, since the polylines above have drawn the
  // sides along j.
  static constexpr int open_edges[8][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
  // Each ring runs 1, 2, 4, 3 because corner 3 is (i0, j1) and corner 4 is (i1, j1); going 2 to 3
  // would draw a diagonal.
  static constexpr int box_edges[12][2] = {{1, 2}, {2, 4}, {4, 3}, {3, 1}, {5, 6}, {6, 8},
                                           {8, 7}, {7, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
  if (closure <= 2) {
    for (const auto& e : open_edges) segment(g, c[static_cast<std::size_t>(e[0] - 1)], c[static_cast<std::size_t>(e[1] - 1)]);
  } else {
    for (const auto& e : box_edges) segment(g, c[static_cast<std::size_t>(e[0] - 1)], c[static_cast<std::size_t>(e[1] - 1)]);
  }
  set_pen_colour(g, 2);
}

}  // namespace hf::graphics
