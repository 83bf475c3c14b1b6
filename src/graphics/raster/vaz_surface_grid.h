// The stored grid of a VAZ radius surface (type 60) as the view picture
// reads it, and the part of it that is drawn: the parameter record's i and
// j ranges clipped to the grid, j wrapping once around its seam.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// Block of a VAZ surface in ws_surface_index (words from 1):
//   WORD   CONTENT
//    1-2   NI, NJ (whole numbers as REAL)
//    7-8   lowest and highest height of the data
//   27-    x, y, z: each an NI x NJ array, i running fastest
inline constexpr int32_t vaz_point_word = 27;

struct vaz_surface_grid {
  int32_t ni = 0, nj = 0;
  float low = 0, high = 0;
  std::vector<float> x, y, z;  // point (i, j) at (j - 1) ni + i - 1
};

// Reads surface s when it is a shown VAZ surface: a number 1 to
// surface_count, type 60, display flag 1, a block position of 0 or more,
// and the whole block inside ws_surface_index. False (nothing read)
// otherwise.
[[nodiscard]] bool read_vaz_surface_grid(const run::work_space& ws, int32_t surface_count, int32_t s,
                                         vaz_surface_grid& grid);

// The range of the grid that is drawn: i1 < i2 within 1 .. NI; j1 < j2 with
// j1 in 1 .. NJ and j2 at most NJ, or, wrapping once, NJ + ((j2 - 1) mod
// NJ) + 1; frame the frame code (parameter word 10).
struct vaz_grid_range {
  int32_t i1 = 1, i2 = 1, j1 = 1, j2 = 1;
  int32_t frame = 0;
};

// Words 6 to 9 (i1, j1, i2, j2) and 10 of the parameter record, to the
// nearest integer and clipped (the whole grid while word 6 is 0: no zoom
// box set the range); false when nothing is left to draw.
[[nodiscard]] bool vaz_drawn_range(geometry::surface_parameter_reader parameters, int32_t ni, int32_t nj,
                                   vaz_grid_range& range);

// Grid row j (from 1, possibly past the seam) taken back into 1 .. NJ.
inline int32_t vaz_grid_row(int32_t j, int32_t nj) { return (j - 1) % nj + 1; }

}  // namespace hf::graphics
