// Relative Jacobians of bricks at the two-point Gauss points, eight points at
// a time: the tangents, determinants and Gram matrices of the points form in
// arrays of eight, which the compiler turns into vector arithmetic, and every
// product and sum is the one the general integration loop forms, in its order.
#include "merge/quality/brick_jacobians.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "part/quality/two_point_tangents.h"

namespace hf::merge {
namespace {

using part::gauss_point_values;

// Word by word: the compiler calls memcmp for the arrays' ==.
bool same_key(const cubic_value_memo::key& a, const cubic_value_memo::key& b) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
}

constexpr std::size_t memo_sets = std::size_t{1} << 13;  // a power of two: 512 KB

std::size_t memo_set(const cubic_value_memo::key& k) { return part::cubic_key_hash(k) & (memo_sets - 1); }

// The tangents of the points whose largest entry lies outside the sizes
// measured as they are, times part::tangent_scale, as the general loop
// scales them; the test of the sizes runs on the eight points side by side.
void bring_to_unit_size(std::array<gauss_point_values, 3>& a, std::array<gauss_point_values, 3>& b,
                        std::array<gauss_point_values, 3>& c) {
  gauss_point_values largest{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    for (std::size_t p = 0; p < 8; ++p) {
      largest[p] = std::max({largest[p], std::fabs(a[axis][p]), std::fabs(b[axis][p]), std::fabs(c[axis][p])});
    }
  }
  bool all_unscaled = true;
  for (std::size_t p = 0; p < 8; ++p) {
    all_unscaled &= largest[p] >= part::lowest_unscaled_tangent && largest[p] < part::highest_unscaled_tangent;
  }
  if (all_unscaled) return;
  for (std::size_t p = 0; p < 8; ++p) {
    const double scale = part::tangent_scale(largest[p]);
    if (scale == 1.0) continue;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      a[axis][p] = static_cast<float>(a[axis][p] * scale);
      b[axis][p] = static_cast<float>(b[axis][p] * scale);
      c[axis][p] = static_cast<float>(c[axis][p] * scale);
    }
  }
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
  std::array<gauss_point_values, 3> a, b, c;
  part::two_point_tangents(e, a, b, c);
  bring_to_unit_size(a, b, c);
  // The determinant and the coefficients of the characteristic cubic of the
  // Gram matrix (symmetric, so g10 is g01 and so on) at every point.
  gauss_point_values det, q2, q1, q0;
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
