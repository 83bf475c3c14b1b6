// The start of a part: reads the part command, runs the part's own command
// loop to its end and adds the part to the model.
#pragma once

#include <string>

#include "commands/command_context.h"

namespace hf::commands {

// start_part(keyword, leave)
//
// keyword is the part keyword that opened the part ("block", "cylinder", ...).
// leave becomes 1 when the run was ended from inside the part.
void start_part(command_context& cc, const std::string& keyword, int& leave);

}  // namespace hf::commands
