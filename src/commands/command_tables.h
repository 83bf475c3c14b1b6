// The keyword tables of the common command sets, for the sets themselves and
// for the tests that walk them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/handled_code.h"

namespace hf::commands {

using command_handler = handled_code (*)(command_context& cc, const std::string& keyword);

// Where the first set hands a keyword to the solver readers.
enum class routing_step {
  none,              // a keyword row
  solver_materials,  // material selectors, 2D curves, the solver's material reader
  solver_options,    // option selectors, the solver's option reader, the output format
};

// A row of a common command table, tried in order. A keyword row is taken
// when the keyword (its first eight characters, trailing blanks ignored)
// equals `keyword` exactly; a routing row is offered every keyword that
// reaches it.
struct command_row {
  std::string_view keyword;
  command_handler handler = nullptr;
  routing_step step = routing_step::none;
  bool refused_in_part_phase = false;  // the test fails while phase_word is 2
};

std::span<const command_row> common_commands_a_table();
std::span<const command_row> common_commands_b_table();

}  // namespace hf::commands
