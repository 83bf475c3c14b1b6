// Model settings of the second common set.
#include "commands/model_settings_commands.h"

#include "run/input/keyword_reader.h"

namespace hf::commands {

handled_code element_order_command(command_context& cc, const std::string& keyword) {
  cc.run.settings.element_order = run::keyword_is(keyword, "quadrati") ? 2 : 1;
  return handled_code::taken;
}

}  // namespace hf::commands
