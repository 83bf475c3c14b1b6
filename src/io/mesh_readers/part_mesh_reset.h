// The small routines the mesh readers share: read_mesh_part_file reads the
// file name and the part's commands up to "endpart"; reset_part_mesh_arrays
// empties the work arrays of the part a reader filled; digits_to_dof_flags
// packs a NASTRAN freedom code (a string of the digits 1 to 6 given as an
// integer) into one word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::io {

// The words of a mesh part before its file is read: the file name (prompt
// file_prompt, trailing blanks cut), then keywords (prompt part_prompt) until
// "endpart", each other keyword refused with illegal_command. False when the
// part is dropped: "abort", a read that failed, or the end of the run.
[[nodiscard]] bool read_mesh_part_file(run::command_io& io, std::string_view file_prompt,
                                       std::string_view part_prompt, std::string_view illegal_command,
                                       std::string& name);

// Sets the part's node arrays (ws_slot::part_x to part_boundary), the region
// store, the face lines, line work, edge ratios, node value pairs, picture
// points and index attributes to length 0 and the part history to one word:
// the same arrays the release of a block part empties. False when the work
// space refused a length (shrinking never needs new words).
[[nodiscard]] bool reset_part_mesh_arrays(run::work_space& ws);

// Packed freedom word: the flag of freedom d (1 to 6) is worth 8 to the
// power d - 1, one octal digit a freedom.
//
// Code 0 packs to 0. Every decimal digit of a positive code sets the flag of
// its freedom; order and repetition do not matter. A negative code, or one
// with a digit 0, 7, 8 or 9, is refused: false, and packed is left alone.
[[nodiscard]] bool digits_to_dof_flags(int32_t code, int32_t& packed);

}  // namespace hf::io
