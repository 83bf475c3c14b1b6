// Geometry import options of the second common set: how trimmed IGES surfaces
// of particular CAD systems are treated (proe, catia, unigraf, igesfx), the
// trimming switch and work limits (trimming, ltrim, npll), the accuracy level
// of iterative geometry (accuracy) and the edge file of the 2D curve commands
// (edgefile). Each command reads one value, checks it and stores it; the
// geometry readers act on the values later. Every command returns taken.
#pragma once

#include <cstdint>
#include <string>

#include "commands/command_tables.h"
#include "run/command_io.h"
#include "run/settings/geometry_import_options.h"

namespace hf::commands {

inline constexpr int32_t edge_file_unit = 33;
inline constexpr int32_t max_catia_option = 31;

// proe  on | 118 | off
//
// State word 20 := 1, 2 or 0; any other word is an illegal option.
handled_code proe_option_command(command_context& cc, run::geometry_import_options& options, const std::string& keyword);

// catia  n      (0 to 31, state word 24)
handled_code catia_option_command(command_context& cc, run::geometry_import_options& options, const std::string& keyword);

// igesfx  n     (0 or 1, iges_repair_option)
handled_code iges_repair_command(command_context& cc, run::geometry_import_options& options, const std::string& keyword);

// unigraf  n    (any integer, state word 31)
handled_code unigraf_option_command(command_context& cc, run::geometry_import_options& options,
                                    const std::string& keyword);

// ltrim  n      (any integer, state word 23: the maximum trimming space)
handled_code trimming_space_command(command_context& cc, run::geometry_import_options& options,
                                    const std::string& keyword);

// trimming  on | off
//
// State word 22 := 0 for "on", 1 for "off".
handled_code trimming_switch_command(command_context& cc, run::geometry_import_options& options,
                                     const std::string& keyword);

// npll  n       (any integer, polygon_list_limit)
handled_code polygon_list_limit_command(command_context& cc, run::geometry_import_options& options,
                                        const std::string& keyword);

// accuracy  a
//
// a must be above 0; otherwise a message only (the run goes on) and the
// level in force stays.
handled_code accuracy_command(command_context& cc, run::geometry_import_options& options, const std::string& keyword);

// edgefile  name
//
// Closes the edge file open on unit 33, then opens the named file there (it
// must exist). A failed open is an input error; no edge file is open then.
handled_code edge_file_command(command_context& cc, run::geometry_import_options& options, const std::string& keyword);

// Opens the named edge file on unit 33 after closing any earlier one; the
// work of "edgefile" once its name is read. True when the file is open.
[[nodiscard]] bool open_edge_file(run::command_io& io, run::geometry_import_options& options, const std::string& name);

}  // namespace hf::commands
