// The quad pass of the point-grid searches, shared by the grid projection and
// the masked-grid search of the trimmed projection: the seed quads around the
// nearest grid points, the walk over the candidate quads (widened to the
// neighbours the foot lies near) and the boundary classification by the
// grid's first and last lines. Templates, so each search keeps its own
// inlined corner fetch and quad filter in the loop.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "geometry/projection/surface_projection.h"
#include "geometry/projection/candidate_search.h"
#include "geometry/projection/patch_projection.h"

namespace hf::geometry::grid_pass {

inline constexpr float neighbour_band = 0.05f;  // foot parameter that brings in the next quad
inline constexpr float edge_band = 0.005f;      // foot parameter taken as near an edge
inline constexpr float edge_exact = 0.0001f;    // foot parameter taken as on an edge

inline double squared_distance(const patch_point& x, const patch_point& q) {
  double d2 = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = static_cast<double>(x[k]) - q[k];
    d2 += d * d;
  }
  return d2;
}

inline void normalise(patch_point& v) {
  const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0.0f) {
    for (float& e : v) e /= len;
  }
}

// Where the kernel finds no foot on a quad that lies farther from q than
// 2^40 times its own size (a point 1 away from a patch of side 1e-20: the
// kernel's products and floors fail there), the nearest corner, by squared
// distances in double, with the normal of the quad's diagonals. At that range
// every point of the quad ties with it within the rounding of q.
inline bool is_far_beyond(const std::array<patch_point, 4>& c, const patch_point& q) {
  double size2 = 0.0;
  for (std::size_t k = 1; k < 4; ++k) size2 = std::max(size2, squared_distance(c[k], c[0]));
  return squared_distance(c[0], q) > 0x1p80 * size2;
}

inline quad_foot nearest_corner_foot(const std::array<patch_point, 4>& c, const patch_point& q) {
  constexpr std::array<std::array<float, 2>, 4> corner_uv{{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};
  std::size_t nearest = 0;
  for (std::size_t k = 1; k < 4; ++k) {
    if (squared_distance(c[k], q) < squared_distance(c[nearest], q)) nearest = k;
  }
  quad_foot foot;
  foot.u = corner_uv[nearest][0];
  foot.v = corner_uv[nearest][1];
  std::array<double, 3> d1{}, d2{};
  for (std::size_t k = 0; k < 3; ++k) {
    d1[k] = static_cast<double>(c[2][k]) - c[0][k];
    d2[k] = static_cast<double>(c[3][k]) - c[1][k];
  }
  const std::array<double, 3> m{d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                                d1[0] * d2[1] - d1[1] * d2[0]};
  const double len = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  if (len > 0.0) foot.normal = {static_cast<float>(m[0] / len), static_cast<float>(m[1] / len), static_cast<float>(m[2] / len)};
  return foot;
}

// Offers add(a, b) the quads (0-based, by their lowest corner) around each
// grid point k (from 1; 0 for an empty slot) of an n1 by n2 grid.
template <class Add>
inline void add_quads_around(std::span<const int32_t> points, int32_t n1, int32_t n2, Add&& add) {
  for (const int32_t k : points) {
    if (k <= 0) continue;
    const int32_t a = (k - 1) % n1, b = (k - 1) / n1;
    if (a <= n1 - 2 && b <= n2 - 2) add(a, b);
    if (a <= n1 - 2 && b >= 1) add(a, b - 1);
    if (a >= 1 && b <= n2 - 2) add(a - 1, b);
    if (a >= 1 && b >= 1) add(a - 1, b - 1);
  }
}

struct pass_result {
  double best_d2 = 0.0;
  patch_point sum{};  // the weighted normals of the nearest feet
  patch_point result{};  // the foot of the lowest-numbered quad tied with the nearest
  int32_t state = 1;  // 0 inside, -1 near the boundary, -2 on it, 1 none found
};

// The squared distance beyond which no quad can hold the foot, from the
// nearest grid point of a search (a corner of a candidate quad, whose foot
// lies no farther), with room for the kernel's convergence.
inline double foot_bound(const best_points& best) {
  const double d2 = best.nearest();
  return d2 < 3.0e18 ? 1.01 * d2 : 3.4e38;
}

// Walks the quads of set (numbered b * n1 + a + 1), nearest foot to q within
// reach. point(k) gives grid point k (from 1); add(a, b) offers a neighbour
// quad to set. With check_range, quads past the grid's last lines are passed
// over. A quad whose corners' box lies beyond bound_d2, or beyond the best
// foot found so far, cannot hold the nearest foot and is passed over with the
// neighbours it would bring in: the cell entries far off would otherwise set
// off walks over every quad between them and the foot.
template <bool check_range, class Point, class Add>
inline pass_result project_to_quads(const candidate_set& set, int32_t n1, int32_t n2, const patch_point& q,
                                    float reach, double bound_d2, Point&& point, Add&& add) {
  pass_result r;
  r.best_d2 = static_cast<double>(reach) * reach;
  r.result = q;
  tied_feet feet(r.best_d2, std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])}));
  for (int64_t i = 0; i < set.count(); ++i) {
    const int32_t number = set.member(i);
    const int32_t a = (number - 1) % n1, b = (number - 1) / n1;
    if constexpr (check_range) {
      if (a > n1 - 2 || b > n2 - 2) continue;
    }
    const std::array<patch_point, 4> c{point(number), point(number + n1), point(number + n1 + 1), point(number + 1)};
    const double limit = std::min(bound_d2, 1.001 * r.best_d2) + feet.least_slack();
    if (const double lb = corner_box_lower_bound(c, q); lb > 0.0 && lb * lb > limit) continue;
    if (const double lb = quad_frame_lower_bound(c, q); lb > 0.0 && lb * lb > limit) continue;
    quad_foot foot = project_to_bilinear_quad(c, q);
    if (!(std::isfinite(foot.u) && std::isfinite(foot.v)) && is_far_beyond(c, q)) [[unlikely]] {
      foot = nearest_corner_foot(c, q);
    }
    const float u = foot.u, v = foot.v;
    if (u <= neighbour_band && b >= 1) {
      add(a, b - 1);
      if (v <= neighbour_band && a >= 1) add(a - 1, b - 1);
      else if (v >= 1.0f - neighbour_band && a <= n1 - 3) add(a + 1, b - 1);
    } else if (u >= 1.0f - neighbour_band && b <= n2 - 3) {
      add(a, b + 1);
      if (v <= neighbour_band && a >= 1) add(a - 1, b + 1);
      else if (v >= 1.0f - neighbour_band && a <= n1 - 3) add(a + 1, b + 1);
    }
    if (v <= neighbour_band && a >= 1) add(a - 1, b);
    else if (v >= 1.0f - neighbour_band && a <= n1 - 3) add(a + 1, b);
    const patch_point x = bilinear_point(c, u, v);
    const double d2 = squared_distance(x, q);
    feet.offer(d2, number, x);
    if (!(d2 - r.best_d2 < 0.0001 * r.best_d2)) continue;
    patch_point normal = foot.normal;
    normalise(normal);
    const float wu = 0.5f - std::fabs(u - 0.5f), wv = 0.5f - std::fabs(v - 0.5f);
    float factor = 1.0f;
    if (wu < edge_band) factor *= 100.0f * wu + 0.5f;
    if (wv < edge_band) factor *= 100.0f * wv + 0.5f;
    for (float& e : normal) e *= factor;
    if (std::fabs(d2 - r.best_d2) < 0.0001 * r.best_d2 && r.state != 0) {
      for (std::size_t k = 0; k < 3; ++k) r.sum[k] += normal[k];
    } else {
      r.sum = normal;
      r.state = 1;
    }
    if (d2 < r.best_d2) r.best_d2 = d2;
    if (r.state == 0) continue;
    if (u >= edge_band && u <= 1.0f - edge_band && v >= edge_band && v <= 1.0f - edge_band) {
      r.state = 0;
      continue;
    }
    const auto boundary = [&r](bool exact) { r.state = exact && r.state != -1 ? -2 : -1; };
    if ((u < edge_band && b == 0) || (u > 1.0f - edge_band && b == n2 - 2)) {
      boundary(u < edge_band ? u <= edge_exact : u >= 1.0f - edge_exact);
    }
    if (r.state != -2 && ((v < edge_band && a == 0) || (v > 1.0f - edge_band && a == n1 - 2))) {
      boundary(v < edge_band ? v <= edge_exact : v >= 1.0f - edge_exact);
    }
  }
  if (feet.found()) r.result = feet.point();
  return r;
}

// Ends a pass: 1 when nothing lies within reach (p and n unchanged), else
// p and the unit normal n set and the pass's state (0 inside, -1, -2).
inline int32_t finish_pass(double best_d2, float reach, const patch_point& result, const patch_point& sum,
                           int32_t state, point3& p, point3& n) {
  if (!(static_cast<double>(reach) * reach > best_d2)) return 1;
  const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (len > 0.0f) n = {sum[0] / len, sum[1] / len, sum[2] / len};
  p = {result[0], result[1], result[2]};
  return state == 1 ? 0 : state;
}

}  // namespace hf::geometry::grid_pass
