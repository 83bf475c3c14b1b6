// Tests of the element quality measures and the Gauss integration behind them.
#include "part/quality/element_measures.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace hf::part {
namespace {

// A box of sides a, b, c in corner order, optionally mirrored (1-4 and 5-8 exchanged).
hex_corners box(float a, float b, float c, bool mirrored = false) {
  hex_corners e;
  const std::array<float, 8> r{0, 1, 1, 0, 0, 1, 1, 0}, s{0, 0, 1, 1, 0, 0, 1, 1}, t{0, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) {
    const int k = mirrored ? (i + 4) % 8 : i;
    e.x[i] = a * r[k];
    e.y[i] = b * s[k];
    e.z[i] = c * t[k];
  }
  return e;
}

// The image of the unit cube under p -> o + R S p: S upper triangular with the
// diagonal 1.5, 1.2, 0.8 and shears above it, R the rotation by 0.6 radians
// about (1, 2, 2) / 3. Every entry of R S is non-zero, so every cofactor of the
// Jacobian counts, and the volume is still the product of S's diagonal.
struct skewed_rotated_frame {
  std::array<double, 3> o{0.5, -1.0, 2.0};
  std::array<std::array<double, 3>, 3> columns{};  // images of the r, s and t steps
  skewed_rotated_frame() {
    const std::array<std::array<double, 3>, 3> s{{{1.5, 0, 0}, {-0.7, 1.2, 0}, {0.5, 0.3, 0.8}}};
    const std::array<double, 3> axis{1.0 / 3, 2.0 / 3, 2.0 / 3};
    const double c = std::cos(0.6), sn = std::sin(0.6);
    for (std::size_t m = 0; m < 3; ++m) {
      const auto& v = s[m];
      const std::array<double, 3> k{axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                                    axis[0] * v[1] - axis[1] * v[0]};
      const double along = (axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2]) * (1 - c);
      for (std::size_t n = 0; n < 3; ++n) columns[m][n] = v[n] * c + k[n] * sn + axis[n] * along;
    }
  }
  std::array<double, 3> at(double r, double s, double t) const {
    std::array<double, 3> p{};
    for (std::size_t n = 0; n < 3; ++n) p[n] = o[n] + r * columns[0][n] + s * columns[1][n] + t * columns[2][n];
    return p;
  }
};
constexpr float skewed_volume = 1.5f * 1.2f * 0.8f;

hex_corners skewed_rotated_brick() {
  const skewed_rotated_frame f;
  const std::array<float, 8> r{0, 1, 1, 0, 0, 1, 1, 0}, s{0, 0, 1, 1, 0, 0, 1, 1}, t{0, 0, 0, 0, 1, 1, 1, 1};
  hex_corners e;
  for (std::size_t i = 0; i < 8; ++i) {
    const auto p = f.at(r[i], s[i], t[i]);
    e.x[i] = static_cast<float>(p[0]);
    e.y[i] = static_cast<float>(p[1]);
    e.z[i] = static_cast<float>(p[2]);
  }
  return e;
}

quad_corners unit_square() {
  quad_corners q;
  q.x = {0, 1, 1, 0};
  q.y = {0, 0, 1, 1};
  q.z = {0, 0, 0, 0};
  return q;
}

TEST(ElementMeasures, UnitCubeGivesTheEdgeValues) {
  const hex_corners e = box(1, 1, 1);
  EXPECT_FLOAT_EQ(smallest_dimension_hexahedron(e), 1.0f);
  EXPECT_FLOAT_EQ(one_point_volume(e), 1.0f);
  EXPECT_NEAR(aspect_ratio_hexahedron(e), std::sqrt(1.5f), 1e-6);
  for (const float w : warpage_hexahedron(e)) EXPECT_EQ(w, 0.0f);
  const element_values o = brick_measure_values(measure_code::orthogon, e);
  ASSERT_EQ(o.count, 24);
  for (const float v : o.view()) EXPECT_NEAR(v, 0.0f, 1e-4);
}

TEST(ElementMeasures, DegenerateBricks) {
  hex_corners flat = box(1, 1, 1);
  for (int i = 4; i < 8; ++i) flat.z[i] = 0.0f;
  EXPECT_EQ(one_point_volume(flat), 0.0f);
  EXPECT_EQ(smallest_dimension_hexahedron(flat), 0.0f);

  hex_corners point = box(0, 0, 0);
  EXPECT_EQ(aspect_ratio_hexahedron(point), 0.0f);
  // Corners 1 and 7 meet while other diagonals keep a length.
  hex_corners pinched = box(1, 1, 1);
  pinched.x[6] = pinched.y[6] = pinched.z[6] = 0.0f;
  EXPECT_EQ(aspect_ratio_hexahedron(pinched), huge_value);
}

TEST(ElementMeasures, WarpageOfFoldedAndRepeatedCorners) {
  quad_corners folded = unit_square();
  folded.z[2] = 1.0f;  // corner 3 lifted: folded along the diagonal 2-4
  const auto w = warpage_quad(folded);
  EXPECT_GT(w[0], 0.0f);

  quad_corners triangle = unit_square();
  triangle.x[3] = triangle.x[2];
  triangle.y[3] = triangle.y[2];
  triangle.z[3] = 5.0f;
  triangle.nodes[3] = triangle.nodes[2];  // stored with a repeated node
  EXPECT_EQ(warpage_quad(triangle), (std::array<float, 2>{0, 0}));
  triangle.nodes[3] = 9;  // four distinct numbers, two corners at one point
  triangle.z[3] = 0.0f;
  const auto split = warpage_quad(triangle);
  EXPECT_TRUE(split[0] == 90.0f || split[1] == 90.0f);
}

TEST(ElementMeasures, CornerAngles) {
  EXPECT_EQ(corner_angle(0, 0, 0, 0, 0, 0, 1, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(corner_angle(0, 0, 0, 1, 0, 0, -1, 0, 0), std::acos(-1.0f));
  // Parallel directions give a cosine at 1 up to rounding, never a NaN.
  for (const float f : {1e-3f, 0.1f, 7.0f, 1e5f}) {
    const float a = corner_angle(0, 0, 0, f, f, f, 3 * f, 3 * f, 3 * f);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, 0.0f, 1e-3);
  }
}

TEST(ElementIntegration, CubeAndMirroredCube) {
  determinant_array dj{};
  integration_result r;
  integrate_hexahedron(2, box(1, 1, 1), dj, r, integration_mode::volume_and_moments);
  EXPECT_FLOAT_EQ(r.volume, 1.0f);
  EXPECT_EQ(r.sign_count, 8.0f);
  for (const float m : r.moments) EXPECT_FLOAT_EQ(m, 0.5f);
  for (const float d : dj) EXPECT_FLOAT_EQ(d, 1.0f);

  const hex_corners m = box(1, 1, 1, true);
  integrate_hexahedron(2, m, dj, r, integration_mode::volume);
  EXPECT_FLOAT_EQ(r.volume, 1.0f);
  EXPECT_EQ(r.sign_count, -8.0f);
  integrate_hexahedron(2, m, dj, r, integration_mode::absolute_volume);
  EXPECT_FLOAT_EQ(r.absolute_volume, 1.0f);
  integrate_hexahedron(2, m, dj, r, integration_mode::volume_and_moments);
  EXPECT_FLOAT_EQ(r.volume, -1.0f);
}

TEST(ElementIntegration, OnePointRuleWritesOneDeterminant) {
  determinant_array dj{};
  dj.fill(7.0f);
  integration_result r;
  integrate_hexahedron(1, box(2, 1, 1), dj, r, integration_mode::volume);
  EXPECT_FLOAT_EQ(dj[0], 2.0f);
  for (std::size_t i = 1; i < dj.size(); ++i) EXPECT_EQ(dj[i], 7.0f);
}

// Relative Jacobians of boxes: the eigenvalues of the Gram matrix include
// double and triple roots that the solver may report once.
TEST(ElementIntegration, RelativeJacobianOfBoxes) {
  struct row {
    float a, b, c, expected;
  };
  for (const row& t : {row{1, 1, 1, 1.0f}, row{1, 1, 2, 2.0f}, row{1, 2, 4, 1.0f}, row{2, 2, 2, 1.0f},
                       row{3, 3, 3, 1.0f}}) {
    SCOPED_TRACE(::testing::Message() << t.a << " x " << t.b << " x " << t.c);
    const element_values v = brick_measure_values(measure_code::jacobian, box(t.a, t.b, t.c));
    ASSERT_EQ(v.count, 8);
    for (const float j : v.view()) EXPECT_NEAR(j, t.expected, 1e-4);
    EXPECT_FALSE(v.bad);
  }
}

TEST(ElementIntegration, SkewedRotatedBrick) {
  const hex_corners e = skewed_rotated_brick();
  determinant_array dj{};
  integration_result r;
  integrate_hexahedron(2, e, dj, r, integration_mode::volume_and_moments);
  EXPECT_NEAR(r.volume, skewed_volume, 3e-6);
  EXPECT_EQ(r.sign_count, 8.0f);
  for (const float d : dj) EXPECT_NEAR(d, skewed_volume, 3e-6);
  // First moments: the volume times the centre o + (a + b + c) / 2.
  const auto centre = skewed_rotated_frame().at(0.5, 0.5, 0.5);
  for (std::size_t n = 0; n < 3; ++n) EXPECT_NEAR(r.moments[n], skewed_volume * centre[n], 1e-5) << n;
  integrate_hexahedron(2, e, dj, r, integration_mode::absolute_volume);
  EXPECT_NEAR(r.absolute_volume, skewed_volume, 3e-6);
  integrate_hexahedron(1, e, dj, r, integration_mode::volume);
  EXPECT_NEAR(r.volume, skewed_volume, 3e-6);
  EXPECT_NEAR(one_point_volume(e), skewed_volume, 3e-6);
  // det S over the cube of S's middle singular value, 1.1925206.
  const element_values j = brick_measure_values(measure_code::jacobian, e);
  ASSERT_EQ(j.count, 8);
  for (const float v : j.view()) EXPECT_NEAR(v, 0.8491116f, 1e-5);

  hex_corners mirrored = e;  // corners 1-4 and 5-8 exchanged
  for (std::size_t i = 0; i < 4; ++i) {
    std::swap(mirrored.x[i], mirrored.x[i + 4]);
    std::swap(mirrored.y[i], mirrored.y[i + 4]);
    std::swap(mirrored.z[i], mirrored.z[i + 4]);
  }
  integrate_hexahedron(2, mirrored, dj, r, integration_mode::volume_and_moments);
  EXPECT_NEAR(r.volume, -skewed_volume, 3e-6);
  EXPECT_NEAR(one_point_volume(mirrored), -skewed_volume, 3e-6);
  const element_values inverted = brick_measure_values(measure_code::jacobian, mirrored);
  for (const float v : inverted.view()) EXPECT_NEAR(v, -0.8491116f, 1e-5);
  EXPECT_TRUE(inverted.bad);
}

// The parallelogram of the first two skewed, rotated steps, offset by h: a
// prism of volume 2 h times the area 1.5 x 1.2.
// The two-point volumes and determinants, term by term as the general rule
// forms them: trilinear_derivatives at each point, the determinant by
// cofactors of its first row, the weighted sum in point order.
TEST(ElementIntegration, TwoPointVolumesKeepTheGeneralRuleToTheBit) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> jitter(-0.35f, 0.35f);
  const std::array<float, 2> abscissae{0.21132477f, 0.78867525f};
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    hex_corners e = box(1.3f, 0.7f, 2.1f, trial % 5 == 0);
    for (int c = 0; c < 8; ++c) {
      e.x[c] += jitter(random) + 10.0f;
      e.y[c] += jitter(random) - 3.0f;
      e.z[c] += jitter(random);
    }
    std::array<float, 8> expected_dj{};
    float volume = 0.0f, absolute = 0.0f, signs = 0.0f;
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 2; ++k) {
          std::array<float, 3> a{}, b{}, c{};
          trilinear_derivatives(abscissae[k], abscissae[j], abscissae[i], e.x, a[0], b[0], c[0]);
          trilinear_derivatives(abscissae[k], abscissae[j], abscissae[i], e.y, a[1], b[1], c[1]);
          trilinear_derivatives(abscissae[k], abscissae[j], abscissae[i], e.z, a[2], b[2], c[2]);
          const float det = a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1]) +
                            c[0] * (a[1] * b[2] - a[2] * b[1]);
          expected_dj[static_cast<std::size_t>(k + 2 * j + 4 * i)] = det;
          signs += det >= 0.0f ? 1.0f : -1.0f;
          volume += 0.125f * det;
          absolute += 0.125f * std::fabs(det);
        }
      }
    }
    if (signs < 0.0f) volume = -volume;
    determinant_array dj{};
    integration_result r;
    integrate_hexahedron(2, e, dj, r, integration_mode::volume);
    EXPECT_EQ(std::bit_cast<uint32_t>(r.volume), std::bit_cast<uint32_t>(volume));
    EXPECT_EQ(r.sign_count, signs);
    for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(std::bit_cast<uint32_t>(dj[p]), std::bit_cast<uint32_t>(expected_dj[p]));
    integrate_hexahedron(2, e, dj, r, integration_mode::absolute_volume);
    EXPECT_EQ(std::bit_cast<uint32_t>(r.absolute_volume), std::bit_cast<uint32_t>(absolute));
  }
}

TEST(ElementIntegration, SkewedRotatedShell) {
  const skewed_rotated_frame f;
  quad_corners q;
  const std::array<double, 4> r{0, 1, 1, 0}, s{0, 0, 1, 1};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto p = f.at(r[i], s[i], 0);
    q.x[i] = static_cast<float>(p[0]);
    q.y[i] = static_cast<float>(p[1]);
    q.z[i] = static_cast<float>(p[2]);
  }
  determinant_array dj{};
  integration_result v;
  integrate_shell(q, 0.1f, dj, v, integration_mode::volume);
  EXPECT_NEAR(v.volume, 0.2f * 1.8f, 2e-6);
  EXPECT_EQ(v.sign_count, 8.0f);
  integrate_shell(q, 0.1f, dj, v, integration_mode::absolute_volume);
  EXPECT_NEAR(v.absolute_volume, 0.2f * 1.8f, 2e-6);
}

TEST(ElementIntegration, CollapsedBrickJacobianIsMarked) {
  const element_values v = brick_measure_values(measure_code::jacobian, box(0, 0, 0));
  for (const float j : v.view()) EXPECT_EQ(j, unformed_jacobian);
  hex_corners flat = box(1, 1, 0);
  determinant_array dj{};
  integration_result r;
  integrate_hexahedron(2, flat, dj, r, integration_mode::volume);
  EXPECT_EQ(r.volume, 0.0f);
  EXPECT_EQ(r.sign_count, 8.0f);
}

TEST(ElementIntegration, FlatShell) {
  determinant_array dj{};
  integration_result r;
  integrate_shell(unit_square(), 0.05f, dj, r, integration_mode::volume);
  EXPECT_NEAR(r.volume, 0.1f, 1e-6);
  EXPECT_EQ(r.sign_count, 8.0f);
  integrate_shell(unit_square(), 0.05f, dj, r, integration_mode::absolute_volume);
  EXPECT_NEAR(r.absolute_volume, 0.1f, 1e-6);
  for (const float h : {0.01f, 0.5f, 3.0f}) {
    const element_values v = quad_measure_values(measure_code::jacobian, unit_square(), h, false);
    for (const float j : v.view()) EXPECT_NEAR(j, 1.0f, 1e-4);
  }
  // The face of a solid: volume divided by its offset, twice the area.
  const element_values face = quad_measure_values(measure_code::volume, unit_square(), 0.16f, true);
  EXPECT_NEAR(face.values[0], 2.0f, 1e-5);
}

TEST(ElementMeasures, RatiosAreAbsentForTinyDenominators) {
  EXPECT_FALSE(guarded_ratio(1.0f, 0.0f).has_value());
  EXPECT_FALSE(guarded_ratio(1.0f, 1e-19f).has_value());
  EXPECT_FLOAT_EQ(*guarded_ratio(2.0f, 4.0f), 0.5f);
}

TEST(ElementMeasures, KeywordsNameTheirCodes) {
  EXPECT_EQ(measure_code_of("volume  "), measure_code::volume);
  EXPECT_EQ(measure_code_of("warp"), measure_code::warp);
  EXPECT_EQ(measure_code_of("dlk"), measure_code::dlk);
  EXPECT_EQ(measure_code_of("xyz"), measure_code::none);
}

}  // namespace
}  // namespace hf::part
