// Point-grid surfaces of the view picture: the cells of the projected grid
// through the face rasteriser with the grid drawn over them, and the smooth
// twin lit at the grid points and filled through fill_lit_quad.
#include "graphics/raster/grid_surface_view.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/shaded_face.h"
#include "graphics/raster/surface_colours.h"

namespace hf::graphics {
namespace grid_surface_view_detail {

// The point indices are kept beside the positions so that neighbouring cells can share one normal
// and one colour per grid point.
struct grid_cell_corners {
  std::array<std::size_t, 4> point{};
  std::array<float, 4> row{}, column{}, depth{};
};

// Goes around the cell, so consecutive corners share an edge: cell (0, 0) gives (0, 0), (0, 1),
// (1, 1), (1, 0). Row by row order would cross the outline over itself. Needs i at most ni - 2 and
// j at most nj - 2, because the next row and column are read.
grid_cell_corners grid_cell_at(const surface_screen_grid& g, int32_t i, int32_t j) {
  grid_cell_corners c;
  c.point = {g.point(i, j), g.point(i, j + 1), g.point(i + 1, j + 1), g.point(i + 1, j)};
  for (std::size_t k = 0; k < 4; ++k) {
    c.row[k] = g.points.row[c.point[k]];
    c.column[k] = g.points.column[c.point[k]];
    c.depth[k] = g.points.depth[c.point[k]];
  }
  return c;
}

std::pair<float, float> grid_cell_columns(const std::array<float, 4>& column) {
  const auto [lo, hi] = std::minmax_element(column.begin(), column.end());
  return {*lo, *hi};
}

// The normal at each corner of a cell as fill_lit_face forms it: edge
// vectors (signed row, column, scaled depth), outgoing x incoming, given as
// (column, row, depth) components; zero where an edge has no length.
std::array<colour_triple, 4> grid_cell_normals(const lighting_parameters& l, const grid_cell_corners& c) {
  std::array<colour_triple, 4> edge{};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    // Edge k leaves corner k, and edge 3 returns to corner 0. A negative orientation sign flips
    // the row component and with it the direction of a flat cell's normal.
    edge[k] = {(c.row[n] - c.row[k]) * l.orientation_sign, c.column[n] - c.column[k],
               (c.depth[n] - c.depth[k]) * l.depth_scale};
  }
  std::array<colour_triple, 4> normal{};
  for (std::size_t k = 0; k < 4; ++k) {
    const colour_triple& out = edge[k];
    // Adding 3 steps back one corner without going below zero in unsigned arithmetic: corner 0
    // takes edge 3 as its incoming edge.
    const colour_triple& in = edge[(k + 3) % 4];
    const colour_triple n{out[1] * in[2] - out[2] * in[1], out[2] * in[0] - out[0] * in[2],
                          out[0] * in[1] - out[1] * in[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The first two components swap places, from (row, column, depth) to (column, row, depth). A
    // flat unit cell with sign 1 has edge 0 = (0, 1, 0) and edge 3 = (-1, 0, 0) at its first
    // corner, giving (0, 0, 1). A zero or non-finite length leaves the zero normal.
    if (len > 0.0f && std::isfinite(len)) normal[k] = {n[1] / len, n[0] / len, n[2] / len};
  }
  return normal;
}

// Exact comparison works because a missing normal is stored as literal zeros, not as a rounded
// result.
bool grid_normal_missing(const colour_triple& n) { return n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f; }

}  // namespace grid_surface_view_detail

// Uses the colour and lighting already in rs, so the caller sets them first. A grid with a single
// row or column has no cells and draws nothing.
void shade_grid_cells(const render_state& rs, const view_raster& v, const surface_screen_grid& g) {
  using namespace grid_surface_view_detail;
  for (int32_t i = 0; i <= g.ni - 2; ++i) {
    for (int32_t j = 0; j <= g.nj - 2; ++j) {
      if (!g.cell_visible(i, j)) continue;
      const grid_cell_corners c = grid_cell_at(g, i, j);
      if (!surface_face_in_view(v, c.row, c.column)) continue;
      shaded_face f;
      f.row = c.row;
      f.column = c.column;
      f.depth = c.depth;
      std::tie(f.smallest_column, f.largest_column) = grid_cell_columns(c.column);
      f.triangle_flag = 0;
      rasterise_shaded_face(rs, v, f);
    }
  }
}

// Visits the same cells as shade_grid_cells, but sets no corner colours before the fill. Unlike
// view_grid_surface_fill, it leaves out cells that cell_visible rejects.
void fill_grid_cells(const render_state& rs, const view_raster& v, const surface_screen_grid& g) {
  using namespace grid_surface_view_detail;
  for (int32_t i = 0; i <= g.ni - 2; ++i) {
    for (int32_t j = 0; j <= g.nj - 2; ++j) {
      if (!g.cell_visible(i, j)) continue;
      const grid_cell_corners c = grid_cell_at(g, i, j);
      if (!surface_face_in_view(v, c.row, c.column)) continue;
      lit_corners face;
      face.row = c.row;
      face.column = c.column;
      face.depth = c.depth;
      const auto [first, last] = grid_cell_columns(c.column);
      fill_lit_face(rs, v, face, first, last);
    }
  }
}

void view_grid_surface(render_state& rs, const view_raster& v, int32_t surface_number,
                       const surface_screen_points& p, int32_t nj, int32_t ni) {
  const surface_screen_grid g{p, nj, ni, {}};
  // The fit test stands before any use of the grid, since grid_cell_at indexes the point lists
  // without checks.
  if (rs.image.colour_model == 0 || !g.fits()) return;
  const surface_lighting_scope two_sided(rs);
  const surface_rgb colour = apply_surface_colour(rs, surface_number);
  // Cells go first so that the grid lines are drawn over them. Each line colour is set just before
  // its own set of lines, because the line calls receive only the image.
  shade_grid_cells(rs, v, g);
  line_step_values steps;
  set_surface_line_colour(rs, colour);
  draw_odd_grid_lines(v, rs.image, g, steps);
  set_white_line_colour(rs);
  draw_even_grid_lines(v, rs.image, g, steps);
}

void view_grid_surface_fill(render_state& rs, const view_raster& v, int32_t surface_number,
                            const surface_screen_points& p, int32_t nj, int32_t ni) {
  using namespace grid_surface_view_detail;
  const surface_screen_grid g{p, nj, ni, {}};
  if (rs.image.colour_model == 0 || !g.fits() || ni < 2 || nj < 2) return;
  const surface_lighting_scope two_sided(rs);
  apply_surface_colour(rs, surface_number);
  // With lighting off, normal and colour stay empty, so every later access to them must remain
  // behind this flag.
  const bool lit = rs.lighting.lighting_switch != 0;
  // The normal of each grid point: the sum of the corner normals of the
  // cells around it, normalised; lit once, shared by the cells.
  std::vector<colour_triple> normal;
  std::vector<colour_triple> colour;
  if (lit) {
    normal.assign(g.point_count(), colour_triple{});
    for (int32_t i = 0; i <= ni - 2; ++i) {
      for (int32_t j = 0; j <= nj - 2; ++j) {
        // Cells outside the view are summed too; otherwise the shading of a point near the border
        // would change as its neighbours leave the picture.
        const grid_cell_corners c = grid_cell_at(g, i, j);
        const std::array<colour_triple, 4> n = grid_cell_normals(rs.lighting, c);
        for (std::size_t k = 0; k < 4; ++k) {
          // Each cell adds a unit normal or zero, so large and small cells weigh the same. An
          // inner point collects from four cells, a border point from two and a grid corner from
          // one.
          for (std::size_t x = 0; x < 3; ++x) normal[c.point[k]][x] += n[k][x];
        }
      }
    }
    colour.assign(g.point_count(), colour_triple{});
    for (std::size_t k = 0; k < normal.size(); ++k) {
      colour_triple& n = normal[k];
      const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // Opposing normals can cancel to a zero sum; such a point then counts as having no normal.
      n = len > 0.0f && std::isfinite(len) ? colour_triple{n[0] / len, n[1] / len, n[2] / len} : colour_triple{};
      colour[k] = light_corner(rs, n);
    }
  }
  for (int32_t i = 0; i <= ni - 2; ++i) {
    for (int32_t j = 0; j <= nj - 2; ++j) {
      const grid_cell_corners c = grid_cell_at(g, i, j);
      if (!surface_face_in_view(v, c.row, c.column)) continue;
      lit_corners q;
      q.row = c.row;
      q.column = c.column;
      q.depth = c.depth;
      if (lit) {
        // A point without a normal (a pole) takes the colour of the cell's
        // first corner that has one.
        std::size_t source = 4;
        // The value 4 means no corner found yet, and the search stops at the first hit. If corners
        // 0 and 1 lie on a pole, source becomes 2 and both take the colour of corner 2.
        for (std::size_t k = 0; k < 4 && source == 4; ++k) {
          if (!grid_normal_missing(normal[c.point[k]])) source = k;
        }
        for (std::size_t k = 0; k < 4; ++k) {
          // When all four corners lack a normal, source is still 4 and each keeps the colour
          // light_corner gave for the zero normal.
          const std::size_t from = grid_normal_missing(normal[c.point[k]]) && source < 4 ? c.point[source] : c.point[k];
          q.red[k] = colour[from][0];
          q.green[k] = colour[from][1];
          q.blue[k] = colour[from][2];
        }
      }
      const auto [first, last] = grid_cell_columns(c.column);
      // With lighting off, the corner colours in q are passed on as lit_corners initialises them.
      fill_lit_quad(rs, v, q, first, last);
    }
  }
}

}  // namespace hf::graphics
