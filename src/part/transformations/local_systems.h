// Local coordinate systems: the run's table of numbered systems, each an
// origin and three axes, defined by lsys and listed by lsysinfo.
//
// local_system_record: 13 reals a system in ws_slot::local_systems, system n
// at words 13(n - 1) + 1 to 13n.
//   WORD   CONTENT
//   1-3    origin x, y, z (the translation of the defining transformation)
//   4-12   its matrix R column by column: row 1 of R is the local x axis,
//          row 2 the local y axis, row 3 the local z axis (global coordinates)
//   13     not used
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr int local_system_words = 13;
inline constexpr std::string_view no_local_systems_message =
    " warning - there are no local coordinate systems to display";

// lsysinfo
//
// With count systems (those the table holds whole): " LOCAL COORDINATE
// SYSTEMS", "   format - origin/first axis/second axis", then for each
// system in order an empty line and its origin, x axis and y axis, each
// " label = (" with three reals in 12 columns and 5 decimals separated by
// " , " and a closing ")". With none: no_local_systems_message.
void list_local_systems(run::command_io& io, const run::work_space& ws, int32_t count);

// The twelve words of a system as the table holds them: the origin, then the
// matrix R column by column (rows of R the local x, y and z axes).
struct local_system_definition {
  std::array<float, 3> origin{};
  std::array<float, 9> matrix{};
};
// The matrix words of a system with the given unit axes.
[[nodiscard]] std::array<float, 9> matrix_of_axes(const std::array<float, 3>& ex, const std::array<float, 3>& ey,
                                                  const std::array<float, 3>& ez);

// find_local_system: the number of the first of the count systems (those the
// table holds whole) whose twelve words equal the given ones exactly, origin
// first; -1 when none does.
[[nodiscard]] int32_t find_local_system(const run::work_space& ws, int32_t count, const local_system_definition& s);

// add_local_system: appends the system as number count + 1 (the table grows
// by one record; word 13 is 0) and raises count; returns the new number, or
// -1 with nothing changed when the work space cannot grow.
[[nodiscard]] int32_t add_local_system(run::work_space& ws, int32_t& count, const local_system_definition& s);

}  // namespace hf::part
