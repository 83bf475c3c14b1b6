// Listings of the second common set, offered in every phase: the parts of
// the model (pinf, pinfo), the 3D curves (cdinfo) and the surfaces (sdinfo).
#pragma once

#include <string>

#include "commands/command_tables.h"

namespace hf::commands {

handled_code part_contents_command(command_context& cc, const std::string& keyword);
handled_code curve_listing_command(command_context& cc, const std::string& keyword);
handled_code surface_listing_command(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
