// Listings and definitions of the second common set that live in the merged
// model, offered in every phase: the parts (pinf, pinfo), the 3D curves
// (cdinfo), the surfaces (sdinfo), the node sets and the sliding interfaces.
#pragma once

#include <string>

#include "commands/command_tables.h"

namespace hf::commands {

handled_code part_contents_command(command_context& cc, const std::string& keyword);
handled_code curve_listing_command(command_context& cc, const std::string& keyword);
handled_code surface_listing_command(command_context& cc, const std::string& keyword);

// Node sets (nsetinfo, nsetc, delnset) and sliding interfaces (sid, siinfo).
handled_code node_set_listing_command(command_context& cc, const std::string& keyword);
handled_code node_set_comment_command(command_context& cc, const std::string& keyword);
handled_code node_set_deletion_command(command_context& cc, const std::string& keyword);
handled_code sliding_interface_definition_command(command_context& cc, const std::string& keyword);
handled_code sliding_interface_listing_command(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
