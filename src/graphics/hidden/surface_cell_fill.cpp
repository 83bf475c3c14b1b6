// Depth fill of projected surface cells: a scan of each cell's pixel box with
// an inside test over its two triangles and the pixels of its left-out edges
// kept for the lines.
#include "graphics/hidden/surface_cell_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/hidden/surface_raster_points.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {
namespace surface_cell_fill_detail {

// True when the segment writer visits pixel (c, r) for the set-up segment.
bool segment_visits(const segment_scan& s, int32_t c, int32_t r) {
  if ((c == s.ix1 && r == s.iy1) || (c == s.ix2 && r == s.iy2)) return true;
  switch (s.scan_case) {
    case 2:
      return c == s.ix1 && r >= s.iy1 && r <= s.iy2;
    case 3:
      return r == s.iy1 && c >= s.ix1 && c <= s.ix2;
    case 4:
      return c >= s.ix1 && c <= s.ix2 && floor_pixel(s.slope_yx * static_cast<float>(c) + s.c) == r;
    case 5:
      return r >= s.iy1 && r <= s.iy2 && floor_pixel(s.slope_xy * static_cast<float>(r) + s.c) == c;
    default:
      return false;
  }
}

// The depth at (px, py) in triangle a, b, c when the point lies in it
// (outline included).
bool triangle_depth(const surface_fill_cell& q, int a, int b, int c, float px, float py, float& z) {
  const double ax = q.x[a], ay = q.y[a], bx = q.x[b], by = q.y[b], cx = q.x[c], cy = q.y[c];
  const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (std::fabs(area) < 1e-12) return false;
  const double wb = ((px - ax) * (cy - ay) - (py - ay) * (cx - ax)) / area;
  const double wc = ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / area;
  const double wa = 1.0 - wb - wc;
  constexpr double on_outline = -1e-9;
  if (wa < on_outline || wb < on_outline || wc < on_outline) return false;
  z = static_cast<float>(wa * q.z[a] + wb * q.z[b] + wc * q.z[c]);
  return true;
}

// The set-up of every left-out edge of the cells: a pixel of any of them is
// kept for the lines, so that a neighbouring cell does not cover it either.
std::vector<segment_scan> left_out_edges(std::span<const surface_fill_cell> cells) {
  std::vector<segment_scan> edges;
  for (const surface_fill_cell& q : cells) {
    for (int k = 0; k < 4; ++k) {
      if (!q.edge_left_out[k]) continue;
      const int n = (k + 1) % 4;
      scan_end a{q.x[k], q.y[k], q.z[k], 0, 0}, b{q.x[n], q.y[n], q.z[n], 0, 0};
      edges.push_back(setup_segment_scan(a, b));
    }
  }
  return edges;
}

bool on_left_out_edge(const std::vector<segment_scan>& edges, int32_t c, int32_t r) {
  for (const segment_scan& s : edges) {
    if (c < std::min(s.ix1, s.ix2) || c > std::max(s.ix1, s.ix2) || r < std::min(s.iy1, s.iy2) ||
        r > std::max(s.iy1, s.iy2))
      continue;
    if (segment_visits(s, c, r)) return true;
  }
  return false;
}

void fill_one_cell(display_raster& r, const surface_fill_cell& q, const std::vector<segment_scan>& edges,
                   int32_t depth_limit) {
  const auto [xlo, xhi] = std::minmax_element(q.x.begin(), q.x.end());
  const auto [ylo, yhi] = std::minmax_element(q.y.begin(), q.y.end());
  if (!std::isfinite(*xlo) || !std::isfinite(*xhi) || !std::isfinite(*ylo) || !std::isfinite(*yhi)) return;
  const int32_t c1 = std::max(0, static_cast<int32_t>(std::ceil(std::max(*xlo, -1.0f))));
  const int32_t c2 = std::min(r.width - 1, static_cast<int32_t>(std::floor(std::min(*xhi, 1e9f))));
  const int32_t r1 = std::max(0, static_cast<int32_t>(std::ceil(std::max(*ylo, -1.0f))));
  const int32_t r2 = std::min(r.height - 1, static_cast<int32_t>(std::floor(std::min(*yhi, 1e9f))));
  for (int32_t row = r1; row <= r2; ++row) {
    for (int32_t col = c1; col <= c2; ++col) {
      float z = 0;
      const auto px = static_cast<float>(col), py = static_cast<float>(row);
      if (!triangle_depth(q, 0, 1, 2, px, py, z) && !triangle_depth(q, 0, 2, 3, px, py, z)) continue;
      if (on_left_out_edge(edges, col, row)) continue;
      const float t = std::trunc(z);
      if (!(t <= static_cast<float>(depth_limit))) continue;
      const auto code = static_cast<int32_t>(std::max(t, -32768.0f));
      const auto at = static_cast<std::size_t>(static_cast<int64_t>(row) * r.row_length + col);
      if (r.depth[at] >= code) continue;
      r.depth[at] = static_cast<int16_t>(code);
      const int64_t p = static_cast<int64_t>(row) * r.width + col;
      r.mask[static_cast<std::size_t>(p / 32)] &= ~(1u << (31 - p % 32));
    }
  }
}

}  // namespace surface_cell_fill_detail

void fill_surface_cells_depth(display_raster& r, std::span<const surface_fill_cell> cells, int32_t depth_limit) {
  if (!raster_buffers_fit(r)) return;
  const std::vector<segment_scan> edges = surface_cell_fill_detail::left_out_edges(cells);
  for (const surface_fill_cell& q : cells) surface_cell_fill_detail::fill_one_cell(r, q, edges, depth_limit);
}

}  // namespace hf::graphics
