// The point of an expression-defined (function) surface nearest to a given
// point, with the two parameter derivatives and the normal there: the
// stored grid gives the start, the surface's own expressions refine it.
#pragma once

#include <cstdint>

#include "expr/expression_state.h"
#include "geometry/projection/surface_projection.h"

namespace hf::geometry {

struct expression_surface_frame {
  point3 point{};  // in: the point to project; out: the surface point
  point3 u_derivative{};
  point3 v_derivative{};
  point3 normal{};
};

// Finds the nearest point of function surface n to frame.point. A number
// that names no function surface is refused (" error - pjdir works only on
// function surfaces", an input error). Returns 0 with the frame filled; any
// other value (refused, a stored block that cannot be read, or a refinement
// that did not settle) leaves the frame as it was and prints nothing more.
[[nodiscard]] int32_t locate_point_on_function_surface(const projection_context& ctx, expr::expression_state& st,
                                                       int32_t n, expression_surface_frame& frame);

}  // namespace hf::geometry
