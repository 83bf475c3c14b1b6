// Smooth shading of view faces: triangles between a long and two short
// boundaries, quadrilaterals between two of their four edges, both scanned
// column by column with depth and colour stepped along each column.
#include "graphics/raster/lit_face_fill.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "graphics/raster/depth_segment.h"

namespace hf::graphics {
namespace {

// Depth, red, green, blue, grey.
using face_values = std::array<float, 5>;

int32_t nint(float v) { return truncate_code(v >= 0.0f ? v + 0.5f : v - 0.5f); }

float grey_of(float r, float g, float b) { return 0.30f * r + 0.59f * g + 0.11f * b; }

face_values corner_values(const lit_corners& f, std::size_t k) {
  return {f.depth[k], f.red[k], f.green[k], f.blue[k], grey_of(f.red[k], f.green[k], f.blue[k])};
}

face_values blend(const face_values& a, const face_values& b, float t) {
  face_values out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

// Fraction (s - from) / (to - from), 0 for an edge without column extent.
float fraction(float s, float from, float to) { return to != from ? (s - from) / (to - from) : 0.0f; }

// Rows low .. high of column s, values stepped from low to high; min_span:
// below it the values do not step.
void fill_span(const render_state& rs, const view_raster& v, int32_t s, float low, float high, const face_values& lo,
               const face_values& hi, float min_span) {
  const int32_t first = std::max(nint(low + 0.49999f), 0);
  const int32_t last = std::min(nint(high - 0.49999f), v.height - 1);
  if (first > last) return;
  const float span = high - low;
  face_values step{};
  if (!(span < min_span)) {
    for (std::size_t i = 0; i < step.size(); ++i) step[i] = (hi[i] - lo[i]) / span;
  }
  face_values at = lo;
  const float offset = static_cast<float>(first) - low;
  for (std::size_t i = 0; i < at.size(); ++i) at[i] += offset * step[i];
  for (int32_t r = first; r <= last; ++r) {
    put_face_pixel(rs, v, r, s, at[0], at[1], at[2], at[3], at[4]);
    for (std::size_t i = 0; i < at.size(); ++i) at[i] += step[i];
  }
}

}  // namespace

void fill_lit_triangle(const render_state& rs, const view_raster& v, const lit_corners& tri) {
  if (rs.image.colour_model == 0) return;
  std::array<std::size_t, 3> order{0, 1, 2};
  // By column; among equal columns the later corner first.
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    return tri.column[i] != tri.column[j] ? tri.column[i] < tri.column[j] : i > j;
  });
  const std::size_t a = order[0], b = order[1], c = order[2];
  const int32_t first = std::max(nint(tri.column[a] + 0.5f), 0);
  const int32_t last = std::min(nint(tri.column[c] - 0.5f), v.width - 1);
  const int32_t middle = nint(tri.column[b] - 0.5f);
  const face_values va = corner_values(tri, a), vb = corner_values(tri, b), vc = corner_values(tri, c);
  for (int32_t s = first; s <= last; ++s) {
    const auto sf = static_cast<float>(s);
    const float tl = fraction(sf, tri.column[a], tri.column[c]);
    float row1 = tri.row[a] + (tri.row[c] - tri.row[a]) * tl;
    face_values val1 = blend(va, vc, tl);
    const std::size_t from = s <= middle ? a : b, to = s <= middle ? b : c;
    const float ts = fraction(sf, tri.column[from], tri.column[to]);
    float row2 = tri.row[from] + (tri.row[to] - tri.row[from]) * ts;
    face_values val2 = blend(s <= middle ? va : vb, s <= middle ? vb : vc, ts);
    if (row1 > row2) {
      std::swap(row1, row2);
      std::swap(val1, val2);
    }
    if (row2 - row1 < negligible_ratio) continue;
    fill_span(rs, v, s, row1, row2, val1, val2, 0.0f);
  }
}

void fill_lit_quad(const render_state& rs, const view_raster& v, lit_corners& q, float first_column,
                   float last_column) {
  if (rs.image.colour_model == 0) return;
  std::size_t start = 0;
  for (std::size_t k = 1; k < 4; ++k) {
    if (q.column[k] < q.column[start] || (q.column[k] == q.column[start] && q.row[k] < q.row[start])) start = k;
  }
  const auto rotate = [&](std::array<float, 4>& a) { std::rotate(a.begin(), a.begin() + static_cast<long>(start), a.end()); };
  for (auto* a : {&q.row, &q.column, &q.depth, &q.red, &q.green, &q.blue}) rotate(*a);
  if (q.column[3] < q.column[1] || (q.column[3] == q.column[1] && q.row[3] < q.row[1])) {
    for (auto* a : {&q.row, &q.column, &q.depth, &q.red, &q.green, &q.blue}) std::swap((*a)[1], (*a)[3]);
  }
  const int32_t first = std::max(nint(first_column + 0.49999f), 0);
  const int32_t last = std::min(nint(last_column - 0.49999f), v.width - 1);
  if (first > last) return;
  std::array<view_edge, 4> e{};
  for (std::size_t k = 0; k < 4; ++k) setup_view_edge(q.row[k], q.column[k], q.row[(k + 1) % 4], q.column[(k + 1) % 4], e[k]);
  std::array<face_values, 4> cv{};
  for (std::size_t k = 0; k < 4; ++k) cv[k] = corner_values(q, k);
  const std::array<float, 4>& col = q.column;
  if (first == last) {
    // One column: between the highest and the lowest corner.
    std::size_t lo = 0, hi = 0;
    for (std::size_t k = 1; k < 4; ++k) {
      if (q.row[k] < q.row[lo]) lo = k;
      if (q.row[k] > q.row[hi]) hi = k;
    }
    if (q.row[lo] <= q.row[hi]) fill_span(rs, v, first, q.row[lo], q.row[hi], cv[lo], cv[hi], 0.0001f);
    return;
  }
  const auto row_on = [&](std::size_t k, int32_t s) {
    const auto sf = static_cast<float>(s);
    if (sf < col[0]) return q.row[0];
    switch (e[k].kind) {
      case 2: return (sf - e[k].intercept) * e[k].row_slope;
      case 3: return sf * e[k].row_slope + e[k].intercept;
      default: return q.row[k];
    }
  };
  const auto values_on = [&](std::size_t k, int32_t s) {
    const auto sf = static_cast<float>(s);
    switch (k) {
      case 0: return blend(cv[0], cv[1], std::max(fraction(sf, col[0], col[1]), 0.0f));
      case 1: return blend(cv[1], cv[2], fraction(sf, col[1], col[2]));
      case 2: return blend(cv[3], cv[2], col[3] != col[2] ? (col[3] - sf) / (col[3] - col[2]) : 0.0f);
      default: return blend(cv[0], cv[3], std::max(col[0] != col[3] ? (col[0] - sf) / (col[0] - col[3]) : 0.0f, 0.0f));
    }
  };
  const auto s0 = static_cast<float>(first);
  std::array<std::size_t, 2> pair{0, 3};
  if (s0 >= col[2]) pair = {2, 3};
  else if (s0 >= col[3]) pair = {1, 2};
  else if (s0 >= col[1]) pair = {1, 3};
  for (int32_t s = first; s <= last; ++s) {
    float row1 = row_on(pair[0], s), row2 = row_on(pair[1], s);
    face_values val1 = values_on(pair[0], s), val2 = values_on(pair[1], s);
    if (row1 > row2) {
      std::swap(row1, row2);
      std::swap(val1, val2);
    }
    if (row1 <= row2) fill_span(rs, v, s, row1, row2, val1, val2, 0.0001f);
    const auto next = static_cast<float>(s + 1);
    if (pair == std::array<std::size_t, 2>{0, 3}) {
      if (next > col[3]) pair = {1, 2};
      else if (next > col[2]) pair = {2, 3};
      else if (next > col[1]) pair = {1, 3};
    } else if (pair == std::array<std::size_t, 2>{1, 3}) {
      if (next > col[3]) pair = {1, 2};
      else if (next > col[2]) pair = {2, 3};
    }
  }
}

void fill_lit_face(const render_state& rs, const view_raster& v, const lit_corners& face, float first_column,
                   float last_column) {
  if (rs.image.colour_model == 0) return;
  const lighting_parameters& l = rs.lighting;
  if (l.lighting_switch == 0) {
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
    const colour_triple& in = edge[(j + n - 1) % n];
    // out x in in (row, column, depth) components.
    colour_triple nrm{out[1] * in[2] - out[2] * in[1], out[2] * in[0] - out[0] * in[2], out[0] * in[1] - out[1] * in[0]};
    const float len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
    if (len != 0.0f) {
      for (float& c : nrm) c /= len;
    }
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
  if (n == 3) {
    fill_lit_triangle(rs, v, lit);
  } else {
    fill_lit_quad(rs, v, lit, first_column, last_column);
  }
}

}  // namespace hf::graphics
