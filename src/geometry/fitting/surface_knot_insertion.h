// Knot insertion into a fit_surface_record: the surface fit refines where
// the fit error is largest by inserting one knot into direction 1 (one more
// control point in every column of the net) or direction 2 (one more
// column), in place and without changing the surface's shape.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

// Inserts u into the knots of direction 1: N1 and m1 grow by one and the
// record by 1 + 3 m2 words, which record.words must already hold behind the
// record. scratch receives a copy of the knot vector per column. False, with
// the record unchanged, when u is not strictly inside the knot range (or the
// words cannot hold the grown record).
bool insert_knot_direction_1(fit_surface_record record, float u, std::vector<float>& scratch);

// The same for direction 2: N2 and m2 grow by one, the record by 1 + 3 m1.
bool insert_knot_direction_2(fit_surface_record record, float u, std::vector<float>& scratch);

// Copies a net of m1 x m2 points (three words each, column after column)
// from source into target laid out with m1 + 1 points a column. Works from
// the last column and point down, so target may be the same array as source
// (target starting at or after source).
void widen_net_columns(std::span<const int32_t> source, std::span<int32_t> target, int32_t m1, int32_t m2);

}  // namespace hf::geometry
