// The two command sets that every phase offers a keyword to before it looks
// at its own keywords.
#pragma once

#include <string>

#include "commands/command_context.h"

namespace hf::commands {

// The handled code of a command set.
enum class handled_code : int {
  not_taken = 0,        // not this set's keyword
  taken = 1,            // taken (also after an error)
  picture_changed = 2,  // taken, and a picture changed: an interactive part phase redraws
};

// The first set, offered by the control phase only.
[[nodiscard]] handled_code run_common_commands_a(command_context& cc, const std::string& keyword);
// The second set, offered by every phase.
[[nodiscard]] handled_code run_common_commands_b(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
