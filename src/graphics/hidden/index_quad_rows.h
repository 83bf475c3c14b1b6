// The quadrilateral set-up shared by the index-grid and index-direction
// pictures: corner renumbering, culling and row range, the four edge records,
// the shape classification, the row limits of an edge and the span fill.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

// One projected quadrilateral after preparation: P1 the topmost corner
// (smallest row), y2 <= y4; x pixel column, y pixel row, z scaled depth.
// edge[k] runs from corner k to corner k + 1 (edge 4 back to corner 1), its
// ends ordered as setup_segment_scan orders them (depth carried in p).
struct index_quad {
  std::array<float, 4> x{}, y{}, z{};
  std::array<segment_scan, 4> edge{};
  std::array<scan_end, 4> end1{}, end2{};
  int32_t first_row = 0, last_row = -1;
  int32_t width = 0;  // of the raster it was prepared for
};

// Whether the raster's buffers hold every pixel of its width x height (a
// raster grown after its buffers were sized does not): the index pictures
// draw nothing over buffers that fall short.
bool index_raster_buffers_cover(const display_raster& d);

// Renumbers and orders the corners, sets the rows and the edge records.
// False when the quadrilateral misses the raster (it is then dropped).
bool prepare_index_quad(const std::array<float, 4>& x, const std::array<float, 4>& y, const std::array<float, 4>& z,
                        int32_t width, int32_t height, index_quad& q);

// 1 when the segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) cross.
int32_t index_segments_cross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// How a prepared quadrilateral is filled: by the caller's convex path, not
// at all, by the crossed fill, or by one of the three concave fills.
enum class index_quad_shape { convex, empty, crossed, concave_a, concave_b, concave_c };
struct index_quad_class {
  index_quad_shape shape = index_quad_shape::convex;
  int32_t fill_case = 0;  // crossed 1-4, concave_b 1-4
};
index_quad_class classify_index_quad(const index_quad& q);

// The row limits of edge k (0 to 3) in row r: the first column right of the
// edge's own pixels and the last column left of them, with the x where the
// edge meets the row.
struct index_row_limit {
  int32_t column = 0;
  float x = 0;
};
index_row_limit index_edge_left_limit(const index_quad& q, int32_t k, int32_t r);
index_row_limit index_edge_right_limit(const index_quad& q, int32_t k, int32_t r);

// The bilinear parameters (u, v) of edge k (0 to 3) in row r.
struct index_quad_uv {
  float u = 0, v = 0;
};
index_quad_uv index_edge_uv(const index_quad& q, int32_t k, int32_t r);

// One side of a span: its column limit, x and (u, v).
struct index_span_side {
  int32_t column = 0;
  float x = 0, u = 0, v = 0;
};
// Fills row r between a (left) and b (right), columns clamped to the raster:
// a pixel takes the truncated bilinear depth when it is from 0 to
// depth_limit and above the stored depth; its mask bit is cleared. Pixels
// outside the buffers are not touched.
void fill_index_quad_span(display_raster& d, const index_quad& q, int32_t r, const index_span_side& a,
                          const index_span_side& b, int32_t depth_limit);

// The fill of a self-crossing quadrilateral (y1 <= y3 < y2 <= y4), case 1-4.
void fill_index_crossed_quad(display_raster& d, const index_quad& q, int32_t fill_case, int32_t depth_limit);

// The fills of the concave shapes, supplied by the caller; a picture given
// none leaves those faces unfilled (their outlines are still written).
using index_concave_fill =
    std::function<void(display_raster& d, const index_quad& q, const index_quad_class& c, int32_t depth_limit)>;

}  // namespace hf::graphics
