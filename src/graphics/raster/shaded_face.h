// The face rasteriser of the view renderers with grid lines: lit corners,
// edge records for the grid lines, and the face filled column by column
// between its two active edges with a depth test.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// A face of four screen corners (rows, columns, depths; a triangle repeats
// its third corner as the fourth, flag 1). The corners come back reordered
// (corner 1 the leftmost, corner 2 its lower neighbour) and the four edge
// records set up, also when nothing is filled; a quadrilateral with one
// edge far shorter than the others comes back as a triangle.
struct shaded_face {
  std::array<float, 4> row{}, column{}, depth{};
  float smallest_column = 0, largest_column = 0;
  int32_t triangle_flag = 0;
  std::array<view_edge, 4> edges{};
  lit_normal_cache* normal_colours = nullptr;  // the pass's colours of normals lit before, if it keeps them
};
void rasterise_shaded_face(const render_state& rs, const view_raster& v, shaded_face& f);

// The corner normals of a face from its own edges in the lighting frame
// (x column, y signed row, z scaled depth), turned to the viewer with
// two-sided lighting; a corner without a normal takes the first one found.
std::array<colour_triple, 4> face_corner_normals(const lighting_parameters& l, const shaded_face& f);

// A node's raster pixel: INT of its row, column and depth; the depth code
// is -1 above max_depth_code.
struct node_pixel {
  int32_t row = 0, column = 0, depth_code = -1;
};
node_pixel node_raster_pixel(float row, float column, float depth);

}  // namespace hf::graphics
