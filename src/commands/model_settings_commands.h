// Model settings of the second common set that the part phase reads.
#pragma once

#include <string>

#include "commands/command_tables.h"

namespace hf::commands {

// "quadrati" makes the elements of the parts that follow quadratic (node
// step 2), "linear" linear again.
handled_code element_order_command(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
