// Terminal help: the console's own answer to "help WORD" without windows.
#include "app/terminal_help_hooks.h"

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "run/messages/messages.h"
#include "ui/command_window/menu_help_lookup.h"
#include "ui/phase/window_startup.h"

namespace hf::app {

// Hooks the console's typed lines. The lookup gathers its whole answer, from the program's folder
// and the current phase word, before any of it is written; false hands back a line it did not
// answer.
void install_terminal_help_hook(commands::command_context& cc) {
  cc.run.io.hooks.serve_typed_line = [](run::command_io& io, const std::string& line) {
    std::vector<std::string> help;
    if (!ui::answer_typed_help(line, ui::program_folder_of(platform::get_argument(0)), io.phase_word, help))
      return false;
    for (const std::string& h : help) run::write_message(io, h);
    return true;
  };
}

}  // namespace hf::app
