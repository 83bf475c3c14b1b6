// Include files: "include" and a file name insert that file's commands, up to
// ten levels deep, and the rest of the including line is read afterwards.
// Each name is asked of the demonstration store first; a name the store does
// not hold is opened from the file system.
#pragma once

#include "run/command_io.h"

namespace hf::run {

inline constexpr int include_open = 1;
inline constexpr int include_close = 0;

// mode 1: opens the INCLUDE file named by the next word of the input; mode 0:
// closes the current INCLUDE file at its end and restores the including line.
// Returns 0, or 1 when nothing was opened or no level was open.
[[nodiscard]] int chginfl(command_io& io, int mode);

// Closes every open INCLUDE level (input returns to the console).
void close_include_files(command_io& io);

}  // namespace hf::run
