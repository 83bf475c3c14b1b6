#include "run/utilities/cubic_equation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace hf::run {
namespace {

struct cubic_case {
  const char* name;
  float a, b, c, d;
  std::vector<float> roots;  // in the order reported
};

void expect_roots(const cubic_case& k) {
  SCOPED_TRACE(k.name);
  std::array<float, 3> roots{9, 9, 9};
  const int32_t n = solve_cubic(k.a, k.b, k.c, k.d, roots);
  ASSERT_EQ(n, static_cast<int32_t>(k.roots.size()));
  for (std::size_t i = 0; i < k.roots.size(); ++i) {
    const float tolerance = 2e-6f * std::max(1.0f, std::fabs(k.roots[i]));
    EXPECT_NEAR(roots[i], k.roots[i], tolerance) << "root " << i;
  }
  for (std::size_t i = k.roots.size(); i < 3; ++i) EXPECT_EQ(roots[i], 9.0f) << "unwritten " << i;
}

TEST(CubicEquation, ClosedFormsBySizeAndDiscriminant) {
  const cubic_case cases[] = {
      {"three roots, trigonometric", 1, -6, 11, -6, {3, 1, 2}},
      {"negative leading coefficient", -1, 6, -11, 6, {3, 1, 2}},
      {"eigenvalues 4, 1, 2", 1, -7, 14, -8, {4, 1, 2}},
      {"one root, Cardano", 1, 0, 0, -1, {1}},
      {"one root of x^3 + x + 1", 1, 0, 1, 1, {-0.6823278f}},
      {"triple root", 1, -3, 3, -1, {1}},
      {"double root above the simple one", 1, 0, -3, 2, {1, -2}},
      {"double root below the simple one", 1, 0, -3, -2, {-1, 2}},
      {"linear", 0, 0, 2, -4, {2}},
      {"quadratic without real roots", 0, 1, 0, 1, {}},
      {"quadratic with two roots", 0, 1, -3, 2, {1, 2}},
      {"quadratic with a double root", 0, 1, -2, 1, {1}},
      {"a constant", 0, 0, 0, 5, {}},
      {"all zero", 0, 0, 0, 0, {}},
      {"small constant, cube root", 1, 0, 0, 1e-10f, {-0.00046415888f}},
      {"small constant, complex pair", 1, 0, 1, 1e-8f, {-1e-8f}},
      {"small constant, positive quadratic roots", 1, -3, 2, 1e-8f, {1, 2, -5e-9f}},
  };
  for (const auto& k : cases) expect_roots(k);
}

// The roots of the quadratic part are kept whatever their sign, so that a
// cubic with a small or zero constant term loses none of its negative roots.
TEST(CubicEquation, SmallConstantKeepsNegativeRoots) {
  const cubic_case cases[] = {
      {"x (x + 1) (x + 2)", 1, 3, 2, 0, {-2, -1, 0}},
      {"x (x + 1) (x + 2) + 1e-7", 1, 3, 2, 1e-7f, {-2.0000000f, -0.9999999f, -5e-8f}},
      {"x (x - 1) (x + 2)", 1, 1, -2, 0, {-2, 1, 0}},
      {"x (x - 1)^2: the quadratic part has a double root", 1, -2, 1, 0, {1, 0}},
      {"x^2 (x + 1): no linear term", 1, 1, 0, 0, {-1, 0}},
  };
  for (const auto& k : cases) expect_roots(k);
}

TEST(CubicEquation, OverflowAndNonFiniteCoefficientsGiveNoRoot) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const cubic_case cases[] = {
      {"2 ln A + 2 ln D above the largest", 1e30f, 0, 0, 1e30f, {}},
      {"3 ln B + ln D above the largest", 1, 1e25f, 0, 1e20f, {}},
      {"infinite coefficient", 1, inf, 0, 1, {}},
      {"NaN coefficient", nan, 1, 0, 1, {}},
  };
  for (const auto& k : cases) expect_roots(k);
}

TEST(CubicEquation, NegatedCoefficientsGiveTheSameRoots) {
  const std::array<std::array<float, 4>, 4> cubics{{
      {1, -6, 11, -6}, {2, 0, 1, 1}, {1, 0, -3, -2}, {1e-3f, 2, -1, 1e-4f}}};
  for (const auto& c : cubics) {
    SCOPED_TRACE(::testing::Message() << c[0] << " " << c[1] << " " << c[2] << " " << c[3]);
    std::array<float, 3> plus{}, minus{};
    const int32_t n = solve_cubic(c[0], c[1], c[2], c[3], plus);
    ASSERT_EQ(solve_cubic(-c[0], -c[1], -c[2], -c[3], minus), n);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(plus[i], minus[i]);
  }
}

// Roots of very different sizes: each reported root must make the cubic
// small against the size of its terms.
TEST(CubicEquation, RootsOfWidelySpreadEigenvalues) {
  struct spread_case { double r1, r2, r3; };
  const spread_case cases[] = {{1e-3, 1, 1e3}, {1e-2, 1e-2 * 1.5, 40}, {3, 3.1, 7}, {-5, 0.25, 8}};
  for (const auto& s : cases) {
    SCOPED_TRACE(::testing::Message() << s.r1 << " " << s.r2 << " " << s.r3);
    const auto b = static_cast<float>(-(s.r1 + s.r2 + s.r3));
    const auto c = static_cast<float>(s.r1 * s.r2 + s.r1 * s.r3 + s.r2 * s.r3);
    const auto d = static_cast<float>(-(s.r1 * s.r2 * s.r3));
    std::array<float, 3> roots{};
    const int32_t n = solve_cubic(1, b, c, d, roots);
    ASSERT_EQ(n, 3);
    std::vector<double> found(roots.begin(), roots.end());
    std::sort(found.begin(), found.end());
    const double expected[] = {s.r1, s.r2, s.r3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(found[i], expected[i], 1e-4 * std::fabs(expected[i]) + 1e-6) << i;
    }
  }
}

// Roots six orders of magnitude apart: the trigonometric form loses the two
// small ones (their product with the large one misses -d/a), so the large root
// is divided out and the small ones come from the remaining quadratic.
TEST(CubicEquation, TrigonometricRootsAreDeflatedWhenImprecise) {
  std::array<float, 3> roots{};
  ASSERT_EQ(solve_cubic(1, -1037613.75f, -2770035.75f, -55.559364318847656f, roots), 3);
  const double expected[] = {1037616.4196144141, -2.66959435662202, -2.0057424078779405e-05};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(roots[i], expected[i], 2e-7 * std::fabs(expected[i])) << i;
  }
}

TEST(CubicRootPolish, NewtonRefinesToTheNearestRealRoot) {
  EXPECT_EQ(polish_cubic_root(1, 0, 0, -2, 1.0f), std::cbrt(2.0f));
  EXPECT_EQ(polish_cubic_root(1, -6, 11, -6, 2.9f), 3.0f);
  EXPECT_EQ(polish_cubic_root(1, -6, 11, -6, 2.0f), 2.0f);  // already a root
  EXPECT_NEAR(polish_cubic_root(1, -2, 1, 0, 1.01f), 1.0f, 1e-3f);  // a double root
  // A start on a flat point with x = 0 cannot move; the result stays finite.
  EXPECT_EQ(polish_cubic_root(1, 0, 0, 1, 0.0f), 0.0f);
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(polish_cubic_root(1, 0, 0, -2, inf), inf);
  EXPECT_TRUE(std::isfinite(polish_cubic_root(1, 0, 0, -2, 1e30f)));
}

}  // namespace
}  // namespace hf::run
