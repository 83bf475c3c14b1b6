// Fit error evaluation: squared distances of the points from the surface at
// their parameters, gathered per knot span into sums of error, error times
// u, error times v and point counts; the worst span column (row) gives the
// parameter of the knot to add next.
#include "geometry/fitting/fit_error.h"

#include <cmath>

#include "geometry/fitting/fit_numerics.h"

namespace hf::geometry {

// Widening L1 to 64 bits first keeps the product from overflowing 32 bits. With L1 = 3, L2 = 2, m1
// = 6 and m2 = 5 the result is 24 + 11 + 1 = 36; evaluate_fit_error itself needs 35 of them.
int64_t fit_error_work_words(const_fit_surface_record record) {
  return 4 * int64_t{record.L1()} * record.L2() + record.m1() + record.m2() + 1;
}

bool evaluate_fit_error(const_fit_surface_record record, std::span<const float> parameters,
                        std::span<const float> points, int32_t n, std::span<float> work, fit_error_report& report) {
  // Both tests come first for a reason: a negative n cast to size_t would become huge, and the
  // sizes below are read from the record.
  if (n < 0 || !is_valid_fit_surface_record(record)) return false;
  if (parameters.size() < 2 * size_t(n) || points.size() < 3 * size_t(n)) return false;
  const size_t table = 4 * size_t(record.L1()) * size_t(record.L2());
  const size_t m1 = size_t(record.m1()), m2 = size_t(record.m2());
  if (work.size() < table + m1 + m2) return false;
  measure_fit_error(record, parameters, points, n, work.first(table), work.subspan(table, m1),
                    work.subspan(table + m1, m2), report);
  return true;
}

void measure_fit_error(const_fit_surface_record record, std::span<const float> parameters,
                       std::span<const float> points, int32_t n, std::span<float> span_table, std::span<float> basis1,
                       std::span<float> basis2, fit_error_report& report) {
  report = fit_error_report{};
  if (n <= 0) return;
  const int32_t k1 = record.k1(), k2 = record.k2(), m1 = record.m1(), m2 = record.m2();
  const int32_t L1 = record.L1(), L2 = record.L2();
  for (size_t q = 0; q < 4 * size_t(L1) * size_t(L2); ++q) span_table[q] = 0;
  // 1-based access, c running fastest, then i, then j: with L1 = 4, E(2, 3, 2) is element 4 * (1 *
  // 4 + 2) + 1 = 25.
  const auto E = [&](int c, int32_t i, int32_t j) -> float& {
    return span_table[4 * (size_t(j - 1) * size_t(L1) + size_t(i - 1)) + size_t(c - 1)];
  };
  const std::vector<float> knots1 = record.knot_vector(1), knots2 = record.knot_vector(2);
  const std::span<const float> none;
  double overall = 0;
  for (int32_t p = 0; p < n; ++p) {
    const float u = parameters[2 * size_t(p)], v = parameters[2 * size_t(p) + 1];
    // The basis row returns the 1-based number of its last non-zero function, so only functions s1
    // - k1 to s1 enter the sums below. The empty weights ask for the plain, non-rational basis.
    const int32_t s1 = bspline_basis_row(knots1, none, m1, u, 1, basis1);
    const int32_t s2 = bspline_basis_row(knots2, none, m2, v, 1, basis2);
    float S[3] = {0, 0, 0};
    for (int32_t j = s2 - k2; j <= s2; ++j) {
      const float b2 = basis2[size_t(j - 1)];
      for (int32_t i = s1 - k1; i <= s1; ++i) {
        const float b = basis1[size_t(i - 1)] * b2;
        for (int c = 0; c < 3; ++c) S[c] += b * record.point(c + 1, i, j);
      }
    }
    float e = 0;
    for (int c = 0; c < 3; ++c) {
      const float d = S[c] - points[3 * size_t(p) + size_t(c)];
      e += d * d;
    }
    overall += e;
    // Knot span numbers from 1: with degree 3, 6 functions and 10 knots, s1 runs from 4 to 6 and i
    // from 1 to 3.
    const int32_t i = s1 - k1, j = s2 - k2;
    E(1, i, j) += e;
    E(2, i, j) += e * u;
    E(3, i, j) += e * v;
    E(4, i, j) += 1;
  }
  // The worst column (direction 1: span i summed over j) and row (direction
  // 2); only a strictly larger positive sum replaces the best so far.
  const auto worst_line = [&](int d, float& rms, float& knot) {
    const int32_t lines = d == 1 ? L1 : L2, across = d == 1 ? L2 : L1;
    double best = 0;
    for (int32_t a = 1; a <= lines; ++a) {
      double T = 0, weighted = 0, count = 0;
      for (int32_t b = 1; b <= across; ++b) {
        const int32_t i = d == 1 ? a : b, j = d == 1 ? b : a;
        T += E(1, i, j);
        weighted += E(1 + d, i, j);
        count += E(4, i, j);
      }
      if (T > best) {
        best = T;
        rms = static_cast<float>(std::sqrt(T / count));
        knot = static_cast<float>(weighted / T);
      }
    }
    return best;
  };
  float knot_i = report.knot, knot_j = 0;
  const double best_i = worst_line(1, report.rms_i, knot_i);
  const double best_j = worst_line(2, report.rms_j, knot_j);
  // A tie goes to direction 2, so a fit with n > 0 and no error at all reports 'j' and knot 0.
  if (best_i > best_j) {
    report.direction = 'i';
    report.knot = knot_i;
  } else {
    report.direction = 'j';
    report.knot = knot_j;
  }
  const double mean = overall / n;
  report.rms_all = static_cast<float>(mean > 0 ? std::sqrt(mean) : mean);
}

}  // namespace hf::geometry
