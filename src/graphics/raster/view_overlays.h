// The overlay passes of the view picture (locked blank rectangles, curves
// over the faces, the reference grid) and what every overlay shares: the
// raster mapping, the projected merged nodes, the first node of each merged
// number and the perspective scaling of symbol points.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/view_raster_mapping.h"

namespace hf::graphics {

// Depth code that locks a pixel against every later depth test.
inline constexpr int16_t locked_depth_code = 32766;
inline constexpr int32_t reference_grid_points = 500;
// Eye offset of the perspective symbol scaling.
inline constexpr float view_eye_offset = 1.5f;

// The view's screen-to-raster mapping.
using raster_mapping = view_raster_mapping;

// A point in raster units: row, column, depth code (REAL).
struct overlay_point {
  float row = 0, column = 0, depth = 0;
};
// A screen point: u across (column), v up (row), depth.
struct screen_xyz {
  float u = 0, v = 0, depth = 0;
};

// normalise_point_list for one point, and denormalise_point. The first is
// inline: the view maps every projected node through it.
inline overlay_point to_raster(const raster_mapping& m, const screen_xyz& s) {
  return {(s.v - m.row_origin) * m.row_scale, (s.u - m.column_origin) * m.column_scale,
          (s.depth - m.depth_origin) * m.depth_scale};
}
screen_xyz to_screen(const raster_mapping& m, const overlay_point& p);

// Centred picture space of the symbols: perspective_scale_3d maps a centred
// point to the normalised screen; perspective_scale_2d is its inverse for a
// projected point and its projected depth. Parallel (below 0.001) only
// shifts by 0.5.
screen_xyz perspective_scale_3d(float perspective, const screen_xyz& p);
screen_xyz perspective_scale_2d(float perspective, const screen_xyz& p);

// The raster position of every merged node (index m - 1 for merged number
// m), with the merged number of every node (index n - 1 for node n).
struct projected_nodes {
  std::span<const float> row, column, depth;
  std::span<const int32_t> merged_numbers;
  int32_t merged_count() const { return static_cast<int32_t>(std::min({row.size(), column.size(), depth.size()})); }
  int32_t node_count() const { return static_cast<int32_t>(merged_numbers.size()); }
  // The merged number of node n, 0 when n or its number lies outside the
  // tables.
  int32_t merged_of(int32_t n) const;
  overlay_point at(int32_t m) const {
    const auto i = static_cast<std::size_t>(m - 1);
    return {row[i], column[i], depth[i]};
  }
};

// The first (lowest) node of each merged number, built once a picture:
// first[m] for m = 1 .. merged_count, 0 for a number no node carries.
std::vector<int32_t> first_node_table(const projected_nodes& nodes);

// Bit n - 1 of a packed bit array (32 bits a word, bit 0 the lowest), 0
// outside it.
bool node_bit(std::span<const int32_t> bits, int32_t n);

// Draws a segment with the depth test through setup_line_steps, in the
// current line colour.
void draw_stepped_segment(const view_raster& v, const render_image_state& im, const overlay_point& a,
                          const overlay_point& b);
// The same through setup_view_edge.
void draw_edge_segment(const view_raster& v, const render_image_state& im, const overlay_point& a,
                       const overlay_point& b);

// Packs 0-255 channels into the line or fill colour of every position.
void set_line_colour(render_image_state& im, int red, int green, int blue);
void set_fill_colour(render_image_state& im, int red, int green, int blue);

// Blanks rows first_row .. last_row, columns first_column .. last_column to
// the background of the image mode and locks their depth at lock_value.
void view_image_pass(render_image_state& im, const view_raster& v, int16_t lock_value, int32_t first_row,
                     int32_t last_row, int32_t first_column, int32_t last_column);
// A polyline of raster points, drawn 5 depth units in front of the faces.
void view_render_pass(render_image_state& im, const view_raster& v, std::span<const overlay_point> points);
// The twelve box edges of corners 1-8 and the 8 n grid-line segments of
// points 9 onward; nearest_corner becomes the corner of greatest depth (left
// as it was when none exceeds -3.16e18). Segments whose points lie beyond
// the table are not drawn.
void view_reference_grid(render_image_state& im, const view_raster& v, std::span<const overlay_point> grid, int32_t n,
                         int32_t& nearest_corner);

}  // namespace hf::graphics
