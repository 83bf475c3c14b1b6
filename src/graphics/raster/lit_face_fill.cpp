// Smooth shading of view faces: triangles between a long and two short
// boundaries, quadrilaterals between two of their four edges, both scanned
// column by column with depth and colour stepped along each column.
#include "graphics/raster/lit_face_fill.h"

#include <algorithm>
#include <cmath>

#include "graphics/raster/face_scan.h"

namespace hf::graphics {
namespace {

// Depth, red, green, blue, grey.
constexpr std::size_t face_value_count = 5;
using face_values = stepped_values<face_value_count>;

// The grey is formed at the corner and then stepped like the other values. As it is a linear mix
// of the three colours, the interpolated grey stays in step with them. Red 100, green 50 and blue
// 0 give 30 + 29.5 = 59.5.
face_values corner_values(const lit_corners& f, std::size_t k) {
  return {f.depth[k], f.red[k], f.green[k], f.blue[k], 0.30f * f.red[k] + 0.59f * f.green[k] + 0.11f * f.blue[k]};
}

// A type of its own, so that the span loops inline it.
struct stepped_colour {
  face_colour operator()(const face_values& at) const { return {at[1], at[2], at[3], at[4]}; }
};

}  // namespace

// One boundary is the long edge a to c, the other the short edge a to b and then b to c. Each
// column works out both crossing rows afresh from the corners, so no error builds up from column
// to column.
void fill_lit_triangle(const render_state& rs, const view_raster& v, const lit_corners& tri) {
  if (rs.image.colour_model == 0) return;
  std::array<std::size_t, 3> order{0, 1, 2};
  // By column; among equal columns the later corner first.
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    return tri.column[i] != tri.column[j] ? tri.column[i] < tri.column[j] : i > j;
  });
  const std::size_t a = order[0], b = order[1], c = order[2];
  // The half-pixel shifts pull both ends inward from the outer corners, and the clamps keep the
  // columns on the raster. When first passes last, nothing is drawn.
  const int32_t first = std::max(nearest_code(tri.column[a] + 0.5f), 0);
  const int32_t last = std::min(nearest_code(tri.column[c] - 0.5f), v.width - 1);
  const int32_t middle = nearest_code(tri.column[b] - 0.5f);
  const face_values va = corner_values(tri, a), vb = corner_values(tri, b), vc = corner_values(tri, c);
  const face_pixel_writer writer(rs, v);
  for (int32_t s = first; s <= last; ++s) {
    const auto sf = static_cast<float>(s);
    const float tl = column_fraction(sf, tri.column[a], tri.column[c]);
    float row1 = tri.row[a] + (tri.row[c] - tri.row[a]) * tl;
    face_values val1 = blend_values(va, vc, tl, face_value_count);
    const std::size_t from = s <= middle ? a : b, to = s <= middle ? b : c;
    const float ts = column_fraction(sf, tri.column[from], tri.column[to]);
    float row2 = tri.row[from] + (tri.row[to] - tri.row[from]) * ts;
    face_values val2 = blend_values(s <= middle ? va : vb, s <= middle ? vb : vc, ts, face_value_count);
    // Corner b may lie on either side of the long edge, so the boundaries may come in either row
    // order. Rows and values are exchanged together, or the depth and colours would run backwards
    // along the span.
    if (row1 > row2) {
      std::swap(row1, row2);
      std::swap(val1, val2);
    }
    if (row2 - row1 < negligible_ratio) continue;
    fill_stepped_span(writer, v, s, row1, row2, val1, val2, 0.0f, face_value_count, stepped_colour{});
  }
}

void fill_lit_quad(const render_state& rs, const view_raster& v, lit_corners& q, float first_column,
                   float last_column) {
  if (rs.image.colour_model == 0) return;
  const corner_order<4> from = scan_order(q.row, q.column);
  // All six arrays take the same permutation, worked out before the first of them moves, so that
  // each corner keeps its own depth and colour. The corner values below must be read after this.
  for (auto* a : {&q.row, &q.column, &q.depth, &q.red, &q.green, &q.blue}) put_in_scan_order(*a, from);
  std::array<face_values, 4> cv{};
  for (std::size_t k = 0; k < 4; ++k) cv[k] = corner_values(q, k);
  const face_pixel_writer writer(rs, v);
  walk_boundaries(v, q.row, q.column, cv, face_value_count, first_column, last_column,
                  [&](int32_t s, float low, float high, const face_values& lo, const face_values& hi) {
                    fill_stepped_span(writer, v, s, low, high, lo, hi, 0.0001f, face_value_count, stepped_colour{});
                  });
}

void fill_lit_face(const render_state& rs, const view_raster& v, const lit_corners& face, float first_column,
                   float last_column) {
  if (rs.image.colour_model == 0) return;
  const lighting_parameters& l = rs.lighting;
  if (l.lighting_switch == 0) {
    // The fill reorders the corners it is given, so it works on a copy and the caller's face stays
    // as it was.
    lit_corners q = face;
    fill_lit_quad(rs, v, q, first_column, last_column);
    return;
  }
  std::array<std::size_t, 4> kept{};
  std::array<colour_triple, 4> edge{};
  std::size_t n = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t next = (k + 1) % 4;
    const colour_triple ev{(face.row[next] - face.row[k]) * l.orientation_sign, face.column[next] - face.column[k],
                           (face.depth[next] - face.depth[k]) * l.depth_scale};
    // An edge without length means that corner k coincides with the next one, and k is dropped.
    // With corners 2 and 3 (from 0) equal, 2 goes and 0, 1 and 3 remain, so the face becomes a
    // triangle.
    if (ev[0] == 0.0f && ev[1] == 0.0f && ev[2] == 0.0f) continue;
    kept[n] = k;
    edge[n] = ev;
    ++n;
  }
  if (n < 3) return;
  lit_corners lit{};
  std::array<float, 4> nx{}, ny{}, nz{};
  for (std::size_t j = 0; j < n; ++j) {
    const colour_triple& out = edge[j];
    // The edge arriving at corner j belongs to the previous kept corner. Dropped corners had edges
    // of no length, so that edge still ends here. For j = 0 and n = 3 the index wraps to 2.
    const colour_triple& in = edge[(j + n - 1) % n];
    // out x in in (row, column, depth) components.
    colour_triple nrm{out[1] * in[2] - out[2] * in[1], out[2] * in[0] - out[0] * in[2], out[0] * in[1] - out[1] * in[0]};
    const float len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
    // Two edges in one line give a zero normal, which is left at zero instead of being divided by
    // its length.
    if (len != 0.0f) {
      for (float& c : nrm) c /= len;
    }
    // The normal is held as row, column, depth, while the lighting takes x along the columns and y
    // along the rows, hence the crossed indices.
    nx[j] = nrm[1];
    ny[j] = nrm[0];
    nz[j] = nrm[2];
    const std::size_t k = kept[j];
    lit.row[j] = face.row[k];
    lit.column[j] = face.column[k];
    lit.depth[j] = face.depth[k];
  }
  const auto count = static_cast<int32_t>(n);
  shade_vertices(rs, nx, ny, nz, count, lit.red, lit.green, lit.blue);
  // The kept corners are packed to the front, so the triangle form reads exactly the three that
  // were lit. It takes its column range from them and does not use first_column and last_column.
  if (n == 3) {
    fill_lit_triangle(rs, v, lit);
  } else {
    fill_lit_quad(rs, v, lit, first_column, last_column);
  }
}

}  // namespace hf::graphics
