// The memo of middle singular values gives the computed value bit for bit:
// on first sight, on a hit and after a collision has replaced its slot.
#include "part/quality/element_integration.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace hf::part {
namespace {

using tangent_matrix = std::array<float, 9>;

// Tangent matrices of near-cubes (the nearly triple eigenvalue), of random
// shapes and of degenerate ones: null, flat, of rank one, huge, tiny and not
// finite.
std::vector<tangent_matrix> tangent_cases() {
  std::vector<tangent_matrix> cases;
  std::mt19937 gen(25);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  cases.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0});
  cases.push_back({1, 0, 0, 0, 1, 0, 0, 0, 0});
  cases.push_back({1, 2, 3, 2, 4, 6, 3, 6, 9});
  cases.push_back({1e18f, 0, 0, 0, 1e18f, 0, 0, 0, 1e18f});
  cases.push_back({1e-18f, 0, 0, 0, 1e-18f, 0, 0, 0, 1e-18f});
  cases.push_back({inf, 0, 0, 0, 1, 0, 0, 0, 1});
  cases.push_back({nan, 0, 0, 0, 1, 0, 0, 0, 1});
  cases.push_back({-0.0f, 0, 0, 0, 1, 0, 0, 0, 1});
  for (int n = 0; n < 40000; ++n) {  // more than the memo has slots
    tangent_matrix j{};
    const float h = std::ldexp(1.0f, static_cast<int>(gen() % 24) - 16);
    switch (n % 4) {
      case 0:  // a near-cube of side h: the cubes of a block of float coordinates
        for (int c = 0; c < 9; ++c) j[c] = (c % 4 == 0 ? h : 0.0f) + h * 1e-6f * unit(gen);
        break;
      case 1:  // a box, two sides equal: a double eigenvalue
        j = {h, 0, 0, 0, h, 0, 0, 0, 2.5f * h};
        j[static_cast<std::size_t>(gen() % 9)] += h * 1e-5f * unit(gen);
        break;
      case 2:
        for (float& v : j) v = h * unit(gen);
        break;
      default:  // nearly flat
        for (float& v : j) v = h * unit(gen);
        for (int c = 6; c < 9; ++c) j[c] = 1e-4f * j[c - 6] + 1e-4f * j[c - 3];
        break;
    }
    cases.push_back(j);
  }
  return cases;
}

TEST(SingularValueMemo, GivesTheComputedValueBitForBit) {
  const std::vector<tangent_matrix> cases = tangent_cases();
  std::vector<uint32_t> direct;
  direct.reserve(cases.size());
  for (const tangent_matrix& j : cases) direct.push_back(std::bit_cast<uint32_t>(middle_singular_value(j)));
  singular_value_memo memo;
  // Three rounds: more cases than slots, so the later rounds meet both hits
  // and slots that other cubics took over.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t c = 0; c < cases.size(); ++c) {
      ASSERT_EQ(std::bit_cast<uint32_t>(middle_singular_value(cases[c], &memo)), direct[c])
          << "case " << c << " round " << round;
    }
  }
  // Runs of one shape, as the elements of a regular block give them.
  for (std::size_t c = 0; c < 200; ++c) {
    for (int repeat = 0; repeat < 5; ++repeat) {
      ASSERT_EQ(std::bit_cast<uint32_t>(middle_singular_value(cases[c], &memo)), direct[c]);
    }
  }
}

TEST(SingularValueMemo, UnitCubeRelativeJacobianThroughTheMemo) {
  hex_corners e;
  e.x = {0, 1, 1, 0, 0, 1, 1, 0};
  e.y = {0, 0, 1, 1, 0, 0, 1, 1};
  e.z = {0, 0, 0, 0, 2, 2, 2, 2};
  singular_value_memo memo;
  determinant_array with{}, without{};
  integration_result r;
  integrate_hexahedron(2, e, with, r, integration_mode::relative_jacobian, &memo);
  integrate_hexahedron(2, e, without, r, integration_mode::relative_jacobian);
  for (std::size_t p = 0; p < 8; ++p) {
    EXPECT_EQ(with[p], without[p]);
    EXPECT_FLOAT_EQ(with[p], 2.0f);  // det 2 over the middle singular value 1 cubed
  }
}

}  // namespace
}  // namespace hf::part

namespace hf::part {
namespace {

// Characteristic cubics of the Gram matrices of curved bricks (a block whose
// sides are fitted to a cylinder), whose roots the refinement reaches through
// cycles of its points, some first seen late, or through all its steps: the
// middle singular values the program has always given, bit for bit.
TEST(SingularValueFromCubic, CurvedBrickCubicsKeepTheirValues) {
  struct curved_case {
    float q2, q1, q0, sigma;
  };
  const curved_case cases[] = {
      {-0x1.f72abap-11f, 0x1.da76cap-23f, -0x1.1b1cap-51f, 0x1.40c374p-6f},
      {-0x1.783b74p-10f, 0x1.146f68p-21f, -0x1.ba17fap-50f, 0x1.b485eep-6f},
      {-0x1.0bad96p-10f, 0x1.b4a15p-23f, -0x1.52b3bcp-48f, 0x1.0dbd7p-6f},
      {-0x1.26e606p-10f, 0x1.2f9b28p-22f, -0x1.12822p-43f, 0x1.3ea3d6p-6f},
      {-0x1.f87edp-11f, 0x1.862666p-23f, -0x1.d1f2e8p-43f, 0x1.063956p-6f},
      {-0x1.76df78p-10f, 0x1.19152cp-21f, -0x1.34f9a8p-37f, 0x1.b3635cp-6f},
      {-0x1.0d759p-10f, 0x1.ed9fd8p-23f, -0x1.187794p-37f, 0x1.07983ap-6f},
      {-0x1.bc604p-10f, 0x1.f59fa8p-21f, -0x1.6c795p-33f, 0x1.a2dacp-6f},
      {-0x1.0f8ba4p-7f, 0x1.9d23fp-18f, -0x1.59df2p-32f, 0x1.c4b8a2p-6f},
      {-0x1.6ac336p-10f, 0x1.006516p-21f, -0x1.31fb52p-50f, 0x1.a428b4p-6f},
      {-0x1.73ce0ap-10f, 0x1.0dccfcp-21f, -0x1.41faf4p-50f, 0x1.ae5c64p-6f},
      {-0x1.718762p-10f, 0x1.0aad12p-21f, -0x1.37e41p-48f, 0x1.b0acb4p-6f},
  };
  singular_value_memo memo;
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << k.q2 << " " << k.q1 << " " << k.q0);
    EXPECT_EQ(std::bit_cast<uint32_t>(singular_value_from_cubic(k.q2, k.q1, k.q0)), std::bit_cast<uint32_t>(k.sigma));
    EXPECT_EQ(std::bit_cast<uint32_t>(memo.value(k.q2, k.q1, k.q0)), std::bit_cast<uint32_t>(k.sigma));
  }
}

}  // namespace
}  // namespace hf::part
