// Lit triangles of the view picture: corner normals and colours as the face
// rasteriser forms them for a quadrilateral, then the triangle filled column
// by column between its two active edges, depth and colour linear along the
// edges and along each span, with the depth test.
#include "graphics/raster/lit_triangle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/shaded_face.h"

namespace hf::graphics {
namespace lit_triangle_detail {

float dot3(const colour_triple& a, const colour_triple& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Depth, red, green, blue, grey at a corner or along an edge.
using tri_values = std::array<float, 5>;

tri_values tri_mix(const tri_values& a, const tri_values& b, float t) {
  tri_values out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (1.0f - t) * a[i] + t * b[i];
  return out;
}

// Corner normals of the triangle, corners taken cyclically, in the frame
// of the light directions (x column, y signed row, z scaled depth).
std::array<colour_triple, 3> triangle_normals(const lighting_parameters& l, const lit_triangle& t) {
  std::array<colour_triple, 3> p{};
  for (std::size_t i = 0; i < 3; ++i) p[i] = {t.column[i], l.orientation_sign * t.row[i], l.depth_scale * t.depth[i]};
  std::array<colour_triple, 3> n{};
  std::array<bool, 3> marked{};
  for (std::size_t i = 0; i < 3; ++i) {
    const colour_triple& q = p[i];
    const colour_triple& nx = p[(i + 1) % 3];
    const colour_triple& pv = p[(i + 2) % 3];
    const colour_triple a{nx[0] - q[0], nx[1] - q[1], nx[2] - q[2]};
    const colour_triple b{pv[0] - q[0], pv[1] - q[1], pv[2] - q[2]};
    n[i] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float sq = dot3(n[i], n[i]);
    if (sq > 0.0f && std::isfinite(sq)) {
      const float len = std::sqrt(sq);
      for (float& c : n[i]) c /= len;
    } else {
      marked[i] = true;
    }
    if (l.two_sided_flag == 1 && dot3(n[i], l.view_vector) < 0.0f) {
      for (float& c : n[i]) c = -c;
    }
  }
  const auto good = std::find(marked.begin(), marked.end(), false);
  if (good == marked.end()) return {};
  const colour_triple first = n[static_cast<std::size_t>(good - marked.begin())];
  for (std::size_t i = 0; i < 3; ++i) {
    if (marked[i]) n[i] = first;
  }
  return n;
}

}  // namespace lit_triangle_detail

void rasterise_lit_triangle(const render_state& rs, const view_raster& v, lit_triangle& t) {
  using namespace lit_triangle_detail;
  const lighting_parameters& l = rs.lighting;
  const bool lit = l.lighting_switch != 0;
  std::array<tri_values, 3> corner{};
  for (std::size_t i = 0; i < 3; ++i) corner[i][0] = t.depth[i];
  if (lit) {
    const std::array<colour_triple, 3> n = triangle_normals(l, t);
    for (std::size_t i = 0; i < 3; ++i) {
      const colour_triple c = light_corner(rs, n[i]);
      corner[i] = {t.depth[i], c[0], c[1], c[2], 0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2]};
    }
  }
  // Reordering: the leftmost corner (then the smaller row) first, corner 2
  // left of corner 3.
  std::size_t start = 0;
  for (std::size_t k = 1; k < 3; ++k) {
    if (t.column[k] < t.column[start] || (t.column[k] == t.column[start] && t.row[k] < t.row[start])) start = k;
  }
  const auto rotate3 = [start](auto& a) { std::rotate(a.begin(), a.begin() + static_cast<long>(start), a.end()); };
  rotate3(t.row);
  rotate3(t.column);
  rotate3(t.depth);
  rotate3(corner);
  if (t.column[2] < t.column[1] || (t.column[2] == t.column[1] && t.row[2] < t.row[1])) {
    std::swap(t.row[1], t.row[2]);
    std::swap(t.column[1], t.column[2]);
    std::swap(t.depth[1], t.depth[2]);
    std::swap(corner[1], corner[2]);
  }
  const std::array<float, 3>& row = t.row;
  const std::array<float, 3>& col = t.column;
  const int32_t first = std::max(truncate_code(t.smallest_column + 1.0f), 0);
  const int32_t last = std::min(v.width - 1, truncate_code(t.largest_column - 1.0f));
  for (std::size_t k = 0; k < 3; ++k) {
    // A fresh record: an edge within one column keeps inverse step 0, so
    // the values along it are those of its start corner.
    t.edges[k] = view_edge{};
    setup_view_edge(row[k], col[k], row[(k + 1) % 3], col[(k + 1) % 3], t.edges[k]);
  }
  if (first > last || rs.image.colour_model == 0) return;
  const auto edge = [&](int32_t k) -> const view_edge& { return t.edges[static_cast<std::size_t>(k - 1)]; };
  const auto start_row = [&](int32_t k) { return row[static_cast<std::size_t>(k - 1)]; };
  // Active edges at the first column: edges 1 and 3 before corner 2, then
  // edges 2 and 3; the side of edge 1 decides which is low.
  const bool edge1_low = edge(1).row_slope < edge(3).row_slope;
  int32_t state = 1, low = 1, high = 3;
  if (static_cast<float>(first) > col[1]) {
    state = 2;
    low = edge1_low ? 2 : 3;
  } else {
    low = edge1_low ? 1 : 3;
  }
  high = low == 3 ? (state == 1 ? 1 : 2) : 3;
  // The values where column c crosses edge k, linear between its corners.
  const auto crossing = [&](int32_t k, float c) {
    const float step = edge(k).inverse_column_step;
    switch (k) {
      case 1: return tri_mix(corner[0], corner[1], (c - col[0]) * step);
      case 2: return tri_mix(corner[1], corner[2], (c - col[1]) * step);
      default: return tri_mix(corner[0], corner[2], (col[0] - c) * step);
    }
  };
  for (int32_t c = first; c <= last; ++c) {
    const auto cf = static_cast<float>(c);
    face_span_end lo = face_span_low_end(edge(low), c, start_row(low));
    face_span_end hi = face_span_high_end(edge(high), c, start_row(high));
    if (lo.exact > hi.exact) {
      std::swap(low, high);
      lo = face_span_low_end(edge(low), c, start_row(low));
      hi = face_span_high_end(edge(high), c, start_row(high));
    }
    const tri_values at_lo = crossing(low, cf);
    const tri_values at_hi = crossing(high, cf);
    int32_t first_row = lo.row, last_row = hi.row;
    if (state == 1 && cf + 1.0f > col[1]) {
      state = 2;
      if (low == 1) {
        first_row = std::max(first_row, edge_limit_up(edge(2), c, start_row(2)));
        low = 2;
      } else {
        last_row = std::min(last_row, edge_limit_down(edge(2), c, start_row(2)));
        high = 2;
      }
    }
    first_row = std::max(first_row, 0);
    last_row = std::min(last_row, v.height - 1);
    if (last_row < first_row || !(hi.exact - lo.exact > negligible_ratio)) continue;
    const float span = hi.exact - lo.exact;
    const float step = 1.0f / span;
    float s = std::max(0.0f, (static_cast<float>(first_row) - lo.exact) / span);
    for (int32_t r = first_row; r <= last_row; ++r, s += step) {
      const tri_values p = tri_mix(at_lo, at_hi, s);
      put_face_pixel(rs, v, r, c, p[0], p[1], p[2], p[3], p[4]);
    }
  }
}

}  // namespace hf::graphics
