// A 3D curve projected onto one surface definition: the projection point by
// point with midpoints added wherever the projected polyline leaves the
// surface by more than a tolerance, the ends cut back by bisection where the
// curve runs off a bounded surface, and the smoothing of a projected curve
// on the surface.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/projection/surface_entries.h"

namespace hf::geometry {

enum class curve_projection_status : int32_t {
  done = 0,
  no_room = 1,        // the output would not fit in the room the scratch area can give
  not_projected = 2,  // a point failed, or no point of the curve projected at all
  no_points = 3,
  no_surface = 4,
};

// The room of the output in points: cap, and the call that asks for more
// (false when the scratch area cannot give `needed` points; unset: never).
struct projection_room {
  int64_t cap = 0;
  std::function<bool(int64_t needed, int64_t& cap)> grow;
};

// Projects the source points (x, y, z triples) onto surface s into out,
// with the length tolerance h = D 5e-5 / accuracy (D the diagonal of the
// source box, 1 when it is 0). The source is never changed.
[[nodiscard]] curve_projection_status project_curve_to_surface(const projection_context& ctx, int32_t s,
                                                               const std::vector<float>& source, float accuracy,
                                                               projection_room& room, std::vector<float>& out);

// Moves the interior points of the polyline (x, y, z triples) onto the
// surface at their arc-length fraction of the chord between their
// neighbours, in red-black sweeps (at most twice relaxations of them), stopping
// after an even sweep that moved nothing; a point stays when its chord
// point lies within tolerance times its shorter segment of the surface and
// of the point.
void smooth_curve_on_surface(const projection_context& ctx, int32_t relaxations, float tolerance, int32_t s,
                             std::vector<float>& points);

}  // namespace hf::geometry
