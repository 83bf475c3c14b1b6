// List editor operations: the requests the panel loop leaves in a list
// record (insert, append, prepend, delete, clear, Enter in a cell, caret
// moves, scrolling, the scroll bar, insert mode, paste), and the reading of
// pasted values, one per cell. Refused actions beep and change nothing.
#pragma once

#include <array>
#include <cstdint>

#include "ui/widgets/list_editor.h"

namespace hf::ui {

struct widget_host;

// Request codes of list_request word 1, with the arguments the panel loop
// leaves in words 2 and 3.
namespace list_request_code {
inline constexpr int32_t remove = 1;         // -3 Clear, -1 Delete, -2 Enter in "to"
inline constexpr int32_t insert = 2;         // -1 Insert, -2 Enter in "after"
inline constexpr int32_t insert_mode = 4;    // +1 ticked, -1 unticked
inline constexpr int32_t append = 8;
inline constexpr int32_t prepend = 16;
inline constexpr int32_t cell_enter = 32;    // column, row
inline constexpr int32_t caret_moved = 64;
inline constexpr int32_t scroll_lines = 128; // number of lines (signed)
inline constexpr int32_t scroll_bar = 512;   // change of the bar's value
inline constexpr int32_t paste = 1024;       // column, row
}  // namespace list_request_code

inline constexpr int32_t pasted_line_capacity = 80;

// The pasted line being spread over the cells: length -1 before any paste
// and after a semicolon ended one, 0 when used up.
struct pasted_item_state {
  std::array<char, pasted_line_capacity> line{};
  int32_t length = -1;
  int32_t position = 1;  // 1-based position of the next character
};

// Carries out the request left in the list record.
void run_list_operation(widget_host& wi, int32_t list, const list_provider& provider);
// Inserts `count` empty lines after line `after` (0: before line 1).
void insert_list_lines(widget_host& wi, int32_t list, const list_provider& provider, int32_t after,
                       int32_t count);
// Deletes lines from..to; one empty line always remains.
void delete_list_lines(widget_host& wi, int32_t list, const list_provider& provider, int32_t from, int32_t to);
// Shows the list from first line `first`; a hint of 0 keeps the caret's own
// column or row.
void scroll_list(widget_host& wi, int32_t list, const list_provider& provider, int32_t first,
                 int32_t column_hint, int32_t row_hint);
// Brings a line into view and gives its first cell the caret.
void go_to_list_line(widget_host& wi, int32_t list, const list_provider& provider, int32_t line);
// Moves on after the owner stored a value (a picked point) in the current line.
void advance_list_entry(widget_host& wi, int32_t list, const list_provider& provider);

// count 0 starts a paste: 1 when pasted text is there, else 0. count > 0:
// the length of the next item written into `text` (at most count
// characters kept), 0 when none is left or a semicolon ended the paste.
int32_t next_pasted_item(pasted_item_state& state, char* text, int32_t count);
// The next pasted line that is not blank, tabs made blanks, blank runs
// squeezed, a trailing blank after a line end; 0 when none is left.
int32_t read_pasted_text_line(char* buffer, int32_t capacity);

}  // namespace hf::ui
