// Scan conversion of a lit face between its active edges: columns between
// the face's smallest and largest, in each the rows between the low and the
// high edge; depth and colour bilinear in the face parameters (a plane and
// one colour for triangles). The corners are lit only once a span is filled.
#include "graphics/raster/shaded_face.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/raster/face_scan.h"

namespace hf::graphics {
namespace {

// Bilinear in (u, v): corner 1 (0, 0), 2 (1, 0), 3 (1, 1), 4 (0, 1).
struct bilinear {
  float z1 = 0, du = 0, dv = 0, duv = 0;
  bilinear() = default;
  // The factors reproduce the four corner values exactly. Corners 10, 20, 50, 30 give du 10, dv
  // 20, duv 10, and the centre (0.5, 0.5) yields 27.5, their mean.
  bilinear(float a, float b, float c, float d) : z1(a), du(b - a), dv(d - a), duv(a - b + c - d) {}
  float at(float u, float v) const { return z1 + u * du + v * (dv + u * duv); }
};

// Set to 1 when the shortest edge, max(|row difference|, |column
// difference|), is below 0.05 and below 0.001 times the longest.
bool is_sliver(const std::array<float, 4>& row, const std::array<float, 4>& col) {
  float shortest = 0, longest = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    const float len = std::max(std::fabs(row[n] - row[k]), std::fabs(col[n] - col[k]));
    shortest = k == 0 ? len : std::min(shortest, len);
    longest = std::max(longest, len);
  }
  // Both limits must hold, so a face that is tiny all over stays a quadrilateral. A shortest edge
  // of 0.04 counts against a longest of 50, but not against one of 30.
  return shortest < 0.05f && shortest < 0.001f * longest;
}

// The plane of a triangle face through corner 1 and the ends of the edges
// other than the shortest: (n_row, n_column, n_depth), false when it cannot
// be formed or is seen edge-on.
bool triangle_plane(const std::array<float, 4>& row, const std::array<float, 4>& col,
                    const std::array<float, 4>& depth, std::array<float, 3>& plane) {
  float shortest = 0;
  std::size_t drop = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    const float dr = row[n] - row[k], dc = col[n] - col[k], dz = depth[n] - depth[k];
    // Depth is included in the length, unlike in is_sliver, so an edge that is short on the
    // picture but deep is not taken for the collapsed one.
    const float sq = dr * dr + dc * dc + dz * dz;
    if (k == 0 || sq < shortest) {
      shortest = sq;
      drop = k;
    }
  }
  // The two ends of the dropped edge nearly coincide, so at most one of them joins the plane
  // beside corner 1, or corner 1 is itself one of them. Dropping edge 1 leaves corners 3 and 4,
  // edge 4 leaves 2 and 3, edges 2 and 3 leave 2 and 4.
  const std::array<std::size_t, 2> others = drop == 0   ? std::array<std::size_t, 2>{2, 3}
                                            : drop == 3 ? std::array<std::size_t, 2>{1, 2}
                                                        : std::array<std::size_t, 2>{1, 3};
  const colour_triple e1{row[others[0]] - row[0], col[others[0]] - col[0], depth[others[0]] - depth[0]};
  const colour_triple e2{row[others[1]] - row[0], col[others[1]] - col[0], depth[others[1]] - depth[0]};
  colour_triple n{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // The negated comparison also rejects a NaN length.
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  for (float& c : n) c /= len;
  // The depth on the plane is later divided by n[2], so a plane almost parallel to the line of
  // sight is refused here.
  if (std::fabs(n[2]) <= negligible_ratio * std::fabs(n[0]) || std::fabs(n[2]) <= negligible_ratio * std::fabs(n[1]))
    return false;
  plane = {n[0], n[1], n[2]};
  return true;
}

// The face between its active edges: the corner transitions of states 1
// to 4, the face parameters where a column crosses its edges, and the
// spans, bilinear (quadrilateral) or on the plane (triangle).
struct quad_walk {
  quad_walk(const render_state& state, const view_raster& raster, const shaded_face& face,
            const std::array<float, 4>& row, const std::array<float, 4>& column, const std::array<float, 4>& depth,
            const corner_order<4>& order)
      : rs(state), v(raster), f(face), given_row(row), given_column(column), given_depth(depth), from(order) {}

  const render_state& rs;
  const view_raster& v;
  const shaded_face& f;
  const std::array<float, 4>& given_row;  // the caller's order, for the normals
  const std::array<float, 4>& given_column;
  const std::array<float, 4>& given_depth;
  const corner_order<4>& from;
  bool triangle = false;
  std::array<float, 3> plane{};
  // The state fixes the pair of active edges: 1 has edges 1 and 4, 2 has 2 and 4, 3 has 3 and 4, 4
  // has 2 and 3. Which of the pair is low is kept separately by the walk.
  int32_t state = 1;
  // The face parameters at the low and high edge of the current column. span_ends sets them and
  // fill reads them, so for a quadrilateral span_ends must come first in each column.
  std::array<float, 2> uv_lo{}, uv_hi{};
  bilinear depth_map;
  // Lit corner colours in scan order, once the first span is filled.
  bool coloured = false;
  std::array<bilinear, 4> colour_map{};
  // The one colour of a triangle; an unlit face also uses it, with the value it was initialised
  // to.
  face_colour flat{};
  face_pixel_writer writer{rs, v};

  const view_edge& edge(int32_t k) const { return f.edges[static_cast<std::size_t>(k - 1)]; }
  float start_row(int32_t k) const { return f.row[static_cast<std::size_t>(k - 1)]; }
  int32_t up(int32_t k, int32_t c) const { return edge_limit_up(edge(k), c, start_row(k)); }
  int32_t down(int32_t k, int32_t c) const { return edge_limit_down(edge(k), c, start_row(k)); }

  // Each edge holds one parameter fixed while the other runs along it. Edges 3 and 4 run against
  // their parameter, hence the reversed differences: with col[3] = 10, c = 15 and a step of -0.05,
  // edge 3 gives u = 0.25.
  std::array<float, 2> crossing(int32_t k, float c) const {
    const std::array<float, 4>& col = f.column;
    const float step = edge(k).inverse_column_step;
    switch (k) {
      case 1: return {(c - col[0]) * step, 0.0f};
      case 2: return {1.0f, (c - col[1]) * step};
      case 3: return {(col[3] - c) * step, 1.0f};
      default: return {0.0f, (col[0] - c) * step};
    }
  }
  void span_ends(int32_t c, int32_t low, int32_t high) {
    if (triangle) return;
    uv_lo = crossing(low, static_cast<float>(c));
    uv_hi = crossing(high, static_cast<float>(c));
  }

  // Looks one column ahead: a corner between c and c + 1 brings in the edges behind it now. Their
  // limits only narrow the row range of this column, since each is joined by max or min. States 3
  // and 4 are final.
  void turn_corner(int32_t c, int32_t& first_row, int32_t& last_row, int32_t& low, int32_t& high) {
    const std::array<float, 4>& col = f.column;
    const float next = static_cast<float>(c) + 1.0f;
    if (state == 1) {
      // Passing corner 4 is tested first and replaces both edges at once, so corner 2 counts as
      // passed too.
      if (next > col[3]) {
        state = 4;
        if (low == 1) {
          first_row = std::max(first_row, up(2, c));
          last_row = std::min(last_row, down(3, c));
          low = 2;
          high = 3;
        } else {
          last_row = std::min(last_row, down(2, c));
          first_row = std::max(first_row, up(3, c));
          low = 3;
          high = 2;
        }
      } else if (next > col[2]) {
        state = 3;
        if (low == 1) {
          // Corners 2 and 3 are passed within one column, so edge 2 never becomes active and the
          // row of corner 3 bounds the span instead.
          first_row = std::max(first_row, truncate_code(f.row[2]) + 1);
          low = 3;
          high = 4;
        } else {
          last_row = std::min(last_row, truncate_code(f.row[2]) - 1);
          low = 4;
          high = 3;
        }
      } else if (next > col[1]) {
        state = 2;
        if (low == 1) {
          first_row = std::max(first_row, up(2, c));
          low = 2;
        } else {
          last_row = std::min(last_row, down(2, c));
          high = 2;
        }
      }
    } else if (state == 2 && (next > col[3] || next > col[2])) {
      // To state 4 past corner 4, else to state 3: edge 3 takes the
      // place of edge 4 on its side.
      state = next > col[3] ? 4 : 3;
      // In state 4 edge 2 stays and edge 3 takes the other side; in state 3 edge 4 stays and edge
      // 3 takes the side of edge 2. So with low == 2, edge 3 becomes high in state 4 and low in
      // state 3.
      const bool edge3_high = (low == 2) == (state == 4);
      if (edge3_high) {
        last_row = std::min(last_row, down(3, c));
        high = 3;
      } else {
        first_row = std::max(first_row, up(3, c));
        low = 3;
      }
    }
  }

  // The corners lit in the caller's order, then put in scan order.
  void light_corners() {
    // Set before the lighting switch is looked at, so the work is done at most once per face, lit
    // or not.
    coloured = true;
    if (rs.lighting.lighting_switch == 0) return;
    std::array<face_colour, 4> c = light_face_corners<4>(
        rs, face_normals<4>(rs.lighting, given_row, given_column, given_depth, missing_normal::whole_face),
        f.normal_colours);
    // Without this the colours would not match the corners of the (u, v) maps, which follow the
    // reordered face.
    put_in_scan_order(c, from);
    flat = c[0];
    if (triangle) return;
    colour_map[0] = bilinear(c[0].red, c[1].red, c[2].red, c[3].red);
    colour_map[1] = bilinear(c[0].green, c[1].green, c[2].green, c[3].green);
    colour_map[2] = bilinear(c[0].blue, c[1].blue, c[2].blue, c[3].blue);
    colour_map[3] = bilinear(c[0].grey, c[1].grey, c[2].grey, c[3].grey);
  }

  void fill(int32_t c, int32_t first_row, int32_t last_row, float y_lo, float y_hi) {
    if (!coloured) light_corners();
    const auto cf = static_cast<float>(c);
    if (triangle) {
      struct on_plane {
        const quad_walk& q;
        float cf;
        float depth(int32_t r) const {
          const shaded_face& f = q.f;
          // Solves the plane equation for depth. With plane (0.6, 0, 0.8), a pixel 4 rows past
          // corner 1 lies at its depth minus 2.4 / 0.8 = 3.
          return f.depth[0] - ((static_cast<float>(r) - f.row[0]) * q.plane[0] + (cf - f.column[0]) * q.plane[1]) /
                                  q.plane[2];
        }
        face_colour colour(int32_t) const { return q.flat; }
        void next() {}
      } span{*this, cf};
      writer.write(c, first_row, last_row, span);
      return;
    }
    const bool lit = rs.lighting.lighting_switch != 0;
    struct bilinear_span {
      const quad_walk& q;
      float y_hi, span, du, dw;
      bool lit;
      float u = 0, w = 0;
      // Stores u and w for colour(), which therefore must be called after depth() for the same
      // row. The weight t runs from 0 at the high edge to 1 at the low edge: with y_lo 10 and y_hi
      // 20, row 15 takes the middle of both parameter pairs.
      float depth(int32_t r) {
        const float t = (y_hi - static_cast<float>(r)) / span;
        u = q.uv_hi[0] + t * du;
        w = q.uv_hi[1] + t * dw;
        return q.depth_map.at(u, w);
      }
      face_colour colour(int32_t) const {
        if (!lit) return q.flat;
        return {q.colour_map[0].at(u, w), q.colour_map[1].at(u, w), q.colour_map[2].at(u, w),
                q.colour_map[3].at(u, w)};
      }
      void next() {}
    } span{*this, y_hi, y_hi - y_lo, uv_lo[0] - uv_hi[0], uv_lo[1] - uv_hi[1], lit};
    writer.write(c, first_row, last_row, span);
  }
};

}  // namespace

node_pixel node_raster_pixel(float row, float column, float depth) {
  node_pixel p{truncate_code(row), truncate_code(column), truncate_code(depth)};
  // The depth is compared before truncation, so even a fraction above max_depth_code gives -1.
  if (depth > static_cast<float>(max_depth_code)) p.depth_code = -1;
  return p;
}

std::array<colour_triple, 4> face_corner_normals(const lighting_parameters& l, const shaded_face& f) {
  // The normals follow the present corner order of f, which rasterise_shaded_face changes.
  return face_normals<4>(l, f.row, f.column, f.depth, missing_normal::whole_face);
}

void rasterise_shaded_face(const render_state& rs, const view_raster& v, shaded_face& f) {
  // Copied before the reordering, because the normals are computed from the caller's corner order.
  const std::array<float, 4> given_row = f.row, given_column = f.column, given_depth = f.depth;
  const corner_order<4> from = scan_order(f.row, f.column);
  put_in_scan_order(f.row, from);
  put_in_scan_order(f.column, from);
  put_in_scan_order(f.depth, from);
  const std::array<float, 4>& col = f.column;
  if (f.triangle_flag == 0 && is_sliver(f.row, col)) f.triangle_flag = 1;
  // The caller must have set the smallest and largest column. A face from 12.3 to 40.7 is filled
  // from column 13 to 39, as far as the raster reaches.
  const int32_t first = std::max(truncate_code(f.smallest_column + 1.0f), 0);
  const int32_t last = std::min(v.width - 1, truncate_code(f.largest_column - 1.0f));
  // Done before the early return, so the caller gets its edge records even for a face that fills
  // nothing.
  setup_face_edges(f.row, col, f.edges);
  if (first > last || rs.image.colour_model == 0) return;
  const auto slope = [&](int32_t k) { return f.edges[static_cast<std::size_t>(k - 1)].row_slope; };
  // State and active edges at the first column (edges numbered 1 to 4).
  quad_walk walk{rs, v, f, given_row, given_column, given_depth, from};
  const auto c0 = static_cast<float>(first);
  int32_t low = 4, high = 1;
  // The first column may lie past several corners, for instance when the face begins left of the
  // raster, so the state is found directly instead of by turning corners.
  if (c0 > col[2]) {
    walk.state = 3;
    // Edges 3 and 4 meet ahead at corner 4, so the one with the greater slope is now the low one.
    // Edges 1 and 4 part from corner 1, so there the smaller slope is low.
    low = slope(3) > slope(4) ? 3 : 4;
    high = low == 3 ? 4 : 3;
  } else if (c0 > col[3]) {
    walk.state = 4;
    low = slope(3) > slope(2) ? 3 : 2;
    high = low == 3 ? 2 : 3;
  } else if (c0 > col[1]) {
    walk.state = 2;
    // Edges 2 and 4 share no corner. Edge 2 continues edge 1 on the same side, so the slope of
    // edge 1 decides.
    low = slope(1) < slope(4) ? 2 : 4;
    high = low == 2 ? 4 : 2;
  } else {
    low = slope(1) < slope(4) ? 1 : 4;
    high = low == 1 ? 4 : 1;
  }
  walk.triangle = f.triangle_flag == 1;
  if (walk.triangle) {
    if (!triangle_plane(f.row, col, f.depth, walk.plane)) return;
  } else {
    walk.depth_map = bilinear(f.depth[0], f.depth[1], f.depth[2], f.depth[3]);
  }
  walk_active_edges(v, f.edges, f.row, first, last, low, high, walk);
}

}  // namespace hf::graphics
