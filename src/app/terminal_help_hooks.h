// Terminal help: "help WORD" typed at a terminal without windows is answered
// from the phase menu files beside the executable.
#pragma once

#include "commands/command_context.h"

namespace hf::app {

void install_terminal_help_hook(commands::command_context& cc);

}  // namespace hf::app
