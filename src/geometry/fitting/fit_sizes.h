// Record and work sizes of the fits, in 32-bit words: the drivers size their
// work-space slots from these before each step, and the writers and pictures
// find the records in the point set's tail by them. M holds the four knot
// counts M1..M4 of the boundary curves (four consecutive words), k their
// common degree; c the number of free parameters of a fairing.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

// 4 + N1 + N2 + 3 m1 m2: the whole surface record.
int64_t count_fit_work_words(const_fit_surface_record record);

// 4 (M1 + M2 + M3 + M4) - 12 (k + 1) + 4: the boundary_curve_record.
int64_t boundary_curves_words(std::span<const int32_t> M, int32_t k);

// The largest surface record that merging opposite curves can give:
// N1' = M1 + M3 - 2k - 2, N2' = M2 + M4 - 2k - 2.
int64_t merged_surface_words(std::span<const int32_t> M, int32_t k);

// B + max(A, C, D) of the boundary fit; chains holds c1..c4 (the fit input's
// header words 1-4).
int64_t boundary_fit_work_words(std::span<const int32_t> chains, std::span<const int32_t> M, int32_t k);

// 3 (b-2)^2 + 7 (b-2) + b + (a-b-1) (2 (a - 2 (a-b-1)) - 2) with a = M + 1,
// b = M - k: one curve's fit.
int64_t curve_fit_work_words(int32_t a, int32_t b);

// 5 g1 g2 + g1 + g2 + 28, g1 and g2 rounded to the nearest whole number.
int64_t fit_point_grid_words(float g1, float g2);

// 7 s1 + 7 s2 + 2.
int64_t boundary_samples_words(int32_t s1, int32_t s2);

// 6 (m1 - 1) + 6 (m2 - 1) + 35002 (up to 2500 samples a curve).
int64_t boundary_sample_block_words(const_fit_surface_record record);

// 5 s1 s2 + 3 s1 + 3 s2 + 28.
int64_t boundary_grid_work_words(int32_t s1, int32_t s2);

// 4 m1 m2 + N1 + N2 + k1 + k2 + 6 + 3p + 6q; a p of 0 is first set to 80000
// and a q of 0 to 1000.
int64_t surface_grid_eval_words(const_fit_surface_record record, int32_t& p, int32_t& q);

// 2 P^2 + 4 P + m1 + m2 + 1 with P = (m1 - 2)(m2 - 2).
int64_t interior_net_work_words(const_fit_surface_record record);

// c (m1 - 2)(m2 - 2).
int64_t free_direction_words(const_fit_surface_record record, int64_t c);

// 1 + 2 L1 (2 k1 + 1) + 2 L2 (2 k2 + 1) + 3 c^2 + 7 c + m1 + m2.
int64_t first_derivative_fairing_work_words(const_fit_surface_record record, int64_t c);

}  // namespace hf::geometry
