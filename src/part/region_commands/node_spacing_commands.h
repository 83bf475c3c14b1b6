// Node spacing commands: how the nodes are spaced along the index lines of a
// region in one direction. res (a ratio between neighbouring elements), as
// (the size of the first or the last element) and das (both end sizes)
// write region list 12; drs (two ratios) and nds (a nodal density function)
// write region list 22. Each command splits its region into the index lines
// of the chosen direction and stores one record a line, under one history
// entry holding the whole region. res also writes its ratio at once into
// the edge-ratio arrays.
//
// Record of region list 12: 10 fields.
//   FIELD  CONTENT
//   1-6    one index line: the region's range in the line's direction, one
//          index in each other direction (reduced indices)
//    7     res: the ratio (real > 0); as: the element size (real), negated
//          for the last element; das: the first element's size (real)
//    8     direction: 1 i, 2 j, 3 k
//    9     kind: 1 res, 2 as, 3 das
//   10     das: the last element's size (real); otherwise not set
//
// Record of region list 22: 12 fields.
//   FIELD  drs (kind 1)          nds (kind 2)
//   1-6    one index line        one index line
//    7     first ratio (real)    0
//    8     second ratio (real)   0
//    9     1                     2
//   10     0                     nodal density function number (integer >= 1)
//   11     direction: 1 i, 2 j, 3 k
//   12     not set
//
// Edge-ratio arrays, work-space ws_slot::edge_ratios: the i, j and k sections of
// N = ni * nj * nk reals each (ni, nj, nk the reduced counts), section d from
// word (d - 1) N + 1; the entry of reduced node (i, j, k) at
// (i - 1) + ni ((j - 1) + nj (k - 1)) of its section holds the ratio of the
// edge that starts there in that direction. A two-dimensional part has the
// i and j sections only.
#pragma once

#include <cstdint>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int spacing_function_record_fields = 12;

// res  imin jmin kmin imax jmax kmax  i|j|k  ratio
//
// Stores one list 12 record (kind 1) a line and writes the ratio into the
// edge-ratio section of the direction for every edge of the region along it
// (the entries held by ws_slot::edge_ratios; others are left). A single node is refused
// (" error - cannot interpolate 1 element"), as are a direction other than
// 1, 2, 3, i, j, k, a ratio not above 0 and a ratio whose powers over the
// line's elements (of the given element order) leave the single precision
// reals. A ratio that makes the shortest element less than 1e-6 of the line
// is stored with a warning. Returns 0 when stored, 1 otherwise (nothing
// stored, no ratio written).
[[nodiscard]] int32_t parse_res_command(region_list_context ctx, run::command_io& io, int32_t element_order = 1);

// as   imin jmin kmin imax jmax kmax  i|j|k  0|1  thickness
// das  imin jmin kmin imax jmax kmax  i|j|k  first-thickness  last-thickness
//
// Stores one list 12 record (kind 2 or 3) a line. A single node (" error -
// cannot interpolate 1 elemet"), an option other than 0 or 1, and a
// thickness not above 0 are refused. Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_as_command(region_list_context ctx, run::command_io& io, std::string_view keyword);

// drs  imin jmin kmin imax jmax kmax  i|j|k  first-ratio  second-ratio
// nds  imin jmin kmin imax jmax kmax  i|j|k  function-number
//
// Stores one list 22 record a line. A single node (" error - cannot
// interpolate 1 node"), a ratio not above 0 and a function number below 1
// are refused. Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_spacing_function_command(region_list_context ctx, run::command_io& io,
                                                     std::string_view keyword);

}  // namespace hf::part
