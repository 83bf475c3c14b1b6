// The corner check of ckl: warns at every inner point of a 2D curve where the
// polyline turns by at least a given angle.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/curves_2d/curve_2d_store.h"
#include "run/command_io.h"

namespace hf::geometry {

// Warns " warning - curve n at node k has an angle of a degrees" at each
// inner point k whose turning angle has a cosine at most cos_limit. Points
// are (x, y) pairs. Zero-length segments are passed over (the corner is
// measured across them); the first direction is that of the first segment of
// non-zero length, so an all-coincident curve gives no warning.
void check_polyline_angles(run::command_io& io, std::span<const point_2d> points, int32_t curve, float cos_limit,
                           float degrees_to_radians);

// The same for each 2D curve first..last of at least 3 points.
void check_2d_curve_angles(run::command_io& io, run::work_space& ws, curve_2d_state& st, int32_t first,
                           int32_t last, float cos_limit, float degrees_to_radians);

}  // namespace hf::geometry
