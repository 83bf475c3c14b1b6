// Gauss integration of hexahedra and offset shells, and the middle singular
// value behind the relative Jacobian (the closed form of the Gram matrix's
// eigenvalues).
#include "part/quality/element_integration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "part/quality/two_point_tangents.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::part {
namespace {

constexpr float two_point_weight = 0.125f;

struct tangents {
  std::array<float, 3> a{}, b{}, c{};
};

tangents tangents_at(const hex_corners& e, float r, float s, float t) {
  tangents g;
  trilinear_derivatives(r, s, t, e.x, g.a[0], g.b[0], g.c[0]);
  trilinear_derivatives(r, s, t, e.y, g.a[1], g.b[1], g.c[1]);
  trilinear_derivatives(r, s, t, e.z, g.a[2], g.b[2], g.c[2]);
  return g;
}

float determinant(const tangents& g) {
  const auto& [xa, ya, za] = g.a;
  const auto& [xb, yb, zb] = g.b;
  const auto& [xc, yc, zc] = g.c;
  return xa * (yb * zc - zb * yc) - xb * (ya * zc - za * yc) + xc * (ya * zb - za * yb);
}

// The trilinear interpolation of one coordinate at (r, s, t).
float interpolate(const std::array<float, 8>& c, float r, float s, float t) {
  const float bottom = (1 - r) * (1 - s) * c[0] + r * (1 - s) * c[1] + r * s * c[2] + (1 - r) * s * c[3];
  const float top = (1 - r) * (1 - s) * c[4] + r * (1 - s) * c[5] + r * s * c[6] + (1 - r) * s * c[7];
  return bottom * (1 - t) + top * t;
}

// Unit normals at the four corners and the squared edge lengths 1-2, 2-3, 3-4, 4-1.
std::array<run::vector3, 4> corner_normals(const quad_corners& q, std::array<float, 4>& edge_squares) {
  std::array<run::vector3, 4> u{};
  for (int i = 0; i < 4; ++i) {
    const int next = (i + 1) % 4;
    const int prev = (i + 3) % 4;
    const run::vector3 to_next{q.x[next] - q.x[i], q.y[next] - q.y[i], q.z[next] - q.z[i]};
    const run::vector3 to_prev{q.x[prev] - q.x[i], q.y[prev] - q.y[i], q.z[prev] - q.z[i]};
    u[i] = unit_size_normal(to_next, to_prev);
    edge_squares[i] = to_next[0] * to_next[0] + to_next[1] * to_next[1] + to_next[2] * to_next[2];
  }
  return u;
}

hex_corners offset_solid(const quad_corners& q, const std::array<run::vector3, 4>& u, float h) {
  hex_corners e;
  for (int i = 0; i < 4; ++i) {
    e.x[i] = q.x[i] - h * u[i][0];
    e.y[i] = q.y[i] - h * u[i][1];
    e.z[i] = q.z[i] - h * u[i][2];
    e.x[i + 4] = q.x[i] + h * u[i][0];
    e.y[i + 4] = q.y[i] + h * u[i][1];
    e.z[i + 4] = q.z[i] + h * u[i][2];
  }
  return e;
}

// The two-point rule's determinants of a brick, entry (k, j, i) as in
// determinant_array, with the arithmetic of trilinear_derivatives and
// determinant to the bit: the edge differences are formed once a brick and
// the products of the abscissae (constants, rounded alike) once a program,
// and the eight points go through each step side by side, which the
// compiler turns into vector arithmetic.
void two_point_determinants(const hex_corners& e, determinant_array& dj) {
  std::array<gauss_point_values, 3> a, b, c;
  two_point_tangents(e, a, b, c);
  for (std::size_t p = 0; p < 8; ++p) {
    const float xa = a[0][p], ya = a[1][p], za = a[2][p];
    const float xb = b[0][p], yb = b[1][p], zb = b[2][p];
    const float xc = c[0][p], yc = c[1][p], zc = c[2][p];
    dj[p] = xa * (yb * zc - zb * yc) - xb * (ya * zc - za * yc) + xc * (ya * zb - za * yb);
  }
}

// The tangents of a brick's two-point rule in point order, with the
// determinants and relative Jacobians at the eight points (defined with the
// closed form below).
void two_point_relative_jacobians(const hex_corners& e, determinant_array& dj, integration_result& result);

// The tangents g of one point as point p of a set of N.
template <std::size_t N>
void place_point(const tangents& g, std::size_t p, point_tangents<N>& a, point_tangents<N>& b,
                 point_tangents<N>& c) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    a[axis][p] = g.a[axis];
    b[axis][p] = g.b[axis];
    c[axis][p] = g.c[axis];
  }
}

}  // namespace

double unit_size_scale(float largest, float lowest, float highest) {
  if (!(largest > 0.0f) || !std::isfinite(largest) || (largest >= lowest && largest < highest)) return 1.0;
  // largest lies in [2^e, 2^(e + 1)); the even exponent at or below e.
  const int e = std::ilogb(largest);
  const int even = e >= 0 ? e - e % 2 : e - (-e) % 2;
  return std::ldexp(1.0, -even);
}

run::vector3 unit_size_normal(const run::vector3& a, const run::vector3& b) {
  // The squares of the product's components, of the size of the fourth power
  // of the largest component, stay normal 32-bit reals in this range.
  constexpr float lowest_unscaled = 0x1p-20f;
  constexpr float highest_unscaled = 0x1p20f;
  float largest = 0.0f;
  for (std::size_t i = 0; i < 3; ++i) largest = std::max({largest, std::fabs(a[i]), std::fabs(b[i])});
  const double scale = unit_size_scale(largest, lowest_unscaled, highest_unscaled);
  if (scale == 1.0) return run::unit_normal(a, b);
  const auto scaled = [scale](const run::vector3& v) {
    return run::vector3{static_cast<float>(v[0] * scale), static_cast<float>(v[1] * scale),
                        static_cast<float>(v[2] * scale)};
  };
  return run::unit_normal(scaled(a), scaled(b));
}

void trilinear_derivatives(float r, float s, float t, const std::array<float, 8>& c, float& dr, float& ds,
                           float& dt) {
  dr = (1 - s) * (1 - t) * (c[1] - c[0]) + s * (1 - t) * (c[2] - c[3]) + (1 - s) * t * (c[5] - c[4]) +
       s * t * (c[6] - c[7]);
  ds = (1 - r) * (1 - t) * (c[3] - c[0]) + r * (1 - t) * (c[2] - c[1]) + (1 - r) * t * (c[7] - c[4]) +
       r * t * (c[6] - c[5]);
  dt = (1 - r) * (1 - s) * (c[4] - c[0]) + r * (1 - s) * (c[5] - c[1]) + r * s * (c[6] - c[2]) +
       (1 - r) * s * (c[7] - c[3]);
}

void integrate_hexahedron(int n, const hex_corners& e, determinant_array& dj, integration_result& result,
                          integration_mode mode) {
  if (mode == integration_mode::volume) result.volume = 0.0f;
  if (mode == integration_mode::absolute_volume) result.absolute_volume = 0.0f;
  if (mode == integration_mode::volume_and_moments) {
    result.volume = 0.0f;
    result.moments = {0.0f, 0.0f, 0.0f};
  }
  result.sign_count = 0.0f;
  if (n == 2 && (mode == integration_mode::volume || mode == integration_mode::absolute_volume)) {
    // The volumes need the determinants alone: summed in the order of the
    // general loop below, so the results are its own.
    two_point_determinants(e, dj);
    for (const float det : dj) {
      result.sign_count += det >= 0.0f ? 1.0f : -1.0f;
      if (mode == integration_mode::volume) {
        result.volume += two_point_weight * det;
      } else {
        result.absolute_volume += two_point_weight * std::fabs(det);
      }
    }
    if (mode == integration_mode::volume && result.sign_count < 0.0f) result.volume = -result.volume;
    return;
  }
  if (mode == integration_mode::relative_jacobian) {
    if (n != 1) {
      two_point_relative_jacobians(e, dj, result);
      return;
    }
    // The one-point rule: the centre, DJ(1, 1, 1), alone.
    point_tangents<1> a, b, c;
    place_point(tangents_at(e, 0.5f, 0.5f, 0.5f), 0, a, b, c);
    std::array<double, 1> det, sigma;
    jacobian_terms(a, b, c, det, sigma);
    dj[0] = relative_jacobian(det[0], sigma[0]);
    result.sign_count += det[0] >= 0.0 ? 1.0f : -1.0f;
    return;
  }
  const bool one_point = n == 1;
  const int points = one_point ? 1 : 2;
  const float weight = one_point ? 1.0f : two_point_weight;
  const auto abscissa = [one_point](int p) { return one_point ? 0.5f : two_point_abscissae[p]; };
  for (int i = 0; i < points; ++i) {
    const float t = abscissa(i);
    for (int j = 0; j < points; ++j) {
      const float s = abscissa(j);
      for (int k = 0; k < points; ++k) {
        const float r = abscissa(k);
        const float det = determinant(tangents_at(e, r, s, t));
        float& entry = dj[static_cast<std::size_t>(k + 2 * j + 4 * i)];
        entry = det;
        result.sign_count += det >= 0.0f ? 1.0f : -1.0f;
        switch (mode) {
          case integration_mode::volume:
            result.volume += weight * det;
            break;
          case integration_mode::absolute_volume:
            result.absolute_volume += weight * std::fabs(det);
            break;
          case integration_mode::relative_jacobian:  // formed before the loop
            break;
          case integration_mode::volume_and_moments:
            result.volume += weight * det;
            result.moments[0] += interpolate(e.x, r, s, t) * det * weight;
            result.moments[1] += interpolate(e.y, r, s, t) * det * weight;
            result.moments[2] += interpolate(e.z, r, s, t) * det * weight;
            break;
        }
      }
    }
  }
  if (mode == integration_mode::volume && result.sign_count < 0.0f) result.volume = -result.volume;
}

void integrate_shell(const quad_corners& q, float h, determinant_array& dj, integration_result& result,
                     integration_mode mode) {
  result.volume = 0.0f;
  result.absolute_volume = 0.0f;
  result.sign_count = 0.0f;
  std::array<float, 4> edge_squares{};
  const std::array<run::vector3, 4> u = corner_normals(q, edge_squares);
  if (mode == integration_mode::volume || mode == integration_mode::absolute_volume) {
    const hex_corners e = offset_solid(q, u, h);
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 2; ++k) {
          const float det =
              determinant(tangents_at(e, two_point_abscissae[k], two_point_abscissae[j], two_point_abscissae[i]));
          dj[static_cast<std::size_t>(k + 2 * j + 4 * i)] = det;
          result.sign_count += det >= 0.0f ? 1.0f : -1.0f;
          if (mode == integration_mode::volume) {
            result.volume += two_point_weight * det;
          } else {
            result.absolute_volume += two_point_weight * std::fabs(det);
          }
        }
      }
    }
    if (result.sign_count < 0.0f) result.volume = -result.volume;
    return;
  }
  if (mode != integration_mode::relative_jacobian) return;
  float perimeter = 0.0f;
  for (const float d : edge_squares) perimeter += d > 0.0f ? std::sqrt(d) : 0.0f;
  const hex_corners e = offset_solid(q, u, perimeter / 8.0f);
  point_tangents<4> a, b, c;
  for (std::size_t j = 0; j < 2; ++j) {
    for (std::size_t k = 0; k < 2; ++k) {
      place_point(tangents_at(e, two_point_abscissae[k], two_point_abscissae[j], 0.5f), k + 2 * j, a, b, c);
    }
  }
  std::array<double, 4> det, sigma;
  jacobian_terms(a, b, c, det, sigma);
  for (std::size_t p = 0; p < 4; ++p) {
    result.sign_count += det[p] >= 0.0 ? 1.0f : -1.0f;
    dj[p] = sigma[p] == 0.0 ? unformed_jacobian : static_cast<float>(det[p] / (sigma[p] * sigma[p] * sigma[p]));
  }
}

namespace {

// cos(acos(s) / 3) on [0, 1] to 1.9e-9: the Chebyshev interpolant of degree
// 8 in monomial form, the start of the Newton step of largest_cubic_root.
constexpr std::array<double, 9> largest_root_start{
    0.86602540559956487,  0.16666637114444532,  -0.048104441451670747,
    0.024604296781445118, -0.015107275115266501, 0.0093833304657032872,
    -0.0049296910402366239, 0.001764856787000705, -0.00030285417879996303};
// A middle singular value of at most 2^-21 of the largest (eight units of
// the tangents' 32-bit rounding) counts as 0: that rounding leaves one of
// about 1e-8 of the largest where the tangents have rank 1, while a needle
// whose section is 1e-6 of its length still reads its shape.
constexpr double unresolved_eigenvalue_ratio = 0x1p-42;

// The largest root x of 4 x^3 - 3 x = s, s in [0, 1]: x = cos(acos(s) / 3),
// in [cos(pi / 6), 1], where the slope 12 x^2 - 3 is at least 6 and the
// curvature 24 x at most 24, so one Newton step from the start, which
// leaves at most 2 e^2 of an error e, brings it to the rounding of a double.
// The start is summed by Estrin's scheme, in four steps rather than eight.
[[gnu::always_inline]] inline double largest_cubic_root(double s) {
  const auto& k = largest_root_start;
  const double s2 = s * s, s4 = s2 * s2;
  const double low = (k[0] + k[1] * s) + (k[2] + k[3] * s) * s2;
  const double high = (k[4] + k[5] * s) + (k[6] + k[7] * s) * s2;
  const double x = (low + high * s4) + k[8] * (s4 * s4);
  return x - (x * (4.0 * x * x - 3.0) - s) / (12.0 * x * x - 3.0);
}

template <std::size_t N>
using point_values = std::array<double, N>;

// The eigenvalues of the Gram matrix G are m + 2 p x with m its mean
// diagonal, p^2 = |G - m I|^2 / 6 and x the roots of 4 x^3 - 3 x = r,
// r = det(G - m I) / (2 p^3): the trigonometric solution, x = cos((acos(r)
// + 2 pi k) / 3). Where two eigenvalues are near each other their roots
// are near a double root, whose rounding moves them by about the square
// root of a double's precision times p, so only the eigenvalue apart from
// the nearer two is taken from it: the largest when r >= 0, the smallest
// when r < 0. The nearer two are the roots of a quadratic whose sum and
// product come from the invariants det(G) = det(J)^2 and the sum of the
// principal 2 x 2 minors of G, the squared cross products of the tangents,
// both formed without cancellation: even two eigenvalues far below the
// largest, as in a needle, keep their digits, and tangents of rank 1 leave
// a middle eigenvalue of their own rounding only. Two that nearly meet are
// still split with an error of some 1e-8 of their size. The points go
// through the loop side by side, free of branches.
template <std::size_t N>
[[gnu::always_inline]] inline void closed_form_terms(const point_tangents<N>& a, const point_tangents<N>& b,
                                                     const point_tangents<N>& c, std::array<double, N>& det,
                                                     std::array<double, N>& sigma) {
  // Formed apart from the outputs, which the compiler cannot tell from the
  // tangents, so that the loop needs no check that they do not overlap.
  point_values<N> det_out, sigma_out;
  for (std::size_t i = 0; i < N; ++i) {
    const double xa = a[0][i], ya = a[1][i], za = a[2][i];
    const double xb = b[0][i], yb = b[1][i], zb = b[2][i];
    const double xc = c[0][i], yc = c[1][i], zc = c[2][i];
    // Products of 32-bit values are exact in double, so each component of
    // a cross product is rounded once.
    const double bc0 = yb * zc - zb * yc, bc1 = zb * xc - xb * zc, bc2 = xb * yc - yb * xc;
    const double ca0 = yc * za - zc * ya, ca1 = zc * xa - xc * za, ca2 = xc * ya - yc * xa;
    const double ab0 = ya * zb - za * yb, ab1 = za * xb - xa * zb, ab2 = xa * yb - ya * xb;
    const double d = xa * bc0 + ya * bc1 + za * bc2;
    const double minors = (bc0 * bc0 + bc1 * bc1 + bc2 * bc2) + (ca0 * ca0 + ca1 * ca1 + ca2 * ca2) +
                          (ab0 * ab0 + ab1 * ab1 + ab2 * ab2);
    const double g01 = xa * xb + ya * yb + za * zb;
    const double g02 = xa * xc + ya * yc + za * zc;
    const double g12 = xb * xc + yb * yc + zb * zc;
    const double g00 = xa * xa + ya * ya + za * za;
    const double g11 = xb * xb + yb * yb + zb * zb;
    const double g22 = xc * xc + yc * yc + zc * zc;
    const double trace = g00 + g11 + g22;
    const double m = trace * (1.0 / 3.0);
    const double d0 = g00 - m, d1 = g11 - m, d2 = g22 - m;
    const double p2 = (d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * (g01 * g01 + g02 * g02 + g12 * g12)) * (1.0 / 6.0);
    const double deviator_det =
        d0 * (d1 * d2 - g12 * g12) - g01 * (g01 * d2 - g12 * g02) + g02 * (g01 * g12 - d1 * g02);
    const double p = std::sqrt(p2);
    // p is 0 for a triple eigenvalue, where any r gives m; the determinant
    // of G - m I is then 0 as well.
    const double r = std::min(std::max(deviator_det / (p2 > 0.0 ? 2.0 * p2 * p : 1.0), -1.0), 1.0);
    // The largest root for |r|, or, for r < 0, minus it: the smallest root.
    const bool top_apart = r >= 0.0;
    const double apart = m + 2.0 * p * std::copysign(largest_cubic_root(std::fabs(r)), r);
    // The sum and product of the other two, formed for either case.
    const double per_apart = 1.0 / (apart > 0.0 ? apart : 1.0);
    const double product_below = d * d * per_apart;
    const double sum_above = trace - apart;
    const double sum = top_apart ? (minors - product_below) * per_apart : sum_above;
    const double product = top_apart ? product_below : minors - apart * sum_above;
    const double root = std::sqrt(std::max(sum * sum - 4.0 * product, 0.0));
    const double upper = 0.5 * (sum + root);
    // The lower of a pair above the apart one is at least half the upper,
    // so the difference loses nothing to cancellation.
    const double lower = 0.5 * (sum - root);
    const double middle = top_apart ? upper : lower;
    const double largest = top_apart ? apart : upper;
    // An unresolved middle value leaves the smallest unresolved too, and the
    // determinant, their product with the largest, is 0. Tangents that are
    // not finite give a sigma that is not a number.
    const bool unresolved = middle <= unresolved_eigenvalue_ratio * largest;
    const double root_of_middle = std::sqrt(std::max(middle, 0.0));
    sigma_out[i] = unresolved ? 0.0 : root_of_middle;
    det_out[i] = unresolved ? 0.0 : d;
  }
  det = det_out;
  sigma = sigma_out;
}

[[gnu::always_inline]] inline void brick_relative_jacobians(const hex_corners& e, determinant_array& dj,
                                                            integration_result& result) {
  point_tangents<8> a, b, c;
  two_point_tangents(e, a, b, c);
  std::array<double, 8> det, sigma, ratio;
  closed_form_terms(a, b, c, det, sigma);
  for (std::size_t p = 0; p < 8; ++p) ratio[p] = relative_jacobian_in_double(det[p], sigma[p]);
  for (std::size_t p = 0; p < 8; ++p) {
    dj[p] = static_cast<float>(ratio[p]);
    result.sign_count += det[p] >= 0.0 ? 1.0f : -1.0f;
  }
}

// The closed form built for the baseline processor and, on x86-64, once
// more for 256-bit vectors (four points a step instead of two, eight 32-bit
// tangents), chosen where the processor has them. Neither fuses a multiply
// with an add, and every other operation rounds alike in both, so both give
// the same bits.
void baseline_brick_relative_jacobians(const hex_corners& e, determinant_array& dj, integration_result& result) {
  brick_relative_jacobians(e, dj, result);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define HF_WIDE_VECTOR_TERMS 1
template <std::size_t N>
[[gnu::target("avx2")]] void wide_vector_terms(const point_tangents<N>& a, const point_tangents<N>& b,
                                                const point_tangents<N>& c, std::array<double, N>& det,
                                                std::array<double, N>& sigma) {
  closed_form_terms(a, b, c, det, sigma);
}
[[gnu::target("avx2")]] void wide_brick_relative_jacobians(const hex_corners& e, determinant_array& dj,
                                                            integration_result& result) {
  brick_relative_jacobians(e, dj, result);
}
#endif

void two_point_relative_jacobians(const hex_corners& e, determinant_array& dj, integration_result& result) {
#ifdef HF_WIDE_VECTOR_TERMS
  if (__builtin_cpu_supports("avx2")) {
    wide_brick_relative_jacobians(e, dj, result);
    return;
  }
#endif
  baseline_brick_relative_jacobians(e, dj, result);
}

}  // namespace

template <std::size_t N>
void baseline_jacobian_terms(const point_tangents<N>& a, const point_tangents<N>& b, const point_tangents<N>& c,
                             std::array<double, N>& det, std::array<double, N>& sigma) {
  closed_form_terms(a, b, c, det, sigma);
}
template void baseline_jacobian_terms<8>(const point_tangents<8>&, const point_tangents<8>&,
                                         const point_tangents<8>&, std::array<double, 8>&, std::array<double, 8>&);

template <std::size_t N>
void jacobian_terms(const point_tangents<N>& a, const point_tangents<N>& b, const point_tangents<N>& c,
                    std::array<double, N>& det, std::array<double, N>& sigma) {
#ifdef HF_WIDE_VECTOR_TERMS
  if (__builtin_cpu_supports("avx2")) {
    wide_vector_terms(a, b, c, det, sigma);
    return;
  }
#endif
  baseline_jacobian_terms(a, b, c, det, sigma);
}

template void jacobian_terms<1>(const point_tangents<1>&, const point_tangents<1>&, const point_tangents<1>&,
                                std::array<double, 1>&, std::array<double, 1>&);
template void jacobian_terms<4>(const point_tangents<4>&, const point_tangents<4>&, const point_tangents<4>&,
                                std::array<double, 4>&, std::array<double, 4>&);
template void jacobian_terms<8>(const point_tangents<8>&, const point_tangents<8>&, const point_tangents<8>&,
                                std::array<double, 8>&, std::array<double, 8>&);

double middle_singular_value(const std::array<float, 9>& j) {
  const point_tangents<1> a{{{j[0]}, {j[1]}, {j[2]}}}, b{{{j[3]}, {j[4]}, {j[5]}}}, c{{{j[6]}, {j[7]}, {j[8]}}};
  std::array<double, 1> det, sigma;
  jacobian_terms(a, b, c, det, sigma);
  return sigma[0];
}

}  // namespace hf::part
