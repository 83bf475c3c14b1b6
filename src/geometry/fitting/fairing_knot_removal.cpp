// First stage of fit method 3: fairs the interior of the net so that every
// distinct interior knot could be removed from every interior row and column
// with as little change as possible. The residual of one removal is the
// control point that the left-to-right removal recursion predicts for P(r+1)
// minus P(r+1); it vanishes when the surface is as smooth across the knot as
// its degree allows. The squared residuals are summed without weights.
#include <vector>

#include "geometry/fitting/net_fairing.h"
#include "geometry/fitting/net_fairing_equations.h"

namespace hf::geometry {
namespace fairing_detail {
namespace {

constexpr float knot_removal_tolerance = 0.001f;

// Adds the removal equations of every distinct interior knot of direction d
// for every interior row (d = 1) or column (d = 2) of the net. a and beta
// are scratch of k + 1 entries.
void add_knot_removal_equations(fairing_system& sys, const_fit_surface_record record, int d,
                                std::vector<float>& a, std::vector<float>& beta, std::vector<net_term>& terms) {
  const std::vector<float> t = record.knot_vector(d);
  const auto knot = [&](int32_t n) { return t[size_t(n - 1)]; };
  const int32_t k = record.degree(d), m = record.point_count(d);
  const int32_t lines = d == 1 ? record.m2() : record.m1();
  a.assign(size_t(k) + 1, 0.0f);
  beta.assign(size_t(k) + 1, 0.0f);
  for (int32_t r = k + 1; r <= m - 1; ++r) {
    if (!(knot(r + 1) > knot(r))) continue;  // a repeated knot counts once, at its first occurrence
    // Removal coefficients a(l), l = r-k+1 .. r (the reciprocal of the
    // usual ratio), and the weights beta of P(r-k) .. P(r) in the
    // recursion Q <- a(l) P(l) + (1 - a(l)) Q started from Q = P(r-k).
    for (int32_t l = r - k + 1; l <= r; ++l) {
      a[size_t(l - (r - k))] = (knot(l + k + 1) - knot(l)) / (knot(r + 1) - knot(l));
    }
    std::fill(beta.begin(), beta.end(), 0.0f);
    beta[0] = 1;
    for (int32_t l = 1; l <= k; ++l) {
      const float al = a[size_t(l)];
      for (int32_t p = 0; p < l; ++p) beta[size_t(p)] *= 1 - al;
      beta[size_t(l)] = al;
    }
    for (int32_t line = 2; line <= lines - 1; ++line) {
      terms.clear();
      for (int32_t p = 0; p <= k; ++p) {
        const int32_t along = r - k + p;
        terms.push_back(d == 1 ? net_term{along, line, beta[size_t(p)]} : net_term{line, along, beta[size_t(p)]});
      }
      terms.push_back(d == 1 ? net_term{r + 1, line, -1.0f} : net_term{line, r + 1, -1.0f});
      sys.add_equation(terms, 1.0f);
    }
  }
}

// Builds the equations, decomposes, solves and moves the net in two passes.
bool solve_knot_removal_fairing(fit_surface_record record, std::span<const float> X, int32_t c,
                                work_areas& areas) {
  const size_t cc = size_t(c) * size_t(c);
  std::span<float> N = areas.take(cc), W = areas.take(size_t(c)), V = areas.take(cc);
  std::span<float> R = areas.take(3 * size_t(c)), Z = areas.take(3 * size_t(c));
  fairing_system sys(record, X, c, N, W, V, R, Z, {}, false);
  std::vector<float> a, beta;
  std::vector<net_term> terms;
  for (int pass = 1; pass <= 2; ++pass) {
    add_knot_removal_equations(sys, record, 1, a, beta, terms);
    add_knot_removal_equations(sys, record, 2, a, beta, terms);
    if (!sys.finish_pass(knot_removal_tolerance)) return false;
  }
  return true;
}

}  // namespace
}  // namespace fairing_detail

int64_t knot_removal_fairing_work_words(int64_t c) { return 2 * c * c + 7 * c + 1; }

bool fair_net_knot_removal(int32_t /*flags*/, fit_surface_record record, std::span<const float> X, int32_t c,
                           std::span<float> work) {
  using namespace fairing_detail;
  return run_fairing_kernel(
      record, X, c, work, [&] { return knot_removal_fairing_work_words(c) - 1; },
      [&](work_areas& areas) { return solve_knot_removal_fairing(record, X, c, areas); });
}

}  // namespace hf::geometry
