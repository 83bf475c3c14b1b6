// Block steps and the walk of the net lines of a surface point grid, shared
// by the grid depth passes and the plain, ranged and trimmed visible passes.
#include "graphics/hidden/grid_net_lines.h"

#include <algorithm>
#include <cmath>

namespace hf::graphics {

int32_t grid_block_step(int32_t n) {
  if (n < 1) return 1;
  const float f = static_cast<float>(n);
  const float s = f / (3.0f * std::pow(f, 0.4f));
  return std::clamp(static_cast<int32_t>(s), 1, max_block_cells);
}

bool surface_point_grid::fits() const {
  return n1 >= 1 && n2 >= 1 && static_cast<int64_t>(n1) * n2 <= static_cast<int64_t>(points.size());
}

grid_net_range grid_net_of(int32_t i_first, int32_t i_last, int32_t j_first, int32_t j_last, bool outline_only) {
  grid_net_range r{i_first, i_last, j_first, j_last, 1, 1, outline_only};
  r.step_i = grid_block_step(i_last - i_first + 1);
  r.step_j = grid_block_step(j_last - j_first + 1);
  return r;
}

namespace grid_net_lines_detail {

// The lines first, first + step, ... and last (first and last alone in
// outline form).
void walk_lines(int32_t first, int32_t last, int32_t step, bool outline_only,
                const std::function<void(int32_t line, bool on_block_line)>& visit) {
  if (last < first) return;
  if (outline_only) {
    visit(first, true);
    if (last != first) visit(last, (last - first) % step == 0);
    return;
  }
  int32_t line = first;
  for (; line <= last; line += step) visit(line, true);
  if (line - step != last) visit(last, false);
}

}  // namespace grid_net_lines_detail

void walk_grid_net(const grid_net_range& r, const std::function<void(const grid_net_segment&)>& visit) {
  grid_net_lines_detail::walk_lines(r.j_first, r.j_last, r.step_j, r.outline_only, [&](int32_t j, bool block) {
    for (int32_t i = r.i_first; i < r.i_last; ++i) visit({true, i, j, block});
  });
  grid_net_lines_detail::walk_lines(r.i_first, r.i_last, r.step_i, r.outline_only, [&](int32_t i, bool block) {
    for (int32_t j = r.j_first; j < r.j_last; ++j) visit({false, i, j, block});
  });
}

grid_segment_ends grid_segment_points(const surface_point_grid& g, const grid_net_segment& s,
                                      const raster_depth_scaling& sc, int32_t width, int32_t height) {
  const int32_t i2 = s.along_i ? s.i + 1 : s.i;
  const int32_t j2 = s.along_i ? s.j : s.j + 1;
  return {surface_raster_point(g.points, g.point_number(s.i, s.j), sc, width, height),
          surface_raster_point(g.points, g.point_number(i2, j2), sc, width, height)};
}

}  // namespace hf::graphics
