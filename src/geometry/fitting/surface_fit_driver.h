// The surface fit of the point-set panel: starting from the surface of the
// last boundary fit, whose boundary rows are the fitted boundary curves, the
// interior control points are fitted to the interior points by least
// squares, directions the points leave free are fixed by a fairing method,
// and knots are added where the fit is worst until the worst span column and
// row are within the tolerance. Results go to the tail of the point set.
// The tail it leaves is read by locate_fit_tail (fit_tail_layout.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_surface_record.h"
#include "geometry/fitting/fit_tail_layout.h"

namespace hf::geometry {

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
