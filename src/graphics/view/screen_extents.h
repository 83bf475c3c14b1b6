// Screen extents of what a picture of the merged model shows: each member
// widens a screen box by the projected points of its kind that lie in front
// of the eye (depth below far_depth). The box starts at 3.16e18 minima and
// -3.16e18 maxima; one still so found nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/exploded_mesh_lines.h"

namespace hf::graphics {

struct screen_box {
  float xmin = huge_real, ymin = huge_real, xmax = -huge_real, ymax = -huge_real;
  bool is_empty() const { return xmax < xmin; }
  void take(float x, float y, float depth) {
    if (!(depth < far_depth)) return;
    xmin = std::min(xmin, x);
    ymin = std::min(ymin, y);
    xmax = std::max(xmax, x);
    ymax = std::max(ymax, y);
  }
};

// Projected points, entry k - 1 for point k (grids: point (i, j) at
// (j - 1) ni + i).
struct projected_list {
  std::span<const float> x, y, depth;
  int64_t size() const { return static_cast<int64_t>(std::min({x.size(), y.size(), depth.size()})); }
  void take(int64_t k, screen_box& box) const {  // k from 1; outside: nothing
    if (k >= 1 && k <= size()) {
      box.take(x[static_cast<std::size_t>(k - 1)], y[static_cast<std::size_t>(k - 1)],
               depth[static_cast<std::size_t>(k - 1)]);
    }
  }
};

// The shown linear records (solids and shells by their four corners, beams
// by their two ends; element kinds by t.kinds, material and part not 0),
// through the node map into t's u, v, w.
void screen_extent_of_faces(const mesh_line_tables& t, screen_box& box);
// The same with material and part exactly 1, each node moved by its
// record's explode offset and projected.
void screen_extent_of_faces_exploded(const mesh_line_tables& t, const exploded_tables& e, screen_box& box);
// The shown quadratic records by their eight nodes.
void screen_extent_of_quadratic_faces(const mesh_line_tables& t, screen_box& box);
void screen_extent_of_quadratic_faces_exploded(const mesh_line_tables& t, const exploded_tables& e, screen_box& box);
// count records of four node numbers, through the node map.
void screen_extent_of_picture_items(const mesh_line_tables& t, std::span<const int32_t> items, int32_t count,
                                    screen_box& box);
// Points 1 to n.
void screen_extent_of_points(const projected_list& p, int64_t n, screen_box& box);
// The corners of the grid cells whose mask bit i (nj - 1) + j is set, then
// the three points after the grid of each triangle of 9 words.
void screen_extent_of_grid(const projected_list& p, int32_t ni, int32_t nj, std::span<const int32_t> mask,
                           std::span<const int32_t> triangles, int32_t triangle_count, screen_box& box);
// The index window i1..i2 x j1..j2 of a grid (rows past nj wrap to the
// first); nothing unless i1 < i2 and j1 < j2.
void screen_extent_of_grid_window(const projected_list& p, int32_t ni, int32_t nj, std::array<int32_t, 4> window,
                                  screen_box& box);

}  // namespace hf::graphics
