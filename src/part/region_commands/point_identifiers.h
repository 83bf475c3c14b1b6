// Point identifiers: a word of two or three whole numbers joined by "."
// names a stored point of the geometry. curve.point is a point of a 3D
// curve; surface.first.second a grid point of a surface, a corner of a
// polygon of a polygon surface (types 24 and 61), or on a trimmed surface
// (types 27 and 28) a grid point or, for a first number above the grid's
// rows, a corner of a trimming triangle. 0 stands for the last of its range.
//
// Stored data of surface n (its header word 3 gives the position p; data
// word w is element p + w of ws_slot::surface_index; counts are reals, read by adding 0.5
// and truncating):
//   grid      w1 NI, w2 NJ; x of point (i, j) at w(26 + (j-1) NI + i), y at
//             that word plus NI NJ, z plus 2 NI NJ
//   polygon   w1 number of polygons, w9 number of nodes NN, w10 (integer) the
//             position q of the node coordinates; w(26 + 4(I-1) + J) (integer)
//             node v at corner J of polygon I, at elements q + v, q + NN + v,
//             q + 2 NN + v
//   trimmed   w1 NI, w2 NJ, w21 NT extra points, w22 NTRI triangles; with
//             Ntot = NI NJ + NT, point m at w(34 + m), w(34 + Ntot + m),
//             w(34 + 2 Ntot + m); then (NI NJ - 1) / 32 + 1 mask words and 9
//             integer words a triangle, the first three its corners' extra
//             point numbers v (point m = NI NJ + v)
// A 3D curve's point p lies at words s + 3(p-1) + 1 to s + 3p of ws_slot::curve3d_points,
// s its record's word 4.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::part {

// The counts of the surface and 3D curve tables that point identifiers name;
// their records and points are read from the work space (surface_table, surface_index, curve3d_records, curve3d_points).
struct point_identifier_tables {
    int32_t surface_count = 0;
    int32_t curve3d_count = 0;
};

// The point an identifier names. A malformed or out-of-range identifier, a
// surface without stored points (" error - surface definition has no stored
// points"), and a point outside the stored arrays (" error - point
// identifier names no stored point") are refused with their message and an
// input error; false then, point unchanged.
[[nodiscard]] bool find_identified_point(const run::work_space& ws, run::command_io& io,
                                         const point_identifier_tables& tables, std::string_view identifier,
                                         std::array<float, 3>& point);

}  // namespace hf::part
