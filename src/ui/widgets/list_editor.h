// List editor: a numbered list of lines, each a row of text cells, in a
// panel with a scroll bar and the Insert, Clear, Append, Prepend, Delete and
// Insert Mode controls. The editor holds no values: the owner's
// list_provider stores them and answers numbered requests, so only the
// visible rows are ever filled. The editing operations that the panel loop's
// list requests trigger are in list_operations.h.
//
// Numbering. Lines are 1-based; the visible rows are 1 (top) to R; the value
// in column k of line n is item (n - 1) * K + k.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "ui/widgets/widget_pool.h"

namespace hf::ui {

struct widget_host;

// provider(value, text, count, request) -> true/false; `text` is the cell's
// contents area in the widget text store, or one blank.
//   REQ  VALUE               TEXT               COUNT                   ANSWER
//    1   item                receives its text  in: room, out: length  the item holds a value
//    4   item                the cell's text    its length             stored (false: not a valid value)
//    6   item                blank              0                      the item holds a value
//    7   first item          blank              number of items        insert empty items before it
//    8   first item          blank              number of items        delete items from it on
//    9   the current line    blank              0                      notice of a new current line
//   11   out: first line     blank              0                      false: list not available
//   12   out: maximum lines  blank              0                      as 11
//   13   out: lines in use   blank              0                      as 11
using list_provider = std::function<bool(int32_t& value, std::span<char> text, int32_t& count, int32_t request)>;

namespace list_provider_request {
inline constexpr int32_t item_text = 1;
inline constexpr int32_t store_item = 4;
inline constexpr int32_t has_value = 6;
inline constexpr int32_t insert_items = 7;
inline constexpr int32_t delete_items = 8;
inline constexpr int32_t current_line_changed = 9;
inline constexpr int32_t first_line = 11;
inline constexpr int32_t max_lines = 12;
inline constexpr int32_t lines_in_use = 13;
}  // namespace list_provider_request

// list_record: the 23 fields of a list editor widget (type 6), directly
// after its panel (handle = panel + 12).
//   FIELD  CONTENT
//     1    F, first line shown
//     2    C, lines in use (at least 1 once loaded)
//     3    M, maximum number of lines
//     4    R, visible rows
//     5    K, cells per line
//     6    insert mode (1 on)
//     7    first cell field: the list's identity everywhere
//     8    the panel; 9 the scroll bar (0 none); 10 the current line (0 none)
//   11-19  Insert, Clear, Insert Mode box, after field, Append, Prepend,
//          Delete, from field, to field
//   20-22  list_request: code and two arguments left by the panel loop
struct list_record : list_editor_record {
  int32_t& first_line() const { return field(1); }
  int32_t& lines_in_use() const { return field(2); }
  int32_t& max_lines() const { return field(3); }
  int32_t& columns() const { return field(5); }
  int32_t& insert_mode() const { return field(6); }
  int32_t& current_line() const { return field(10); }
};
// The record of the list whose first cell is `list` (through the cell's
// field 20); a record with handle 0 when `list` is not a list cell.
[[nodiscard]] list_record list_record_of(widget_toolkit& tk, int32_t list);

// Builds the list panel inside the current panel (which is current again
// afterwards): R rows of K cells, the scroll bar and the controls. Returns
// the first cell field, 0 when the pool has no room for it.
int32_t build_list_panel(widget_host& wi, int32_t background, int32_t label_colour, int32_t columns,
                         int32_t rows, int32_t number_width, int32_t cell_width, int32_t cell_max_length);

// The nine control handles of init_list_record, in record order (fields
// 11 to 19).
struct list_controls {
  int32_t insert = 0, clear = 0, insert_mode = 0, after = 0, append = 0, prepend = 0, remove = 0, from = 0,
          to = 0;
};
// Fills the record (insert mode 0, no current line), sets the panel's flag
// bit 7 and marks each cell with its row and column and the record.
void init_list_record(widget_toolkit& tk, int32_t panel, int32_t record, int32_t first_cell, int32_t columns,
                      int32_t rows, int32_t first_line, int32_t lines_in_use, int32_t max_lines,
                      const list_controls& controls);

// Asks the provider for F, M and C (nothing changes when it refuses one),
// shows the rows and switches insert mode on.
void load_list(widget_host& wi, int32_t list, const list_provider& provider);
// Shows `count` rows from row `first_row` (cut to the view): mode > 0 fills
// the cells from `first_item` on, 0 empties them, -1 disables and empties
// them; the line numbers are written in every mode.
void show_list_rows(widget_host& wi, int32_t list, const list_provider& provider, int32_t first_item,
                    int32_t mode, int32_t first_row, int32_t count);
// Refills the visible part of lines from..to.
void refresh_list_lines(widget_host& wi, int32_t list, const list_provider& provider, int32_t from,
                        int32_t to);

// The cell at a visible row and column, 0 when none.
[[nodiscard]] int32_t list_cell_field(const widget_toolkit& tk, int32_t list, int32_t column, int32_t row);
// The first cell of the list a text field belongs to; 0 for other widgets
// and free fields (the after, from and to fields included).
[[nodiscard]] int32_t list_first_field(const widget_toolkit& tk, int32_t w);
// The cell's row and column from its flag word (0, 0 for a free field).
[[nodiscard]] int32_t list_cell_row(const widget_toolkit& tk, int32_t cell);
[[nodiscard]] int32_t list_cell_column(const widget_toolkit& tk, int32_t cell);
// The first column of a line whose item the provider does not hold, 0 when
// the line is complete.
[[nodiscard]] int32_t first_missing_column(widget_host& wi, int32_t list, const list_provider& provider,
                                           int32_t line);
// The cell's line becomes the current line and is written into "after".
void note_current_line(widget_host& wi, int32_t cell);
// Makes `line` current when 1 <= line <= C and it differs.
void set_current_list_line(widget_host& wi, int32_t list, int32_t line);
// The line of the cell holding the caret (positive); else the current line
// or the "after" line negated; 0 when there is none.
[[nodiscard]] int32_t current_list_line(widget_host& wi, int32_t list);
// The cell of the list that holds the caret, 0 when none.
[[nodiscard]] int32_t list_caret_cell(widget_toolkit& tk, int32_t list);
[[nodiscard]] bool is_insert_mode(const widget_toolkit& tk, int32_t list);
// Reads "from" and "to" as integers; status is the sum of the two read
// statuses (0: both read). When a read fails and a cell holds the caret,
// both become that cell's line. Both fields are then emptied, unless
// neither a range nor a caret cell was found.
void read_line_range(widget_host& wi, int32_t list, int32_t& from, int32_t& to, int32_t& status);

}  // namespace hf::ui
