// The piece commands of 3D curves that read surfaces or other curves: the
// edge of a surface (se, sdedge), a curve projected onto a surface (projcur,
// pscur), the piece between two point identifiers (contour) and the copy of
// another curve (cpcd, and cpcds from the control phase).
#pragma once

#include <cstdint>

#include "geometry/curves_3d/curve_segment_support.h"

namespace hf::geometry {

// Handlers: true when the piece is in c.points for the common storing steps;
// false after an error, the end of the input, or (se) once the edge is
// stored, since a surface edge is joined without a transformation.
bool surface_edge_piece(piece_command& c);       // se, sdedge
bool projected_curve_piece(piece_command& c);    // projcur
bool smoothed_projected_piece(piece_command& c); // pscur
bool contour_piece(piece_command& c);            // contour
bool copied_curve_piece(piece_command& c);       // cpcd

// cpcds, for one listed curve: curve source copied into the current curve
// under the transformation the control-phase command read. Returns 0 when
// the copy went on (stored, or an error of the current curve), 3 after an
// error of the source curve.
[[nodiscard]] int32_t copy_listed_curve(run::run_context& rc, curve_3d_definitions& defs,
                                        expr::expression_state& expressions, curve_2d_state& curves_2d,
                                        int32_t source, const definition_transformation& t);

}  // namespace hf::geometry
