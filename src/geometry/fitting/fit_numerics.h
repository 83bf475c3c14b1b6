// The numerical services every fitting kernel shares: a Gauss-Legendre rule,
// the row of B-spline basis values at a parameter, the singular value
// decomposition (the one decomposition of the whole fitting) with its
// least-squares solve, and the test of option bits. Single precision, except
// the Gauss-Legendre rule, which iterates in double. Matrices are
// column-major with an explicit leading dimension (element (i, j), from 1,
// at [(j - 1) ld + i - 1]); three-coordinate vectors are 3 x n arrays,
// coordinate fastest. Nothing here keeps state between calls.
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry {

// n nodes ascending in (a, b) and their weights; n < 1 writes nothing. Newton
// iteration on the Legendre polynomial in double, results rounded to float.
void gauss_legendre_rule(float a, float b, std::span<float> nodes, std::span<float> weights, int32_t n);

// The nb B-spline basis values at x over knots (nk = knots.size() knots,
// order nk - nb) into values[(i - 1) stride], i = 1..nb; returns the knot
// span s (from 1) with knots(s) <= x < knots(s + 1) inside the domain, kk
// (the order) at or below the first knot and nb at or above the last. Only
// values s - k .. s can be non-zero. A zero knot difference contributes the
// factor 0. With nb weights whose first entry is not 0 (empty or a single 0:
// none) the non-zero values are made rational: multiplied by their weights
// and divided by the weighted sum. A row the knots cannot hold (nk <= nb)
// is all zero, span 0; values shorter than the row: span 0, nothing written.
int32_t bspline_basis_row(std::span<const float> knots, std::span<const float> weights, int32_t nb, float x,
                          int32_t stride, std::span<float> values);

// Status of singular_value_decomposition.
namespace svd_status {
inline constexpr int32_t converged = 0;
inline constexpr int32_t too_few_rows = 1;   // m < n: nothing done
inline constexpr int32_t not_converged = 2;  // 30 iterations without convergence
inline constexpr int32_t bad_arguments = 3;  // leading dimensions or arrays too short: nothing done
}  // namespace svd_status

// A = U diag(w) V^T (Golub-Reinsch). a is m x n with leading dimension lda
// (in: A, out: U); w(n) the singular values, non-negative and unsorted; v is
// n x n with leading dimension ldv. Returns a svd_status: too_few_rows and
// bad_arguments leave a untouched; not_converged returns at once with
// intermediate factors, which callers must not use. The super-diagonal work
// vector is sized from n, so any n the arrays hold is served.
int32_t singular_value_decomposition(std::span<float> a, int32_t m, int32_t n, int32_t lda, std::span<float> w,
                                     std::span<float> v, int32_t ldv);

// x (3 x n) += the least-squares solution of A x = b (b 3 x m) from the
// factors of singular_value_decomposition; singular values at or below tol
// times the largest contribute nothing (all when the largest is 0). The
// caller clears x first. Arrays shorter than their dimensions: nothing done.
void solve_by_singular_values(std::span<const float> u, int32_t m, int32_t n, int32_t lda, int32_t ldv,
                              std::span<const float> w, std::span<const float> v, float tol, std::span<const float> b,
                              std::span<float> x);

// flags AND mask: non-zero when any masked bit is set. The fairing kernels'
// option word: bit value 1 terms along direction 1, bit value 2 along 2.
constexpr int32_t flag_bit_set(int32_t flags, int32_t mask) { return flags & mask; }

}  // namespace hf::geometry
