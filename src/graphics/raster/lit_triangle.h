// The three-corner form of the face rasteriser: a triangle lit at its
// corners, its depth and colour interpolated linearly along its edges and
// down each column, with the span rules of rasterise_shaded_face.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Corners come back reordered (corner 1 the leftmost, then the smaller
// row; corner 2 left of corner 3) with the three edge records set up (edge
// 1 from corner 1 to 2, 2 from 2 to 3, 3 from 3 to 1), also when nothing is
// filled. Only the columns strictly between the outer corners and the rows
// strictly between the edges are filled; the edges are the caller's.
struct lit_triangle {
  std::array<float, 3> row{}, column{}, depth{};
  float smallest_column = 0, largest_column = 0;
  std::array<view_edge, 3> edges{};
};
void rasterise_lit_triangle(const render_state& rs, const view_raster& v, lit_triangle& t);

}  // namespace hf::graphics
