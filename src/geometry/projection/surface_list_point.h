// The point on a list of surface definitions, as the project command and the
// contour tracers move it: the listed numbers are reduced to their distinct
// definitions, the point is put on one surface, on the curve where two meet,
// on the common point of three, or through every triple of four to eight in
// turn, and, on request, each listed surface's distance from the result is
// measured.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/intersection/surface_intersection.h"
#include "geometry/projection/surface_entries.h"

namespace hf::geometry {

inline constexpr int max_listed_surfaces = 8;

// Moves p onto the listed surfaces (numbers as typed; one outside the
// tables or undefined is left out of the solve and measures 3.16e18). With
// distances (one per listed number) each is the length from the result to
// its projection onto that surface, 3.16e18 when that projection failed. A
// count outside 1 to 8 does nothing. The solvers are silenced (their warning
// count starts past its limit); a solver that does not converge leaves the
// point where it stopped.
void project_to_surface_list(const intersection_context& ctx, point3& p, std::span<const int32_t> surfaces,
                             std::span<float> distances);

// The triples (a, b, c), a < b < c, from 1, that lists of `distinct`
// records (4 to 8) are solved on, in their order; empty otherwise.
[[nodiscard]] std::span<const std::array<int32_t, 3>> surface_triples(int32_t distinct,
                                                                      std::array<std::array<int32_t, 3>, 56>& out);

}  // namespace hf::geometry
