// Distance minimisation: the point closest to a list of surfaces and weighted
// points at once, found without derivatives by a direction-set search with
// golden-ratio bracketing and Brent's line minimisation. The objective is
// evaluated through projections onto the surfaces, so every surface type
// can take part. The intersection routines fall back on it when their
// geometric steps stall.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/surface_entries.h"

namespace hf::geometry {

// The list of the minimisation: surface entries, and point entries (type
// code 0: params 1-3 a point, param 4 its weight).
inline constexpr int32_t point_entry_type = 0;

// Statuses of minimise_surface_distance besides 0 and a projection's
// failure status.
inline constexpr int32_t no_significant_improvement = 2;

struct distance_sum {
  float value = 0;
  int32_t status = 0;  // a projection's failure status: value is the sum so far
};

// The sum of the squared distances from p to the feet on the surface
// entries (a foot at a surface's edge extended by its tangent plane) and of
// the weighted squared distances to the point entries. Projections print
// nothing.
[[nodiscard]] distance_sum surface_distance_sum(const projection_context& ctx, const point3& p,
                                                std::span<const surface_entry> list);

// A place on the line of a line search: its parameter, point and value.
struct line_sample {
  float t = 0;
  point3 p{};
  float f = 0;
};

// Three samples a < b < c (or c < b < a) with f(b) at most f(a) and f(c),
// starting from the line through a (parameter 0) and b (parameter 1). The
// search is bounded: it ends after a fixed number of steps even when the
// objective never rises.
struct line_bracket {
  line_sample a, b, c;
};
[[nodiscard]] line_bracket bracket_line_minimum(const projection_context& ctx, const point3& first,
                                                const point3& second, std::span<const surface_entry> list);

// The minimum within a bracket to the fractional tolerance (at most 100
// steps).
[[nodiscard]] line_sample line_minimum_brent(const projection_context& ctx, const line_bracket& bracket,
                                             std::span<const surface_entry> list, float tolerance);

// Moves p to the minimum of surface_distance_sum, searching along the three
// columns of directions (updated in place). Returns 0, or
// no_significant_improvement when the value hardly changed from the start,
// or the failure status of a projection (at the start: p unchanged; at the
// last extrapolated point: p should not be used).
[[nodiscard]] int32_t minimise_surface_distance(const projection_context& ctx, point3& p,
                                                std::array<point3, 3>& directions,
                                                std::span<const surface_entry> list, int32_t iteration_limit,
                                                float tolerance);

}  // namespace hf::geometry
