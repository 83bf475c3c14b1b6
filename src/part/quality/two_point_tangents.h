// The tangents of a brick at the eight points of the two-point Gauss rule,
// formed eight points at a time: the edge differences of each coordinate once
// a brick, weighted by products of the abscissae made once a program, with
// the arithmetic of trilinear_derivatives to the bit. Shared by the
// integration of a part's bricks and the merge phase's measures, so both
// give the same values.
#pragma once

#include <array>
#include <cstddef>

#include "part/quality/element_integration.h"

namespace hf::part {

// The two-point abscissae on [0, 1] as single-precision constants.
inline constexpr std::array<float, 2> two_point_abscissae{0.21132477f, 0.78867525f};

// One value at each point, entry k + 2 j + 4 i (k the r point, j the s
// point, i the t point).
using gauss_point_values = std::array<float, 8>;

struct two_point_shape_weights {
  // [term][point]: the weights of the four edge differences in the
  // derivatives along r (products of s and t), s (of r and t) and t (of r
  // and s) at each point.
  std::array<gauss_point_values, 4> along_r{}, along_s{}, along_t{};
};

namespace two_point_detail {

constexpr std::array<float, 4> bilinear_weights(float a, float b) {
  return {(1 - a) * (1 - b), a * (1 - b), (1 - a) * b, a * b};
}

constexpr two_point_shape_weights make_two_point_shape_weights() {
  two_point_shape_weights w;
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      for (std::size_t k = 0; k < 2; ++k) {
        const float r = two_point_abscissae[k];
        const float s = two_point_abscissae[j];
        const float t = two_point_abscissae[i];
        const std::size_t p = k + 2 * j + 4 * i;
        const std::array<float, 4> wr = bilinear_weights(s, t);
        const std::array<float, 4> ws = bilinear_weights(r, t);
        const std::array<float, 4> wt = bilinear_weights(r, s);
        // Along t the last two edges are 3-7 and 4-8: weights r s, then (1 - r) s.
        const std::array<float, 4> wt_ordered{wt[0], wt[1], wt[3], wt[2]};
        for (std::size_t q = 0; q < 4; ++q) {
          w.along_r[q][p] = wr[q];
          w.along_s[q][p] = ws[q];
          w.along_t[q][p] = wt_ordered[q];
        }
      }
    }
  }
  return w;
}

}  // namespace two_point_detail

inline constexpr two_point_shape_weights two_point_weights = two_point_detail::make_two_point_shape_weights();

// d[0] w[0] + d[1] w[1] + d[2] w[2] + d[3] w[3] at every point, in the
// order of trilinear_derivatives.
inline gauss_point_values weighted_edge_sums(const std::array<gauss_point_values, 4>& w, float d0, float d1,
                                             float d2, float d3) {
  gauss_point_values v;
  for (std::size_t p = 0; p < 8; ++p) v[p] = w[0][p] * d0 + w[1][p] * d1 + w[2][p] * d2 + w[3][p] * d3;
  return v;
}

// [axis]: the derivatives of x, y and z along r (a), s (b) and t (c) at
// every point of the brick.
inline void two_point_tangents(const hex_corners& e, std::array<gauss_point_values, 3>& a,
                               std::array<gauss_point_values, 3>& b, std::array<gauss_point_values, 3>& c) {
  const two_point_shape_weights& w = two_point_weights;
  const std::array<const std::array<float, 8>*, 3> coordinates{&e.x, &e.y, &e.z};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const std::array<float, 8>& q = *coordinates[axis];
    a[axis] = weighted_edge_sums(w.along_r, q[1] - q[0], q[2] - q[3], q[5] - q[4], q[6] - q[7]);
    b[axis] = weighted_edge_sums(w.along_s, q[3] - q[0], q[2] - q[1], q[7] - q[4], q[6] - q[5]);
    c[axis] = weighted_edge_sums(w.along_t, q[4] - q[0], q[5] - q[1], q[6] - q[2], q[7] - q[3]);
  }
}

}  // namespace hf::part
