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

[[nodiscard]] triangle_foot project_to_triangle(const std::array<patch_point, 3>& v, const patch_point& p);

// A lower bound of the distance from q to the patch of corners c: the
// distance to the corners' box (which holds every foot the kernels above
// return), less a slack far above their rounding.
template <std::size_t N>
[[nodiscard]] double corner_box_lower_bound(const std::array<patch_point, N>& c, const patch_point& q) {
  double s2 = 0.0, scale = 0.0, extent = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    float lo = c[0][k], hi = c[0][k];
    for (std::size_t i = 1; i < N; ++i) {
      lo = std::min(lo, c[i][k]);
      hi = std::max(hi, c[i][k]);
    }
    double d = 0.0;
    if (q[k] < lo) d = static_cast<double>(lo) - q[k];
    else if (q[k] > hi) d = static_cast<double>(q[k]) - hi;
    s2 += d * d;
    scale = std::max({scale, std::fabs(static_cast<double>(lo)), std::fabs(static_cast<double>(hi)),
                      std::fabs(static_cast<double>(q[k]))});
    extent = std::max(extent, static_cast<double>(hi) - lo);
  }
  return std::sqrt(s2) - 1.0e-5 * scale - 1.0e-4 * extent;
}

}  // namespace hf::geometry
