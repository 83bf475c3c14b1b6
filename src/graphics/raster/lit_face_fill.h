// Smooth-shaded faces of the view picture: corner normals from the face's
// own edges, lit corners, and the depth and colour interpolated across the
// face column by column.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Corners of a screen face: rows, columns, depths (larger nearer) and the
// colours shade_vertices gives them (levels; ninths of a level in model 2).
struct lit_corners {
  std::array<float, 4> row{}, column{}, depth{}, red{}, green{}, blue{};
};

// Lights the four corners and fills the face; a face with two equal
// neighbouring corners is a triangle, one with fewer than three distinct
// corners draws nothing. With lighting off the flat surface colour fills it.
void fill_lit_face(const render_state& rs, const view_raster& v, const lit_corners& face, float first_column,
                   float last_column);
// The first three corners, colours interpolated (lighting on).
void fill_lit_triangle(const render_state& rs, const view_raster& v, const lit_corners& tri);
// Reorders the corners so that corner 1 has the smallest column and corner 2
// is the lower neighbour, then fills columns first_column .. last_column.
void fill_lit_quad(const render_state& rs, const view_raster& v, lit_corners& quad, float first_column,
                   float last_column);

}  // namespace hf::graphics
