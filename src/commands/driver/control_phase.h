// The control phase: the top command loop of a run, prompt " control>".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace hf::commands {

// run_control_phase(keyword, leave)
//
// keyword: the pending keyword handed over by the merge phase (blank on the
// first entry); a part keyword in it starts that part at once. Returns when
// "merge" is read (leave untouched) or with leave 1 when the run is over.
void run_control_phase(command_context& cc, std::string& keyword, int& leave);

// The keywords this loop acts on itself (the part keywords, "merge" and ";"),
// besides those it offers the common command sets.
std::span<const std::string_view> control_phase_keywords();

}  // namespace hf::commands
