// The point grid spanned by four boundary polylines: a discrete Coons patch
// whose nodes take their positions along the sides from normalised chord
// length, placed through an affine map. Sides (x, y, z triples):
//   c1  n1 points, the row j = 1, from i = 1 to n1
//   c2  n2 points, the column i = n1, from j = 1 to n2
//   c3  n1 points, the row j = n2
//   c4  n2 points, the column i = 1
// The corners should match (c1 and c4 start together, c1 ends where c2
// starts, c3 starts where c4 ends and ends where c2 ends); the corner terms
// are taken from c1 and c3.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/surfaces/surface_grid_builder.h"

namespace hf::geometry {

// The point of a polyline at parameter t of its chord-length table (the
// segment found by bisection, then linear in it).
[[nodiscard]] std::array<float, 3> interpolate_polyline_at(std::span<const float> polyline,
                                                           std::span<const float> parameters, float t);

// Fills grid (n1 x n2, i fastest) with the patch placed by map (p -> M p + T)
// and returns the box of the placed points (x low, x high, y low, ...). The
// sides must hold n1, n2, n1 and n2 points, n1 and n2 at least 1.
std::array<float, 6> coons_grid_from_boundaries(std::span<const float> c1, std::span<const float> c2,
                                                std::span<const float> c3, std::span<const float> c4, int32_t n1,
                                                int32_t n2, const surface_transformation& map,
                                                surface_grid_points& grid);

}  // namespace hf::geometry
