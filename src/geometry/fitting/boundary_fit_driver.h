// Boundary fit driver: fits four B-spline curves to the boundaries of the
// surface points, builds from them a first tensor-product surface (boundary
// rows from the curves, interior blended) and stores both in the tail of the
// point set (slot 128), where the command writers and the surface fit find
// them:
//   WORD (from the first word after the point-set record, pos)
//   pos                 degree k (integer)
//   pos+1 .. pos+R      the boundary_curve_record, R = boundary_curves_words
//                       (its last 9 words unused)
//   pos+R+1 ..          a fit_surface_record of degrees k and k
//   tail_length = 1 + R + the words of the surface record
// (read back by locate_fit_tail, fit_tail_layout.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/fitting/boundary_curve_fit.h"
#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_tail_layout.h"

namespace hf::geometry {

// Statuses of fit_boundary besides those of check_fit_boundaries and
// build_fit_input.
inline constexpr int32_t boundary_fit_no_room = 41;        // the work space cannot grow
inline constexpr int32_t boundary_fit_not_converged = 42;  // a decomposition did not converge

// Runs the boundary fit of degree k (the panel passes 3) on the point set of
// slot 128 and the pending picks. tolerance comes back as the tolerance rule
// leaves it. Status 0 success; else the status of check_fit_boundaries (after
// a beep) or of build_fit_input, boundary_fit_no_room when the work space
// cannot give what the fit needs (the work estimate doubles only while it
// can), or boundary_fit_not_converged. A failure leaves the tail unchanged.
void fit_boundary(fit_context& fc, int32_t k, float& tolerance, int32_t& status);

// Surface record words (N1, N2, k, k, knots, net) from the four curves:
// knots of curves 3 and 4 mirrored and polygons reversed, then opposite
// curves made compatible by knot insertion (knots within 1e-7 are one).
// False when the knots cannot be made to agree.
[[nodiscard]] bool merge_opposite_curves(const boundary_curve_record& curves, int32_t k, std::vector<int32_t>& surface);

// Writes the boundary rows and columns of an m1 x m2 net (x y z a point, i
// fastest) from the four polygons (curve 1 row j = 1, curve 3 reversed row
// j = m2, curve 4 reversed column i = 1, curve 2 column i = m1) and zeroes
// the interior.
void place_boundary_net(int32_t m1, int32_t m2, std::span<const float> p1, std::span<const float> p2,
                        std::span<const float> p3, std::span<const float> p4, std::span<float> net);

}  // namespace hf::geometry
