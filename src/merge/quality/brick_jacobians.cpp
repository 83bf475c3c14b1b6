// Relative Jacobians of bricks at the two-point Gauss points, eight points at
// a time: the tangents, determinants and Gram matrices of the points form in
// arrays of eight, which the compiler turns into vector arithmetic, and every
// product and sum is the one the general integration loop forms, in its order.
#include "merge/quality/brick_jacobians.h"

#include <bit>
#include <cmath>
#include <cstddef>

namespace hf::merge {
namespace {

using point_values = std::array<float, 8>;

// The two-point abscissae on [0, 1], as the integration rule rounds them.
constexpr std::array<float, 2> abscissae{0.21132477f, 0.78867525f};

// [term][point]: the weights of the four edge differences of a coordinate in
// its derivative along r (products of s and t), s (of r and t) and t (of r
// and s) at point k + 2 j + 4 i (k the r point), formed as the trilinear
// derivatives form them.
struct edge_weights {
  std::array<point_values, 4> along_r{}, along_s{}, along_t{};
};

constexpr std::array<float, 4> bilinear(float a, float b) {
  return {(1 - a) * (1 - b), a * (1 - b), (1 - a) * b, a * b};
}

constexpr edge_weights make_edge_weights() {
  edge_weights w;
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      for (std::size_t k = 0; k < 2; ++k) {
        const float r = abscissae[k], s = abscissae[j], t = abscissae[i];
        const std::size_t p = k + 2 * j + 4 * i;
        const std::array<float, 4> wr = bilinear(s, t), ws = bilinear(r, t), wt = bilinear(r, s);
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

constexpr edge_weights weights = make_edge_weights();

point_values weighted_sums(const std::array<point_values, 4>& w, float d0, float d1, float d2, float d3) {
  point_values v;
  for (std::size_t p = 0; p < 8; ++p) v[p] = w[0][p] * d0 + w[1][p] * d1 + w[2][p] * d2 + w[3][p] * d3;
  return v;
}

// Word by word: the compiler calls memcmp for the arrays' ==.
bool same_key(const cubic_value_memo::key& a, const cubic_value_memo::key& b) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
}

constexpr std::size_t memo_sets = std::size_t{1} << 13;  // a power of two: 512 KB

std::size_t memo_set(const cubic_value_memo::key& k) {
  uint32_t h = k[0] * 0x9E3779B1u ^ k[1] * 0x85EBCA77u ^ k[2] * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h & (memo_sets - 1);
}

}  // namespace

// Every entry starts as the true entry of the zero cubic, so no entry needs a
// mark of being empty.
cubic_value_memo::cubic_value_memo() {
  const entry zero{{0u, 0u, 0u}, part::singular_value_from_cubic(0.0f, 0.0f, 0.0f)};
  sets_.assign(memo_sets, entry_set{{zero, zero, zero, zero}});
}

float cubic_value_memo::value(const key& k, float q2, float q1, float q0) {
  std::array<entry, 4>& ways = sets_[memo_set(k)].ways;
  for (const entry& e : ways) {
    if (same_key(e.bits, k)) return e.value;
  }
  ways[3] = ways[2];
  ways[2] = ways[1];
  ways[1] = ways[0];
  ways[0] = entry{k, part::singular_value_from_cubic(q2, q1, q0)};
  return ways[0].value;
}

void brick_relative_jacobians(const part::hex_corners& e, jacobian_scratch& scratch, part::element_values& out) {
  // [axis]: the derivatives of x, y and z along r (a), s (b) and t (c).
  std::array<point_values, 3> a, b, c;
  const std::array<const std::array<float, 8>*, 3> coordinates{&e.x, &e.y, &e.z};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const std::array<float, 8>& q = *coordinates[axis];
    a[axis] = weighted_sums(weights.along_r, q[1] - q[0], q[2] - q[3], q[5] - q[4], q[6] - q[7]);
    b[axis] = weighted_sums(weights.along_s, q[3] - q[0], q[2] - q[1], q[7] - q[4], q[6] - q[5]);
    c[axis] = weighted_sums(weights.along_t, q[4] - q[0], q[5] - q[1], q[6] - q[2], q[7] - q[3]);
  }
  // The determinant and the coefficients of the characteristic cubic of the
  // Gram matrix (symmetric, so g10 is g01 and so on) at every point.
  point_values det, q2, q1, q0;
  for (std::size_t p = 0; p < 8; ++p) {
    const float xa = a[0][p], ya = a[1][p], za = a[2][p];
    const float xb = b[0][p], yb = b[1][p], zb = b[2][p];
    const float xc = c[0][p], yc = c[1][p], zc = c[2][p];
    det[p] = xa * (yb * zc - zb * yc) - xb * (ya * zc - za * yc) + xc * (ya * zb - za * yb);
    const float g00 = xa * xa + ya * ya + za * za, g01 = xa * xb + ya * yb + za * zb;
    const float g02 = xa * xc + ya * yc + za * zc, g11 = xb * xb + yb * yb + zb * zb;
    const float g12 = xb * xc + yb * yc + zb * zc, g22 = xc * xc + yc * yc + zc * zc;
    q2[p] = -(g00 + g11 + g22);
    q1[p] = g00 * g11 - g01 * g01 + g00 * g22 - g02 * g02 + g11 * g22 - g12 * g12;
    q0[p] = -(g00 * (g11 * g22 - g12 * g12) - g01 * (g01 * g22 - g12 * g02) + g02 * (g01 * g12 - g11 * g02));
  }
  // The middle singular values: from the same point of the last brick when
  // its cubic is the same, else from the memo. The value is a function of
  // the coefficients' bits alone, so a remembered one is the computed one.
  for (std::size_t p = 0; p < 8; ++p) {
    const cubic_value_memo::key k{std::bit_cast<uint32_t>(q2[p]), std::bit_cast<uint32_t>(q1[p]),
                                  std::bit_cast<uint32_t>(q0[p])};
    if (same_key(k, scratch.last_keys[p])) continue;
    scratch.last_keys[p] = k;
    scratch.last_values[p] = scratch.memo.value(k, q2[p], q1[p], q0[p]);
  }
  bool negative = false;
  for (std::size_t p = 0; p < 8; ++p) {
    const float sigma = scratch.last_values[p];
    const float cube = sigma * sigma * sigma;
    out.values[p] = std::fabs(det[p]) * part::tiny_ratio < cube ? det[p] / cube : part::unformed_jacobian;
    negative = negative || !(det[p] >= 0.0f);
  }
  out.count = 8;
  out.bad = negative;
}

}  // namespace hf::merge
