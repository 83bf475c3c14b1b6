// File error reports: when a read, write, rewind or close of a unit fails,
// the caller hands over the unit and the status; the report says what is
// known of the unit, adds the system's description of the error and, on
// request, ends the run with error termination.
#pragma once

#include <cstdint>
#include <string>

#include "run/command_io.h"

namespace hf::run {

// Fills text (80 characters, blank-padded) with the system's description of
// the last error, which is then cleared.
void get_last_error_text(std::string& text);

// stop != 0: end_run(2) after the report.
void report_write_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_read_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_rewind_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_close_error(command_io& io, int32_t unit, int32_t status, int stop);

}  // namespace hf::run
