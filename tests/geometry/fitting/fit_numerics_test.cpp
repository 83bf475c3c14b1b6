// Edge cases of the shared fitting numerics; the references against numpy
// and scipy are the fitting_references test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/fit_surface_record.h"
#include "fit_record_fixtures.h"

namespace hf::geometry {
namespace {

// The one-point rule puts its node at the midpoint, (0.2 + 1.7) / 2 = 0.95, and its weight is the
// interval length 1.5. The two-point rule on [0, 1] has nodes near 0.2113 and 0.7887 that share
// the length equally.
TEST(GaussLegendreRule, OneAndTwoPoints) {
  std::vector<float> x(1), w(1);
  gauss_legendre_rule(0.2f, 1.7f, x, w, 1);
  EXPECT_FLOAT_EQ(x[0], 0.95f);
  EXPECT_FLOAT_EQ(w[0], 1.5f);
  x.resize(2);
  w.resize(2);
  gauss_legendre_rule(0, 1, x, w, 2);
  EXPECT_NEAR(x[0], 0.5 - 0.5 / std::sqrt(3.0), 1e-7);
  EXPECT_NEAR(x[1], 0.5 + 0.5 / std::sqrt(3.0), 1e-7);
  EXPECT_FLOAT_EQ(w[0], 0.5f);
  EXPECT_FLOAT_EQ(w[1], 0.5f);
}

// An n-point rule integrates polynomials up to degree 2n - 1 exactly, so the highest such power is
// the hardest one to meet. The interval is not symmetric about 0; on a symmetric one an odd power
// would integrate to 0 for any symmetric rule.
TEST(GaussLegendreRule, ExactForDegreeTwoNMinusOneOnASkewedInterval) {
  const float a = -0.3f, b = 1.1f;
  for (int32_t n : {3, 5, 8}) {
    std::vector<float> x(static_cast<size_t>(n)), w(static_cast<size_t>(n));
    gauss_legendre_rule(a, b, x, w, n);
    const int degree = 2 * n - 1;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += double(w[size_t(i)]) * std::pow(double(x[size_t(i)]), degree);
    // For n = 3 the integrand is x^5, and the integral is (1.1^6 - 0.3^6) / 6, about 0.29514.
    const double exact = (std::pow(double(b), degree + 1) - std::pow(double(a), degree + 1)) / (degree + 1);
    EXPECT_NEAR(sum, exact, 2e-6) << n;
    // The nodes must come out in ascending order.
    for (int32_t i = 1; i < n; ++i) EXPECT_LT(x[size_t(i - 1)], x[size_t(i)]);
  }
}

TEST(GaussLegendreRule, NoPointsWritesNothing) {
  std::vector<float> x{5}, w{6};
  gauss_legendre_rule(0, 1, x, w, 0);
  EXPECT_EQ(x[0], 5);
  EXPECT_EQ(w[0], 6);
}

// Twelve knots for 8 functions mean order 4, so cubic. The double knot 0.45 makes span 6 empty.
const std::vector<float> basis_test_knots = {0, 0, 0, 0, 0.2f, 0.45f, 0.45f, 0.8f, 1, 1, 1, 1};  // nb 8

// The spans are half-open, so x = 1 lies in none of them; the last non-empty span, 8, has to take
// it, with the whole weight on the last function.
TEST(BsplineBasisRow, EndsOfTheDomain) {
  std::vector<float> values(8);
  EXPECT_EQ(bspline_basis_row(basis_test_knots, {}, 8, 1.0f, 1, values), 8);
  EXPECT_FLOAT_EQ(values[7], 1.0f);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], 0.0f);
  EXPECT_EQ(bspline_basis_row(basis_test_knots, {}, 8, 0.0f, 1, values), 4);
  EXPECT_FLOAT_EQ(values[0], 1.0f);
  // Outside the knots the end spans are used (their polynomials extended).
  EXPECT_EQ(bspline_basis_row(basis_test_knots, {}, 8, -0.5f, 1, values), 4);
  EXPECT_EQ(bspline_basis_row(basis_test_knots, {}, 8, 2.0f, 1, values), 8);
}

TEST(BsplineBasisRow, OnlyTheSpanValuesAreNonZeroAndTheySumToOne) {
  // The last of the 8 values with stride 3 sits at index 21, so 22 words are just enough and
  // nothing may be written behind it.
  std::vector<float> values(3 * 7 + 1, -1.0f);
  for (const float x : {0.1f, 0.2f, 0.3f, 0.45f, 0.6f, 0.99f}) {
    for (size_t q = 0; q < values.size(); ++q) values[q] = -1.0f;
    const int32_t s = bspline_basis_row(basis_test_knots, {}, 8, x, 3, values);
    ASSERT_GE(s, 4);
    ASSERT_LE(s, 8);
    // The span number is 1-based and the knots are indexed from 0. At x = 0.45 the empty span 6
    // must be passed over: span 7 has knots[6] = 0.45 and knots[7] = 0.8.
    EXPECT_LE(basis_test_knots[size_t(s - 1)], x);
    EXPECT_LT(x, basis_test_knots[size_t(s)]);
    double sum = 0;
    for (int32_t i = 1; i <= 8; ++i) {
      const float v = values[size_t(3 * (i - 1))];
      // A cubic has four non-zero functions on a span, s - 3 to s. At x = 0.3 the span is 5, so
      // functions 2 to 5 remain and the others must be exactly 0.
      if (i < s - 3 || i > s) {
        EXPECT_EQ(v, 0.0f) << x << " " << i;
      }
      sum += v;
    }
    EXPECT_NEAR(sum, 1.0, 1e-6) << x;
    EXPECT_EQ(values[1], -1.0f);  // words between the strided values stay
  }
}

// x = 0.37 lies in span 5, where functions 2 to 5 carry the weights 2, 3, 0.5 and 1. The first
// weight has no share there, so changing it from 0 to 1 acts purely as the switch between the
// polynomial and the rational row.
TEST(BsplineBasisRow, FirstWeightZeroMeansPolynomial) {
  const std::vector<float> weights = {0.0f, 2, 3, 0.5f, 1, 4, 1, 1};
  std::vector<float> plain(8), marked(8);
  bspline_basis_row(basis_test_knots, {}, 8, 0.37f, 1, plain);
  bspline_basis_row(basis_test_knots, weights, 8, 0.37f, 1, marked);
  EXPECT_EQ(plain, marked);
  std::vector<float> rational(8);
  std::vector<float> live = weights;
  live[0] = 1;
  bspline_basis_row(basis_test_knots, live, 8, 0.37f, 1, rational);
  EXPECT_NE(plain, rational);
  double sum = 0;
  for (float v : rational) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-6);
}

// Three knots cannot carry 4 functions of any degree. The row is cleared, not left at 9, and span
// 0 marks the failure.
TEST(BsplineBasisRow, TooFewKnotsGivesAZeroRow) {
  std::vector<float> values(4, 9.0f);
  EXPECT_EQ(bspline_basis_row(std::vector<float>{0, 1, 2}, {}, 4, 0.5f, 1, values), 0);
  for (float v : values) EXPECT_EQ(v, 0.0f);
}

TEST(SingularValueDecomposition, FewerRowsThanColumnsAndBadArgumentsLeaveTheMatrix) {
  std::vector<float> a = {1, 2, 3, 4, 5, 6};
  const std::vector<float> before = a;
  std::vector<float> w(3), v(9);
  EXPECT_EQ(singular_value_decomposition(a, 2, 3, 2, w, v, 3), svd_status::too_few_rows);
  EXPECT_EQ(a, before);
  // A leading dimension below m, or too short an array, is refused as well.
  EXPECT_EQ(singular_value_decomposition(a, 3, 2, 2, w, v, 3), svd_status::bad_arguments);
  // Here a fits 3 x 2 exactly; only v, cut to 4 words, is too short for two columns with leading
  // dimension 3.
  EXPECT_EQ(singular_value_decomposition(a, 3, 2, 3, w, std::span<float>(v).first(4), 3), svd_status::bad_arguments);
  EXPECT_EQ(a, before);
}

// The product U diag(w) V^T of the factors against the matrix.
double svd_reconstruction_error(const std::vector<float>& a, const std::vector<float>& u, const std::vector<float>& w,
                                const std::vector<float>& v, int32_t m, int32_t n) {
  // Matrices are column-major without padding: entry (i, q) of U is at q * m + i and entry (j, q)
  // of V at q * n + j. The result is the largest absolute error of an entry, summed in double.
  double worst = 0;
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j < n; ++j) {
      double s = 0;
      for (int32_t q = 0; q < n; ++q) s += double(u[size_t(q * m + i)]) * w[size_t(q)] * v[size_t(q * n + j)];
      worst = std::max(worst, std::fabs(s - a[size_t(j * m + i)]));
    }
  return worst;
}

TEST(SingularValueDecomposition, MoreThanFiftyColumnsAndRepeatableCalls) {
  // No fixed table bounds n; a second call gives the same factors.
  const int32_t m = 70, n = 60;
  std::vector<float> a(static_cast<size_t>(m * n));
  for (size_t q = 0; q < a.size(); ++q) a[q] = fit_fixtures::jitter(int(q) + 3);
  // The decomposition overwrites its input with U, so each call gets its own copy and a stays for
  // the reconstruction.
  std::vector<float> u1 = a, u2 = a, w1(static_cast<size_t>(n)), w2(static_cast<size_t>(n)),
                     v1(static_cast<size_t>(n * n)), v2(static_cast<size_t>(n * n));
  ASSERT_EQ(singular_value_decomposition(u1, m, n, m, w1, v1, n), svd_status::converged);
  ASSERT_EQ(singular_value_decomposition(u2, m, n, m, w2, v2, n), svd_status::converged);
  // Exact equality is meant: no state may carry over from one call to the next.
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(u1, u2);
  EXPECT_LT(svd_reconstruction_error(a, u1, w1, v1, m, n), 2e-5);
}

TEST(SingularValueDecomposition, NonFiniteInputReportsNoConvergence) {
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // Index 3 is the first row of the second column. The call has to return with a status for such
    // input; the factors are not looked at.
    std::vector<float> a = {1, 2, 3, bad, 5, 6, 7, 8, 9}, w(3), v(9);
    EXPECT_EQ(singular_value_decomposition(a, 3, 3, 3, w, v, 3), svd_status::not_converged) << bad;
  }
}

TEST(SolveBySingularValues, SingularNormalMatrixGivesTheMinimumNormSolution) {
  // A symmetric 3 x 3 matrix of rank 2 with the null vector z = (1, -2, 1)/sqrt 6.
  const double z[3] = {1 / std::sqrt(6.0), -2 / std::sqrt(6.0), 1 / std::sqrt(6.0)};
  const double p[3] = {0.6, 0.5, 0.4}, q[3] = {-0.3, 0.2, 0.7};
  // Make p and q orthogonal to z, then A = 3 p p^T + q q^T.
  double pp[3], qq[3];
  // Both products are 0 apart from rounding, 0.6 - 1.0 + 0.4 and -0.3 - 0.4 + 0.7 over sqrt 6, so
  // the projection matters only once p or q is changed.
  const double pz = p[0] * z[0] + p[1] * z[1] + p[2] * z[2], qz = q[0] * z[0] + q[1] * z[1] + q[2] * z[2];
  for (int i = 0; i < 3; ++i) {
    pp[i] = p[i] - pz * z[i];
    qq[i] = q[i] - qz * z[i];
  }
  std::vector<float> a(9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[size_t(j * 3 + i)] = float(3 * pp[i] * pp[j] + qq[i] * qq[j]);
  std::vector<float> u = a, w(3), v(9);
  ASSERT_EQ(singular_value_decomposition(u, 3, 3, 3, w, v, 3), svd_status::converged);
  // b = A y for y = (1, 1, 1) + 5 z: the answer drops the null part.
  std::vector<float> b(9, 0.0f), x(9, 0.0f);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) {
      double s = 0;
      // A z = 0, so the 5 z in y leaves no trace in b and the solve cannot recover it. Right-hand
      // side c is column c of b, stored three values a row.
      for (int j = 0; j < 3; ++j) s += double(a[size_t(j * 3 + i)]) * (1 + c + 5 * z[j]);
      b[size_t(3 * i + c)] = float(s);
    }
  // x starts at 0 because the solution is added to it.
  solve_by_singular_values(u, 3, 3, 3, 3, w, v, 0.00025f, b, x);
  for (int c = 0; c < 3; ++c) {
    double along_z = 0, mean = 0;
    for (int i = 0; i < 3; ++i) {
      along_z += x[size_t(3 * i + c)] * z[i];
      mean += x[size_t(3 * i + c)] / 3;
    }
    // z has length 1 and is orthogonal to (1, 1, 1), so y itself would give 5 here.
    EXPECT_NEAR(along_z, 0.0, 2e-5) << c;
    // (1 + c)(1, 1, 1) is orthogonal to z, so it is the minimum-norm answer.
    EXPECT_NEAR(mean, 1.0 + c, 2e-4) << c;
  }
}

// With every singular value 0 no direction is solved for, and x keeps its starting values instead
// of being cleared or divided by 0.
TEST(SolveBySingularValues, AllZeroValuesAddNothing) {
  std::vector<float> u(4, 0.0f), w(2, 0.0f), v = {1, 0, 0, 1}, b(6, 1.0f), x = {1, 2, 3, 4, 5, 6};
  const std::vector<float> before = x;
  solve_by_singular_values(u, 2, 2, 2, 2, w, v, 0.00025f, b, x);
  EXPECT_EQ(x, before);
}

// The result is tested against 0 only, so callers may not count on it being 1.
TEST(FlagBitSet, MasksTheOptionWord) {
  EXPECT_NE(flag_bit_set(3, 1), 0);
  EXPECT_NE(flag_bit_set(3, 2), 0);
  EXPECT_EQ(flag_bit_set(2, 1), 0);
  EXPECT_EQ(flag_bit_set(0, 3), 0);
}

// Nine knots of degree 3 give 9 - 3 - 1 = 5 control points, four knots of degree 1 give 2. The 47
// words are 4 counts, 13 knots and 3 * 5 * 2 coordinates.
TEST(FitSurfaceRecord, ViewReadsTheLayout) {
  std::vector<int32_t> words = fit_fixtures::make_record({0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, {0, 0, 1, 1}, 3, 1);
  const const_fit_surface_record r{words};
  EXPECT_EQ(r.m1(), 5);
  EXPECT_EQ(r.m2(), 2);
  EXPECT_EQ(r.L1(), 2);
  EXPECT_EQ(r.L2(), 1);
  EXPECT_EQ(r.length(), 4 + 9 + 4 + 30);
  EXPECT_EQ(r.point_index(1, 1, 1), 17);
  // Point (5, 2) follows nine others of three words each, and its third coordinate is word 46, the
  // last one of the record.
  EXPECT_EQ(r.point_index(3, 5, 2), 4 + 13 + 3 * 9 + 2);
  EXPECT_FLOAT_EQ(r.knot(1, 5), 0.5f);
  EXPECT_FLOAT_EQ(r.knot(2, 3), 1.0f);
  EXPECT_TRUE(is_valid_fit_surface_record(r));
  // Forty words cut the net short of the length its counts call for.
  EXPECT_FALSE(is_valid_fit_surface_record(const_fit_surface_record{std::span<const int32_t>(words).first(40)}));
}

}  // namespace
}  // namespace hf::geometry
