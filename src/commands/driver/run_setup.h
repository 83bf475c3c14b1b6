// Run set-up: the banner, the command file and the scratch files of a run,
// and the fixed state every run starts from.
#pragma once

#include <string>
#include <string_view>

#include "run/run_context.h"

namespace hf::commands {

// The version line of the banner and of "-v".
std::string version_line();
// The maker's notice that follows it.
std::string_view notice_line();
// text and a newline on standard output.
void print_line(std::string_view text);

// Prints the banner, opens the command file and the scratch files. A blank
// name takes standard input as the command file when it is not a terminal and
// the windows are off; otherwise commands come from the console. Only a
// regular file or a FIFO opens as a command file. A failure ends the run.
void open_run_files(run::run_context& rc, std::string_view command_file);
// The scratch files of a run (units 7-9, 14-18 and 28). A failure is reported
// and ends the run.
[[nodiscard]] bool open_scratch_units(run::run_context& rc);

// Puts the run's fixed state in place: tables, start arrays, constants,
// state words. False when the work space ran out (the run has then ended).
[[nodiscard]] bool set_up_run(run::run_context& rc);
[[nodiscard]] bool set_up_run_state(run::run_context& rc);

}  // namespace hf::commands
