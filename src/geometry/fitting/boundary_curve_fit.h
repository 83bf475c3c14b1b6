// Boundary-curve fit: four clamped B-spline curves of one degree k fitted to
// the four boundary chains of the fit input, refined in opposite pairs (1 and
// 3, 2 and 4, knots at mirrored parameters) until the root-mean-square
// distance of the chain points from their curves is within the tolerance.
//
// boundary_curve_record (32-bit words, numbered from 1):
//   WORDS                 TYPE     CONTENT
//   1-4                   integer  M1..M4, the knot counts of curves 1-4
//   5 .. 4+M1+..+M4       real     the knot vectors of curves 1-4 in turn,
//                                  each rising from 0 to 1
//   then 3 words a point  real     the control points of the four curves as
//                                  one loop: curve b has mb = Mb - k - 1
//                                  points, curve b+1 starts at the last point
//                                  of curve b (a corner), the last point of
//                                  curve 4 is corner 1 again
// Curve b runs from corner b to corner b+1, so a parameter t of curve 1 faces
// 1 - t of curve 3 (and likewise curves 2 and 4). The degree is kept beside
// the record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/fitting/fit_input.h"

namespace hf::geometry {

// A view of the record over its words (index 0 is word 1).
struct boundary_curve_record {
  std::span<int32_t> words;

  int32_t knot_count(int b) const { return words[static_cast<size_t>(b - 1)]; }  // M_b, b = 1..4
  // Word index (from 0) of the first knot of curve b.
  int64_t knot_start(int b) const;
  // Word index (from 0) of the first control point (x of curve 1's first).
  int64_t control_start() const;
  // Loop point number (from 0) of the first control point of curve b.
  int64_t curve_first_point(int b, int32_t k) const;
  // Words the record uses: 4 + sum M + 3 (sum m - 3).
  int64_t used_words(int32_t k) const;

  std::vector<float> knots(int b) const;
  // The m_b control points of curve b, x y z a point.
  std::vector<float> control_polygon(int b, int32_t k) const;
};

// Statuses of fit_boundary_curves.
inline constexpr int32_t curve_fit_no_room = 1;        // the capacity cannot hold the next curve fit
inline constexpr int32_t curve_fit_not_converged = 2;  // a decomposition did not converge

// Fits the four curves to the chains of the fit input (each read with its
// first parameter 0 and its last 1) and writes the record into record, whose
// span must hold capacity words. A pair whose knot cannot be inserted (a
// location at an end of the range, or a knot already of multiplicity k) is
// refined no further. Status 0; curve_fit_no_room when the capacity is too
// small (the record is incomplete: call again with more);
// curve_fit_not_converged when a decomposition failed.
void fit_boundary_curves(const fit_input& in, float tolerance, int32_t k, std::span<int32_t> record, int64_t capacity,
                         int32_t& status);

// First and last control point at the chain's ends (x y z points), the inner
// ones on the chord between them at the relative Greville abscissae of the
// knots. control gets M - k - 1 points.
void place_chord_polygon(std::span<const float> knots, int32_t k, std::span<const float> chain,
                         std::vector<float>& control);

// Fits the inner control points of one curve with fixed ends to the chain
// (points x y z, parameters t): least squares over the basis rows, the free
// directions fixed by the smallest integral of |C'|^2. False when a
// decomposition did not converge (control then unchanged).
[[nodiscard]] bool fit_curve_least_squares(std::span<const float> t, std::span<const float> chain,
                                           std::span<const float> knots, int32_t k, std::vector<float>& control);

// One chain and its curve, as the pair error reads them.
struct chain_curve {
  std::span<const float> t;      // chain parameters
  std::span<const float> chain;  // chain points, x y z a point
  std::span<const float> knots;
  std::span<const float> control;
};

struct pair_error {
  float error = 0;   // root-mean-square distance of the inner points
  float tau = 0.5f;  // knot location on curve a
  int32_t side = 0;  // bit 1: refine a at tau; bit 2: refine b at 1 - tau
};

// The error of an opposite pair, a curve 1 or 2, b curve 3 or 4 (b's
// parameters read as 1 - t).
[[nodiscard]] pair_error pair_fit_error(const chain_curve& a, const chain_curve& b, int32_t k);

}  // namespace hf::geometry
