// The expression commands of the first common command set: "para" defines
// named parameters and "dc", the desk calculator, evaluates the rest of its
// line and shows the value.
#include "commands/command_sets/expression_commands.h"

#include "commands/command_context.h"
#include "expr/desk_calculator.h"

namespace hf::commands {

// para  name value  name value ... ;
handled_code define_parameters(command_context& cc, const std::string&) {
  expr::read_parameter_pairs(cc.run.io, cc.expressions, false);
  return handled_code::taken;
}

// dc  expression
handled_code run_desk_calculator(command_context& cc, const std::string&) {
  expr::run_desk_calculator(cc.run.io, cc.expressions, expr::calculator_layout::leading_digit);
  return handled_code::taken;
}

}  // namespace hf::commands
