// The two command sets that every phase offers a keyword to before it looks
// at its own keywords: the first set (picture and part defaults, tolerances,
// coordinate order, densities, parameters, the desk calculator and the
// routing of the solver commands) and the second set (definitions, settings,
// annotations, IGES files, listings and the geometric calculator).
#pragma once

#include <cstdint>
#include <string>

#include "commands/command_context.h"
#include "commands/handled_code.h"
#include "merge/picture_table/picture_parameters.h"

namespace hf::commands {

// run_common_commands_a(keyword)
//
// The first set, offered by the control phase only. keyword: 8 characters,
// blank-padded, as read_keyword gives it. Returns taken when one of the set's
// commands or a solver reader took the keyword (also when it then failed: its
// message is written and report_input_error called), else not_taken.
[[nodiscard]] handled_code run_common_commands_a(command_context& cc, const std::string& keyword);

// set_merge_picture_option: "set" of the merge phase
//
// The shared picture options of set with the merge phase's own: part colours
// (into pictures), the printer resolution, and the lighting of the shaded
// pictures (through cc.picture_hooks).
void set_merge_picture_option(command_context& cc, merge::merge_picture_settings& pictures);

// run_common_commands_b(keyword, surface_use)
//
// The second set, offered by every phase. A keyword that none of its commands
// takes is offered to the 3D curve commands; not_taken when they do not take
// it either. surface_use: 1 when a redefined surface is used by a region of
// the current part, else 0.
[[nodiscard]] handled_code run_common_commands_b(command_context& cc, const std::string& keyword,
                                                 int32_t& surface_use);
// The same for a caller that does not read surface_use.
[[nodiscard]] handled_code run_common_commands_b(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
