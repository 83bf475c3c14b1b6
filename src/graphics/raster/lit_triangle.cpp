// Lit triangles of the view picture: corner normals and colours as the face
// rasteriser forms them for a quadrilateral, then the triangle filled column
// by column between its two active edges, depth and colour linear along the
// edges and along each span, with the depth test.
#include "graphics/raster/lit_triangle.h"

#include <algorithm>
#include <utility>

#include "graphics/raster/face_scan.h"

namespace hf::graphics {
namespace lit_triangle_detail {

// Depth, red, green, blue, grey at a corner or along an edge.
using tri_values = std::array<float, 5>;

tri_values tri_mix(const tri_values& a, const tri_values& b, float t) {
  tri_values out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (1.0f - t) * a[i] + t * b[i];
  return out;
}

// The triangle between its active edges: state 1 before corner 2, state 2
// after it; the values where a column crosses its edges, linear between
// their corners, and linear again along the span.
struct triangle_walk {
  const lit_triangle& t;
  const std::array<tri_values, 3>& corner;
  face_pixel_writer writer;
  int32_t state = 1;
  tri_values at_lo{}, at_hi{};

  const view_edge& edge(int32_t k) const { return t.edges[static_cast<std::size_t>(k - 1)]; }
  float start_row(int32_t k) const { return t.row[static_cast<std::size_t>(k - 1)]; }

  tri_values crossing(int32_t k, float c) const {
    const std::array<float, 3>& col = t.column;
    const float step = edge(k).inverse_column_step;
    switch (k) {
      case 1: return tri_mix(corner[0], corner[1], (c - col[0]) * step);
      case 2: return tri_mix(corner[1], corner[2], (c - col[1]) * step);
      default: return tri_mix(corner[0], corner[2], (col[0] - c) * step);
    }
  }
  void span_ends(int32_t c, int32_t low, int32_t high) {
    at_lo = crossing(low, static_cast<float>(c));
    at_hi = crossing(high, static_cast<float>(c));
  }
  void turn_corner(int32_t c, int32_t& first_row, int32_t& last_row, int32_t& low, int32_t& high) {
    if (state != 1 || !(static_cast<float>(c) + 1.0f > t.column[1])) return;
    state = 2;
    if (low == 1) {
      first_row = std::max(first_row, edge_limit_up(edge(2), c, start_row(2)));
      low = 2;
    } else {
      last_row = std::min(last_row, edge_limit_down(edge(2), c, start_row(2)));
      high = 2;
    }
  }
  void fill(int32_t c, int32_t first_row, int32_t last_row, float y_lo, float y_hi) {
    const float span = y_hi - y_lo;
    struct mixed {
      const triangle_walk& w;
      float s, step;
      tri_values p{};
      float depth(int32_t) {
        p = tri_mix(w.at_lo, w.at_hi, s);
        return p[0];
      }
      face_colour colour(int32_t) const { return {p[1], p[2], p[3], p[4]}; }
      void next() { s += step; }
    } values{*this, std::max(0.0f, (static_cast<float>(first_row) - y_lo) / span), 1.0f / span};
    writer.write(c, first_row, last_row, values);
  }
};

}  // namespace lit_triangle_detail

void rasterise_lit_triangle(const render_state& rs, const view_raster& v, lit_triangle& t) {
  using namespace lit_triangle_detail;
  const lighting_parameters& l = rs.lighting;
  std::array<tri_values, 3> corner{};
  for (std::size_t i = 0; i < 3; ++i) corner[i][0] = t.depth[i];
  if (l.lighting_switch != 0) {
    const std::array<face_colour, 3> c =
        light_face_corners<3>(rs, face_normals<3>(l, t.row, t.column, t.depth, missing_normal::corner_only));
    for (std::size_t i = 0; i < 3; ++i) corner[i] = {t.depth[i], c[i].red, c[i].green, c[i].blue, c[i].grey};
  }
  const corner_order<3> from = scan_order(t.row, t.column);
  put_in_scan_order(t.row, from);
  put_in_scan_order(t.column, from);
  put_in_scan_order(t.depth, from);
  put_in_scan_order(corner, from);
  const std::array<float, 3>& col = t.column;
  const int32_t first = std::max(truncate_code(t.smallest_column + 1.0f), 0);
  const int32_t last = std::min(v.width - 1, truncate_code(t.largest_column - 1.0f));
  setup_face_edges(t.row, col, t.edges);
  if (first > last || rs.image.colour_model == 0) return;
  // Active edges at the first column: edges 1 and 3 before corner 2, then
  // edges 2 and 3; the side of edge 1 decides which is low.
  triangle_walk walk{t, corner, face_pixel_writer(rs, v)};
  const bool edge1_low = t.edges[0].row_slope < t.edges[2].row_slope;
  int32_t low = 1;
  if (static_cast<float>(first) > col[1]) {
    walk.state = 2;
    low = edge1_low ? 2 : 3;
  } else {
    low = edge1_low ? 1 : 3;
  }
  const int32_t high = low == 3 ? (walk.state == 1 ? 1 : 2) : 3;
  walk_active_edges(v, t.edges, t.row, first, last, low, high, walk);
}

}  // namespace hf::graphics
