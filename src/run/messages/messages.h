// Messages and input errors: one 80-character message buffer and one writer
// that counts errors and warnings, honours the quiet flag and sends the text
// to standard output (no windows) or to the text console of the command
// window. The unit numbers handed out for run-time files are kept here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/command_io.h"

namespace hf::run {

// Puts text (cut to 80 characters, blank-padded) into message_buffer and
// issues it. While commands come from a file, a text that begins with
// " error" counts as an error, else one that begins with " warning" as a
// warning. Nothing is shown or counted while quiet_flag is 1.
void write_message(command_io& io, std::string_view text);

// Issues the first n characters (1..80) of message_buffer as it stands.
void issue_message_buffer(command_io& io, int n);

// Shows a whole line of text in the text console: not a message (neither
// counted nor cut to 80 characters). Without windows it is printed on
// standard output, 256 characters to a record; with windows it is appended
// to the transcript of the command window.
void write_console_line(command_io& io, std::string_view text);

// The message of a status 1..7 or 12 of the expression compiler; empty for others.
std::string_view expression_status_message(int status);

// Shows the input line and a caret under column (column <= 1: " ^").
void show_input_caret(command_io& io, int column);

// After an error in a command: for a command file names the file, the line
// number and the column and ends the run with error termination; for typed
// input shows the column and drops the rest of the line.
void report_input_error(command_io& io);
// The file, the line number and the column of an error as above, for an
// error the run passes by: nothing ends and no input is dropped. The column
// is that of the last item read, or the one given.
void locate_input_error(command_io& io);
void locate_input_error(command_io& io, int column);
// write_message(text), then report_input_error: the refusal of a command.
void report_input_error(command_io& io, std::string_view text);
// The report above for an item read earlier, `where` a copy of the input line
// taken when it was read: a command file names that line, its number and the
// item's column; typed input is reported as above. The input line is left
// as it was.
void report_input_error_at(command_io& io, const input_line& where);

// " error - command <keyword> is not available in this version", the keyword
// in 8 columns; `what` names the kind of word refused ("part keyword", "label
// type").
[[nodiscard]] std::string not_available_message(std::string_view keyword, std::string_view what = "command");

// A command of a table that this build does not carry out: its message, then
// report_input_error, so a command file ends and a typed line is dropped with
// its arguments.
void refuse_not_available(command_io& io, std::string_view keyword);

// 0 free (1 = not in the table), 1 claim, -1 release; see unit_table_operation.
int unit_table_operation(command_io& io, int32_t unit, int operation);

// Return "failed": 0 on success, 1 otherwise.
[[nodiscard]] int claim_unit_number(command_io& io, int32_t unit);
[[nodiscard]] int release_unit_number(command_io& io, int32_t unit);

// First usable unit from start (10 when start <= 0), cycling through 1..100;
// 0 when none. The unit is not claimed.
[[nodiscard]] int32_t find_free_unit(command_io& io, int32_t start);

}  // namespace hf::run
