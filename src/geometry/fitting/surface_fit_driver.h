// The surface fit of the point-set panel: starting from the surface of the
// last boundary fit, whose boundary rows are the fitted boundary curves, the
// interior control points are fitted to the interior points by least
// squares, directions the points leave free are fixed by a fairing method,
// and knots are added where the fit is worst until the worst span column and
// row are within the tolerance. Results go to the tail of the point set.
//
// The tail after a surface fit (words behind the point-set record):
//   WORDS   CONTENT
//   1       k of the boundary fit
//   R       the boundary curve record (R = boundary_curves_words)
//   S0      the surface of the boundary fit, unchanged
//   S       the fitted fit_surface_record
//   1       n, the interior points
//   5n      x, y, z of each point (3n words), then u, v of each (2n words)
//   G       the fit_point_grid of the fitted surface
// tail_length = 1 + R + S0 + S + 1 + 5n + G.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

// Word positions (from 0, in the slot's words) of the results in the tail.
// A part that is absent has position -1 and length 0.
struct fit_tail_layout {
  int64_t tail_start = -1;      // the degree word
  int64_t tail_length = 0;
  int32_t degree = 0;           // k of the boundary curves
  int64_t curves_start = -1;    // the boundary curve record
  int64_t curves_words = 0;
  int64_t boundary_surface_start = -1;  // the surface of the boundary fit
  int64_t boundary_surface_words = 0;
  // After a surface fit only:
  int64_t fitted_surface_start = -1;
  int64_t fitted_surface_words = 0;
  int64_t interior_count = 0;   // n
  int64_t interior_points_start = -1;      // 3n reals
  int64_t interior_parameters_start = -1;  // 2n reals
  int64_t grid_start = -1;      // the fit_point_grid
  int64_t grid_words = 0;

  bool has_boundary_fit() const { return boundary_surface_start >= 0; }
  bool has_surface_fit() const { return grid_start >= 0; }
};

// The layout of the tail of the point set held in words (the whole slot,
// from word 1). A tail whose counts do not fit its words reads as no fit.
fit_tail_layout locate_fit_tail(std::span<const int32_t> words);

// Statuses of fit_surface besides those of check_fit_boundaries and
// build_fit_input.
inline constexpr int32_t surface_fit_no_boundary_fit = 1;
inline constexpr int32_t surface_fit_work_space_full = 41;       // beep; the tail is kept
inline constexpr int32_t surface_fit_decomposition_failed = 42;  // beep; the tail is kept

// Bounds of the knot refinement: it stops after this many insertions, or
// when the worst span column (row) holds no two distinct parameters.
inline constexpr int32_t max_surface_knot_insertions = 60;

inline constexpr std::string_view surface_fit_tolerance_warning =
    " warning - surface fit did not reach the tolerance";

// What a successful fit leaves beside its status.
struct surface_fit_notes {
  bool tolerance_reached = true;  // false: the caller writes surface_fit_tolerance_warning
  int32_t passes = 0;             // least-squares passes run
  int32_t faired_passes = 0;      // passes with fairing since the net was last blended
  int32_t knots_inserted = 0;
  float rms_i = 0, rms_j = 0;     // of the last measure
};

// Fits the surface: method 1 first-derivative, 2 second-derivative, 3
// knot-jump removal then first-derivative fairing; options bit 1 fairs along
// direction 1, bit 2 along direction 2. tolerance comes back as the
// tolerance rule leaves it. status 0 on success; any failure leaves the tail
// as it was. The driver beeps for a refused boundary check, a work space
// that cannot hold the step and a decomposition that does not converge; the
// caller beeps for status 1 and the statuses of build_fit_input.
void fit_surface(fit_context& ctx, int32_t method, int32_t options, float& tolerance, int32_t& status,
                 surface_fit_notes* notes = nullptr);

// The least-squares step: moves the (m1 - 2)(m2 - 2) inner control points of
// the record towards the n points (x, y, z each) at their parameters (u, v
// each). c is the number of free directions (singular values at or below
// 0.001 of the largest); their unit vectors over the inner points (i fastest)
// are the c columns of free_directions, P = (m1 - 2)(m2 - 2) rows each.
// Returns false, the record unchanged, when the decomposition does not
// converge. n = 0: nothing is fitted and c = 0.
[[nodiscard]] bool fit_interior_net(fit_surface_record s, std::span<const float> points,
                                    std::span<const float> parameters, int64_t n,
                                    std::vector<float>& free_directions, int32_t& c);

}  // namespace hf::geometry
