// Nearest-neighbour ordering of the points of an edge chain: each position
// in turn takes the nearest point still unplaced, searched along the axis
// of the chain's largest extent instead of over every unplaced point.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "geometry/projection/analytic_kernels.h"

namespace hf::part {

// points[m] for the positions m = first, first + o, ..., last (the
// candidates). For m = first, first + o, ... while m < last, the candidate
// at from m on whose squared distance to points[m - o] is least (the first
// of equal ones; m itself when none is below 3.16e18) is passed to
// place(m, at), which answers whether it swapped points[m] and points[at].
// The choices are those of the direct search over all candidates from m.
void order_nearest_first(std::span<const geometry::point3> points, int32_t first, int32_t last, int32_t o,
                         const std::function<bool(int32_t m, int32_t at)>& place);

}  // namespace hf::part
