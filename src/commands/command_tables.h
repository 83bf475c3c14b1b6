// The keyword tables of the common command sets, for the sets themselves and
// for the tests that walk them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/handled_code.h"
#include "run/input/keyword_rows.h"

namespace hf::commands {

struct solver_reader_set;

// A row of the second set: the command's handler with its argument.
using command_row = run::keyword_row<command_context, handled_code>;
using command_handler = command_row::handler_type;

// What the first set's rows reach: the command context and the solver
// readers its two routing rows offer keywords to.
struct first_set_context {
  command_context& cc;
  const solver_reader_set& readers;
};
using first_set_row = run::keyword_row<first_set_context, handled_code>;

// A command that takes the context and the keyword only.
template <handled_code (*command)(command_context&, const std::string&)>
handled_code plain(command_context& cc, const std::string& keyword, int32_t) {
  return command(cc, keyword);
}

std::span<const first_set_row> common_commands_a_table();
std::span<const command_row> common_commands_b_table();

}  // namespace hf::commands
