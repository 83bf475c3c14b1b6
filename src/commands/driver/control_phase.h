// The control phase: the top command loop of a run, prompt " control>".
#pragma once

#include <string>

#include "commands/command_context.h"

namespace hf::commands {

// run_control_phase(keyword, leave)
//
// keyword: the pending keyword handed over by the merge phase (blank on the
// first entry); a part keyword in it starts that part at once. Returns when
// "merge" is read (leave untouched) or with leave 1 when the run is over.
void run_control_phase(command_context& cc, std::string& keyword, int& leave);

}  // namespace hf::commands
