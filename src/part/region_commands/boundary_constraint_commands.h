// Boundary constraint commands: b, bi, lb and lbi fix degrees of freedom of
// the nodes of a region in the global or a local coordinate system, and
// read_constraint_flags reads their six options (also for the merge phase).
//
// Record of region list 3 (boundary_conditions): 15 fields.
//   FIELD  CONTENT
//   1-6    the region, ascending (reduced indices)
//   7-12   flags dx, dy, dz, rx, ry, rz: 1 fixed, 0 free, 3 not given
//   13     constraint_frame: 1 global (b, bi), 2 local system (lb, lbi)
//   14     local system number (lb, lbi)
//   15     not set (0)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int boundary_record_fields = 15;
inline constexpr int32_t flag_not_given = 3;

enum class constraint_frame : int32_t { global = 1, local = 2 };

using constraint_flags = std::array<int32_t, 6>;  // dx, dy, dz, rx, ry, rz

// dx | dy | dz | rx | ry | rz  0|1  ...  ;
//
// Reads options until ";" into flags (all 3 first; the last value of an
// option counts). Returns 0 at ";"; 1 when the command must be dropped: a
// flag other than 0 or 1 (" error - illegal displacement of rotation flag"),
// an unknown option (" error - illegal boundary constraint option"), both
// reported as input errors, or the input ended.
[[nodiscard]] int32_t read_constraint_flags(run::command_io& io, constraint_flags& flags);

// b | lb  imin jmin kmin imax jmax kmax  [system]  options ;
// bi | lbi  i-progression j-progression k-progression  [system]  options ;
//
// Stores one record of region list 3 per region. The keyword picks the frame
// (a leading "l": local) and the form (a trailing "i": progression). Returns
// 0 when stored; otherwise nothing is stored (1, or the reader's status).
[[nodiscard]] int32_t parse_b_command(region_list_context ctx, run::command_io& io, std::string_view keyword);

}  // namespace hf::part
