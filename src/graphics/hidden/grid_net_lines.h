// The net of a surface point grid: the block step along an index, the
// blocks of cells the depth passes fill, and the one walk of the net's row
// and column segments that every grid depth and visible pass draws from.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/hidden/surface_raster_points.h"

namespace hf::graphics {

// Blocks are at most this many cells along each index.
inline constexpr int32_t max_block_cells = 10;

// The block step of a range of n points: n / (3 n^0.4) truncated, 1 to 10.
int32_t grid_block_step(int32_t n);

// An N1 x N2 grid of projected points, point (i, j) (from 1, i fastest) at
// point number (j - 1) N1 + i of the arrays. A second index beyond N2
// continues from row 1.
struct surface_point_grid {
  surface_point_arrays points;
  int32_t n1 = 0, n2 = 0;
  // True when both counts are at least 1 and the arrays hold every point.
  bool fits() const;
  int64_t point_number(int32_t i, int32_t j) const {
    return static_cast<int64_t>((j - 1) % n2) * n1 + i;
  }
};

// A range of the net: points i_first .. i_last by j_first .. j_last, the
// block steps, and whether only the range's outline is walked.
struct grid_net_range {
  int32_t i_first = 1, i_last = 1, j_first = 1, j_last = 1;
  int32_t step_i = 1, step_j = 1;
  bool outline_only = false;
};
// The range with its steps from its point counts.
grid_net_range grid_net_of(int32_t i_first, int32_t i_last, int32_t j_first, int32_t j_last, bool outline_only);

// One segment of the net: along i from (i, j) to (i + 1, j), else along j
// from (i, j) to (i, j + 1); on_block_line when its line starts a block (the
// range's last line may not).
struct grid_net_segment {
  bool along_i = true;
  int32_t i = 1, j = 1;
  bool on_block_line = true;
};

// Walks the row lines (j = first, first + s_j, ..., and the last), segment by
// segment along i, then the column lines likewise; with outline_only just
// the first and last of each (one line when they are the same).
void walk_grid_net(const grid_net_range& r, const std::function<void(const grid_net_segment&)>& visit);

// A segment's two ends on the raster.
struct grid_segment_ends {
  surface_raster_end a, b;
};
grid_segment_ends grid_segment_points(const surface_point_grid& g, const grid_net_segment& s,
                                      const raster_depth_scaling& sc, int32_t width, int32_t height);

}  // namespace hf::graphics
