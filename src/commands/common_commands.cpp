// The common command sets. Their commands arrive with the parameter and
// definition commands; until then neither set takes a keyword, so every
// keyword reaches the phase loop's own tests.
#include "commands/common_commands.h"

namespace hf::commands {

handled_code run_common_commands_a(command_context&, const std::string&) {
  return handled_code::not_taken;
}

handled_code run_common_commands_b(command_context&, const std::string&) {
  return handled_code::not_taken;
}

}  // namespace hf::commands
