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

// Writes one pixel of a face: depth test, then the colour (r, g, b, grey
// interpolated, or the flat surface colour with lighting off). Inline: it
// runs for every pixel of the shaded faces.
inline void put_face_pixel(const render_state& rs, const view_raster& v, int32_t row, int32_t column, float depth,
                           float r, float g, float b, float grey) {
  if (!(depth < static_cast<float>(v.depth_limit))) return;
  if (!pass_depth(v, row, column, truncate_code(depth))) return;
  const render_image_state& im = rs.image;
  int32_t value = 0;
  if (rs.lighting.lighting_switch == 0) {
    const colour_triple& sc = rs.lighting.surface_colour;
    const float k = im.colour_model == 2 ? 9.0f : 1.0f;
    value = lit_pixel_value(rs, k * sc[0], k * sc[1], k * sc[2], row, column);
  } else if (im.colour_model == 3) {
    const int32_t n = truncate_code(grey >= 0.0f ? grey + 0.5f : grey - 0.5f);
    value = n < 0 ? 0 : n > 255 ? 255 : n;
  } else if (im.colour_model == 4) {
    value = true_colour_value(r, g, b);
  } else {
    value = lit_pixel_value(rs, r, g, b, row, column);
  }
  put_lit_pixel(v, im, value, row, column);
}

}  // namespace hf::graphics
