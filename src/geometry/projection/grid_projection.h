// Projection onto point-grid surfaces: the union of the bilinear quads of a
// stored surface_grid_record, searched through its bucket table.
#pragma once

#include <cstdint>

#include "geometry/projection/surface_projection.h"

namespace hf::geometry {

// pjptap: moves p (relative to the reference point) onto grid surface
// `surface` within reach R and sets the unit normal n. Returns 0 inside, -1
// near the grid's boundary, -2 on it, 1 not found (p unchanged). An
// exhausted search writes " internal error in routine pjptap" and ends the
// run. linear_limit caps the quads taken from the cells.
[[nodiscard]] int32_t pjptap(const projection_context& ctx, point3& p, point3& n, int32_t surface, float reach,
                             int32_t linear_limit);

}  // namespace hf::geometry
