// The twsurf piece of the 3D curve command: a piece on the curve where two
// surface definitions meet, traced from typed points near it.
#pragma once

#include <cstdint>

#include "geometry/curves_3d/curve_segment_support.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// twsurf  s1 s2  x y z  x y z ...  ;
//
// Traces the curve from the first typed point to the last (at least two)
// and leaves its points in c.points. An irregular intersection leaves the
// typed points there after two warnings. False after an error (fewer than
// two points, a surface not defined, a trace that does not fit in the work
// space) or the end of the input: nothing is stored.
bool intersection_curve_piece(piece_command& c);

// Whether the scratch area of the surface store can be made `words` long
// without exhausting the work space.
[[nodiscard]] bool surface_store_can_hold(const run::work_space& ws, int64_t words);

}  // namespace hf::geometry
