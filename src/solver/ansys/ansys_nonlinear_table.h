// The ANSYS nonlinear table command "ansynl": one group of constants (mp,
// src, pla, crp, cmd, emp, sec) of a material's nonlinear table, read into a
// 400-word scratch table and merged into ws_slot::ansys_nonlinear_tables.
//
// ws_slot::ansys_nonlinear_tables: tables of 400 REAL words, in the order
// their identifiers first appeared; word j (1 to 399) the constant of
// location j (undefined_real when never given), word 400 the identifier
// (the material number; 1 for the magnetic sources).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/run_context.h"

namespace hf::solver {

inline constexpr int ansys_table_words = 400;
using ansys_scratch_table = std::array<float, ansys_table_words>;

// ansynl  group  ...: reads one group and stores it; an abandoned command
// stores nothing.
void read_ansys_nonlinear_command(run::run_context& rc);

// The location of a word "nl" followed by 1 to 5 digits and a blank; false
// for any other word.
[[nodiscard]] bool parse_nl_location(const std::string& word, int32_t& location);

// Merges the scratch table into the stored table of the identifier (words
// given replace, the others stay), or appends it as a new table. False when
// the work space ran out.
[[nodiscard]] bool store_ansys_nonlinear_table(run::work_space& ws, const ansys_scratch_table& t, int32_t identifier);

}  // namespace hf::solver
