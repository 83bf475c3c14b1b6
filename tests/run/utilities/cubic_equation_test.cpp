#include "run/utilities/cubic_equation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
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

// The refinement as its steps read, with no shortcut: the reference the
// refinement must match bit for bit.
float plain_polish(float fa, float fb, float fc, float fd, float start) {
  if (!std::isfinite(start)) return start;
  const double a = fa, b = fb, c = fc, d = fd;
  const auto value = [&](double x) { return ((a * x + b) * x + c) * x + d; };
  const auto slope = [&](double x) { return (3.0 * a * x + 2.0 * b) * x + c; };
  double x = start, p = value(x), s = slope(x), prev = p, prevprev = 2.0 * p, x_old = x;
  for (int n = 0; n < 75 && p != 0.0; ++n) {
    double step = 0.0;
    if (std::fabs(s) > 3.16e-18 * std::fabs(p)) {
      step = p / s;
    } else {
      const double h = 1.193e-7 * x;
      step = std::fabs(value(x - h)) > std::fabs(value(x + h)) ? -h : h;
    }
    x_old = x;
    prevprev = prev;
    prev = p;
    x -= step;
    p = value(x);
    if (!(std::fabs(p) < std::fabs(prev))) {
      const double tiny = std::fabs(1.193e-7 * x);
      if (!std::isfinite(tiny)) {
        x = x_old;
        break;
      }
      x = x_old - std::copysign(tiny, step);
      p = value(x);
    }
    s = slope(x);
    if (p == prevprev) {
      if (std::fabs(p) > std::fabs(prev)) x = x_old;
      break;
    }
  }
  return static_cast<float>(x);
}

void expect_same_polish(float a, float b, float c, float d, float start) {
  const float got = polish_cubic_root(a, b, c, d, start);
  const float want = plain_polish(a, b, c, d, start);
  EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
      << std::hexfloat << a << " " << b << " " << c << " " << d << " from " << start << ": " << got << " not " << want;
}

// Characteristic cubics x^3 + b x^2 + c x + d of Gram matrices met on curved
// bricks, and the starts whose refinement goes round a cycle of points (of
// the length given) that its end test never sees, runs to the end without
// one, or ends on its own.
TEST(CubicRootPolish, CyclingRefinementGivesThePlainIterationsResult) {
  struct polish_case {
    const char* name;
    float b, c, d, start, result;
  };
  const polish_case cases[] = {
      {"cycle of 3 from step 2", -0x1.f72abap-11f, 0x1.da76cap-23f, -0x1.1b1cap-51f, 0x1.2e35d6p-11f, 0x1.2e35d4p-11f},
      {"cycle of 3 from step 3", -0x1.fb0c6cp-11f, 0x1.e2aefcp-23f, -0x1.200434p-51f, 0x1.2f6feep-11f, 0x1.2f6fe8p-11f},
      {"cycle of 6", -0x1.fb0c64p-11f, 0x1.e2aed8p-23f, -0x1.20042p-51f, 0x1.973834p-12f, 0x1.973832p-12f},
      {"cycle of 9", -0x1.f72abap-11f, 0x1.da76cap-23f, -0x1.1b1cap-51f, 0x1.91e938p-12f, 0x1.91e934p-12f},
      {"cycle of 42", -0x1.6ac336p-10f, 0x1.006516p-21f, -0x1.31fb52p-50f, 0x1.7cbb58p-11f, 0x1.7cbb54p-11f},
      {"cycle of 45", -0x1.6ca3a4p-10f, 0x1.032056p-21f, -0x1.353dccp-50f, 0x1.5b9fap-11f, 0x1.5b9f9cp-11f},
      {"cycle of 11 from step 62", -0x1.718762p-10f, 0x1.0aad12p-21f, -0x1.37e41p-48f, 0x1.6da3acp-11f,
       0x1.6da3aap-11f},
      {"cycle of 11 from step 63", -0x1.7794c2p-10f, 0x1.13826ap-21f, -0x1.457ddcp-49f, 0x1.78abbep-11f,
       0x1.78abbcp-11f},
      {"all steps without a cycle", -0x1.73ce0ap-10f, 0x1.0dccfcp-21f, -0x1.41faf4p-50f, 0x1.7dde88p-11f,
       0x1.7dde88p-11f},
      {"all steps without a cycle, moved", -0x1.75de6ep-10f, 0x1.10e566p-21f, -0x1.45ac9ep-50f, 0x1.6e69f4p-11f,
       0x1.6e69f6p-11f},
      {"ends on a repeated residual", -0x1.24807cp-10f, 0x1.46c3fp-22f, -0x1.85f60ep-51f, 0x1.31832ep-29f,
       0x1.31832cp-29f},
      {"ends on a zero residual", -0x1.fb0c6cp-11f, 0x1.e2aefcp-23f, -0x1.200434p-51f, 0x1.31833p-29f,
       0x1.31832ep-29f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(polish_cubic_root(1, k.b, k.c, k.d, k.start), k.result);
    expect_same_polish(1, k.b, k.c, k.d, k.start);
  }
}

// Gram matrices of the tangents of skewed and curved bricks (eigenvalues
// nearly repeated, as on a brick close to a cube, or spread), turned by
// random rotations so that no term vanishes, and general cubics: every root
// the solver reports, and starts a few ulps beside it, refine to the plain
// iteration's value.
TEST(CubicRootPolish, RandomCubicsMatchThePlainIteration) {
  std::mt19937 random(20261219);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int trial = 0; trial < 4000; ++trial) {
    // Tangents: a rotated, sheared and stretched frame of size h.
    const float h = std::ldexp(1.0f, -static_cast<int>(random() % 12));
    const float spread = trial % 3 == 0 ? 1e-6f : trial % 3 == 1 ? 1e-3f : 0.3f;
    std::array<std::array<float, 3>, 3> t{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) t[i][j] = h * ((i == j ? 1.0f : 0.0f) + spread * unit(random));
    }
    const float angle = 3.14159f * unit(random), cs = std::cos(angle), sn = std::sin(angle);
    for (auto& v : t) v = {cs * v[0] - sn * v[1], sn * v[0] + cs * v[1], v[2]};
    std::array<std::array<float, 3>, 3> g{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) g[i][j] = t[i][0] * t[j][0] + t[i][1] * t[j][1] + t[i][2] * t[j][2];
    }
    const float b = -(g[0][0] + g[1][1] + g[2][2]);
    const float c = g[0][0] * g[1][1] - g[0][1] * g[1][0] + g[0][0] * g[2][2] - g[0][2] * g[2][0] +
                    g[1][1] * g[2][2] - g[1][2] * g[2][1];
    const float d = -(g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                      g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                      g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]));
    const std::array<float, 4> general{unit(random), 4 * unit(random), 4 * unit(random), 4 * unit(random)};
    for (const auto& k : {std::array<float, 4>{1.0f, b, c, d}, general}) {
      std::array<float, 3> roots{};
      const int32_t n = solve_cubic(k[0], k[1], k[2], k[3], roots);
      for (int32_t i = 0; i < n; ++i) {
        float start = roots[static_cast<std::size_t>(i)];
        for (int moved = 0; moved < 3; ++moved) {
          expect_same_polish(k[0], k[1], k[2], k[3], start);
          start = std::nextafter(start, 1.0f);
        }
      }
      expect_same_polish(k[0], k[1], k[2], k[3], 2 * unit(random));
    }
    if (::testing::Test::HasFailure()) return;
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
