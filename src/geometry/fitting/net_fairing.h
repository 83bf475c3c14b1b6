// Fairing of the interior control points of a fitted surface. The surface
// fit driver has fixed the boundary of the net and leaves c directions of
// the interior free: each interior point P(i, j), i = 2..m1-1, j = 2..m2-1,
// becomes P(i, j) - sum over q of X(i-1, j-1, q) z(q) for a parameter vector
// z of c entries per coordinate. The kernels choose z by linear least squares
// so that an energy of the surface is least:
//   fair_net_first_derivatives   the integral of the squared first
//                                derivatives (Gauss-Legendre on every span);
//   fair_net_second_derivatives  that of the squared second derivatives,
//                                with the mixed one at half weight;
//   fair_net_knot_removal        the squared residuals of removing every
//                                distinct interior knot from every row and
//                                column of the net.
// Each builds the c x c normal equations, decomposes them once by singular
// values, solves, moves the net, and then corrects the net once more with
// the residuals of the moved net and the same decomposition.
//
// Arguments shared by the three:
//   flags   bit value 1 the terms along direction 1 (u), bit value 2 those
//           along direction 2 (v); the second-derivative kernel adds the
//           mixed term only when flags is 3. The knot-removal kernel ignores
//           flags.
//   record  the surface (in/out: only its interior control points change).
//   X       (m1-2) x (m2-2) x c, column-major: X(i', j', q) is the change of
//           interior point (i'+1, j'+1) per unit of z(q).
//   c       the number of free directions (0: nothing to do).
//   work    at least the words of the matching work-size function below.
//
// Result: true when the net was faired (or there was nothing to fair); false
// when the decomposition of the normal matrix did not converge, when the
// knots decrease, or when the record, X or work is shorter than the counts
// require. On false the net is
// left as it was, so the driver can fail the fit and keep its tail.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

// Energy of the first derivatives. Work: first_derivative_fairing_work_words
// (fit_sizes.h).
[[nodiscard]] bool fair_net_first_derivatives(int32_t flags, fit_surface_record record,
                                              std::span<const float> X, int32_t c,
                                              std::span<float> work);

// Energy of the second derivatives. Work: second_derivative_fairing_work_words.
[[nodiscard]] bool fair_net_second_derivatives(int32_t flags, fit_surface_record record,
                                               std::span<const float> X, int32_t c,
                                               std::span<float> work);

// Knot-removal residuals across every distinct interior knot. Work:
// knot_removal_fairing_work_words.
[[nodiscard]] bool fair_net_knot_removal(int32_t flags, fit_surface_record record,
                                         std::span<const float> X, int32_t c,
                                         std::span<float> work);

// 1 + 2 L1 (k1+1) + 2 L2 (k2+1) + 2 L1 k1 + 2 L2 k2 + 2 L1 (k1-1) + 2 L2 (k2-1)
//   + 3c^2 + 7c + m1 + m2, from the first four words of the record (a
// term whose point count is negative, degree 0, counts 0).
int64_t second_derivative_fairing_work_words(const_fit_surface_record record, int64_t c);

// 2c^2 + 7c + 1.
int64_t knot_removal_fairing_work_words(int64_t c);

}  // namespace hf::geometry
