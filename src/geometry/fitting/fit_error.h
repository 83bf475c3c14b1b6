// Fit error of a fitted surface: the distances of the points from the
// surface at their parameters, summed per knot span, give the overall
// root-mean-square distance, the worst span column (direction 1) and row
// (direction 2) and the parameter of the knot the surface fit adds next.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

// What evaluate_fit_error reports. direction is 'i' (add knot to direction
// 1) or 'j' (direction 2); knot is the error-weighted mean parameter of the
// points in the worst column (row), 0 when no column (row) has any error.
struct fit_error_report {
  float rms_all = 0;
  float rms_i = 0;
  float rms_j = 0;
  float knot = 0;
  char direction = 'i';
};

// 4 L1 L2 + m1 + m2 + 1: the work of evaluate_fit_error.
int64_t fit_error_work_words(const_fit_surface_record record);

// parameters: 2 x n (u, v a point); points: 3 x n. work holds at least
// 4 L1 L2 + m1 + m2 values: the span table E(4, L1, L2) and the basis rows
// of both directions. n = 0 reports zeros and direction 'i'. False (report
// untouched) when the record is unusable or the work or the arrays are
// shorter than that.
bool evaluate_fit_error(const_fit_surface_record record, std::span<const float> parameters,
                        std::span<const float> points, int32_t n, std::span<float> work, fit_error_report& report);

// The body: span_table 4 L1 L2 values, basis1 m1 and basis2 m2 (sizes as
// evaluate_fit_error checks them).
void measure_fit_error(const_fit_surface_record record, std::span<const float> parameters,
                       std::span<const float> points, int32_t n, std::span<float> span_table, std::span<float> basis1,
                       std::span<float> basis2, fit_error_report& report);

}  // namespace hf::geometry
