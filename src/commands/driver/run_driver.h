// The run driver: one run of commands from start to end, and the driver of
// the runs of a process.
#pragma once

#include <cstdint>
#include <string_view>

#include "commands/command_context.h"

namespace hf::commands {

// Runs the program: without windows, the one command file of the command line
// (standard input when there is none) as one run. Returns the exit status.
int demonstration_driver(command_context& cc);

// One run with the given command file. Blank: commands come from standard
// input, read as a command file when it is not a terminal and the windows are
// off, else from the console.
void run_driver(command_context& cc, std::string_view command_file);

// The work-space size in words: "len=" on the command line, else the
// MemoryLen option, else 5,000,000 words. An invalid "len=" is warned about.
int64_t get_work_space_size();

// Sets windows_enabled from "-nogui"; "-v" prints the version and ends the
// program; more than one command file on the command line ends it with status 1.
void read_command_line_options(run::run_context& rc);

// A claim the work space cannot meet: the " error - too much memory
// requested" lines with the words in use and asked for, then the end of the
// run with an error. The work space's on_exhausted hook.
void report_work_space_exhausted(run::run_context& rc, int64_t words_in_use, int64_t words_requested);

// Returns every counter and table of the run to its start value.
void restore_run_start_state(command_context& cc);

}  // namespace hf::commands
