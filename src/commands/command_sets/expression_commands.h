// The expression commands of the first common command set.
#pragma once

#include <string>

#include "commands/command_sets/common_commands.h"

namespace hf::commands {

// para  name value  name value ... ;
//
// Defines or redefines parameters (kind "b") until ";". A failed read or a
// full parameter table ends the command; the parameters before it stay.
[[nodiscard]] handled_code define_parameters(command_context& cc, const std::string& keyword);

// dc  expression
//
// The desk calculator: the rest of the line is the expression, evaluated and
// shown as " = " and its value in the layout 1P E13.6. Its errors are
// messages only (no input-error report): dc never ends a run.
[[nodiscard]] handled_code run_desk_calculator(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
