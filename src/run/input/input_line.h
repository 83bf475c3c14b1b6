// Input lines and items: all command text reaches the program through one
// current line of 80 columns, filled from the command file, an INCLUDE file or
// the console. scan_next_item finds the next item, skips comments and acts on
// the special words "interrupt", "resume", "include" and "escape".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/command_items.h"
#include "run/command_io.h"

namespace hf::run {

// Loads the next line into io.input. Returns 0, or 1 when the run has ended
// (no line is read then).
[[nodiscard]] int read_input_line(command_io& io, std::string_view prompt);

// Finds the next item and returns its columns in first and last; next_column
// is not moved (the reader that takes the item sets it to last + 1). plain
// turns the special words off. Returns 0, or 1 when the command was cancelled
// ("escape", the escape character) or the run has ended.
// The column of the next non-blank character from next_column on, reading
// new lines as needed (next_column is not moved). 1 when no line can be read.
[[nodiscard]] int find_next_nonblank(command_io& io, std::string_view prompt, int& column);

[[nodiscard]] int scan_next_item(command_io& io, std::string_view prompt, int32_t& first,
                                 int32_t& last, bool plain = false);

// The item that begins at column of the current line, by the one rule of
// command items.
[[nodiscard]] platform::command_item item_at(const command_io& io, int column, platform::word_ends ends);

// The escape test at the start of an item; returns the status (1 cancelled).
[[nodiscard]] int check_escape_item(command_io& io, int32_t first, int32_t last);

// A "{" comment at column: next_column goes to the column after the next "}",
// on this line or a later one. Returns 1 when the run ended meanwhile.
[[nodiscard]] int skip_brace_comment(command_io& io, std::string_view prompt, int column);

// Drops the rest of the line after an input error at the console, with the
// pieces of a longer typed line that the console still holds back.
void discard_rest_of_line(command_io& io);

// The warning that a typed line longer than 80 columns was cut after column,
// the rest read as the lines that follow; said before the piece runs.
void warn_typed_line_cut(command_io& io, int column);

// Gives the rest of the line (case kept, leading blanks skipped) as free text
// in positions position..position+n-1 (from 1) of text; the line is used up.
void take_rest_of_line(command_io& io, std::span<char> text, int position, int n);
std::string take_rest_of_line(command_io& io, int n = input_line_columns);

// The current item's text (columns item_first to item_last of the line).
[[nodiscard]] std::string_view current_item(const input_line& in);
// Puts text in the place of the current item (the line is closed up first).
void replace_current_item(command_io& io, std::string_view text);

// Upper-cases the word that ends just before next_column.
void mark_picture_word(command_io& io);

int32_t get_input_line_number(const command_io& io);
void set_input_line_number(command_io& io, int32_t n);

}  // namespace hf::run
