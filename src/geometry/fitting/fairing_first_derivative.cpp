// Fit method 1: fairs the interior of the net by the energy of the surface's
// first derivatives, integrated by Gauss-Legendre quadrature over every knot
// span (k+1 points along the direction of the full basis, k along that of
// the derivative basis).
#include <vector>

#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/net_fairing.h"
#include "geometry/fitting/net_fairing_equations.h"

namespace hf::geometry {
namespace fairing_detail {
namespace {

constexpr float first_derivative_tolerance = 0.00025f;

struct first_derivative_tables {
  std::span<float> G1, G2, G3, G4;  // (parameter, root weight) columns
  int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
};

// Accumulates, decomposes, solves and moves the net in two passes.
bool solve_first_derivative_fairing(int32_t flags, fit_surface_record record, std::span<const float> X,
                                    int32_t c, const first_derivative_tables& g, work_areas& areas) {
  integral_fairing f = take_integral_fairing(record, X, c, areas);
  fairing_system& sys = f.sys;
  const std::span<float> B1 = f.B1, B2 = f.B2;
  for (int pass = 1; pass <= 2; ++pass) {
    // Along direction 1: outer samples of the full basis of direction 2,
    // inner ones of the derivative basis of direction 1; then exchanged.
    if (flag_bit_set(flags, 1)) add_derivative_term(sys, record, 1, 0, g.G2, g.n2, g.G3, g.n3, B1, B2);
    if (flag_bit_set(flags, 2)) add_derivative_term(sys, record, 0, 1, g.G4, g.n4, g.G1, g.n1, B1, B2);
    if (!sys.finish_pass(first_derivative_tolerance)) return false;
  }
  return true;
}

// Fills the four sample tables and hands them on.
bool set_up_first_derivative_samples(int32_t flags, fit_surface_record record, std::span<const float> X,
                                     int32_t c, work_areas& areas) {
  const int32_t k1 = record.k1(), k2 = record.k2();
  const size_t L1 = size_t(record.L1()), L2 = size_t(record.L2());
  first_derivative_tables g;
  g.G1 = areas.take(2 * L1 * size_t(k1 + 1));
  g.G2 = areas.take(2 * L2 * size_t(k2 + 1));
  g.G3 = areas.take(2 * L1 * size_t(k1));
  g.G4 = areas.take(2 * L2 * size_t(k2));
  const std::vector<float> t1 = record.knot_vector(1), t2 = record.knot_vector(2);
  g.n1 = fill_sample_table(t1, k1 + 1, g.G1);
  g.n2 = fill_sample_table(t2, k2 + 1, g.G2);
  g.n3 = fill_sample_table(t1, k1, g.G3);
  g.n4 = fill_sample_table(t2, k2, g.G4);
  if (g.n1 < 0 || g.n2 < 0 || g.n3 < 0 || g.n4 < 0) return false;
  return solve_first_derivative_fairing(flags, record, X, c, g, areas);
}

}  // namespace
}  // namespace fairing_detail

bool fair_net_first_derivatives(int32_t flags, fit_surface_record record, std::span<const float> X, int32_t c,
                                std::span<float> work) {
  using namespace fairing_detail;
  const auto needed = [&] {
    const int64_t k1 = record.k1(), k2 = record.k2(), L1 = record.L1(), L2 = record.L2();
    return 2 * L1 * (2 * k1 + 1) + 2 * L2 * (2 * k2 + 1) + 3 * int64_t{c} * c + 7 * int64_t{c} + record.m1() +
           record.m2();
  };
  return run_fairing_kernel(record, X, c, work, needed, [&](work_areas& areas) {
    return set_up_first_derivative_samples(flags, record, X, c, areas);
  });
}

}  // namespace hf::geometry
