// The IGES curve pieces of the 3D curve command (igc typed in a curve
// definition, igcs on behalf of the bulk IGES curve commands).
#pragma once

#include <cstdint>

#include "geometry/curves_3d/curve_segment_support.h"

namespace hf::geometry {

// Stores IGES curve s (1 to the curve count, else " error - IGES curve
// sequence number out of range") under t as a piece of the current curve.
bool store_iges_curve_piece(piece_command& c, int32_t s, const definition_transformation& t);

// igc  s  <transformation>: the piece is stored by the handler itself, which
// answers false so that the common storing steps do not run.
bool iges_curve_piece(piece_command& c);
// igcs: the number handed to the curve command, the bulk transformation.
bool iges_curve_sequence_piece(piece_command& c);

}  // namespace hf::geometry
