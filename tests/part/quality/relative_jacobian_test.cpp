// Tests of the relative Jacobian, det / sigma^3 with sigma the middle
// singular value of the tangent matrix counted with multiplicity: boxes give
// the ratio of their sides at every size and place, near-cubes and square
// sections included, and moved cubes agree with a reference formed here by
// another eigenvalue method in extended precision. Corners that coincide
// stay unformed, and so do points whose tangents lie on one line, while
// thin and degenerate shapes keep their values.
#include "part/quality/element_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "part/quality/two_point_tangents.h"

namespace hf::part {
namespace {

constexpr std::array<float, 8> corner_r{0, 1, 1, 0, 0, 1, 1, 0};
constexpr std::array<float, 8> corner_s{0, 0, 1, 1, 0, 0, 1, 1};
constexpr std::array<float, 8> corner_t{0, 0, 0, 0, 1, 1, 1, 1};

// Sides a, b, c along x, y, z from the corner (x0, y0, z0).
hex_corners box_at(float a, float b, float c, float x0, float y0, float z0) {
  hex_corners e;
  for (std::size_t i = 0; i < 8; ++i) {
    e.x[i] = corner_r[i] != 0 ? x0 + a : x0;
    e.y[i] = corner_s[i] != 0 ? y0 + b : y0;
    e.z[i] = corner_t[i] != 0 ? z0 + c : z0;
  }
  return e;
}

// s1 s3 / s2^2 of the sides sorted, for the sides the corners hold.
double side_ratio(double a, double b, double c) {
  std::array<double, 3> s{a, b, c};
  std::sort(s.begin(), s.end());
  return s[0] * s[2] / (s[1] * s[1]);
}

struct box_case {
  float a, b, c;
};
// Near-equal, double and triple singular values, at sizes from 1e-3 to 1e5.
constexpr box_case box_cases[] = {
    {0.01f, 0.012f, 0.019f}, {1.0f, 1.2f, 1.9f},  {0.01f, 0.01f, 0.019f},  {10.0f, 10.0f, 19.0f},
    {1000.0f, 1000.0f, 500.0f}, {2.0f, 2.0f, 1.0f}, {2.0f, 2.001f, 1.0f},  {1.0f, 1.0f, 2.0f},
    {0.3f, 0.7f, 0.7f},      {1e-3f, 1e-3f, 1e-3f}, {0.01f, 0.01f, 0.01f}, {0.092f, 0.092f, 0.092f},
    {1.78f, 1.78f, 1.78f},   {6.25f, 6.25f, 6.25f}, {50.0f, 50.0f, 50.0f}, {1e3f, 1e3f, 1e3f},
    {1e5f, 1e5f, 1e5f},      {3e4f, 3e4f, 6e4f},
};

TEST(RelativeJacobian, BoxesGiveTheirSideRatioAtEveryPointSizeAndPlace) {
  for (const box_case& t : box_cases) {
    using place = std::array<float, 3>;
    for (const place at : {place{0, 0, 0}, place{-7.0f * t.a, 3.0f * t.b, 11.0f * t.c}}) {
      SCOPED_TRACE(::testing::Message() << t.a << " x " << t.b << " x " << t.c << " at " << at[0]);
      const hex_corners e = box_at(t.a, t.b, t.c, at[0], at[1], at[2]);
      const double expected = side_ratio(double{e.x[1]} - e.x[0], double{e.y[3]} - e.y[0], double{e.z[4]} - e.z[0]);
      const element_values v = brick_measure_values(measure_code::jacobian, e);
      ASSERT_EQ(v.count, 8);
      EXPECT_FALSE(v.bad);
      for (std::size_t p = 0; p < 8; ++p) EXPECT_NEAR(v.values[p], expected, 1e-6 * expected) << "point " << p;
      // The centre alone (the one-point rule) gives the same.
      determinant_array dj{};
      integration_result r;
      integrate_hexahedron(1, e, dj, r, integration_mode::relative_jacobian);
      EXPECT_NEAR(dj[0], expected, 1e-6 * expected) << "centre";
    }
  }
  // Corners that coincide, anywhere and at any size, still leave every point
  // unformed, as do eight corners on one line; shells alike.
  for (const float at : {0.0f, 2.5f, -1e4f, 1e-20f}) {
    SCOPED_TRACE(::testing::Message() << "a point at " << at);
    for (const float j : brick_measure_values(measure_code::jacobian, box_at(0, 0, 0, at, -at, 3 * at)).view()) {
      EXPECT_EQ(j, unformed_jacobian);
    }
    quad_corners q;
    q.x.fill(at);
    q.y.fill(-at);
    for (const float j : quad_measure_values(measure_code::jacobian, q, 0.5f, false).view()) {
      EXPECT_EQ(j, unformed_jacobian);
    }
  }
  for (const float j : brick_measure_values(measure_code::jacobian, box_at(3, 0, 0, 1, 1, 1)).view()) {
    EXPECT_EQ(j, unformed_jacobian);
  }
}

// A sheared brick turned off the axes with corner 7, then corners 6 and 7,
// pushed in so that one, two or four of its eight points are inside out,
// and the same brick numbered top face first (every point inside out):
// each point counts once in the sign count, and the brick is bad when any
// point is negative.
TEST(RelativeJacobian, EveryPointCountsOnceInTheSignCount) {
  struct sign_case {
    const char* name;
    std::array<std::array<float, 3>, 2> moved;  // corners 6 and 7
    bool top_first;
    int negative;
  };
  const hex_corners base{.x = {0.5f, 1.7f, 2.0f, 0.8f, 0.3f, 1.5f, 1.8f, 0.6f},
                         .y = {-0.4f, -0.65f, 0.25f, 0.5f, -0.05f, -0.3f, 0.6f, 0.85f},
                         .z = {0.2f, 0.35f, 0.05f, -0.1f, 1.6f, 1.75f, 1.45f, 1.3f}};
  const std::array<float, 3> corner6{1.5f, -0.3f, 1.75f};
  const sign_case cases[] = {
      {"upright", {corner6, {1.8f, 0.6f, 1.45f}}, false, 0},
      {"one point inside out", {corner6, {0.89f, -0.1f, 0.575f}}, false, 1},
      {"two points inside out", {{{1.01f, 0.26f, 0.455f}, {0.89f, -0.1f, 0.575f}}}, false, 2},
      {"four points inside out", {corner6, {0.37f, -0.5f, 0.075f}}, false, 4},
      {"top face first", {corner6, {1.8f, 0.6f, 1.45f}}, true, 8},
  };
  for (const sign_case& c : cases) {
    SCOPED_TRACE(c.name);
    hex_corners e = base;
    for (std::size_t k = 0; k < 2; ++k) {
      e.x[5 + k] = c.moved[k][0];
      e.y[5 + k] = c.moved[k][1];
      e.z[5 + k] = c.moved[k][2];
    }
    if (c.top_first) {
      for (auto* a : {&e.x, &e.y, &e.z}) std::swap_ranges(a->begin(), a->begin() + 4, a->begin() + 4);
    }
    determinant_array dj{};
    integration_result r;
    integrate_hexahedron(2, e, dj, r, integration_mode::relative_jacobian);
    EXPECT_EQ(std::count_if(dj.begin(), dj.end(), [](float j) { return j < 0.0f; }), c.negative);
    EXPECT_EQ(r.sign_count, static_cast<float>(8 - 2 * c.negative));
    EXPECT_EQ(brick_measure_values(measure_code::jacobian, e).bad, c.negative > 0);
  }
}

// A rectangle a x b is measured as the solid offset by a quarter of its
// perimeter: sides a, b and (a + b) / 2.
TEST(RelativeJacobian, ShellsGiveTheirOffsetSolidsSideRatio) {
  for (const auto& [a, b] : {std::array<float, 2>{1e-3f, 1e-3f}, std::array<float, 2>{0.01f, 0.012f},
                             std::array<float, 2>{2.0f, 1.0f}, std::array<float, 2>{6.25f, 6.25f},
                             std::array<float, 2>{50.0f, 50.0f}, std::array<float, 2>{1e5f, 1e5f},
                             std::array<float, 2>{0.3f, 0.7f}}) {
    SCOPED_TRACE(::testing::Message() << a << " x " << b);
    quad_corners q;
    q.x = {5 * a, 6 * a, 6 * a, 5 * a};
    q.y = {-b, -b, 0, 0};
    const double sa = double{q.x[1]} - q.x[0], sb = double{q.y[2]} - q.y[1];
    const double expected = side_ratio(sa, sb, (sa + sb) / 2);
    const element_values v = quad_measure_values(measure_code::jacobian, q, 0.5f, false);
    ASSERT_EQ(v.count, 4);
    EXPECT_FALSE(v.bad);
    for (const float j : v.view()) EXPECT_NEAR(j, expected, 1e-6 * expected);
  }
}

// The reference: tangents in double from the 32-bit corners, the Gram
// matrix's eigenvalues in long double by the trigonometric closed form of a
// symmetric 3 x 3 matrix, applied to the matrix less its mean diagonal.
using matrix = std::array<std::array<long double, 3>, 3>;

long double middle_eigenvalue(const matrix& g) {
  const long double m = (g[0][0] + g[1][1] + g[2][2]) / 3;
  matrix d = g;
  for (std::size_t i = 0; i < 3; ++i) d[i][i] -= m;
  long double q = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < 3; ++k) q += d[i][k] * d[i][k];
  }
  const long double p = std::sqrt(q / 6);
  if (p == 0) return m;
  const auto c = [&](std::size_t i, std::size_t k) { return d[i][k] / p; };
  const long double half_det = (c(0, 0) * (c(1, 1) * c(2, 2) - c(1, 2) * c(2, 1)) -
                                c(0, 1) * (c(1, 0) * c(2, 2) - c(1, 2) * c(2, 0)) +
                                c(0, 2) * (c(1, 0) * c(2, 1) - c(1, 1) * c(2, 0))) / 2;
  const long double phi = std::acos(std::clamp(half_det, -1.0L, 1.0L)) / 3;
  // The eigenvalues m + 2 p cos(phi + 2 pi k / 3); k = 2 gives the middle one.
  return m + 2 * p * std::cos(phi + 4 * std::numbers::pi_v<long double> / 3);
}

// det / sigma^3 of one point's tangents v[parameter][coordinate], with the
// Gram matrix and the determinant in long double and the middle eigenvalue
// by the method given.
template <typename real>
double point_ratio(const std::array<std::array<real, 3>, 3>& v, long double (*middle)(const matrix&)) {
  const auto x = [&](std::size_t p, std::size_t m) { return static_cast<long double>(v[p][m]); };
  matrix g{};
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t q = 0; q < 3; ++q) {
      for (std::size_t m = 0; m < 3; ++m) g[p][q] += x(p, m) * x(q, m);
    }
  }
  const long double det = x(0, 0) * (x(1, 1) * x(2, 2) - x(1, 2) * x(2, 1)) -
                          x(1, 0) * (x(0, 1) * x(2, 2) - x(0, 2) * x(2, 1)) +
                          x(2, 0) * (x(0, 1) * x(1, 2) - x(0, 2) * x(1, 1));
  const long double sigma = std::sqrt(middle(g));
  return static_cast<double>(det / (sigma * sigma * sigma));
}

// det / sigma^3 at the two-point Gauss points in the order of the measure.
std::array<double, 8> reference_jacobians(const hex_corners& e) {
  const double g0 = 0.5 - 0.5 / std::sqrt(3.0), g1 = 0.5 + 0.5 / std::sqrt(3.0);
  const std::array<double, 2> at{g0, g1};
  std::array<double, 8> out{};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      for (std::size_t k = 0; k < 2; ++k) {
        const double r = at[k], s = at[j], t = at[i];
        std::array<std::array<double, 3>, 3> v{};  // v[parameter][coordinate]
        for (std::size_t n = 0; n < 8; ++n) {
          // The derivatives of corner n's trilinear weight along r, s and t.
          const double wr = corner_r[n] != 0 ? r : 1 - r, ws = corner_s[n] != 0 ? s : 1 - s;
          const double wt = corner_t[n] != 0 ? t : 1 - t;
          const double dr = (corner_r[n] != 0 ? 1 : -1) * ws * wt, ds = (corner_s[n] != 0 ? 1 : -1) * wr * wt;
          const double dt = (corner_t[n] != 0 ? 1 : -1) * wr * ws;
          const std::array<double, 3> x{e.x[n], e.y[n], e.z[n]};
          for (std::size_t m = 0; m < 3; ++m) {
            v[0][m] += dr * x[m];
            v[1][m] += ds * x[m];
            v[2][m] += dt * x[m];
          }
        }
        out[k + 2 * j + 4 * i] = point_ratio(v, middle_eigenvalue);
      }
    }
  }
  return out;
}

// Cubes of sides from 1e-3 to 1e5, turned and placed off the origin, whose
// corners are moved at random by up to a fifth of the side in each
// coordinate: near-triple singular values at every size.
TEST(RelativeJacobian, MovedCubesAgreeWithAnIndependentReference) {
  std::mt19937 random(20261228);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), exponent(-3.0, 5.0), turn(0.0, 2 * std::numbers::pi);
  for (int n = 0; n < 200; ++n) {
    const double side = std::pow(10.0, exponent(random));
    const double about_z = turn(random), about_x = turn(random);
    const std::array<double, 3> origin{side * 3 * unit(random), side * 3 * unit(random), side * 3 * unit(random)};
    hex_corners e;
    for (std::size_t i = 0; i < 8; ++i) {
      const double x = side * (corner_r[i] + 0.2 * unit(random));
      const double y0 = side * (corner_s[i] + 0.2 * unit(random));
      const double z0 = side * (corner_t[i] + 0.2 * unit(random));
      const double x1 = std::cos(about_z) * x - std::sin(about_z) * y0;
      const double y1 = std::sin(about_z) * x + std::cos(about_z) * y0;
      e.x[i] = static_cast<float>(origin[0] + x1);
      e.y[i] = static_cast<float>(origin[1] + std::cos(about_x) * y1 - std::sin(about_x) * z0);
      e.z[i] = static_cast<float>(origin[2] + std::sin(about_x) * y1 + std::cos(about_x) * z0);
    }
    SCOPED_TRACE(::testing::Message() << "cube " << n << " of side " << side);
    const std::array<double, 8> expected = reference_jacobians(e);
    const element_values v = brick_measure_values(measure_code::jacobian, e);
    ASSERT_EQ(v.count, 8);
    for (std::size_t p = 0; p < 8; ++p) {
      EXPECT_NEAR(v.values[p], expected[p], 2e-6 * std::fabs(expected[p])) << "point " << p;
    }
    if (::testing::Test::HasFailure()) return;
  }
}


// Corners in double turned about z by 30 degrees and then about x by 40,
// off every axis, and rounded to 32 bits.
hex_corners turned(const std::array<std::array<double, 3>, 8>& p) {
  const double cz = std::cos(std::numbers::pi / 6), sz = std::sin(std::numbers::pi / 6);
  const double cx = std::cos(2 * std::numbers::pi / 9), sx = std::sin(2 * std::numbers::pi / 9);
  hex_corners e;
  for (std::size_t i = 0; i < 8; ++i) {
    const double x = cz * p[i][0] - sz * p[i][1], y = sz * p[i][0] + cz * p[i][1];
    e.x[i] = static_cast<float>(x);
    e.y[i] = static_cast<float>(cx * y - sx * p[i][2]);
    e.z[i] = static_cast<float>(sx * y + cx * p[i][2]);
  }
  return e;
}

// A brick of sides a, b, c at the origin, its corners in double.
std::array<std::array<double, 3>, 8> box_points(double a, double b, double c) {
  std::array<std::array<double, 3>, 8> p{};
  for (std::size_t i = 0; i < 8; ++i) p[i] = {corner_r[i] * a, corner_s[i] * b, corner_t[i] * c};
  return p;
}

// Eight corners at the given stations of a line through (0.2, -0.4, 1.3).
hex_corners on_a_line(const std::array<double, 3>& along) {
  constexpr std::array<double, 8> station{0.0, 1.0, 2.5, 0.5, 0.3, 1.7, 2.2, 1.1};
  hex_corners e;
  for (std::size_t i = 0; i < 8; ++i) {
    e.x[i] = static_cast<float>(0.2 + station[i] * along[0]);
    e.y[i] = static_cast<float>(-0.4 + station[i] * along[1]);
    e.z[i] = static_cast<float>(1.3 + station[i] * along[2]);
  }
  return e;
}

// Tangents of rank 1 have a middle singular value of 0; the 32-bit
// rounding of the tangents leaves one of about 1e-8 of the largest, which
// must not be divided by. The points read the mark, and their determinant
// counts as 0, so the element is not counted as inverted.
TEST(RelativeJacobian, TangentsOfRankOneReadTheMark) {
  using direction = std::array<double, 3>;
  for (const direction along : {direction{0.36, 0.48, 0.8}, direction{1, 2, 3}, direction{0.3, 0.1, -0.7},
                                direction{0.7, 0.7, 0.1}}) {
    SCOPED_TRACE(::testing::Message() << "a line along " << along[0] << " " << along[1] << " " << along[2]);
    const element_values v = brick_measure_values(measure_code::jacobian, on_a_line(along));
    ASSERT_EQ(v.count, 8);
    for (const float j : v.view()) EXPECT_EQ(j, unformed_jacobian);
    EXPECT_FALSE(v.bad);
  }
  // A shell with corners 1 and 3 on one spot: at the two points on the
  // diagonal 2-4 the offset solid's tangents lie on one line; at the other
  // two its side ratio is sqrt(3).
  quad_corners q;
  q.x = {0, 1, 0, 0};
  q.y = {0, 0, 0, 1};
  const element_values v = quad_measure_values(measure_code::jacobian, q, 0.5f, false);
  ASSERT_EQ(v.count, 4);
  EXPECT_NEAR(v.values[0], std::sqrt(3.0), 1e-6);
  EXPECT_EQ(v.values[1], unformed_jacobian);
  EXPECT_EQ(v.values[2], unformed_jacobian);
  EXPECT_NEAR(v.values[3], std::sqrt(3.0), 1e-6);
  EXPECT_FALSE(v.bad);
}

// The middle eigenvalue by cyclic Jacobi rotations in long double, run
// until the off-diagonal entries vanish: accurate where two eigenvalues
// nearly meet far below the third, as in a needle.
long double middle_eigenvalue_by_rotations(const matrix& start) {
  matrix g = start;
  for (int sweep = 0; sweep < 60; ++sweep) {
    for (std::size_t p = 0; p < 2; ++p) {
      for (std::size_t q = p + 1; q < 3; ++q) {
        if (g[p][q] == 0) continue;
        const long double theta = (g[q][q] - g[p][p]) / (2 * g[p][q]);
        const long double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const long double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (std::size_t k = 0; k < 3; ++k) {
          const long double kp = g[k][p], kq = g[k][q];
          g[k][p] = c * kp - s * kq;
          g[k][q] = s * kp + c * kq;
        }
        for (std::size_t k = 0; k < 3; ++k) {
          const long double pk = g[p][k], qk = g[q][k];
          g[p][k] = c * pk - s * qk;
          g[q][k] = s * pk + c * qk;
        }
      }
    }
  }
  std::array<long double, 3> d{g[0][0], g[1][1], g[2][2]};
  std::sort(d.begin(), d.end());
  return d[1];
}

// det / sigma^3 at the two-point Gauss points from the measure's own 32-bit
// tangents, the rest in long double.
std::array<double, 8> jacobians_of_32_bit_tangents(const hex_corners& e) {
  std::array<double, 8> out{};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      for (std::size_t k = 0; k < 2; ++k) {
        const float r = two_point_abscissae[k], s = two_point_abscissae[j], t = two_point_abscissae[i];
        std::array<std::array<float, 3>, 3> v{};  // v[parameter][coordinate]
        trilinear_derivatives(r, s, t, e.x, v[0][0], v[1][0], v[2][0]);
        trilinear_derivatives(r, s, t, e.y, v[0][1], v[1][1], v[2][1]);
        trilinear_derivatives(r, s, t, e.z, v[0][2], v[1][2], v[2][2]);
        out[k + 2 * j + 4 * i] = point_ratio(v, middle_eigenvalue_by_rotations);
      }
    }
  }
  return out;
}

// Thin elements whose tangents the 32-bit values still resolve keep their
// relative Jacobians: a needle and a plate, a wedge, a brick with one edge
// collapsed and a flat brick (det 0 with two sides left), all turned.
TEST(RelativeJacobian, ThinAndDegenerateShapesKeepTheirValues) {
  struct shape_case {
    const char* name;
    std::array<std::array<double, 3>, 8> points;
  };
  std::array<shape_case, 5> cases{{{"needle 1 x 1e-3 x 1e-3", box_points(1, 1e-3, 1e-3)},
                                   {"plate 1e-6 thick", box_points(1, 0.8, 1e-6)},
                                   {"wedge", box_points(1, 0.7, 0.5)},
                                   {"collapsed edge", box_points(1, 0.7, 0.5)},
                                   {"flat brick", box_points(1, 0.7, 0)}}};
  cases[2].points[7] = cases[2].points[4];  // corners 5-8: the top face is the edge 5-6
  cases[2].points[6] = cases[2].points[5];
  cases[3].points[6] = cases[3].points[5];  // the edge 6-7
  for (const shape_case& t : cases) {
    SCOPED_TRACE(t.name);
    const hex_corners e = turned(t.points);
    const std::array<double, 8> expected = jacobians_of_32_bit_tangents(e);
    const element_values v = brick_measure_values(measure_code::jacobian, e);
    ASSERT_EQ(v.count, 8);
    EXPECT_FALSE(v.bad);
    for (std::size_t p = 0; p < 8; ++p) {
      EXPECT_NE(v.values[p], unformed_jacobian) << "point " << p;
      EXPECT_NEAR(v.values[p], expected[p], 2e-6 * std::fabs(expected[p]) + 1e-7) << "point " << p;
    }
  }
}

// The closed form's vector build, chosen where the processor has it, gives
// the bits of the baseline build at every kind of point: general, near a
// double or triple root, thin, of rank 1 and of any size.
TEST(RelativeJacobian, VectorAndBaselineBuildsGiveTheSameBits) {
  std::mt19937 random(1228);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> kind(0, 4), exponent(-30, 30);
  for (int round = 0; round < 2000; ++round) {
    point_tangents<8> a{}, b{}, c{};
    for (std::size_t p = 0; p < 8; ++p) {
      const int k = kind(random);
      const float s = std::ldexp(1.0f, exponent(random));
      const float spread = k == 1 ? 1e-6f : k == 2 ? 1e-3f : 1.0f;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        const float base = unit(random);
        // k 1 and 2: near a cube's triple root; 3: three tangents on one
        // line (rank 1); 4: a thin needle; 0: any shape.
        const bool diagonal_a = axis == 0, diagonal_b = axis == 1, diagonal_c = axis == 2;
        if (k == 1 || k == 2) {
          a[axis][p] = s * ((diagonal_a ? 1.0f : 0.0f) + spread * unit(random));
          b[axis][p] = s * ((diagonal_b ? 1.0f : 0.0f) + spread * unit(random));
          c[axis][p] = s * ((diagonal_c ? 1.0f : 0.0f) + spread * unit(random));
        } else if (k == 3) {
          a[axis][p] = s * base;
          b[axis][p] = s * 0.5f * base;
          c[axis][p] = s * -2.0f * base;
        } else if (k == 4) {
          a[axis][p] = s * (diagonal_a ? 1.0f : 1e-5f * unit(random));
          b[axis][p] = s * 1e-5f * unit(random);
          c[axis][p] = s * 1e-5f * unit(random);
        } else {
          a[axis][p] = s * base;
          b[axis][p] = s * unit(random);
          c[axis][p] = s * unit(random);
        }
      }
    }
    std::array<double, 8> det{}, sigma{}, base_det{}, base_sigma{};
    jacobian_terms<8>(a, b, c, det, sigma);
    baseline_jacobian_terms<8>(a, b, c, base_det, base_sigma);
    for (std::size_t p = 0; p < 8; ++p) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " point " << p);
      EXPECT_EQ(std::bit_cast<uint64_t>(det[p]), std::bit_cast<uint64_t>(base_det[p]));
      EXPECT_EQ(std::bit_cast<uint64_t>(sigma[p]), std::bit_cast<uint64_t>(base_sigma[p]));
    }
  }
}

}  // namespace
}  // namespace hf::part
