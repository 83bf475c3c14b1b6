// Fit method 2: fairs the interior of the net by the bending energy of the
// surface, the squared second derivatives along each direction and, when
// both directions are asked for, the mixed derivative at half weight, each
// integrated by Gauss-Legendre quadrature over every knot span.
#include <algorithm>
#include <vector>

#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/net_fairing.h"
#include "geometry/fitting/net_fairing_equations.h"

namespace hf::geometry {
namespace fairing_detail {
namespace {

constexpr float second_derivative_tolerance = 0.00025f;
constexpr float mixed_term_factor = 0.5f;
constexpr int32_t both_directions = 3;

// Sample-table words of a direction with L spans and n points a span (a
// rule of fewer than one point has no samples).
int64_t second_derivative_table_words(int64_t L, int64_t n) { return n > 0 ? 2 * L * n : 0; }

// G1, G3, G5 along direction 1 with k1+1, k1, k1-1 points a span; G2, G4,
// G6 along direction 2 with k2+1, k2, k2-1.
struct second_derivative_tables {
  std::span<float> G[6];
  int32_t n[6] = {0, 0, 0, 0, 0, 0};
};

// Accumulates, decomposes, solves and moves the net in two passes.
bool solve_second_derivative_fairing(int32_t flags, fit_surface_record record, std::span<const float> X,
                                     int32_t c, const second_derivative_tables& g, work_areas& areas) {
  integral_fairing f = take_integral_fairing(record, X, c, areas);
  fairing_system& sys = f.sys;
  const std::span<float> B1 = f.B1, B2 = f.B2;
  const auto& G = g.G;
  const auto& n = g.n;
  for (int pass = 1; pass <= 2; ++pass) {
    sys.set_term_factor(1.0f);
    if (flag_bit_set(flags, 1)) add_derivative_term(sys, record, 2, 0, G[1], n[1], G[4], n[4], B1, B2);
    if (flag_bit_set(flags, 2)) add_derivative_term(sys, record, 0, 2, G[5], n[5], G[0], n[0], B1, B2);
    if (flags == both_directions) {
      sys.set_term_factor(mixed_term_factor);
      add_derivative_term(sys, record, 1, 1, G[3], n[3], G[2], n[2], B1, B2);
    }
    if (!sys.finish_pass(second_derivative_tolerance)) return false;
  }
  return true;
}

// Fills the six sample tables and hands them on.
bool set_up_second_derivative_samples(int32_t flags, fit_surface_record record, std::span<const float> X,
                                      int32_t c, work_areas& areas) {
  const int32_t k1 = record.k1(), k2 = record.k2();
  const int64_t L1 = record.L1(), L2 = record.L2();
  const std::vector<float> t1 = record.knot_vector(1), t2 = record.knot_vector(2);
  second_derivative_tables g;
  for (int t = 0; t < 6; ++t) {
    const bool along_1 = t % 2 == 0;
    const int32_t points = (along_1 ? k1 : k2) + 1 - t / 2;
    g.G[t] = areas.take(size_t(second_derivative_table_words(along_1 ? L1 : L2, points)));
    g.n[t] = fill_sample_table(along_1 ? t1 : t2, points, g.G[t]);
    if (g.n[t] < 0) return false;
  }
  return solve_second_derivative_fairing(flags, record, X, c, g, areas);
}

}  // namespace
}  // namespace fairing_detail

int64_t second_derivative_fairing_work_words(const_fit_surface_record record, int64_t c) {
  using fairing_detail::second_derivative_table_words;
  const int64_t k1 = record.k1(), k2 = record.k2(), L1 = record.L1(), L2 = record.L2();
  int64_t words = 1 + 3 * c * c + 7 * c + record.m1() + record.m2();
  for (int64_t e = 1; e >= -1; --e) {
    words += second_derivative_table_words(L1, k1 + e) + second_derivative_table_words(L2, k2 + e);
  }
  return words;
}

bool fair_net_second_derivatives(int32_t flags, fit_surface_record record, std::span<const float> X, int32_t c,
                                 std::span<float> work) {
  using namespace fairing_detail;
  return run_fairing_kernel(
      record, X, c, work, [&] { return second_derivative_fairing_work_words(record, c) - 1; },
      [&](work_areas& areas) { return set_up_second_derivative_samples(flags, record, X, c, areas); });
}

}  // namespace hf::geometry
