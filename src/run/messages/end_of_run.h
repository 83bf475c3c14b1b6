// End of a run: closes the run's units (deleting scratch files and a
// temporary copy of the command file, never the user's own file), prints the
// summary of output files, errors and warnings with the termination line, and
// stops the program or hands the end to hooks.on_run_end.
#pragma once

#include "run/command_io.h"

namespace hf::run {

inline constexpr int end_normal = 1;
inline constexpr int end_error = 2;

// code 1 normal end, 2 error end. Sets run_ended and exit_status (0 after a
// normal end that counted no error, else 1); from then on every reader returns 1 at
// once. With the windows on an error end stops the program; with the windows
// off hooks.on_run_end is called with the exit status (when set) and end_run
// returns.
void end_run(command_io& io, int code);

}  // namespace hf::run
