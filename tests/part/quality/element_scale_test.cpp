// Tests of the element measures far from unit size: the relative Jacobian,
// smallest dimension, aspect ratio and warpage of the same shapes at sides
// from 1e-11 to 1e10 give the values of their unit-size copies.
#include "part/quality/element_measures.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hf::part {
namespace {

constexpr std::array<float, 8> corner_r{0, 1, 1, 0, 0, 1, 1, 0};
constexpr std::array<float, 8> corner_s{0, 0, 1, 1, 0, 0, 1, 1};
constexpr std::array<float, 8> corner_t{0, 0, 0, 0, 1, 1, 1, 1};

hex_corners cube(float side) {
  hex_corners e;
  for (std::size_t i = 0; i < 8; ++i) {
    e.x[i] = side * corner_r[i];
    e.y[i] = side * corner_s[i];
    e.z[i] = side * corner_t[i];
  }
  return e;
}

// A sheared, turned brick with one corner moved off the trilinear image of a
// parallelepiped, so that no term of its tangents vanishes; times side.
hex_corners skewed_brick(float side) {
  constexpr std::array<std::array<float, 3>, 3> steps{{{0.9f, 0.3f, -0.2f}, {-0.4f, 1.1f, 0.25f}, {0.2f, -0.15f, 1.3f}}};
  hex_corners e;
  for (std::size_t i = 0; i < 8; ++i) {
    std::array<float, 3> p{};
    for (std::size_t n = 0; n < 3; ++n) {
      p[n] = corner_r[i] * steps[0][n] + corner_s[i] * steps[1][n] + corner_t[i] * steps[2][n];
    }
    if (i == 6) p = {p[0] + 0.17f, p[1] - 0.11f, p[2] + 0.08f};
    e.x[i] = side * p[0];
    e.y[i] = side * p[1];
    e.z[i] = side * p[2];
  }
  return e;
}

quad_corners square(float side) {
  quad_corners q;
  q.x = {0, side, side, 0};
  q.y = {0, 0, side, side};
  return q;
}

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

// Sides 1e-6 to 1e6 and the extremes, each with a copy of unit size (the
// side times a power of two), whose Jacobians it gives bit for bit: a power
// of two scales every step of the measure exactly.
struct side_row {
  float side, unit_copy, tolerance;
};
constexpr std::array<side_row, 15> cube_sides{{
    {1e-11f, 1e-11f * 0x1p38f, 1e-6f}, {1e-6f, 1e-6f * 0x1p20f, 1e-6f},   {1e-5f, 1e-5f * 0x1p18f, 1e-6f},
    {1e-4f, 1e-4f * 0x1p14f, 1e-5f},   {1e-3f, 1e-3f * 0x1p10f, 1e-6f},   {1e-2f, 1e-2f, 1e-6f},
    {1e-1f, 1e-1f, 1e-6f},             {1.0f, 1.0f, 0.0f},                {1e1f, 1e1f, 1e-6f},
    {1e2f, 1e2f * 0x1p-6f, 1e-6f},     {150.0f, 150.0f * 0x1p-6f, 1e-6f}, {1e3f, 1e3f * 0x1p-8f, 1e-6f},
    {1e4f, 1e4f * 0x1p-12f, 1e-6f},    {1e6f, 1e6f * 0x1p-18f, 1e-6f},    {1e10f, 1e10f * 0x1p-32f, 1e-6f},
}};

TEST(ElementScale, CubeRelativeJacobianIsOneAtEverySide) {
  for (const side_row& t : cube_sides) {
    SCOPED_TRACE(::testing::Message() << "side " << t.side);
    const element_values v = brick_measure_values(measure_code::jacobian, cube(t.side));
    const element_values unit = brick_measure_values(measure_code::jacobian, cube(t.unit_copy));
    ASSERT_EQ(v.count, 8);
    EXPECT_FALSE(v.bad);
    for (std::size_t p = 0; p < 8; ++p) {
      EXPECT_NEAR(v.values[p], 1.0f, t.tolerance) << "point " << p;
      EXPECT_EQ(bits(v.values[p]), bits(unit.values[p])) << "point " << p;
    }
  }
}

// The flat shells of a 2 x 2 part of side 1000 (elements of 500) and the
// same square at the other sides.
TEST(ElementScale, FlatShellRelativeJacobianIsOneAtEverySide) {
  for (const float side : {500.0f, 1e-11f, 1e-6f, 1e-4f, 1e3f, 1e6f, 1e10f}) {
    SCOPED_TRACE(::testing::Message() << "side " << side);
    const element_values v = quad_measure_values(measure_code::jacobian, square(side), 0.0f, false);
    ASSERT_EQ(v.count, 4);
    EXPECT_FALSE(v.bad);
    for (const float j : v.view()) EXPECT_NEAR(j, 1.0f, 1e-6);
  }
}

// The skewed brick's Jacobians, det over the cube of the middle singular
// value, are free of its size: bit for bit at powers of four, to rounding of
// the corners at other sizes.
TEST(ElementScale, SkewedBrickKeepsItsJacobiansAtEverySize) {
  const element_values unit = brick_measure_values(measure_code::jacobian, skewed_brick(1.0f));
  ASSERT_EQ(unit.count, 8);
  for (const float j : unit.view()) ASSERT_GT(j, 0.5f);
  struct row {
    float side;
    bool exact;
  };
  for (const row& t : {row{0x1p-40f, true}, row{0x1p-12f, true}, row{0x1p10f, true}, row{0x1p30f, true},
                       row{1e-9f, false}, row{3e-5f, false}, row{150.0f, false}, row{2.5e4f, false},
                       row{7e8f, false}}) {
    SCOPED_TRACE(::testing::Message() << "side " << t.side);
    const element_values v = brick_measure_values(measure_code::jacobian, skewed_brick(t.side));
    ASSERT_EQ(v.count, 8);
    EXPECT_FALSE(v.bad);
    for (std::size_t p = 0; p < 8; ++p) {
      if (t.exact) {
        EXPECT_EQ(bits(v.values[p]), bits(unit.values[p])) << "point " << p;
      } else {
        EXPECT_NEAR(v.values[p], unit.values[p], 2e-5) << "point " << p;
      }
    }
  }
}

// Vectors of ordinary size keep the scale 1; others are brought into [1, 4)
// by a power of four, which a double holds beyond the 32-bit range.
TEST(ElementScale, UnitSizeScale) {
  struct row {
    float largest;
    double scale;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const row& t : {row{1.0f, 1.0}, row{0x1p-9f, 1.0}, row{63.9f, 1.0}, row{0.0019f, 0x1p10}, row{64.0f, 0x1p-6},
                       row{150.0f, 0x1p-6}, row{1e-4f, 0x1p14}, row{3e37f, 0x1p-124}, row{0x1p-140f, 0x1p140},
                       row{0x1p-141f, 0x1p142}, row{0.0f, 1.0}, row{inf, 1.0},
                       row{std::numeric_limits<float>::quiet_NaN(), 1.0}}) {
    SCOPED_TRACE(::testing::Message() << "largest " << t.largest);
    EXPECT_EQ(unit_size_scale(t.largest, 0x1p-9f, 0x1p6f), t.scale);
  }
}

// The other measures of a cube and a square shell at sides 1e10 and 1e-11:
// the smallest dimension is the side, the aspect ratio sqrt(3/2) (1 for the
// square), the warpage 0.
TEST(ElementScale, LengthsAndWarpageOfHugeAndTinyElements) {
  for (const float side : {1e10f, 1e-11f, 1e18f}) {
    SCOPED_TRACE(::testing::Message() << "side " << side);
    const hex_corners e = cube(side);
    EXPECT_FLOAT_EQ(smallest_dimension_hexahedron(e), side);
    EXPECT_FLOAT_EQ(smallest_dimension_quad(square(side)), side);
    EXPECT_FLOAT_EQ(aspect_ratio_hexahedron(e), std::sqrt(1.5f));
    EXPECT_FLOAT_EQ(aspect_ratio_quad(square(side)), 1.0f);
    for (const float a : warpage_hexahedron(e)) EXPECT_EQ(a, 0.0f);
    for (const float a : warpage_quad(square(side))) EXPECT_EQ(a, 0.0f);
    // A face folded by 90 degrees along its diagonal 2-4.
    quad_corners folded = square(side);
    folded.x[2] = side * 0.5f;
    folded.y[2] = side * 0.5f;
    folded.z[2] = side * std::sqrt(0.5f);
    EXPECT_NEAR(warpage_quad(folded)[0], 90.0f, 1e-3);
  }
}

}  // namespace
}  // namespace hf::part
