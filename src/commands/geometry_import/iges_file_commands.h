// IGES file commands of the second common set: reading IGES files into the
// entity tables (igesfile, and the reading half of iges), the binary IGES
// cache (saveiges, useiges) and the display of IGES levels and groups (dlv,
// alv, rlv, dlvs, dgrp, agrp, rgrp).
#pragma once

#include <cstdint>
#include <string>

#include "commands/handled_code.h"
#include "io/iges/iges_binary_cache.h"
#include "io/iges/iges_reader_state.h"

namespace hf::commands {

struct command_context;

// The IGES state of a run: the reader's tables and the cache.
struct iges_command_state {
  io::iges_reader_state reader;
  io::iges_cache_state cache;
  void reset_for_run();
};

// Reads the named IGES file and appends its entities to the entity lists.
// Returns 0 with the number ranges the file added, 1 when it was not read
// (reported). The iges command calls it before it creates definitions.
[[nodiscard]] int read_iges_file_into_lists(command_context& cc, const std::string& name,
                                            io::iges_read_ranges& ranges);

// igesfile  name
handled_code iges_file_command(command_context& cc, const std::string& keyword);
// saveiges  name
//
// Writes the data of the IGES-made NURBS and IGES surface definitions and the
// IGES 3D curves to a new binary IGES cache.
handled_code save_iges_cache_command(command_context& cc, const std::string& keyword);
// useiges  name
handled_code use_iges_cache_command(command_context& cc, const std::string& keyword);

// dlv m / alv m / rlv m / dlvs list: show only, also show, hide a level.
handled_code iges_level_display_command(command_context& cc, const std::string& keyword);
// dgrp g / agrp g / rgrp g: show only, also show, hide a group's members.
handled_code iges_group_display_command(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
