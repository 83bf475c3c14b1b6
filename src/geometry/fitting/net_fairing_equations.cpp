// The shared least-squares system of the fairing kernels: sample tables,
// block folding into the normal equations, one decomposition, solve and the
// move of the interior net.
#include "geometry/fitting/net_fairing_equations.h"

#include <algorithm>
#include <cmath>

#include "geometry/fitting/fit_numerics.h"

namespace hf::geometry::fairing_detail {

// Takes 3c^2 + 7c + m1 + m2 floats in total, for example 75 + 35 + 6 + 5 = 121 for c = 5, m1 = 6,
// m2 = 5. The take calls do not check for room, so that much must still be left in areas.
integral_fairing take_integral_fairing(fit_surface_record record, std::span<const float> X, int32_t c,
                                       work_areas& areas) {
  const size_t cc = size_t(c) * size_t(c);
  std::span<float> N = areas.take(cc), W = areas.take(size_t(c)), V = areas.take(cc), R = areas.take(3 * size_t(c));
  std::span<float> B1 = areas.take(size_t(record.m1())), B2 = areas.take(size_t(record.m2()));
  std::span<float> Z = areas.take(3 * size_t(c)), S = areas.take(cc);
  return {B1, B2, fairing_system(record, X, c, N, W, V, R, Z, S, true)};
}

// The knots are checked before c, so a record with decreasing knots is refused even when there is
// nothing to fair.
fairing_check check_fairing_arguments(const_fit_surface_record record, std::span<const float> X, int32_t c) {
  if (!is_valid_fit_surface_record(record)) return fairing_check::refused;
  for (int d = 1; d <= 2; ++d) {
    for (int32_t i = 1; i < record.knot_count(d); ++i) {
      if (!(record.knot(d, i + 1) >= record.knot(d, i))) return fairing_check::refused;  // also NaN
    }
  }
  const int32_t m1 = record.m1(), m2 = record.m2();
  // Must come before the size test on X: with fewer than 3 points a direction, m - 2 could be
  // negative and would turn huge as a size_t.
  if (c < 1 || m1 < 3 || m2 < 3) return fairing_check::nothing_to_do;
  if (X.size() < size_t(m1 - 2) * size_t(m2 - 2) * size_t(c)) return fairing_check::refused;
  return fairing_check::fair;
}

int32_t fill_sample_table(std::span<const float> knots, int32_t points_per_span, std::span<float> table) {
  if (points_per_span < 1) return 0;
  const size_t n = size_t(points_per_span);
  std::vector<float> nodes(n), weights(n);
  gauss_legendre_rule(0.0f, 1.0f, nodes, weights, points_per_span);
  int32_t count = 0;
  for (size_t s = 0; s + 1 < knots.size(); ++s) {
    const float h = knots[s + 1] - knots[s];
    // Repeated knots give intervals of length 0, which would only add equations of weight 0. Knots
    // 0, 0, 1, 3 with 2 points a span thus give 4 samples, not 6.
    if (!(h > 0)) continue;
    for (size_t g = 0; g < n; ++g) {
      if (2 * size_t(count) + 2 > table.size()) return -1;
      table[2 * size_t(count)] = knots[s] + h * nodes[g];
      // The root is stored because the weight multiplies the whole equation and is squared when
      // the row's products are formed; the square is then the quadrature weight h * weights[g].
      table[2 * size_t(count) + 1] = std::sqrt(h * weights[g]);
      ++count;
    }
  }
  return count;
}

namespace {

// The difference stencil of the derivative of order o that goes with basis
// function i of the derivative basis (t the full knot vector, knots counted
// from 1 as t(n) = t[n - 1]): the control points it takes, idx, with their
// factors, coef.
int32_t fairing_difference_stencil(std::span<const float> t, int32_t k, int o, int32_t i, int32_t (&idx)[3],
                                   float (&coef)[3]) {
  const auto knot = [&](int32_t n) { return t[size_t(n - 1)]; };
  if (o == 0) {
    idx[0] = i;
    coef[0] = 1;
    return 1;
  }
  // The difference (P(i+1) - P(i)) / (t(i+k+1) - t(i+1)); coinciding knots make both factors 0.
  if (o == 1) {
    const float d = positive_reciprocal(knot(i + k + 1) - knot(i + 1));
    idx[0] = i + 1, coef[0] = d;
    idx[1] = i, coef[1] = -d;
    return 2;
  }
  // The difference of two neighbouring first differences: e1 scales P(i+1) - P(i), e2 scales
  // P(i+2) - P(i+1), and e3 scales their difference. With knots 1 apart and k = 3, e1 = e2 = 1/3
  // and e3 = 1/2, so the factors are 1/6, -1/3, 1/6. They sum to 0, so shifting the net as a whole
  // costs nothing.
  const float e1 = positive_reciprocal(knot(i + k + 1) - knot(i + 1));
  const float e2 = positive_reciprocal(knot(i + k + 2) - knot(i + 2));
  const float e3 = positive_reciprocal(knot(i + k + 1) - knot(i + 2));
  idx[0] = i + 2, coef[0] = e2 * e3;
  idx[1] = i + 1, coef[1] = -(e2 + e1) * e3;
  idx[2] = i, coef[2] = e1 * e3;
  return 3;
}

}  // namespace

void add_derivative_term(fairing_system& sys, const_fit_surface_record record, int o1, int o2,
                         std::span<const float> outer, int32_t n_outer, std::span<const float> inner,
                         int32_t n_inner, std::span<float> B1, std::span<float> B2) {
  const int32_t k1 = record.k1(), k2 = record.k2();
  // A derivative of order o has m - o basis functions of degree k - o. With 10 knots, k = 3 and o
  // = 1, that is 5 functions of degree 2 on the 8 inner knots.
  const int32_t nb1 = record.m1() - o1, nb2 = record.m2() - o2;
  const int32_t deg1 = k1 - o1, deg2 = k2 - o2;
  // An order above the degree has no basis, so such a term adds no equation.
  if (n_outer < 1 || n_inner < 1 || deg1 < 0 || deg2 < 0 || nb1 < 1 || nb2 < 1) return;
  const std::vector<float> t1 = record.knot_vector(1), t2 = record.knot_vector(2);
  // The basis of a derivative of order o lies on the knots without their
  // first o and last o.
  const std::span<const float> basis1 = std::span<const float>(t1).subspan(size_t(o1), t1.size() - 2 * size_t(o1));
  const std::span<const float> basis2 = std::span<const float>(t2).subspan(size_t(o2), t2.size() - 2 * size_t(o2));

  std::vector<net_term> terms;
  terms.reserve(size_t(o1 + 1) * size_t(o2 + 1) * size_t(deg1 + 1) * size_t(deg2 + 1));
  int32_t idx1[3], idx2[3];
  float coef1[3], coef2[3];
  for (int32_t b = 0; b < n_outer; ++b) {
    const float v = outer[2 * size_t(b)], rv = outer[2 * size_t(b) + 1];
    // B2 depends on v alone, so it is filled once per outer sample and must stay untouched through
    // the inner loop.
    const int32_t s2 = bspline_basis_row(basis2, {}, nb2, v, 1, B2);
    // The loops below read entries s - deg to s of the row; a span index outside this range would
    // read beyond the basis functions.
    if (s2 < deg2 + 1 || s2 > nb2) continue;
    for (int32_t a = 0; a < n_inner; ++a) {
      const float u = inner[2 * size_t(a)], ru = inner[2 * size_t(a) + 1];
      const int32_t s1 = bspline_basis_row(basis1, {}, nb1, u, 1, B1);
      if (s1 < deg1 + 1 || s1 > nb1) continue;
      terms.clear();
      for (int32_t i = s1 - deg1; i <= s1; ++i) {
        const float bi = B1[size_t(i - 1)];
        if (bi == 0) continue;
        const int32_t c1 = fairing_difference_stencil(t1, k1, o1, i, idx1, coef1);
        for (int32_t j = s2 - deg2; j <= s2; ++j) {
          const float w = bi * B2[size_t(j - 1)];
          if (w == 0) continue;
          const int32_t c2 = fairing_difference_stencil(t2, k2, o2, j, idx2, coef2);
          for (int32_t p = 0; p < c1; ++p) {
            // Neighbouring basis functions share control points, so the same (i, j) can occur
            // several times in terms; add_equation sums them.
            for (int32_t r = 0; r < c2; ++r) terms.push_back({idx1[p], idx2[r], w * coef1[p] * coef2[r]});
          }
        }
      }
      sys.add_equation(terms, ru * rv);
    }
  }
  sys.fold_block();
}

fairing_system::fairing_system(fit_surface_record record, std::span<const float> X, int32_t c,
                               std::span<float> N, std::span<float> W, std::span<float> V,
                               std::span<float> R, std::span<float> Z, std::span<float> S, bool blocked)
    : record_(record),
      X_(X),
      c_(c),
      m1_(record.m1()),
      m2_(record.m2()),
      N_(N),
      W_(W),
      V_(V),
      R_(R),
      Z_(Z),
      S_(S),
      blocked_(blocked),
      row_(size_t(c), 0.0f) {
  // These areas are accumulated into or read as blocks, and work may hold old values. S_ can be
  // left alone, as finish_pass writes it in pass 1 before reading it in pass 2.
  for (auto area : {N_, W_, V_, R_, Z_}) std::fill(area.begin(), area.end(), 0.0f);
}

void fairing_system::set_term_factor(float f) {
  // The factor is applied when rows are folded, not when they are added, so waiting rows must be
  // folded under the old one. It scales the squared equation directly, while an equation's weight
  // enters squared.
  fold_block();
  factor_ = f;
}

void fairing_system::add_equation(std::span<const net_term> terms, float weight) {
  const size_t c = size_t(c_);
  const size_t stride = size_t(m1_ - 2) * size_t(m2_ - 2);
  float residual[3] = {0, 0, 0};
  std::fill(row_.begin(), row_.end(), 0.0f);
  for (const net_term& t : terms) {
    const float w = weight * t.coef;
    if (w == 0) continue;
    for (int comp = 0; comp < 3; ++comp) residual[comp] += w * record_.point(comp + 1, t.i, t.j);
    // A boundary point still counts in the residual above but has no column entries in X. Skipping
    // it also keeps the index below inside X.
    if (t.i < 2 || t.i > m1_ - 1 || t.j < 2 || t.j > m2_ - 1) continue;  // boundary: fixed
    // With m1 = 6 and m2 = 5, point (3, 4) has base 1 + 4 * 2 = 9 and stride 12, so its entry for
    // q = 2 is X_[33].
    const size_t base = size_t(t.i - 2) + size_t(m1_ - 2) * size_t(t.j - 2);
    for (size_t q = 0; q < c; ++q) row_[q] += w * X_[base + q * stride];
  }
  if (!blocked_) {
    fold_row(row_, residual, factor_);
    return;
  }
  const size_t s = size_t(block_rows_);
  for (size_t q = 0; q < c; ++q) V_[s + q * c] = row_[q];
  for (size_t comp = 0; comp < 3; ++comp) Z_[3 * s + comp] = residual[comp];
  // V_ has room for c rows only. With c = 4, ten equations fold after the 4th and the 8th, and the
  // last two wait for an explicit fold_block.
  if (++block_rows_ == c_) fold_block();
}

void fairing_system::fold_row(std::span<const float> row, const float* residual, float f) {
  const size_t c = size_t(c_);
  for (size_t q = 0; q < c; ++q) {
    for (size_t comp = 0; comp < 3; ++comp) R_[3 * q + comp] += f * residual[comp] * row[q];
  }
  // From pass 2 on, N_ holds a factor of the decomposition that the solve still needs, so nothing
  // may be added to it.
  if (pass_ != 1) return;
  for (size_t q = 0; q < c; ++q) {
    if (row[q] == 0) continue;
    for (size_t q2 = q; q2 < c; ++q2) {
      const float a = f * row[q] * row[q2];
      N_[q + q2 * c] += a;
      if (q2 != q) N_[q2 + q * c] += a;
    }
  }
}

void fairing_system::fold_block() {
  // Without blocking no rows ever wait, so this returns before V_, which then holds the
  // decomposition's factor, could be touched.
  if (block_rows_ == 0) return;
  const size_t c = size_t(c_), rows = size_t(block_rows_);
  for (size_t q = 0; q < c; ++q) {
    for (size_t comp = 0; comp < 3; ++comp) {
      float sum = 0;
      for (size_t s = 0; s < rows; ++s) sum += Z_[3 * s + comp] * V_[s + q * c];
      R_[3 * q + comp] += factor_ * sum;
    }
  }
  if (pass_ == 1) {
    for (size_t q = 0; q < c; ++q) {
      for (size_t q2 = q; q2 < c; ++q2) {
        float sum = 0;
        for (size_t s = 0; s < rows; ++s) sum += V_[s + q * c] * V_[s + q2 * c];
        N_[q + q2 * c] += factor_ * sum;
        if (q2 != q) N_[q2 + q * c] += factor_ * sum;
      }
    }
  }
  clear_block();
}

void fairing_system::clear_block() {
  const size_t c = size_t(c_), rows = size_t(block_rows_);
  for (size_t q = 0; q < c; ++q) std::fill_n(V_.begin() + ptrdiff_t(q * c), rows, 0.0f);
  std::fill_n(Z_.begin(), 3 * rows, 0.0f);
  block_rows_ = 0;
}

bool fairing_system::finish_pass(float tol) {
  // Waiting rows must go in first: the decomposition overwrites V_, and Z_ is about to take the
  // solution.
  fold_block();
  const size_t c = size_t(c_);
  if (pass_ == 1) {
    // Both failure exits come before the first set_point, which is what leaves the net unchanged
    // on false.
    if (singular_value_decomposition(N_, c_, c_, c_, W_, V_, c_) != svd_status::converged) return false;
    // Non-finite directions or knots give non-finite factors: not a solution.
    for (float w : W_) {
      if (!std::isfinite(w)) return false;
    }
    // In pass 2 the gathered rows overwrite V_, so the factor is kept in S_ and copied back before
    // the second solve.
    if (blocked_) std::copy_n(V_.begin(), c * c, S_.begin());
  } else if (blocked_) {
    std::copy_n(S_.begin(), c * c, V_.begin());
  }
  std::fill(Z_.begin(), Z_.end(), 0.0f);
  solve_by_singular_values(N_, c_, c_, c_, c_, W_, V_, tol, R_, Z_);

  const size_t stride = size_t(m1_ - 2) * size_t(m2_ - 2);
  for (int32_t j = 2; j <= m2_ - 1; ++j) {
    for (int32_t i = 2; i <= m1_ - 1; ++i) {
      const size_t base = size_t(i - 2) + size_t(m1_ - 2) * size_t(j - 2);
      for (int comp = 0; comp < 3; ++comp) {
        float shift = 0;
        for (size_t q = 0; q < c; ++q) shift += Z_[3 * q + size_t(comp)] * X_[base + q * stride];
        // The shift is subtracted because z solves N z = R with R built from the current
        // residuals. With c = 1, one equation of row 2 and residual 6 gives N = 4, R = 12, z = 3,
        // and the moved net has residual 6 - 2 * 3 = 0.
        record_.set_point(comp + 1, i, j, record_.point(comp + 1, i, j) - shift);
      }
    }
  }

  // N_ and W_ are kept for the second solve, while R_ restarts at 0 because the caller adds all
  // equations again, now measured on the moved net.
  if (pass_ == 1) {
    pass_ = 2;
    if (blocked_) std::fill(V_.begin(), V_.end(), 0.0f);
    std::fill(R_.begin(), R_.end(), 0.0f);
    std::fill(Z_.begin(), Z_.end(), 0.0f);
  }
  return true;
}

}  // namespace hf::geometry::fairing_detail
