// Point readers of the command input: a point given in a named coordinate
// system (rt, cy, sp) or picked by its identifier among the stored points of
// the 3D curves and surface definitions (pt). Used by the control phase, the
// part phase and the curve definitions.
#pragma once

#include <cstdint>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::merge {

// The counts of the tables that point identifiers name; the records and
// points are read from the work space (surface_table, surface_index, curve3d_records, curve3d_points).
struct point_source_tables {
  int32_t surface_count = 0;
  int32_t curve3d_count = 0;
};

// Status of read_point_by_coord_option.
inline constexpr int point_read = 0;
inline constexpr int point_identifier_refused = 1;  // pt: the identifier was refused (reported)
inline constexpr int point_input_ended = 2;
inline constexpr int point_option_unknown = 3;      // reported with an input error

// read_point_by_coord_option
//
// " coordinate option (rt,cy,sp,pt):" then
//   rt  " x-coordinate:", " y-coordinate:", " z-coordinate:"
//   cy  " radial coordinate:", " angular coordinate:" (degrees), " z-coordinate:"
//   sp  " radial coordinate:", " angular coordinate:", " azimuthal coordinate:"
//   pt  read_point_identifier
// x, y, z change only when a point was read.
[[nodiscard]] int read_point_by_coord_option(run::command_io& io, const run::work_space& ws,
                                             const point_source_tables& tables, float& x, float& y, float& z);

// read_point_identifier
//
// " surface or curve point identifier:" c.i (point i of 3D curve c, 0 the
// last) or s.i.j (grid point (i, j) of surface s, 0 the last of its range;
// on a polygon surface corner j of polygon i). Returns 0 with the point, or 1
// when the input ended or the identifier was refused (its message and an
// input error). A surface without stored points is refused with " error -
// surface has no stored points".
[[nodiscard]] int read_point_identifier(run::command_io& io, const run::work_space& ws,
                                        const point_source_tables& tables, float& x, float& y, float& z);

}  // namespace hf::merge
