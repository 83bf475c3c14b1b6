// The piece commands of 3D curves that read surfaces or other curves: the
// edge of a surface (se, sdedge), a curve projected onto a surface (projcur,
// pscur), the piece between two point identifiers (contour) and the copy of
// another curve (cpcd, and cpcds for each curve its control-phase command
// lists).
#pragma once

#include <cstdint>

#include "geometry/curves_3d/curve_segment_support.h"

namespace hf::geometry {

// The tracers' point buffer: the surface store beyond its first 5000 words.
inline constexpr int64_t tracer_scratch_offset_words = 5000;

// Handlers: true when the piece is in c.points for the common storing steps;
// false after an error, the end of the input, or (se) once the edge is
// stored, since a surface edge is joined without a transformation.
bool surface_edge_piece(piece_command& c);       // se, sdedge
bool projected_curve_piece(piece_command& c);    // projcur
bool smoothed_projected_piece(piece_command& c); // pscur
bool contour_piece(piece_command& c);            // contour
bool copied_curve_piece(piece_command& c);       // cpcd
// cpcds: reads nothing; the curve to copy is c.copy_source and the storing
// steps take defs.copy_transformation. The errors on the curve to copy (of
// cpcd too) set defs.command_status to 3.
bool listed_copy_piece(piece_command& c);        // cpcds

}  // namespace hf::geometry
