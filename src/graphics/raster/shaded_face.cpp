// Scan conversion of a lit face between its active edges: columns between
// the face's smallest and largest, in each the rows between the low and the
// high edge; depth and colour bilinear in the face parameters (a plane and
// one colour for triangles).
#include "graphics/raster/shaded_face.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/raster/lit_face_fill.h"

namespace hf::graphics {
namespace {

float dot3(const colour_triple& a, const colour_triple& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Bilinear in (u, v): corner 1 (0, 0), 2 (1, 0), 3 (1, 1), 4 (0, 1).
struct bilinear {
  float z1 = 0, du = 0, dv = 0, duv = 0;
  bilinear() = default;
  explicit bilinear(const std::array<float, 4>& z)
      : z1(z[0]), du(z[1] - z[0]), dv(z[3] - z[0]), duv(z[0] - z[1] + z[2] - z[3]) {}
  float at(float u, float v) const { return z1 + u * du + v * (dv + u * duv); }
};

template <typename T>
void rotate_corners(std::array<T, 4>& a, std::size_t start, bool swap24) {
  std::rotate(a.begin(), a.begin() + static_cast<long>(start), a.end());
  if (swap24) std::swap(a[1], a[3]);
}

}  // namespace

float edge_row_at_column(const view_edge& e, float c) {
  return e.kind == 2 ? (c - e.intercept) * e.row_slope : e.row_slope * c + e.intercept;
}

face_span_end face_span_low_end(const view_edge& e, int32_t c, float start_row) {
  const auto cf = static_cast<float>(c);
  face_span_end s;
  if (e.kind == 2) {
    if (c == e.last_column) {
      s = {e.last_row + 1, e.last_row_real};
    } else if (c == e.first_column) {
      s = {e.first_row + 1, e.first_row_real};
    } else {
      s.exact = std::max(e.first_row_real, edge_row_at_column(e, cf));
      s.row = e.column_slope > 0.0f ? truncate_code((cf + 1.0f - e.intercept) * e.row_slope) : truncate_code(s.exact);
      if (static_cast<float>(s.row) < s.exact) ++s.row;
    }
    s.row = std::min(s.row, e.last_row + 1);
    while (s.row <= e.last_row && column_at_row(e, s.row) == c) ++s.row;
    return s;
  }
  if (e.kind == 3) {
    if (c == e.last_column) {
      s.exact = e.last_row_real;
      if (e.column_slope > 0.0f || static_cast<float>(e.last_row + 1) > edge_row_at_column(e, cf)) {
        s.row = e.last_row + 1;
      } else {
        s.row = e.last_row + 2;
      }
    } else if (c == e.first_column) {
      s = {e.first_row + 1, e.first_row_real};
    } else {
      s.exact = edge_row_at_column(e, cf);
      s.row = truncate_code(s.exact) + 1;
    }
    return s;
  }
  return {truncate_code(start_row) + 1, start_row};
}

face_span_end face_span_high_end(const view_edge& e, int32_t c, float start_row) {
  const auto cf = static_cast<float>(c);
  face_span_end s;
  if (e.kind == 2) {
    if (c == e.first_column) return {e.first_row - 1, e.first_row_real};
    if (c == e.last_column) {
      s = {e.last_row - 1, e.last_row_real};
    } else {
      s.exact = std::max(e.first_row_real, edge_row_at_column(e, cf));
      s.row = e.column_slope > 0.0f ? truncate_code(s.exact) : truncate_code((cf + 1.0f - e.intercept) * e.row_slope);
    }
    s.row = std::max(s.row, e.first_row - 1);
    while (s.row >= e.first_row && column_at_row(e, s.row) == c) --s.row;
    return s;
  }
  if (e.kind == 3) {
    if (c == e.last_column) {
      s.exact = e.last_row_real;
      if (e.column_slope < 0.0f || static_cast<float>(e.last_row) <= edge_row_at_column(e, cf)) {
        s.row = e.last_row - 1;
      } else {
        s.row = e.last_row - 2;
      }
    } else if (c == e.first_column) {
      s = {e.first_row - 1, e.first_row_real};
    } else {
      s.exact = edge_row_at_column(e, cf);
      s.row = truncate_code(s.exact) - 1;
    }
    return s;
  }
  return {truncate_code(start_row) - 1, start_row};
}


node_pixel node_raster_pixel(float row, float column, float depth) {
  node_pixel p{truncate_code(row), truncate_code(column), truncate_code(depth)};
  if (depth > static_cast<float>(max_depth_code)) p.depth_code = -1;
  return p;
}

std::array<colour_triple, 4> face_corner_normals(const lighting_parameters& l, const shaded_face& f) {
  std::array<colour_triple, 4> p{};
  for (std::size_t i = 0; i < 4; ++i) p[i] = {f.column[i], l.orientation_sign * f.row[i], l.depth_scale * f.depth[i]};
  std::array<colour_triple, 4> n{};
  std::array<bool, 4> marked{};
  for (std::size_t i = 0; i < 4; ++i) {
    const colour_triple& q = p[i];
    const colour_triple& nx = p[(i + 1) % 4];
    const colour_triple& pv = p[(i + 3) % 4];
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
  if (std::find(marked.begin(), marked.end(), true) != marked.end()) n.fill(n[static_cast<std::size_t>(good - marked.begin())]);
  return n;
}

void rasterise_shaded_face(const render_state& rs, const view_raster& v, shaded_face& f) {
  const lighting_parameters& l = rs.lighting;
  const bool lit = l.lighting_switch != 0;
  // Corner colours: red, green, blue, grey.
  std::array<std::array<float, 4>, 4> colour{};
  if (lit) {
    const std::array<colour_triple, 4> n = face_corner_normals(l, f);
    colour_triple c{};
    for (std::size_t i = 0; i < 4; ++i) {
      if (i == 0 || !same_normal_bits(n[i], n[i - 1])) c = light_corner(rs, n[i]);
      colour[0][i] = c[0];
      colour[1][i] = c[1];
      colour[2][i] = c[2];
      colour[3][i] = 0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    }
  }
  // Reordering: the leftmost corner (then the smallest row) first, corner 2
  // its lower neighbour.
  std::size_t start = 0;
  for (std::size_t k = 1; k < 4; ++k) {
    if (f.column[k] < f.column[start] || (f.column[k] == f.column[start] && f.row[k] < f.row[start])) start = k;
  }
  const auto rolled = [&](std::size_t k) { return (k + start) % 4; };
  const bool swap24 = f.column[rolled(1)] > f.column[rolled(3)] ||
                      (f.column[rolled(1)] == f.column[rolled(3)] && f.row[rolled(3)] < f.row[rolled(1)]);
  rotate_corners(f.row, start, swap24);
  rotate_corners(f.column, start, swap24);
  rotate_corners(f.depth, start, swap24);
  for (auto& c : colour) rotate_corners(c, start, swap24);
  const std::array<float, 4>& row = f.row;
  const std::array<float, 4>& col = f.column;
  if (f.triangle_flag == 0) {
    float shortest = 0, longest = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t n = (k + 1) % 4;
      const float len = std::max(std::fabs(row[n] - row[k]), std::fabs(col[n] - col[k]));
      shortest = k == 0 ? len : std::min(shortest, len);
      longest = std::max(longest, len);
    }
    if (shortest < 0.05f && shortest < 0.001f * longest) f.triangle_flag = 1;
  }
  const int32_t first = std::max(truncate_code(f.smallest_column + 1.0f), 0);
  const int32_t last = std::min(v.width - 1, truncate_code(f.largest_column - 1.0f));
  for (std::size_t k = 0; k < 4; ++k) {
    // A fresh record: an edge within one column keeps inverse step 0, so
    // the face parameter along it is that of its start corner.
    f.edges[k] = view_edge{};
    setup_view_edge(row[k], col[k], row[(k + 1) % 4], col[(k + 1) % 4], f.edges[k]);
  }
  if (first > last || rs.image.colour_model == 0) return;
  const std::array<view_edge, 4>& e = f.edges;
  const auto slope = [&](int32_t k) { return e[static_cast<std::size_t>(k - 1)].row_slope; };
  // State and active edges at the first column (edges numbered 1 to 4).
  const auto c0 = static_cast<float>(first);
  int32_t state = 1, low = 4, high = 1;
  if (c0 > col[2]) {
    state = 3;
    low = slope(3) > slope(4) ? 3 : 4;
    high = low == 3 ? 4 : 3;
  } else if (c0 > col[3]) {
    state = 4;
    low = slope(3) > slope(2) ? 3 : 2;
    high = low == 3 ? 2 : 3;
  } else if (c0 > col[1]) {
    state = 2;
    low = slope(1) < slope(4) ? 2 : 4;
    high = low == 2 ? 4 : 2;
  } else {
    low = slope(1) < slope(4) ? 1 : 4;
    high = low == 1 ? 4 : 1;
  }
  // Depth and colour.
  const bilinear depth_map(f.depth);
  std::array<bilinear, 4> colour_map{};
  for (std::size_t c = 0; c < 4; ++c) colour_map[c] = bilinear(colour[c]);
  std::array<float, 3> plane{};  // n_row, n_column, n_depth
  std::array<float, 4> flat{colour[0][0], colour[1][0], colour[2][0], colour[3][0]};
  const bool triangle = f.triangle_flag == 1;
  if (triangle) {
    float shortest = 0;
    std::size_t drop = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t n = (k + 1) % 4;
      const float dr = row[n] - row[k], dc = col[n] - col[k], dz = f.depth[n] - f.depth[k];
      const float sq = dr * dr + dc * dc + dz * dz;
      if (k == 0 || sq < shortest) {
        shortest = sq;
        drop = k;
      }
    }
    const std::array<std::size_t, 2> others = drop == 0 ? std::array<std::size_t, 2>{2, 3}
                                              : drop == 3 ? std::array<std::size_t, 2>{1, 2}
                                                          : std::array<std::size_t, 2>{1, 3};
    const colour_triple e1{row[others[0]] - row[0], col[others[0]] - col[0], f.depth[others[0]] - f.depth[0]};
    const colour_triple e2{row[others[1]] - row[0], col[others[1]] - col[0], f.depth[others[1]] - f.depth[0]};
    colour_triple n{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float len = std::sqrt(dot3(n, n));
    if (!(len > 0.0f) || !std::isfinite(len)) return;
    for (float& c : n) c /= len;
    if (std::fabs(n[2]) <= negligible_ratio * std::fabs(n[0]) || std::fabs(n[2]) <= negligible_ratio * std::fabs(n[1]))
      return;
    plane = {n[0], n[1], n[2]};
  }
  const auto plane_depth = [&](float r, float c) {
    return f.depth[0] - ((r - row[0]) * plane[0] + (c - col[0]) * plane[1]) / plane[2];
  };
  const auto start_row = [&](int32_t k) { return row[static_cast<std::size_t>(k - 1)]; };
  const auto edge = [&](int32_t k) -> const view_edge& { return e[static_cast<std::size_t>(k - 1)]; };
  // The face parameters where column c crosses edge k.
  const auto crossing = [&](int32_t k, float c) -> std::array<float, 2> {
    const float step = edge(k).inverse_column_step;
    switch (k) {
      case 1: return {(c - col[0]) * step, 0.0f};
      case 2: return {1.0f, (c - col[1]) * step};
      case 3: return {(col[3] - c) * step, 1.0f};
      default: return {0.0f, (col[0] - c) * step};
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
    const std::array<float, 2> uv_lo = crossing(low, cf);
    const std::array<float, 2> uv_hi = crossing(high, cf);
    int32_t rs_row = lo.row, re_row = hi.row;
    const float next = cf + 1.0f;
    const auto up = [&](int32_t k) { return edge_limit_up(edge(k), c, start_row(k)); };
    const auto down = [&](int32_t k) { return edge_limit_down(edge(k), c, start_row(k)); };
    if (state == 1) {
      if (next > col[3]) {
        state = 4;
        if (low == 1) {
          rs_row = std::max(rs_row, up(2));
          re_row = std::min(re_row, down(3));
          low = 2;
          high = 3;
        } else {
          re_row = std::min(re_row, down(2));
          rs_row = std::max(rs_row, up(3));
          low = 3;
          high = 2;
        }
      } else if (next > col[2]) {
        state = 3;
        if (low == 1) {
          rs_row = std::max(rs_row, truncate_code(row[2]) + 1);
          low = 3;
          high = 4;
        } else {
          re_row = std::min(re_row, truncate_code(row[2]) - 1);
          low = 4;
          high = 3;
        }
      } else if (next > col[1]) {
        state = 2;
        if (low == 1) {
          rs_row = std::max(rs_row, up(2));
          low = 2;
        } else {
          re_row = std::min(re_row, down(2));
          high = 2;
        }
      }
    } else if (state == 2) {
      if (next > col[3] || next > col[2]) {
        const bool to_four = next > col[3];
        state = to_four ? 4 : 3;
        if (low == 2 && to_four) {
          re_row = std::min(re_row, down(3));
          high = 3;
        } else if (to_four) {
          rs_row = std::max(rs_row, up(3));
          low = 3;
        } else if (low == 2) {
          rs_row = std::max(rs_row, up(3));
          low = 3;
        } else {
          re_row = std::min(re_row, down(3));
          high = 3;
        }
      }
    }
    rs_row = std::max(rs_row, 0);
    re_row = std::min(re_row, v.height - 1);
    if (re_row < rs_row || !(hi.exact - lo.exact > negligible_ratio)) continue;
    const float span = hi.exact - lo.exact;
    for (int32_t r = rs_row; r <= re_row; ++r) {
      const auto rf = static_cast<float>(r);
      float depth = 0, u = 0, w = 0;
      if (triangle) {
        depth = plane_depth(rf, cf);
      } else {
        const float t = (hi.exact - rf) / span;
        u = uv_hi[0] + t * (uv_lo[0] - uv_hi[0]);
        w = uv_hi[1] + t * (uv_lo[1] - uv_hi[1]);
        depth = depth_map.at(u, w);
      }
      if (!lit || triangle) {
        put_face_pixel(rs, v, r, c, depth, flat[0], flat[1], flat[2], flat[3]);
      } else {
        put_face_pixel(rs, v, r, c, depth, colour_map[0].at(u, w), colour_map[1].at(u, w), colour_map[2].at(u, w),
                       colour_map[3].at(u, w));
      }
    }
  }
}

}  // namespace hf::graphics
