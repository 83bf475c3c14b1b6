// Word counts of the fit records and of the work arrays of each fitting step.
#include "geometry/fitting/fit_sizes.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {

namespace fit_sizes_detail {
// The first term is widened so that the whole sum runs in 64 bits. M must hold at least four
// entries.
inline int64_t knot_sum(std::span<const int32_t> M) { return int64_t{M[0]} + M[1] + M[2] + M[3]; }
}  // namespace fit_sizes_detail

int64_t count_fit_work_words(const_fit_surface_record record) {
  return 4 + int64_t{record.N1()} + record.N2() + 3 * int64_t{record.m1()} * record.m2();
}

// Each curve needs M knots and 3 (M - k - 1) control coordinates, with 4 words added once. Four
// curves of 8 knots and k = 3 need 4 * 20 + 4 = 84 words.
int64_t boundary_curves_words(std::span<const int32_t> M, int32_t k) {
  return 4 * fit_sizes_detail::knot_sum(M) - 12 * (int64_t{k} + 1) + 4;
}

int64_t merged_surface_words(std::span<const int32_t> M, int32_t k) {
  // The knots of two opposite curves are merged, and the k + 1 end knots at both ends are counted
  // once. With k = 3, 8 and 9 knots give 9, hence 5 control points.
  const int64_t n1 = int64_t{M[0]} + M[2] - 2 * int64_t{k} - 2;
  const int64_t n2 = int64_t{M[1]} + M[3] - 2 * int64_t{k} - 2;
  return 4 + n1 + n2 + 3 * (n1 - k - 1) * (n2 - k - 1);
}

int64_t boundary_fit_work_words(std::span<const int32_t> chains, std::span<const int32_t> M, int32_t k) {
  const int64_t K = k;
  const int64_t B = 4 + fit_sizes_detail::knot_sum(M) + 3 * (M[0] - K - 2) + 3 * (M[1] - K - 2) + 3 * (M[2] - K - 2) +
                    3 * (M[3] - K - 1);
  const int64_t s = fit_sizes_detail::knot_sum(M) - 4 * (K + 2) + 1;
  const int64_t A = 2 * s * s + 7 * s;
  const int64_t mmax = *std::max_element(M.begin(), M.begin() + 4);
  const int64_t e = mmax - K - 1;
  const int64_t C = 3 * e * e + 8 * e + 2 * K * (mmax - 2 * K - 1);
  const int64_t D = 3 * int64_t{*std::max_element(chains.begin(), chains.begin() + 4)};
  // B is always needed, while A, C and D share one area sized for the largest. With 8 knots on
  // each side and k = 3, A is 429 and C is 86, so D decides once a chain exceeds 143 points.
  return B + std::max({A, C, D});
}

// Computed in 64 bits because of the squares. For a = 10 and b = 5: 27 + 21 + 5 + 4 * 2 = 61.
int64_t curve_fit_work_words(int32_t a, int32_t b) {
  const int64_t A = a, Bv = b;
  return 3 * (Bv - 2) * (Bv - 2) + 7 * (Bv - 2) + Bv + (A - Bv - 1) * (2 * (A - 2 * (A - Bv - 1)) - 2);
}

// Must agree with the layout written by write_fit_grid, as is_consistent relies on it too. A 200 x
// 200 grid takes 200428 words.
int64_t fit_point_grid_words(float g1, float g2) {
  const int64_t a = std::llround(double(g1)), b = std::llround(double(g2));
  return 5 * a * b + a + b + 28;
}

int64_t boundary_samples_words(int32_t s1, int32_t s2) { return 7 * int64_t{s1} + 7 * int64_t{s2} + 2; }

int64_t boundary_sample_block_words(const_fit_surface_record record) {
  return 6 * (int64_t{record.m1()} - 1) + 6 * (int64_t{record.m2()} - 1) + 35002;
}

int64_t boundary_grid_work_words(int32_t s1, int32_t s2) {
  return 5 * int64_t{s1} * s2 + 3 * int64_t{s1} + 3 * int64_t{s2} + 28;
}

int64_t surface_grid_eval_words(const_fit_surface_record record, int32_t& p, int32_t& q) {
  // The defaults are written back to the caller and match those of evaluate_fit_surface_grid, so
  // both work with the same limits.
  if (p == 0) p = 80000;
  if (q == 0) q = 1000;
  return 4 * int64_t{record.m1()} * record.m2() + record.N1() + record.N2() + record.k1() + record.k2() + 6 +
         3 * int64_t{p} + 6 * int64_t{q};
}

int64_t interior_net_work_words(const_fit_surface_record record) {
  // P counts the control points off the border. A 6 x 5 net has 12, which gives 288 + 48 + 12 =
  // 348 words.
  const int64_t P = (int64_t{record.m1()} - 2) * (int64_t{record.m2()} - 2);
  return 2 * P * P + 4 * P + record.m1() + record.m2() + 1;
}

int64_t free_direction_words(const_fit_surface_record record, int64_t c) {
  return c * (int64_t{record.m1()} - 2) * (int64_t{record.m2()} - 2);
}

int64_t first_derivative_fairing_work_words(const_fit_surface_record record, int64_t c) {
  return 1 + 2 * int64_t{record.L1()} * (2 * int64_t{record.k1()} + 1) +
         2 * int64_t{record.L2()} * (2 * int64_t{record.k2()} + 1) + 3 * c * c + 7 * c + record.m1() + record.m2();
}

}  // namespace hf::geometry
