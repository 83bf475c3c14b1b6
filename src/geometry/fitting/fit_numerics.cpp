// The shared numerics of the fitting kernels: Gauss-Legendre nodes, B-spline
// basis rows, the Golub-Reinsch singular value decomposition and its
// least-squares solve.
#include "geometry/fitting/fit_numerics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace hf::geometry {

namespace fit_numerics_detail {

// |a| with the sign of b (b = 0 counts as positive).
inline float with_sign(float a, float b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

// sqrt(p^2 + q^2), formed in double so that no float square overflows.
inline float hypotenuse(float p, float q) {
  const double dp = p, dq = q;
  return static_cast<float>(std::sqrt(dp * dp + dq * dq));
}

// |x| is negligible against anorm when adding it changes nothing in float.
inline bool negligible(float x, float anorm) {
  // The named float forces the sum to float precision. Against anorm = 1, a value of 1e-8 is
  // negligible and 1e-7 is not; against anorm = 0 only zero is.
  const float sum = std::fabs(x) + anorm;
  return sum == anorm;
}

}  // namespace fit_numerics_detail

// Nodes come out ascending from a to b for a < b. Arguments that do not fit leave both arrays
// untouched.
void gauss_legendre_rule(float a, float b, std::span<float> nodes, std::span<float> weights, int32_t n) {
  if (n < 1 || nodes.size() < size_t(n) || weights.size() < size_t(n)) return;
  const double pi = 4.0 * std::atan(1.0);
  const double xm = 0.5 * (double(a) + double(b)), xl = 0.5 * (double(b) - double(a));
  // The roots lie symmetrically about the middle, so half of them are computed and mirrored. For
  // odd n the middle one writes the same slot twice: n = 3, i = 2 gives index 1 both times.
  for (int32_t i = 1; i <= (n + 1) / 2; ++i) {
    double z = std::cos(pi * (i - 0.25) / (n + 0.5));
    double pp = 0;
    // Newton on P_n; converges in a handful of steps, the cap only guards
    // against a cycle at the last bit.
    for (int iteration = 0; iteration < 100; ++iteration) {
      // Three-term recurrence: after the loop p1 holds P_n(z) and p2 holds P_(n-1)(z), from which
      // the derivative pp follows.
      double p1 = 1, p2 = 0;
      for (int32_t j = 1; j <= n; ++j) {
        const double p3 = p2;
        p2 = p1;
        p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
      }
      pp = n * (z * p1 - p2) / (z * z - 1.0);
      const double z1 = z;
      z = z1 - p1 / pp;
      if (std::fabs(z - z1) <= 3e-14) break;
    }
    nodes[size_t(i - 1)] = static_cast<float>(xm - xl * z);
    nodes[size_t(n - i)] = static_cast<float>(xm + xl * z);
    const float w = static_cast<float>(2.0 * xl / ((1.0 - z * z) * pp * pp));
    weights[size_t(i - 1)] = w;
    weights[size_t(n - i)] = w;
  }
}

int32_t bspline_basis_row(std::span<const float> knots, std::span<const float> weights, int32_t nb, float x,
                          int32_t stride, std::span<float> values) {
  const int32_t nk = static_cast<int32_t>(knots.size());
  if (nb < 1 || stride < 1 || values.size() < size_t(nb - 1) * size_t(stride) + 1) return 0;
  const auto K = [&](int32_t i) { return knots[size_t(i - 1)]; };
  const auto V = [&](int32_t i) -> float& { return values[size_t(i - 1) * size_t(stride)]; };
  for (int32_t i = 1; i <= nb; ++i) V(i) = 0;
  // The order follows from the two lengths: 10 knots and 6 functions give order 4, degree 3. The
  // knot vector must therefore have exactly nb plus order entries.
  const int32_t kk = nk - nb;  // order
  if (kk < 1) return 0;
  const int32_t k = kk - 1;
  int32_t s = 0;
  // Values at or beyond the ends use the first or last span. Without this the last knot itself
  // would belong to no half-open span. x is not clamped, so outside the range the end polynomials
  // are continued.
  if (x <= K(1)) {
    s = kk;
  } else if (x >= K(nk)) {
    s = nb;
  } else {
    // Bisection for the span with K(s) <= x < K(s + 1). For knots 0 0 0 0 1 2 3 3 3 3 and x = 1.5,
    // the pair (4, 7) narrows to (5, 7), then (5, 6), and s = 5.
    int32_t lo = kk, hi = nb + 1;
    while (hi - lo > 1) {
      const int32_t mid = (lo + hi) / 2;
      if (x < K(mid)) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    s = lo;
  }
  // Repeated knots give spans of width zero; their terms count as 0 by convention instead of
  // dividing by zero.
  const auto reciprocal = [](float d) { return d == 0 ? 0.0f : 1.0f / d; };
  V(s) = 1;
  // Raises the degree one step at a time in place. Going upward in i, V(i + 1) is read before it
  // is overwritten, and d1 carries the reciprocal over from the previous function. For degree 1 on
  // the span from 1 to 2, x = 1.25 gives 0.75 and 0.25.
  for (int32_t j = 1; j <= k; ++j) {
    float d1 = reciprocal(K(s) - K(s - j));
    for (int32_t i = s - j; i <= s - 1; ++i) {
      const float d2 = reciprocal(K(i + j + 1) - K(i + 1));
      V(i) = (K(i + j + 1) - x) * d2 * V(i + 1) + (x - K(i)) * d1 * V(i);
      d1 = d2;
    }
    V(s) = (x - K(s)) * d1 * V(s);
  }
  // A first weight of 0 means no weights, as does an empty or too short list. Otherwise the row
  // becomes rational: values 0.75 and 0.25 with weights 1 and 3 become 0.5 and 0.5.
  if (!weights.empty() && weights[0] != 0.0f && weights.size() >= size_t(nb)) {
    float sum = 0;
    for (int32_t i = s - k; i <= s; ++i) {
      V(i) *= weights[size_t(i - 1)];
      sum += V(i);
    }
    // A zero sum is outside the operation's domain; the products stand.
    if (sum != 0)
      for (int32_t i = s - k; i <= s; ++i) V(i) /= sum;
  }
  return s;
}

int32_t singular_value_decomposition(std::span<float> a, int32_t m, int32_t n, int32_t lda, std::span<float> w,
                                     std::span<float> v, int32_t ldv) {
  using namespace fit_numerics_detail;
  // Matrices are stored by columns with strides lda and ldv. On success a holds U, w the singular
  // values, none negative but in no particular order, and v holds V itself, not its transpose.
  if (m < n) return svd_status::too_few_rows;
  if (n < 1) return svd_status::converged;
  if (lda < m || ldv < n || w.size() < size_t(n) || a.size() < size_t(n - 1) * size_t(lda) + size_t(m) ||
      v.size() < size_t(n - 1) * size_t(ldv) + size_t(n))
    return svd_status::bad_arguments;
  const auto A = [&](int32_t i, int32_t j) -> float& { return a[size_t(j - 1) * size_t(lda) + size_t(i - 1)]; };
  const auto V = [&](int32_t i, int32_t j) -> float& { return v[size_t(j - 1) * size_t(ldv) + size_t(i - 1)]; };
  const auto W = [&](int32_t i) -> float& { return w[size_t(i - 1)]; };
  std::vector<float> e_store(size_t(n) + 1, 0.0f);  // super-diagonal, e(1..n)
  const auto E = [&](int32_t i) -> float& { return e_store[size_t(i)]; };

  // Householder reduction to bidiagonal form.
  float g = 0, scale = 0, anorm = 0;
  int32_t l = 1;
  for (int32_t i = 1; i <= n; ++i) {
    l = i + 1;
    // g and scale still hold the row step of the previous pass, so the super-diagonal entry is
    // stored one pass late. Both start at 0, which makes E(1) zero, as the splitting search below
    // relies on.
    E(i) = scale * g;
    g = 0;
    scale = 0;
    float s = 0;
    for (int32_t k = i; k <= m; ++k) scale += std::fabs(A(k, i));
    if (scale != 0) {
      for (int32_t k = i; k <= m; ++k) {
        A(k, i) /= scale;
        s += A(k, i) * A(k, i);
      }
      const float f = A(i, i);
      // The sign opposite to f keeps f - g from cancelling. For a column (3, 4), scale is 7, g is
      // -5/7 and W becomes -5; the negative sign is removed at the end of the iteration.
      g = -with_sign(std::sqrt(s), f);
      const float h = f * g - s;
      A(i, i) = f - g;
      for (int32_t j = l; j <= n; ++j) {
        float sum = 0;
        for (int32_t k = i; k <= m; ++k) sum += A(k, i) * A(k, j);
        const float factor = sum / h;
        for (int32_t k = i; k <= m; ++k) A(k, j) += factor * A(k, i);
      }
      for (int32_t k = i; k <= m; ++k) A(k, i) *= scale;
    }
    W(i) = scale * g;
    g = 0;
    scale = 0;
    s = 0;
    if (i != n) {
      for (int32_t k = l; k <= n; ++k) scale += std::fabs(A(i, k));
      if (scale != 0) {
        for (int32_t k = l; k <= n; ++k) {
          A(i, k) /= scale;
          s += A(i, k) * A(i, k);
        }
        const float f = A(i, l);
        g = -with_sign(std::sqrt(s), f);
        const float h = f * g - s;
        A(i, l) = f - g;
        // E(l) to E(n) serve as scratch here; their final values are stored at the start of later
        // passes.
        for (int32_t k = l; k <= n; ++k) E(k) = A(i, k) / h;
        for (int32_t j = l; j <= m; ++j) {
          float sum = 0;
          for (int32_t k = l; k <= n; ++k) sum += A(j, k) * A(i, k);
          for (int32_t k = l; k <= n; ++k) A(j, k) += sum * E(k);
        }
        for (int32_t k = l; k <= n; ++k) A(i, k) *= scale;
      }
    }
    anorm = std::max(anorm, std::fabs(W(i)) + std::fabs(E(i)));
  }

  // Right-hand transformations into V.
  for (int32_t i = n; i >= 1; --i) {
    if (i < n) {
      if (g != 0) {
        for (int32_t j = l; j <= n; ++j) V(j, i) = (A(i, j) / A(i, l)) / g;  // two divisions: no underflow
        for (int32_t j = l; j <= n; ++j) {
          float sum = 0;
          for (int32_t k = l; k <= n; ++k) sum += A(i, k) * V(k, j);
          for (int32_t k = l; k <= n; ++k) V(k, j) += sum * V(k, i);
        }
      }
      for (int32_t j = l; j <= n; ++j) {
        V(i, j) = 0;
        V(j, i) = 0;
      }
    }
    V(i, i) = 1;
    g = E(i);
    l = i;
  }

  // Left-hand transformations into A, which becomes U.
  for (int32_t i = n; i >= 1; --i) {
    l = i + 1;
    g = W(i);
    // These entries held the row reflections, which the loop above needed, so V must be formed
    // before U.
    for (int32_t j = l; j <= n; ++j) A(i, j) = 0;
    if (g != 0) {
      g = 1 / g;
      for (int32_t j = l; j <= n; ++j) {
        float sum = 0;
        for (int32_t k = l; k <= m; ++k) sum += A(k, i) * A(k, j);
        const float f = (sum / A(i, i)) * g;
        for (int32_t k = i; k <= m; ++k) A(k, j) += f * A(k, i);
      }
      for (int32_t j = i; j <= m; ++j) A(j, i) *= g;
    } else {
      // A zero diagonal value has no reflection to apply; the column is cleared and the 1 added
      // below makes it a unit vector.
      for (int32_t j = i; j <= m; ++j) A(j, i) = 0;
    }
    A(i, i) += 1;
  }

  // Diagonalisation of the bidiagonal form by implicit-shift QR.
  for (int32_t k = n; k >= 1; --k) {
    for (int32_t iteration = 1; iteration <= 30; ++iteration) {
      bool cancel = true;
      int32_t nm = 0;
      // Looks upward for a place to split the matrix: a negligible E(l) separates the block l to
      // k, while a negligible W(l - 1) first needs E(l) rotated away. E(1) = 0 ends the search
      // before W(0) could be read.
      for (l = k; l >= 1; --l) {
        nm = l - 1;
        if (negligible(E(l), anorm)) {  // E(1) is always 0
          cancel = false;
          break;
        }
        if (negligible(W(nm), anorm)) break;
      }
      if (cancel) {
        float c = 0, s = 1;
        for (int32_t i = l; i <= k; ++i) {
          const float f = s * E(i);
          E(i) = c * E(i);
          if (negligible(f, anorm)) break;
          g = W(i);
          float h = hypotenuse(f, g);
          W(i) = h;
          h = 1 / h;
          c = g * h;
          s = -f * h;
          for (int32_t j = 1; j <= m; ++j) {
            const float y = A(j, nm), z = A(j, i);
            A(j, nm) = y * c + z * s;
            A(j, i) = z * c - y * s;
          }
        }
      }
      float z = W(k);
      // A block of one is finished. A negative value is flipped together with its column of V,
      // which leaves the product U W V^T unchanged.
      if (l == k) {
        if (z < 0) {
          W(k) = -z;
          for (int32_t j = 1; j <= n; ++j) V(j, k) = -V(j, k);
        }
        break;
      }
      // Giving up leaves a, w and v partly rotated, so the caller must test the status before
      // using them.
      if (iteration == 30) return svd_status::not_converged;
      float x = W(l);
      nm = k - 1;
      float y = W(nm);
      g = E(nm);
      float h = E(k);
      // The shift comes from the bottom 2 x 2 block; the sweep below chases the resulting bulge
      // down, applying the same rotations to the columns of V and U.
      float f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
      g = hypotenuse(f, 1);
      f = ((x - z) * (x + z) + h * ((y / (f + with_sign(g, f))) - h)) / x;
      float c = 1, s = 1;
      for (int32_t j = l; j <= nm; ++j) {
        const int32_t i = j + 1;
        g = E(i);
        y = W(i);
        h = s * g;
        g = c * g;
        z = hypotenuse(f, h);
        E(j) = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (int32_t jj = 1; jj <= n; ++jj) {
          x = V(jj, j);
          z = V(jj, i);
          V(jj, j) = x * c + z * s;
          V(jj, i) = z * c - x * s;
        }
        z = hypotenuse(f, h);
        W(j) = z;
        // With z = 0 the rotation is arbitrary, so the previous c and s are kept rather than
        // dividing by zero.
        if (z != 0) {
          z = 1 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int32_t jj = 1; jj <= m; ++jj) {
          y = A(jj, j);
          z = A(jj, i);
          A(jj, j) = y * c + z * s;
          A(jj, i) = z * c - y * s;
        }
      }
      E(l) = 0;
      E(k) = f;
      W(k) = x;
    }
  }
  return svd_status::converged;
}

// Adds V diag(1/w) U^T b to x for three right-hand sides at once, stored x, y, z per row. x is not
// cleared here, so the caller must set it to zero or to the values the solution is to be added to.
void solve_by_singular_values(std::span<const float> u, int32_t m, int32_t n, int32_t lda, int32_t ldv,
                              std::span<const float> w, std::span<const float> v, float tol, std::span<const float> b,
                              std::span<float> x) {
  if (m < 1 || n < 1 || lda < m || ldv < n || w.size() < size_t(n) ||
      u.size() < size_t(n - 1) * size_t(lda) + size_t(m) || v.size() < size_t(n - 1) * size_t(ldv) + size_t(n) ||
      b.size() < 3 * size_t(m) || x.size() < 3 * size_t(n))
    return;
  float wmax = 0;
  for (int32_t j = 0; j < n; ++j) wmax = std::max(wmax, w[size_t(j)]);
  const float threshold = tol * wmax;
  for (int32_t j = 1; j <= n; ++j) {
    const float wj = w[size_t(j - 1)];
    // Skipping small singular values keeps near-dependent columns from blowing up the solution:
    // with tol 0.001 and values 8, 2, 0.004 the threshold is 0.008 and the third is dropped. The
    // second test guards the division when the threshold is negative, and the negated first one
    // also skips a NaN.
    if (!(wj > threshold) || wj <= 0) continue;
    float s[3] = {0, 0, 0};
    const size_t column = size_t(j - 1) * size_t(lda);
    for (int32_t i = 1; i <= m; ++i) {
      const float factor = u[column + size_t(i - 1)] / wj;
      for (int c = 0; c < 3; ++c) s[c] += factor * b[3 * size_t(i - 1) + size_t(c)];
    }
    const size_t vcolumn = size_t(j - 1) * size_t(ldv);
    for (int32_t i = 1; i <= n; ++i) {
      const float vij = v[vcolumn + size_t(i - 1)];
      for (int c = 0; c < 3; ++c) x[3 * size_t(i - 1) + size_t(c)] += vij * s[c];
    }
  }
}

}  // namespace hf::geometry
