// File error reports: when a read, write, rewind or close of a unit fails,
// the caller hands over the unit and the status; the report says what is
// known of the unit, adds the system's description of the error and, on
// request, ends the run with error termination.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/command_io.h"

namespace hf::run {

// Fills text (80 characters, blank-padded) with the system's description of
// the last error, which is then cleared.
void get_last_error_text(std::string& text);

// Why an operation on a unit failed, from its status: the system's text of
// the status when it is an error number, else of the last error (which is
// then cleared); empty when there is none.
std::string system_error_text(int32_t status);
// The same, and for the faults that the unit table itself finds (no such
// file, not a regular file, ...) their text.
std::string status_reason(int32_t status);

// "name: reason", the reason from status_reason; the name alone when no
// reason is known.
std::string name_and_reason(std::string_view name, int32_t status);

// A reason as lines of at most `width` characters: broken after a ": "
// where it is longer (the last one that leaves the first line within
// width), else cut.
std::vector<std::string> reason_lines(const std::string& text, std::size_t width);
// The line that follows a data reader's " error - cannot open ... file": the
// file's name and why it could not be opened ("   deck.bdf: Is a directory"),
// 80 characters at most (a longer name keeps its end). The same line written.
std::string open_failure_line(std::string_view name, int32_t status);
// The line that names the file a message is about ("   out.geo"), cut as
// open_failure_line cuts it.
std::string file_name_line(std::string_view name);
void write_open_failure(command_io& io, std::string_view name, int32_t status);

// stop != 0: the error is counted (as a message " error ..." is) and the run
// ends with end_run(2) after the report.
inline constexpr int end_run_after_report = 1;
void report_write_error(command_io& io, int32_t unit, int32_t status, int stop);
// A read or rewind that failed putting the unit's written bytes on the file
// (unit_inquiry::last_failure_wrote) is reported as a write error.
void report_read_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_rewind_error(command_io& io, int32_t unit, int32_t status, int stop);
void report_close_error(command_io& io, int32_t unit, int32_t status, int stop);

// The reason an output file could not be opened, indented as the reports
// above give it: the system's description of status when it is an error
// number (a file the user may not write: "Permission denied"), the reason
// and its cause for the unit table's refusals of an output file (a folder
// that may not be written, a missing folder), "File read by
// this run" for a file the run reads; nothing for the unit table's other
// codes.
void write_open_failure_reason(command_io& io, int status);

// The refusal of an output file that would take the place of a file the run
// reads (io_file_in_use: the command file, an INCLUDE file, the IGES file of
// the model): the message, the name, and an input-error report.
void report_file_in_use(command_io& io, std::string_view name);

// Two outputs of one command that reach one file (outputs_share_file): the
// refusal, said before anything is written, with both names and how they
// reach it. False, and nothing said, when they are two files.
[[nodiscard]] bool report_outputs_sharing_file(command_io& io, std::string_view first, std::string_view second);

}  // namespace hf::run
