// Projection onto trimmed surfaces (types 27 and 28): the union of the
// masked bilinear quads of a trimmed_surface_block's grid and of its
// triangles. The masked grid and the triangles are searched through their
// own bucket tables, each on a copy of the point, and the two results are
// combined (a blend where both lie on the common boundary).
#pragma once

#include <cstdint>

#include "geometry/projection/surface_projection.h"

namespace hf::geometry {

// project_to_trimmed_surface: moves p (relative to the reference point) onto
// trimmed surface `surface` within reach and sets the unit normal n. Returns
// 0 inside, -1 near the trimmed surface's boundary, -2 on it, 1 not found (p
// and n unchanged). On a find reach is lowered to the distance of the inner
// search that found last. A surface without a readable record is not found.
[[nodiscard]] int32_t project_to_trimmed_surface(const projection_context& ctx, point3& p, point3& n,
                                                 int32_t surface, float& reach);

}  // namespace hf::geometry
