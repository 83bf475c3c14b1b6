// Gauss integration of hexahedra and offset shells, and the middle singular
// value behind the relative Jacobian (Jacobi rotations of the Gram matrix).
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
// determinants and relative Jacobians at the eight points.
void two_point_relative_jacobians(const hex_corners& e, determinant_array& dj, integration_result& result) {
  point_tangents<8> a, b, c;
  two_point_tangents(e, a, b, c);
  std::array<double, 8> det, sigma;
  jacobian_terms(a, b, c, det, sigma);
  for (std::size_t p = 0; p < 8; ++p) {
    dj[p] = relative_jacobian(det[p], sigma[p]);
    result.sign_count += det[p] >= 0.0 ? 1.0f : -1.0f;
  }
}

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

// An off-diagonal entry g_pq is negligible when g_pq^2 <= 2^-60 |g_pp g_qq|
// (the eigenvalues it moves then move by less than 2^-30 of their size,
// far below a 32-bit rounding), or when |g_pq| is below the rounding of the
// Gram matrix's own entries, 2^-52 of its trace.
constexpr double negligible_relative_square = 0x1p-60;
constexpr double negligible_trace_fraction = 0x1p-52;
// Jacobi's method converges quadratically: a 3 x 3 matrix needs three or
// four sweeps at most; the cap ends the work on entries that are not finite.
constexpr int most_jacobi_sweeps = 8;

template <std::size_t N>
using point_values = std::array<double, N>;

bool is_negligible(double pq, double pp, double qq, double floor_square) {
  const double square = pq * pq;
  return (square <= negligible_relative_square * std::fabs(pp * qq)) | (square <= floor_square);
}

// The rotation in the plane (p, q) that zeroes g_pq at every point where it
// is not negligible, r the third index; elsewhere nothing changes. With
// d = g_qq - g_pp, h = sqrt(d^2 + 4 g_pq^2) and w = |d| + h, the tangent of
// the angle t = sgn(d) 2 g_pq / w is the smaller root of
// t^2 + 2 (d / 2 g_pq) t - 1 = 0, formed without a quotient by g_pq, and its
// cosine is sqrt(w / 2h): both through the one quotient 1 / (2 h w), as the
// square roots and quotients are most of the cost. Free of branches, so that
// the points go through it side by side.
template <std::size_t N>
inline void rotate(point_values<N>& pp, point_values<N>& qq, point_values<N>& pq, point_values<N>& rp,
                   point_values<N>& rq, const point_values<N>& floor_square) {
  for (std::size_t i = 0; i < N; ++i) {
    const double apq = is_negligible(pq[i], pp[i], qq[i], floor_square[i]) ? 0.0 : pq[i];
    const double d = qq[i] - pp[i];
    const double h = std::sqrt(d * d + 4.0 * apq * apq);
    const double w = std::fabs(d) + h;
    // w is 0 only where d and apq are: no turn.
    const bool turns = w > 0.0;
    const double q = 1.0 / (turns ? 2.0 * h * w : 1.0);
    const double t = std::copysign(1.0, d) * (2.0 * apq) * (2.0 * h) * q;
    const double cos = std::sqrt(turns ? w * w * q : 1.0);
    const double sin = t * cos;
    pp[i] -= t * apq;
    qq[i] += t * apq;
    pq[i] -= apq;
    const double r_p = rp[i], r_q = rq[i];
    rp[i] = cos * r_p - sin * r_q;
    rq[i] = sin * r_p + cos * r_q;
  }
}

}  // namespace

template <std::size_t N>
void jacobian_terms(const point_tangents<N>& a, const point_tangents<N>& b, const point_tangents<N>& c,
                    std::array<double, N>& det, std::array<double, N>& sigma) {
  point_values<N> g00, g11, g22, g01, g02, g12, floor_square;
  for (std::size_t i = 0; i < N; ++i) {
    const double xa = a[0][i], ya = a[1][i], za = a[2][i];
    const double xb = b[0][i], yb = b[1][i], zb = b[2][i];
    const double xc = c[0][i], yc = c[1][i], zc = c[2][i];
    det[i] = xa * (yb * zc - zb * yc) - xb * (ya * zc - za * yc) + xc * (ya * zb - za * yb);
    g00[i] = xa * xa + ya * ya + za * za;
    g11[i] = xb * xb + yb * yb + zb * zb;
    g22[i] = xc * xc + yc * yc + zc * zc;
    g01[i] = xa * xb + ya * yb + za * zb;
    g02[i] = xa * xc + ya * yc + za * zc;
    g12[i] = xb * xc + yb * yc + zb * zc;
    const double floor = negligible_trace_fraction * (g00[i] + g11[i] + g22[i]);
    floor_square[i] = floor * floor;
  }
  for (int sweep = 0; sweep < most_jacobi_sweeps; ++sweep) {
    bool settled = true;
    for (std::size_t i = 0; i < N; ++i) {
      settled &= is_negligible(g01[i], g00[i], g11[i], floor_square[i]) &
                 is_negligible(g02[i], g00[i], g22[i], floor_square[i]) &
                 is_negligible(g12[i], g11[i], g22[i], floor_square[i]);
    }
    if (settled) break;
    rotate<N>(g00, g11, g01, g02, g12, floor_square);  // (0, 1): g20 and g21 turn
    rotate<N>(g00, g22, g02, g01, g12, floor_square);  // (0, 2): g10 and g12 turn
    rotate<N>(g11, g22, g12, g01, g02, floor_square);  // (1, 2): g01 and g02 turn
  }
  for (std::size_t i = 0; i < N; ++i) {
    const double middle = std::max(std::min(g00[i], g11[i]), std::min(std::max(g00[i], g11[i]), g22[i]));
    sigma[i] = std::sqrt(std::max(middle, 0.0));
  }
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
