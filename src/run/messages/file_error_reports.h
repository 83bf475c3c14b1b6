// File error reports: when a read, write, rewind or close of a unit fails,
// the caller hands over the unit and the status; the report says what is
// known of the unit, adds the system's description of the error and, on
// request, ends the run with error termination.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/command_io.h"

namespace hf::run {

// Fills text (80 characters, blank-padded) with the system's description of
// the last error, which is then cleared.
void get_last_error_text(std::string& text);

// stop != 0: end_run(2) after the report.
inline constexpr int end_run_after_report = 1;
void report_write_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_read_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_rewind_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_close_error(command_io& io, int32_t unit, int32_t status, int stop);

// The reason an output file could not be opened, indented as the reports
// above give it: the system's description of status when it is an error
// number (a file the user may not write: "Permission denied"); nothing for
// the unit table's own codes.
void write_open_failure_reason(command_io& io, int status);

// The refusal of an output file that would take the place of a file the run
// reads (io_file_in_use: the command file, an INCLUDE file, the IGES file of
// the model): the message, the name, and an input-error report.
void report_file_in_use(command_io& io, std::string_view name);

}  // namespace hf::run
