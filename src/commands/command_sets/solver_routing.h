// Solver command routing: the stretch of the first common command set that
// chooses a solver code from the selector keywords and offers keywords to
// the material and option readers of the code in state word 17, then to the
// output-format command.
//
// The readers are given as a solver_reader_set so that a test can put
// recording readers in their place; the program uses standard_solver_readers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_sets/common_commands.h"
#include "run/run_context.h"
#include "solver/options/analysis_option_blocks.h"

namespace hf::commands {

// A reader of the solver subsystems: true when it took the keyword.
using solver_keyword_reader = bool (*)(run::run_context& rc, const std::string& keyword);
// The same for a reader of the program's analysis option blocks.
using solver_option_reader = bool (*)(run::run_context& rc, solver::analysis_option_state& options,
                                      const std::string& keyword);

// A reader and the solver codes it serves (unused places 0). A row has one
// of the two readers.
struct coded_reader {
  std::array<int32_t, 3> codes;
  solver_keyword_reader reader;
  solver_option_reader option_reader = nullptr;
};

struct solver_reader_set {
  bool (*define_2d_curve)(command_context& cc);  // reads current_command_keyword
  std::span<const coded_reader> material_readers;
  std::span<const coded_reader> option_readers;
  solver_keyword_reader read_output_format;
};

// A selector keyword and the solver code it puts in state word 17.
struct solver_selector {
  std::string_view keyword;
  int32_t code;
  bool ends_command;  // the selector takes the keyword: no reader is offered it
};

// Offers the keyword in current_command_keyword to the 2D curve commands;
// true when they took it.
bool offer_to_2d_curves(command_context& cc);
// The same for a keyword of a part-phase loop, which is copied there first.
bool offer_to_2d_curves(command_context& cc, const std::string& keyword);

const solver_reader_set& standard_solver_readers();
std::span<const solver_selector> solver_material_selectors();
std::span<const solver_selector> solver_option_selectors();

// The row of rows that serves code; null when none does.
const coded_reader* find_coded_reader(std::span<const coded_reader> rows, int32_t code);

// Offers the keyword to the reader of the code in state word 17 among rows;
// true when it took it.
[[nodiscard]] bool offer_to_coded_reader(command_context& cc, std::span<const coded_reader> rows,
                                         const std::string& keyword);

// Steps before "mate": a material selector sets its code ("fluemats" and
// "flowmats" end there); then the keyword is copied into
// current_command_keyword and offered to the 2D curve commands and to the
// material reader of the code in state word 17.
[[nodiscard]] handled_code route_solver_materials(command_context& cc, const std::string& keyword,
                                                  const solver_reader_set& readers);

// Steps after "mate": an option selector sets its code and ends the command;
// then the keyword is offered to the option reader of the code in state
// word 17 and to the output-format command.
[[nodiscard]] handled_code route_solver_options(command_context& cc, const std::string& keyword,
                                                const solver_reader_set& readers);

// run_common_commands_a with the readers given.
[[nodiscard]] handled_code run_common_commands_a(command_context& cc, const std::string& keyword,
                                                 const solver_reader_set& readers);

}  // namespace hf::commands
