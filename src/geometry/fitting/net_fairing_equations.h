// The least-squares system that the three fairing kernels share. Every
// equation is a linear functional of the control net (a short list of
// weighted points); its residual is the functional of the current net and
// its design row the same functional of the free directions X, which are 0
// on the boundary of the net. Equations are folded into the c x c normal
// matrix and the right-hand side, either in blocks of up to c rows held in
// the V area (the integral kernels) or one at a time (the knot-removal
// kernel); the matrix is decomposed once and reused by the second pass,
// which rebuilds only the right-hand side from the moved net.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry::fairing_detail {

// One point of a functional: coef * P(i, j).
struct net_term {
  int32_t i;
  int32_t j;
  float coef;
};

// What the entry of a kernel finds in its arguments.
enum class fairing_check {
  fair,           // go ahead
  nothing_to_do,  // c < 1 or no interior point: the net stays as it is
  refused,        // unusable header, decreasing knots, or X too short
};
fairing_check check_fairing_arguments(const_fit_surface_record record, std::span<const float> X, int32_t c);

// Consecutive areas of a kernel's work array.
struct work_areas {
  std::span<float> work;
  size_t used = 0;
  std::span<float> take(size_t n) {
    std::span<float> area = work.subspan(used, n);
    used += n;
    return area;
  }
};

// The entry of every kernel: false when the arguments are refused or work
// is shorter than needed() words (asked only of checked arguments), true
// (the net unchanged) when there is nothing to fair; else the result of
// fair on the areas of work.
template <class Needed, class Fair>
bool run_fairing_kernel(fit_surface_record record, std::span<const float> X, int32_t c, std::span<float> work,
                        Needed&& needed, Fair&& fair) {
  switch (check_fairing_arguments(record, X, c)) {
    case fairing_check::refused: return false;
    case fairing_check::nothing_to_do: return true;
    case fairing_check::fair: break;
  }
  if (int64_t(work.size()) < needed()) return false;
  work_areas areas{work};
  return fair(areas);
}

// 1/d when d is positive, else 0 (a zero knot difference adds nothing).
inline float positive_reciprocal(float d) { return d > 0 ? 1.0f / d : 0.0f; }

// Fills a sample table of (parameter, root weight) columns with a
// points_per_span Gauss-Legendre rule mapped into every knot interval of
// positive length. Returns the number of samples, or -1 when the table
// cannot hold them (a knot vector with more intervals than its span count,
// that is, not clamped).
int32_t fill_sample_table(std::span<const float> knots, int32_t points_per_span, std::span<float> table);

class fairing_system {
 public:
  // blocked: rows are gathered in V (and S keeps the V factor for the
  // second pass); otherwise each equation is folded at once and S is unused.
  // N, W, V, R, Z are c*c, c, c*c, 3c, 3c floats; S c*c when blocked.
  fairing_system(fit_surface_record record, std::span<const float> X, int32_t c, std::span<float> N,
                 std::span<float> W, std::span<float> V, std::span<float> R, std::span<float> Z,
                 std::span<float> S, bool blocked);

  // Factor of the equations that follow (the mixed term enters at 0.5).
  // Folds any rows still in the block first.
  void set_term_factor(float f);
  // Adds the least-squares equation weight * (sum of the terms over the
  // moved net) = 0: residual times design row into the right-hand side and,
  // in pass 1, the row's products into the normal matrix.
  void add_equation(std::span<const net_term> terms, float weight);
  // Folds the rows left in the block.
  void fold_block();

  // End of a pass: pass 1 decomposes the normal matrix (false when the
  // decomposition did not converge or its values are not finite: the net is
  // not moved); both passes then solve with tolerance tol and move the
  // interior of the net.
  [[nodiscard]] bool finish_pass(float tol);

 private:
  void fold_row(std::span<const float> row, const float* residual, float f);
  void clear_block();

  fit_surface_record record_;
  std::span<const float> X_;
  int32_t c_;
  int32_t m1_;
  int32_t m2_;
  std::span<float> N_, W_, V_, R_, Z_, S_;
  bool blocked_;
  int32_t pass_ = 1;
  int32_t block_rows_ = 0;
  float factor_ = 1.0f;
  std::vector<float> row_;  // the design row being built
};

// The blocked system of an integral kernel and the basis rows B1, B2 (m1
// and m2 floats) its terms use, taken from areas in the order N W V R B1 B2
// Z S.
struct integral_fairing {
  std::span<float> B1, B2;
  fairing_system sys;
};
integral_fairing take_integral_fairing(fit_surface_record record, std::span<const float> X, int32_t c,
                                       work_areas& areas);

// Adds the equations of one energy term of the integral kernels: the
// derivative of order o1 along direction 1 and o2 along direction 2 (each 0,
// 1 or 2, in difference form without degree factors) at every pair of an
// outer sample of direction 2 and an inner sample of direction 1; tables as
// fill_sample_table makes them. B1 and B2 (m1 and m2 words) take the basis
// rows. The rows left in the block are folded at the end.
void add_derivative_term(fairing_system& sys, const_fit_surface_record record, int o1, int o2,
                         std::span<const float> outer, int32_t n_outer, std::span<const float> inner,
                         int32_t n_inner, std::span<float> B1, std::span<float> B2);

}  // namespace hf::geometry::fairing_detail
