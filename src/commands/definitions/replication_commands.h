// Replication commands of the second common set: the level definitions
// (lev), the stack of active levels (pslv, pplv), the steps of material and
// sliding-interface numbers from copy to copy (gmi, gsii, lmi, lsii) and the
// global and local transformation tables (gct, lct).
#pragma once

#include <string>

#include "commands/command_tables.h"

namespace hf::commands {

handled_code push_level_command(command_context& cc, const std::string& keyword);
handled_code pop_level_command(command_context& cc, const std::string& keyword);
handled_code level_command(command_context& cc, const std::string& keyword);
// gmi | gsii | lmi | lsii  value: the row names the increment (increment_row).
enum class increment_row : int32_t { global_material = 0, global_slide = 1, local_material = 2, local_slide = 3 };
handled_code increment_command(command_context& cc, const std::string& keyword, int32_t which);
handled_code global_transformation_command(command_context& cc, const std::string& keyword);
handled_code local_transformation_command(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
