// Gauss integration of hexahedra and of quadrilateral shells offset into
// solids: volumes, absolute volumes, first moments and relative Jacobians,
// shared by the quality measures of both phases and the mass reports.
//
// Parameters r, s, t run over [0, 1], so the determinant of the trilinear map
// is the volume density and a unit cube has determinant 1. Corner numbering:
//        8-------7
//       /|      /|        r along 1-2, s along 1-4, t along 1-5
//      5-------6 |
//      | 4-----|-3
//      |/      |/
//      1-------2
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "run/utilities/numeric_geometry.h"

namespace hf::part {

// Running minima start at huge_value and maxima at -huge_value; a ratio a / b
// is formed only when |a| x tiny_ratio < |b|.
inline constexpr float huge_value = 3.16e18f;
inline constexpr float tiny_ratio = 3.16e-18f;
// A relative Jacobian that cannot be formed.
inline constexpr float unformed_jacobian = -1.0e10f;

// The corners of one element in element order: coordinates and the node
// numbers they came from (the warpage compares node numbers).
struct hex_corners {
  std::array<float, 8> x{}, y{}, z{};
  std::array<int32_t, 8> nodes{1, 2, 3, 4, 5, 6, 7, 8};
};
struct quad_corners {
  std::array<float, 4> x{}, y{}, z{};
  std::array<int32_t, 4> nodes{1, 2, 3, 4};
};

enum class integration_mode : int {
  volume = 1,
  absolute_volume = 2,
  relative_jacobian = 3,
  volume_and_moments = 4,
};

// Determinants at the Gauss points, (k, j, i) with k (the r point) fastest:
// entry (k - 1) + 2 (j - 1) + 4 (i - 1). With one point only entry 0 is
// written; the shell's relative Jacobians use entries 0-3 (k, j).
using determinant_array = std::array<float, 8>;

struct integration_result {
  float volume = 0.0f;
  float absolute_volume = 0.0f;
  // +1 per point with det >= 0, -1 per point with det < 0.
  float sign_count = 0.0f;
  std::array<float, 3> moments{};
};

// The exact power of two by which the vectors of one measure are multiplied
// so that their largest magnitude, largest, comes to about unit size, where
// the measure's 32-bit arithmetic neither overflows nor underflows: a power
// of four bringing largest into [1, 4). Vectors whose largest magnitude lies
// in [lowest, highest) already are of that size and keep the scale 1, and so
// do null vectors and those holding an infinity or a NaN. A double, since
// the scale of a subnormal largest exceeds the 32-bit range; a value times
// it rounds to the 32-bit value of the same digits.
double unit_size_scale(float largest, float lowest, float highest);

// run::unit_normal of a and b brought to unit size (unit_size_scale) when
// their cross product's squares would leave the 32-bit range, beyond about
// 1e-6 and 1e6: the normal of the same digits. Other vectors go as they are.
run::vector3 unit_size_normal(const run::vector3& a, const run::vector3& b);

// The three partial derivatives of one coordinate c1..c8 of the trilinear map.
void trilinear_derivatives(float r, float s, float t, const std::array<float, 8>& c, float& dr, float& ds,
                           float& dt);

// Integrates with n points a direction (1 or 2; anything else counts as 2).
// Mode volume sets volume, absolute_volume sets absolute_volume,
// volume_and_moments sets volume and moments; each clears the sign count.
// The outputs a mode does not use keep the values passed in. In volume mode
// the volume is negated when more points are negative than not, so a mirrored
// element reports a positive volume.
// Mode relative_jacobian writes relative_jacobian(det, sigma) of each point's
// jacobian_terms, its sign count counting those determinants.
void integrate_hexahedron(int n, const hex_corners& e, determinant_array& dj, integration_result& result,
                          integration_mode mode);

// The shell of corners P1..P4 offset by h along the corner normals into a
// solid of thickness 2h (modes volume and absolute_volume), or its relative
// Jacobians at four mid-surface points (mode relative_jacobian, independent of
// h). Volume, absolute volume and sign count start at 0.
void integrate_shell(const quad_corners& q, float h, determinant_array& dj, integration_result& result,
                     integration_mode mode);

// The tangent vectors of the trilinear map at N points: [axis][point], the
// derivatives of x, y and z along one parameter.
template <std::size_t N>
using point_tangents = std::array<std::array<float, N>, 3>;

// The determinant of the tangent matrix (a, b, c) at each of N points and its
// middle singular value, the square root of the middle eigenvalue of the
// Gram matrix counted with multiplicity, both in double. The Gram matrix
// forms in double from the 32-bit tangents, whose products it holds exactly
// and whose squares neither overflow nor underflow there at any 32-bit size,
// so no scaling is needed. Its eigenvalues come from the closed form of a
// symmetric 3 x 3 matrix, with no iteration over the matrix; each point's
// values do not depend on the other points. A middle singular value of at
// most 2^-21 of the largest, below what the 32-bit tangents resolve, counts
// as 0, and the determinant with it: tangents of rank 1 give sigma 0 and
// det 0. Defined for N = 1, 4 and 8.
template <std::size_t N>
void jacobian_terms(const point_tangents<N>& a, const point_tangents<N>& b, const point_tangents<N>& c,
                    std::array<double, N>& det, std::array<double, N>& sigma);

// jacobian_terms as built for the baseline processor, whatever this one
// has: the vector build that jacobian_terms may choose gives the same bits,
// which a test checks against this. Defined for N = 8.
template <std::size_t N>
void baseline_jacobian_terms(const point_tangents<N>& a, const point_tangents<N>& b, const point_tangents<N>& c,
                             std::array<double, N>& det, std::array<double, N>& sigma);

// The middle singular value of the 3 x 3 matrix of tangent vectors a, b, c
// (nine numbers, a first), as jacobian_terms forms it.
double middle_singular_value(const std::array<float, 9>& j);

// The relative Jacobian det / sigma^3 of a brick's point, or unformed_jacobian
// unless |det| x tiny_ratio < sigma^3 (so also where sigma is 0, or not a
// number). The ratio is then below 1 / tiny_ratio and fits a 32-bit real.
// In double, its rounding to 32 bits left to the caller, and with the
// quotient formed either way, so that a loop over points has no branch.
inline double relative_jacobian_in_double(double det, double sigma) {
  const double cube = sigma * sigma * sigma;
  const bool formed = std::fabs(det) * tiny_ratio < cube;
  const double quotient = det / (formed ? cube : 1.0);
  return formed ? quotient : double{unformed_jacobian};
}
// The same rounded to 32 bits.
inline float relative_jacobian(double det, double sigma) {
  return static_cast<float>(relative_jacobian_in_double(det, sigma));
}

}  // namespace hf::part
