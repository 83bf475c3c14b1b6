// The nearest point of one patch: a bilinear quadrilateral (a planar estimate
// in a frame of the patch, then Newton steps, else the nearest edge point)
// and a triangle (the foot on its plane, else the nearest edge point).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace hf::geometry {

using patch_point = std::array<float, 3>;

struct quad_foot {
  patch_point normal{};
  float u = 0.5f, v = 0.5f;  // u runs from corner 1 to 2, v from 1 to 4
  int32_t status = 0;        // 1: no usable frame from any corner
};

// Corners c in cyclic order; the caller evaluates X(u, v) itself. After
// status 1 the outputs hold what the last attempt had computed.
[[nodiscard]] quad_foot project_to_bilinear_quad(const std::array<patch_point, 4>& c, const patch_point& p);

// The point of the bilinear patch at (u, v).
[[nodiscard]] patch_point bilinear_point(const std::array<patch_point, 4>& c, float u, float v);

struct triangle_foot {
  patch_point point{};
  patch_point normal{};
  std::array<float, 3> weight{};  // w1 is 0 on edge 1-2, w2 on 2-3, w3 on 3-1
  int32_t status = 1;             // 1: degenerate triangle, nothing set
};

// Worked in double about p, so that a point on the triangle's plane keeps
// its coordinates however large the triangle, and a foot at a corner is that
// corner exactly.
[[nodiscard]] triangle_foot project_to_triangle(const std::array<patch_point, 3>& v, const patch_point& p);

// A lower bound of the distance from q to the patch of corners c: the
// distance to the corners' box (which holds every foot the kernels above
// return), less a slack far above their rounding and its own.
template <std::size_t N>
[[nodiscard]] inline float corner_box_lower_bound(const std::array<patch_point, N>& c, const patch_point& q) {
  float s2 = 0.0f, scale = 0.0f, extent = 0.0f;
  for (std::size_t k = 0; k < 3; ++k) {
    float lo = c[0][k], hi = c[0][k];
    for (std::size_t i = 1; i < N; ++i) {
      lo = lo < c[i][k] ? lo : c[i][k];
      hi = hi > c[i][k] ? hi : c[i][k];
    }
    const float d = q[k] < lo ? lo - q[k] : (q[k] > hi ? q[k] - hi : 0.0f);
    s2 += d * d;
    scale = std::max(scale, std::max(std::fabs(q[k]), std::max(std::fabs(lo), std::fabs(hi))));
    extent = std::max(extent, hi - lo);
  }
  return std::sqrt(s2) - 1.0e-5f * scale - 1.0e-4f * extent;
}

// A lower bound of the distance from q to the bilinear patch of corners c,
// closer than the corners' box when the patch is tilted: the distance to
// the box of the corners in a frame of the patch (its normal from the
// diagonals, a tangent along the first edge), which holds the patch as the
// axis box does. Less a slack above the rounding of the frame; 0 for a
// patch without a frame.
[[nodiscard]] inline float quad_frame_lower_bound(const std::array<patch_point, 4>& c, const patch_point& q) {
  const auto sub = [](const patch_point& a, const patch_point& b) {
    return patch_point{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  const auto dot = [](const patch_point& a, const patch_point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const auto cross = [](const patch_point& a, const patch_point& b) {
    return patch_point{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  const patch_point e1 = sub(c[1], c[0]), e2 = sub(c[2], c[0]), e3 = sub(c[3], c[0]), w = sub(q, c[0]);
  patch_point n = cross(e2, sub(c[3], c[1]));
  const float nn = dot(n, n);
  if (!(nn > 0.0f)) return 0.0f;
  const float inv_n = 1.0f / std::sqrt(nn);
  for (float& x : n) x *= inv_n;
  const float e1n = dot(e1, n);
  patch_point t1 = sub(e1, patch_point{n[0] * e1n, n[1] * e1n, n[2] * e1n});
  const float tt = dot(t1, t1);
  if (!(tt > 0.0f)) return 0.0f;
  const float inv_t = 1.0f / std::sqrt(tt);
  for (float& x : t1) x *= inv_t;
  const patch_point t2 = cross(n, t1);
  const std::array<const patch_point*, 3> axes{&t1, &t2, &n};
  float s2 = 0.0f;
  for (const patch_point* axis : axes) {
    const float a1 = dot(e1, *axis), a2 = dot(e2, *axis), a3 = dot(e3, *axis), p = dot(w, *axis);
    const float lo = std::min(std::min(0.0f, a1), std::min(a2, a3)), hi = std::max(std::max(0.0f, a1), std::max(a2, a3));
    const float d = p < lo ? lo - p : (p > hi ? p - hi : 0.0f);
    s2 += d * d;
  }
  const float reach = std::sqrt(dot(w, w)) + std::sqrt(std::max({dot(e1, e1), dot(e2, e2), dot(e3, e3)}));
  return std::sqrt(s2) - 1.0e-5f * reach;
}

}  // namespace hf::geometry
