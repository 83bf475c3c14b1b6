// Gauss integration of hexahedra and offset shells, and the middle singular
// value behind the relative Jacobian.
#include "part/quality/element_integration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "part/quality/two_point_tangents.h"
#include "run/utilities/cubic_equation.h"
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

std::array<float, 9> tangent_matrix(const tangents& g) {
  return {g.a[0], g.a[1], g.a[2], g.b[0], g.b[1], g.b[2], g.c[0], g.c[1], g.c[2]};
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

// The tangents g brought to unit size (tangent_scale), with their
// determinant and middle singular value: det / sigma^3 at the point.
struct unit_size_point {
  float det, sigma;
};

unit_size_point unit_size_point_of(const tangents& g, singular_value_memo* memo) {
  std::array<float, 9> j = tangent_matrix(g);
  float largest = 0.0f;
  for (const float v : j) largest = std::max(largest, std::fabs(v));
  if (const double scale = tangent_scale(largest); scale != 1.0) {
    for (float& v : j) v = static_cast<float>(v * scale);
  }
  const float det = determinant({{j[0], j[1], j[2]}, {j[3], j[4], j[5]}, {j[6], j[7], j[8]}});
  return {det, middle_singular_value(j, memo)};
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

double tangent_scale(float largest) {
  return unit_size_scale(largest, lowest_unscaled_tangent, highest_unscaled_tangent);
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
                          integration_mode mode, singular_value_memo* memo) {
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
        const tangents g = tangents_at(e, r, s, t);
        if (mode == integration_mode::relative_jacobian) {
          const auto [det, sigma] = unit_size_point_of(g, memo);
          const float cube = sigma * sigma * sigma;
          dj[static_cast<std::size_t>(k + 2 * j + 4 * i)] =
              std::fabs(det) * tiny_ratio < cube ? det / cube : unformed_jacobian;
          result.sign_count += det >= 0.0f ? 1.0f : -1.0f;
          continue;
        }
        const float det = determinant(g);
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
          case integration_mode::relative_jacobian:  // formed above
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
                     integration_mode mode, singular_value_memo* memo) {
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
  for (int j = 0; j < 2; ++j) {
    for (int k = 0; k < 2; ++k) {
      const tangents g = tangents_at(e, two_point_abscissae[k], two_point_abscissae[j], 0.5f);
      const auto [det, sigma] = unit_size_point_of(g, memo);
      result.sign_count += det >= 0.0f ? 1.0f : -1.0f;
      dj[static_cast<std::size_t>(k + 2 * j)] = sigma == 0.0f ? unformed_jacobian : det / (sigma * sigma * sigma);
    }
  }
}

float middle_singular_value(const std::array<float, 9>& j, singular_value_memo* memo) {
  const auto dot = [&j](int p, int q) {
    const auto a = static_cast<std::size_t>(3 * p), b = static_cast<std::size_t>(3 * q);
    return j[a] * j[b] + j[a + 1] * j[b + 1] + j[a + 2] * j[b + 2];
  };
  // The Gram matrix is symmetric bit for bit: v_q . v_p sums the same
  // products as v_p . v_q in the same order.
  const float g00 = dot(0, 0), g01 = dot(0, 1), g02 = dot(0, 2);
  const float g11 = dot(1, 1), g12 = dot(1, 2), g22 = dot(2, 2);
  const float g10 = g01, g20 = g02, g21 = g12;
  const float q2 = -(g00 + g11 + g22);
  const float q1 = g00 * g11 - g01 * g10 + g00 * g22 - g02 * g20 + g11 * g22 - g12 * g21;
  const float det_g = g00 * (g11 * g22 - g12 * g21) - g01 * (g10 * g22 - g12 * g20) + g02 * (g10 * g21 - g11 * g20);
  const float q0 = -det_g;
  return memo != nullptr ? memo->value(q2, q1, q0) : singular_value_from_cubic(q2, q1, q0);
}

float singular_value_from_cubic(float q2, float q1, float q0) {
  std::array<float, 3> roots{};
  int32_t nr = run::solve_cubic(1.0f, q2, q1, q0, roots);

  if (nr == 1) {
    // One root may stand for a double or triple one that rounding hid from
    // the solver: score each hypothesis by how well it rebuilds the cubic.
    const float lam = roots[0];
    const float e1 = std::fabs(q1 - 3 * lam * lam) + std::fabs(q2 + 3 * lam) + std::fabs(lam * lam * lam + q0);
    float emin = e1;
    float e2 = huge_value, e3 = huge_value;
    float mu = 0.0f, nu = 0.0f;
    bool has_e2 = false, has_e3 = false;
    if (lam != 0.0f) {
      mu = -q0 / (lam * lam);
      e2 = std::fabs(q1 - lam * lam - 2 * mu * lam) + std::fabs(2 * lam + q2 + mu);
      nu = -q0 / lam;
      if (nu > 0.0f) nu = std::sqrt(nu);
      e3 = std::fabs(q1 - nu * nu - 2 * nu * lam) + std::fabs(q2 + lam + 2 * nu);
      has_e2 = has_e3 = true;
      emin = std::min({emin, e2, e3});
    }
    float om = -q0;
    if (om > 0.0f) om = std::pow(om, 1.0f / 3.0f);
    const float e4 = std::fabs(q1 - 3 * om * om) + std::fabs(q2 + 3 * om);
    emin = std::min(emin, e4);
    if (has_e2 && e2 == emin) {
      nr = 2;
      roots[1] = mu;
    } else if (has_e3 && e3 == emin) {
      nr = 2;
      roots[1] = nu;
    } else if (e4 == emin) {
      roots[0] = om;
    }
  }
  std::array<float, 3> s{};
  for (int i = 0; i < nr; ++i) s[i] = roots[i] != 0.0f ? std::sqrt(std::fabs(roots[i])) : 0.0f;
  switch (nr) {
    case 1:
      return s[0];
    case 2:
      return std::fabs(1 - s[0]) < std::fabs(1 - s[1]) ? s[0] : s[1];
    case 3: {
      const float lo = std::min({s[0], s[1], s[2]});
      const float hi = std::max({s[0], s[1], s[2]});
      if (s[0] != lo && s[0] != hi) return s[0];
      if (s[1] != lo && s[1] != hi) return s[1];
      return s[2];
    }
    default:
      return 0.0f;
  }
}

namespace {

constexpr std::size_t memo_size = std::size_t{1} << 15;  // a power of two: 512 KB

std::size_t memo_slot(const std::array<uint32_t, 3>& key) { return cubic_key_hash(key) & (memo_size - 1); }

}  // namespace

// Every slot starts as the true entry of the zero cubic, so no slot needs a
// mark of being empty.
singular_value_memo::singular_value_memo()
    : entries_(memo_size, entry{{0u, 0u, 0u}, singular_value_from_cubic(0.0f, 0.0f, 0.0f)}) {}

float singular_value_memo::value(float q2, float q1, float q0) {
  const std::array<uint32_t, 3> key{std::bit_cast<uint32_t>(q2), std::bit_cast<uint32_t>(q1),
                                    std::bit_cast<uint32_t>(q0)};
  entry& slot = entries_[memo_slot(key)];
  if (slot.key[0] != key[0] || slot.key[1] != key[1] || slot.key[2] != key[2]) {
    slot = entry{key, singular_value_from_cubic(q2, q1, q0)};
  }
  return slot.value;
}

}  // namespace hf::part
