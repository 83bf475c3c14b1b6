// The depth fills of one projected quadrilateral by shape: its preparation
// (corner order, rows, edge records), the classification that sends crossed
// and concave shapes to their own fills, the row limits of an edge and the
// span fill they share. Convex shapes go back to the caller's own path.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

// Four corners in order around the face: pixel column x, pixel row y (rows
// from the top) and scaled depth z.
struct quad_corners {
  std::array<float, 4> x{}, y{}, z{};
};

// The edge records of edges 1 to 4 (index 0 to 3, edge k from corner k to
// corner k + 1) with their ends as setup_segment_scan left them: ends[k] the
// first, ends[k + 4] the second; the depth rides in p.
struct quad_edge_set {
  std::array<segment_scan, 4> rec{};
  std::array<scan_end, 8> ends{};
  float first_x(int k) const { return ends[static_cast<std::size_t>(k)].x; }
  float second_x(int k) const { return ends[static_cast<std::size_t>(k + 4)].x; }
};

// A prepared quadrilateral: corners renumbered from the topmost, the rows
// strictly inside its row extent and the edge records.
struct quad_fill_setup {
  quad_corners q;
  int32_t first_row = 0, last_row = -1;
  quad_edge_set edges;
};

// A column limit of a span in one row and the x where its boundary meets the row.
struct row_limit {
  int32_t col = 0;
  float x = 0;
};

// One side of a span: its column limit, x and bilinear parameters (u, v).
struct span_boundary {
  int32_t col = 0;
  float x = 0, u = 0, v = 0;
};

// A fill writes only when the depth is not negative and above the stored
// one; with a limit also only when not above it.
inline constexpr int32_t no_depth_limit = 0x7fffffff;

// 1 when segment (x1, y1)-(x2, y2) crosses (x3, y3)-(x4, y4); an end met
// exactly counts for a segment whose x falls, not for one whose x grows.
int32_t segments_cross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// The first column right of the edge's own pixels in row r, and the x where
// the edge meets the row (edge record s, first and second end x).
row_limit edge_row_left_limit(const segment_scan& s, float x_first, float x_second, int32_t r);
// The last column left of the edge's own pixels in row r.
row_limit edge_row_right_limit(const segment_scan& s, float x_first, float x_second, int32_t r);

// The boundary of edge k (1 to 4) in row r: its left or right limit and the
// parameters of the row on that edge.
span_boundary edge_left_boundary(const quad_fill_setup& f, int k, int32_t r);
span_boundary edge_right_boundary(const quad_fill_setup& f, int k, int32_t r);

// Fills row r from a to b with the bilinear depth of the corners (see
// quad_fill_family.cpp); pixels written get their mask bit cleared.
void fill_quad_span(display_raster& d, const quad_corners& q, int32_t r, const span_boundary& a,
                    const span_boundary& b, int32_t depth_limit = no_depth_limit);

// Renumbers the corners (topmost first, ties the leftmost; corners 2 and 4
// exchanged when corner 4 is above corner 2) in place.
void order_quad_corners(quad_corners& q);

enum class quad_fill_outcome {
  off_raster,  // box misses the raster: nothing filled
  nothing,     // degenerate: nothing to fill
  filled,      // a crossed or concave fill ran
  convex,      // the caller's convex path fills it
};

// Prepares the quadrilateral (order, rows from its row extent, the four edge
// records, the raster box test) and, with classify, dispatches it: crossed
// shapes to fill_crossed_quad, concave ones to the concave fills; convex and
// near-degenerate ones come back as convex. depth_limit reaches the fill
// that tests it. The edge records are set up whatever the outcome.
quad_fill_outcome fill_quad_family(quad_fill_setup& f, display_raster& d, int32_t depth_limit, bool classify = true);

// The fill of a quadrilateral whose opposite edges cross, y1 <= y3 < y2 <= y4,
// by case 1 to 4 of the dispatch.
void fill_crossed_quad(display_raster& d, const quad_fill_setup& f, int32_t fill_case);

}  // namespace hf::graphics
