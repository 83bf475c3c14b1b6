// List editor operations: the requests of the panel loop carried out on the
// list through its provider, the caret moves between cells and lines, and
// pasted values spread one per cell.
#include "ui/widgets/list_operations.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/graphics_services.h"
#include "platform/window/clipboard.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_host.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {

namespace list_operations_detail {

// A held scroll bar repeats while the button is down; this bounds the loop
// should the release never arrive.
constexpr int32_t max_scroll_repeats = 1'000'000;
// Applied after the drawing is flushed, so that a button switched on stays visible for a tenth of
// a second before it goes off.
constexpr int32_t button_release_pause_us = 100'000;

// For requests that only send numbers: value and count are local copies here, so nothing the
// provider writes into them reaches the caller. Without a provider the answer is false.
bool tell_provider(const list_provider& provider, int32_t request, int32_t value, int32_t count = 0) {
  if (!provider) return false;
  char blank = ' ';
  return provider(value, std::span<char>(&blank, 1), count, request);
}

int32_t caret_line(widget_toolkit& tk, const list_record& rec, int32_t caret) {
  return caret == 0 ? 0 : list_cell_row(tk, caret) + rec.first_line() - 1;
}

// Number of visible rows that show lines in use.
int32_t filled_rows(const list_record& rec) {
  // With F = 10, C = 12 and R = 5 this gives 3. It is 0 when F lies beyond C and never exceeds R.
  return std::clamp(rec.lines_in_use() - rec.first_line() + 1, 0, rec.visible_rows());
}

// Shows every row from `first_row` down for the current F: lines in use
// filled, the rest disabled.
void show_rows_from(widget_host& wi, int32_t list, const list_record& rec, const list_provider& provider,
                    int32_t first_row) {
  // Inserting several lines from above the view can yield a start row below 1: after = 2, four new
  // lines and F = 5 give row -1.
  first_row = std::max(first_row, 1);
  const int32_t filled = filled_rows(rec);
  if (first_row <= filled)
    show_list_rows(wi, list, provider, (rec.first_line() + first_row - 2) * rec.columns() + 1, 2, first_row,
                   filled - first_row + 1);
  // The disabled part starts below both the filled rows and first_row, so rows above first_row
  // stay untouched. In a full view the row count comes to 0.
  const int32_t empty_from = std::max(first_row, filled + 1);
  show_list_rows(wi, list, provider, 0, -1, empty_from, rec.visible_rows() - empty_from + 1);
}

// Moves the caret from `from` (0 none) to `to` and notes its line.
void move_caret(widget_host& wi, int32_t from, int32_t to) {
  // A target of 0 means that there is no such cell: the caret then stays where it is and no line
  // is noted.
  if (to == 0) return;
  // Editing ends in the old field before it starts in the new one. When both are the same cell it
  // is not closed, but its line is still noted, because a scroll may have put another line under
  // it.
  if (from != 0 && from != to) edit_text_field(wi, from, false);
  edit_text_field(wi, to, true);
  note_current_line(wi, to);
}

// The bar counts from 0, hence F - 1. Callers save F before they scroll and pass it as old_first,
// so an unchanged view leaves the bar alone. This serves moves that keep C; insertion and deletion
// set the bar themselves, with C - 1 as the new last position.
void bar_follows(widget_host& wi, const list_record& rec, int32_t old_first) {
  if (rec.scroll_bar() != 0 && rec.first_line() != old_first)
    set_scroll_bar_value(wi, rec.scroll_bar(), rec.first_line() - 1, -1);
}

// The record's field and the box on the panel are set together, since is-it-on tests here read
// only the field while the user sees only the box.
void switch_insert_mode_on(widget_host& wi, const list_record& rec) {
  rec.insert_mode() = 1;
  set_widget_on(wi, rec.panel(), rec.insert_mode_box(), true);
}

// Flushing comes first: otherwise the pressed state might reach the screen only after the pause.
void pause_then_release(widget_host& wi, int32_t button, const list_record& rec) {
  flush_drawing(wi.registry, 1);
  // A sleep function supplied by the host takes the place of the platform's.
  if (wi.services.sleep_microseconds)
    wi.services.sleep_microseconds(button_release_pause_us);
  else
    platform::sleep_microseconds(button_release_pause_us);
  set_widget_on(wi, rec.panel(), button, false);
}

// The field of the list's panel that holds the caret, cell or not.
int32_t panel_caret_field(widget_toolkit& tk, const list_record& rec) {
  // Walks the panel's chain of children, so it also finds the caret in "after", "from" or "to",
  // which list_caret_cell does not report. The guard ends the walk even if the chain should loop.
  int32_t w = panel_record{{&tk, rec.panel()}}.first_child();
  for (int32_t guard = 0; w != 0 && guard < widget_pool_words; ++guard) {
    const text_field_record field{{&tk, w}};
    if (field.type() == widget_type::text_field && field.has_caret() == 1) return w;
    w = field.next();
  }
  return 0;
}

// Shows the list from first line s (forced: also when s is F), then places
// the caret by the hints.
void show_list_from(widget_host& wi, int32_t list, const list_provider& provider, int32_t s,
                    int32_t column_hint, int32_t row_hint, bool forced) {
  // F must be set before the rows are shown, because show_rows_from works from it, and the caret
  // is looked up before that. A hint of 0 means "keep the caret's own row or column"; the hints
  // count visible rows, not lines.
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return;
  s = std::clamp(s, 1, std::max(rec.lines_in_use(), 1));
  // An unforced call with an unchanged F returns before the hints are used, so it does not move
  // the caret either.
  if (s == rec.first_line() && !forced) return;
  const int32_t caret = list_caret_cell(tk, list);
  const int32_t other = caret == 0 ? panel_caret_field(tk, rec) : 0;
  rec.first_line() = s;
  show_rows_from(wi, list, rec, provider, 1);
  const int32_t filled = filled_rows(rec);
  if (caret != 0) {
    int32_t row = row_hint != 0 ? row_hint : list_cell_row(tk, caret);
    const int32_t column = column_hint != 0 ? column_hint : list_cell_column(tk, caret);
    // Cuts the row to the filled ones, so that the caret does not land in a disabled cell.
    row = std::min(row, filled);
    // A row hint below 1 lies above the view: editing ends and no cell takes the caret.
    if (row < 1) {
      edit_text_field(wi, caret, false);
      return;
    }
    move_caret(wi, caret, list_cell_field(tk, list, column, row));
  } else if (column_hint != 0 && row_hint != 0 && other != 0) {
    // Reached when the caret is in another field of the panel, such as "after". It enters the list
    // only if both hints are given; a plain scroll passes zeros and leaves it there.
    const int32_t row = std::min(row_hint, filled);
    if (row >= 1) move_caret(wi, other, list_cell_field(tk, list, column_hint, row));
  }
}

// Carries the caret on after a value was stored in the cell at (column,
// row); the list's own rule for Enter and for pasted values.
void advance_from_cell(widget_host& wi, int32_t list, const list_provider& provider, int32_t column,
                       int32_t row) {
  // The order of the cases matters: next cell of the line, next filled row, last line in use, and
  // finally the bottom row with more lines below. In insert mode, leaving the last column opens a
  // new line after this one instead of going to the existing next line.
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  const int32_t line = rec.first_line() + row - 1;
  const int32_t caret = list_caret_cell(tk, list);
  const bool insert = rec.insert_mode() == 1;
  if (column < rec.columns()) {
    move_caret(wi, caret, list_cell_field(tk, list, column + 1, row));
    return;
  }
  if (row < filled_rows(rec)) {
    if (insert && rec.lines_in_use() < rec.max_lines()) {
      insert_list_lines(wi, list, provider, line, 1);
      return;
    }
    // Insert mode is on but the list has reached M lines: it beeps and moves on to the existing
    // next line.
    if (insert) beep(wi);
    move_caret(wi, caret, list_cell_field(tk, list, 1, row + 1));
    return;
  }
  // On the last line in use only insert mode goes further, by appending a line. Otherwise the
  // caret stays in the cell.
  if (line >= rec.lines_in_use()) {
    if (insert) insert_list_lines(wi, list, provider, rec.lines_in_use(), 1);
    return;
  }
  if (insert) {
    insert_list_lines(wi, list, provider, line, 1);
    return;
  }
  const int32_t old_first = rec.first_line();
  scroll_list(wi, list, provider, old_first + 1, 1, rec.visible_rows());
  bar_follows(wi, rec, old_first);
}

// Stores the text of a cell through the provider (request 4); false when it
// refuses (the refusal has beeped).
bool store_cell(widget_host& wi, const list_record& rec, const list_provider& provider, int32_t cell) {
  const int32_t row = list_cell_row(wi.widgets, cell), column = list_cell_column(wi.widgets, cell);
  const int32_t item = (rec.first_line() + row - 2) * rec.columns() + column;
  const field_callback store = [&provider](int32_t argument, std::string_view contents, int32_t length,
                                           int32_t code) {
    // The provider takes a writable span while the contents are read-only, so it gets a copy. An
    // empty text is passed as one blank, but with a count of 0, which is how the provider can tell
    // it from a real blank.
    std::string text(contents.substr(0, static_cast<std::size_t>(std::max(length, 0))));
    if (text.empty()) text.push_back(' ');
    int32_t value = argument;
    int32_t count = length;
    return provider && provider(value, std::span<char>(text.data(), text.size()), count, code);
  };
  // Starts as failed, so that a callback which never reports counts as a refusal.
  int32_t failed = 1;
  call_field_callback(wi, cell, store, item, failed);
  return failed == 0;
}

// Judges by the text in the visible cells, not by asking the provider, so text typed but not yet
// stored keeps the line from counting as empty.
bool line_cells_empty(widget_toolkit& tk, int32_t list, const list_record& rec, int32_t row) {
  for (int32_t k = 1; k <= rec.columns(); ++k) {
    const int32_t cell = list_cell_field(tk, list, k, row);
    if (cell != 0 && text_field_record{{&tk, cell}}.length() > 0) return false;
  }
  return true;
}

void paste_into_list(widget_host& wi, int32_t list, const list_provider& provider, const list_record& rec) {
  widget_toolkit& tk = wi.widgets;
  std::array<char, pasted_line_capacity> item{};
  // A count of 0 loads the first pasted line without taking an item from it; with nothing to paste
  // the list stays unchanged.
  if (next_pasted_item(wi.list_paste, item.data(), 0) == 0) return;
  // Each round uses up one item, so the paste ends with the text.
  for (;;) {
    // Looked up anew in every round, since storing the previous item has moved the caret.
    const int32_t cell = list_caret_cell(tk, list);
    if (cell == 0) return;
    const int32_t row = list_cell_row(tk, cell), column = list_cell_column(tk, cell);
    // Zero means the end of the text or a semicolon that ended the values.
    const int32_t n = next_pasted_item(wi.list_paste, item.data(), pasted_line_capacity);
    if (n == 0) return;
    insert_field_chars(wi, cell, std::string_view(item.data(), static_cast<std::size_t>(n)), n);
    if (!store_cell(wi, rec, provider, cell)) return;
    // F is compared as well as the cell: with K = 1, appending at the bottom row scrolls the view
    // and leaves the caret in the same cell, though on a new line.
    const int32_t first_before = rec.first_line();
    advance_from_cell(wi, list, provider, column, row);
    // Outside insert mode a paste fills one cell only; the caret has already moved on.
    if (rec.insert_mode() != 1) return;
    // The list is full: the caret found no further cell.
    if (list_caret_cell(tk, list) == cell && rec.first_line() == first_before) return;
  }
}

}  // namespace list_operations_detail

namespace lop = list_operations_detail;

void insert_list_lines(widget_host& wi, int32_t list, const list_provider& provider, int32_t after,
                       int32_t count) {
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return;
  const int32_t c = rec.lines_in_use(), rows = rec.visible_rows(), columns = rec.columns();
  if (after < 0 || after > c || c >= rec.max_lines() || count < 1) {
    beep(wi);
    return;
  }
  // A neighbouring line that lacks a value blocks the insertion.
  int32_t blocked = 0, missing = 0;
  // Line `after` is checked first, then the one following it. A second Append right after the
  // first therefore adds nothing while the new line lacks values; the caret goes to its first gap
  // instead.
  if (after > 0 && (missing = first_missing_column(wi, list, provider, after)) != 0)
    blocked = after;
  else if (after < c && (missing = first_missing_column(wi, list, provider, after + 1)) != 0)
    blocked = after + 1;
  if (blocked != 0) {
    beep(wi);
    // A blocked line above the view is brought to the top row, one below it to the bottom row, and
    // a visible one only receives the caret.
    const int32_t f = rec.first_line();
    if (blocked < f)
      scroll_list(wi, list, provider, blocked, missing, 1);
    else if (blocked > f + rows - 1)
      scroll_list(wi, list, provider, blocked - rows + 1, missing, rows);
    else
      lop::move_caret(wi, list_caret_cell(tk, list), list_cell_field(tk, list, missing, blocked - f + 1));
    return;
  }
  // Cut to the room left: C = 98, M = 100 and a count of 5 insert 2 lines.
  const int32_t k = std::min(count, rec.max_lines() - c);
  lop::tell_provider(provider, list_provider_request::insert_items, after * columns + 1, k * columns);
  rec.lines_in_use() = c + k;

  // The caret goes to the last new line, so the view moves just far enough to include it: with R =
  // 5 and F = 1, last = 8 makes F = 4.
  const int32_t last = after + k;
  const int32_t old_first = rec.first_line();
  if (last < old_first) rec.first_line() = last;
  if (last > old_first + rows - 1) rec.first_line() = last - rows + 1;
  if (rec.scroll_bar() != 0) set_scroll_bar_value(wi, rec.scroll_bar(), rec.first_line() - 1, rec.lines_in_use() - 1);
  lop::show_rows_from(wi, list, rec, provider, rec.first_line() == old_first ? after + 1 - old_first + 1 : 1);
  lop::move_caret(wi, list_caret_cell(tk, list), list_cell_field(tk, list, 1, last - rec.first_line() + 1));
}

void delete_list_lines(widget_host& wi, int32_t list, const list_provider& provider, int32_t from, int32_t to) {
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return;
  if (to < from || from < 1 || to > rec.lines_in_use()) {
    beep(wi);
    return;
  }
  // Must be read before the deletion, while F and C still match the cells. The sign tells whether
  // a cell holds the caret, the absolute value is the line.
  const int32_t signed_line = current_list_line(wi, list);
  const bool caret_held = signed_line > 0;
  int32_t m = std::abs(signed_line);
  const int32_t n = to - from + 1, columns = rec.columns();

  lop::tell_provider(provider, list_provider_request::delete_items, (from - 1) * columns + 1, n * columns);
  rec.lines_in_use() -= n;
  // Keeps C at 1 or more: after deleting everything, the provider is asked for one empty line.
  if (rec.lines_in_use() == 0) {
    rec.lines_in_use() = 1;
    lop::tell_provider(provider, list_provider_request::insert_items, 1, columns);
  }
  if (m != 0) {
    if (m > to)
      m -= n;
    else if (m >= from)
      m = std::max(1, from - 1);
    set_current_list_line(wi, list, m);
  }

  const int32_t f = rec.first_line();
  if (from > f + rec.visible_rows() - 1) {
    // All below the view: nothing shown changes.
  } else if (to < f) {
    // The deleted lines were all above the view, so F moves with the content: removing 2 lines
    // with F = 10 gives F = 8, which shows the same lines.
    scroll_list(wi, list, provider, f - n, 0, 0);
  } else {
    // F stays if the first deleted line is below the top row; otherwise the line before the
    // deletion becomes the top one.
    const int32_t s = from > f ? f : std::max(1, from - 1);
    // Repeats the clamp of show_list_from, so that the row hint is counted from the first line
    // really shown.
    const int32_t first = std::clamp(s, 1, rec.lines_in_use());
    // Forced, because the rows need new contents even where F stays the same.
    lop::show_list_from(wi, list, provider, s, 0, caret_held ? m - first + 1 : from - first, true);
  }
  if (rec.scroll_bar() != 0) set_scroll_bar_value(wi, rec.scroll_bar(), rec.first_line() - 1, rec.lines_in_use() - 1);
  if (!caret_held && m > 0) set_current_list_line(wi, list, m);
}

void scroll_list(widget_host& wi, int32_t list, const list_provider& provider, int32_t first,
                 int32_t column_hint, int32_t row_hint) {
  lop::show_list_from(wi, list, provider, first, column_hint, row_hint, false);
}

void go_to_list_line(widget_host& wi, int32_t list, const list_provider& provider, int32_t line) {
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return;
  const int32_t rows = rec.visible_rows();
  line = std::clamp(line, 0, rec.lines_in_use());
  const int32_t f = rec.first_line();
  if (line >= f && line <= f + rows - 1) {
    // Any field of the panel may hold the caret, so a jump started from "after" ends in the list.
    // With no caret in the panel only the current line changes.
    if (const int32_t holder = lop::panel_caret_field(tk, rec); holder != 0)
      lop::move_caret(wi, holder, list_cell_field(tk, list, 1, line - f + 1));
    set_current_list_line(wi, list, line);
    return;
  }
  const int32_t s = std::max(1, line - (rows - 1) / 2);
  lop::show_list_from(wi, list, provider, s, 1, line - s + 1, false);
  // Noted explicitly because show_list_from notes a line only when it moves a caret.
  note_current_line(wi, list_cell_field(tk, list, 1, line - rec.first_line() + 1));
  lop::bar_follows(wi, rec, f);
}

void advance_list_entry(widget_host& wi, int32_t list, const list_provider& provider) {
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return;
  // The line is taken from the caret cell, else the current line, else the number in "after".
  int32_t line = lop::caret_line(tk, rec, list_caret_cell(tk, list));
  if (line == 0) line = rec.current_line();
  if (line == 0) {
    int32_t status = 1;
    field_number value = field_number::of_integer(0);
    read_field_number(wi, rec.after_field(), value, field_number_kind::integer, status);
    if (status != 0) return;
    line = value.as_integer();
  }
  if (line < 1 || line > rec.lines_in_use()) {
    beep(wi);
    return;
  }
  const int32_t rows = rec.visible_rows();
  // The line must be in view before its row is computed; the jump may also move the caret, so
  // caret and F are read only afterwards.
  if (line < rec.first_line() || line > rec.first_line() + rows - 1) go_to_list_line(wi, list, provider, line);

  const int32_t caret = list_caret_cell(tk, list);
  const int32_t f = rec.first_line();
  const int32_t r = line - f + 1;
  // A line with a gap is not left: the caret, if a cell holds it, goes to the first missing
  // column.
  if (const int32_t missing = first_missing_column(wi, list, provider, line); missing != 0) {
    if (caret != 0) lop::move_caret(wi, caret, list_cell_field(tk, list, missing, r));
    return;
  }
  const bool insert = rec.insert_mode() == 1;
  if (r < lop::filled_rows(rec)) {
    if (insert) {
      insert_list_lines(wi, list, provider, line, 1);
    } else if (caret != 0) {
      lop::move_caret(wi, caret, list_cell_field(tk, list, 1, r + 1));
    } else {
      set_current_list_line(wi, list, line + 1);
    }
    return;
  }
  if (insert) {
    insert_list_lines(wi, list, provider, line, 1);
  } else if (r == rows && line < rec.lines_in_use()) {
    // Bottom row with more lines below: the view moves down by one and the next line appears in
    // the same row. It is noted separately for the case that no cell holds the caret.
    scroll_list(wi, list, provider, f + 1, 1, rows);
    lop::bar_follows(wi, rec, f);
    note_current_line(wi, list_cell_field(tk, list, 1, rows));
  }
}

void run_list_operation(widget_host& wi, int32_t list, const list_provider& provider) {
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return;
  const int32_t code = rec.request(1), a1 = rec.request(2), a2 = rec.request(3);
  // The current line the provider last knew of. Comparing with it at the end sends one notice for
  // a change, however many steps the operation took.
  int32_t noticed = rec.current_line();

  switch (code) {
    case list_request_code::remove: {
      // Clears the list; delete_list_lines leaves one empty line behind.
      if (a1 == -3) {
        delete_list_lines(wi, list, provider, 1, rec.lines_in_use());
      } else {
        int32_t from = 0, to = 0, status = 0;
        // With no range given but the caret in a cell, from and to are that cell's line, so status
        // alone does not rule out a deletion.
        read_line_range(wi, list, from, to, status);
        if (status != 0 && a1 == -2) {
          // An Enter in "to" without a range deletes nothing.
        } else if (status != 0 && list_caret_cell(tk, list) == 0) {
          beep(wi);
        } else {
          delete_list_lines(wi, list, provider, from, to);
        }
      }
      if (a1 == -2) lop::pause_then_release(wi, rec.delete_button(), rec);
      break;
    }
    case list_request_code::insert: {
      int32_t status = 1;
      field_number value = field_number::of_integer(0);
      read_field_number(wi, rec.after_field(), value, field_number_kind::integer, status);
      bool have_line = status == 0;
      int32_t line = have_line ? value.as_integer() : 0;
      // Only a1 = -1 falls back on the caret's line. With no line found nothing is inserted, yet
      // insert mode still goes on.
      if (!have_line && a1 == -1) {
        const int32_t caret = list_caret_cell(tk, list);
        have_line = caret != 0;
        line = lop::caret_line(tk, rec, caret);
      }
      if (have_line) insert_list_lines(wi, list, provider, line, 1);
      lop::switch_insert_mode_on(wi, rec);
      if (a1 == -2) lop::pause_then_release(wi, rec.insert_button(), rec);
      break;
    }
    case list_request_code::insert_mode:
      if (a1 == 1) {
        lop::switch_insert_mode_on(wi, rec);
      } else if (a1 == -1) {
        rec.insert_mode() = 0;
        set_widget_on(wi, rec.panel(), rec.insert_mode_box(), false);
        const int32_t caret = list_caret_cell(tk, list);
        // Leaving insert mode removes the line under the caret if nothing was entered in it.
        if (caret != 0 && lop::line_cells_empty(tk, list, rec, list_cell_row(tk, caret))) {
          const int32_t line = lop::caret_line(tk, rec, caret);
          delete_list_lines(wi, list, provider, line, line);
        }
      }
      break;
    case list_request_code::append:
      insert_list_lines(wi, list, provider, rec.lines_in_use(), 1);
      lop::switch_insert_mode_on(wi, rec);
      break;
    case list_request_code::prepend:
      insert_list_lines(wi, list, provider, 0, 1);
      lop::switch_insert_mode_on(wi, rec);
      break;
    case list_request_code::cell_enter: {
      const int32_t cell = list_cell_field(tk, list, a1, a2);
      if (cell == 0) break;
      // A refused value keeps the caret in its cell.
      if (!lop::store_cell(wi, rec, provider, cell)) break;
      const int32_t line = rec.first_line() + a2 - 1;
      // The first gap may lie to the left of the cell just stored; the caret moves on in the usual
      // way only from a complete line.
      if (const int32_t missing = first_missing_column(wi, list, provider, line); missing != 0)
        lop::move_caret(wi, list_caret_cell(tk, list), list_cell_field(tk, list, missing, a2));
      else
        lop::advance_from_cell(wi, list, provider, a1, a2);
      break;
    }
    case list_request_code::caret_moved:
      // Sent without comparing, then recorded as noticed so that the check at the end does not
      // send it twice.
      lop::tell_provider(provider, list_provider_request::current_line_changed, rec.current_line());
      noticed = rec.current_line();
      break;
    case list_request_code::scroll_lines: {
      const int32_t old_first = rec.first_line();
      scroll_list(wi, list, provider, old_first + a1, 0, 0);
      lop::bar_follows(wi, rec, old_first);
      break;
    }
    case list_request_code::scroll_bar: {
      int32_t change = a1;
      for (int32_t i = 0; change != 0 && i < lop::max_scroll_repeats; ++i) {
        scroll_list(wi, list, provider, rec.first_line() + change, 0, 0);
        // Each step is drawn and reported at once, as the loop may run for as long as the button
        // is held. It ends when the bar reports a change of 0.
        flush_drawing(wi.registry, 1);
        if (rec.current_line() != noticed) {
          lop::tell_provider(provider, list_provider_request::current_line_changed, rec.current_line());
          noticed = rec.current_line();
        }
        if (rec.scroll_bar() == 0) break;
        repeat_scroll_bar(wi, rec.scroll_bar());
        change = scroll_bar_record{{&tk, rec.scroll_bar()}}.last_change();
      }
      break;
    }
    case list_request_code::paste:
      lop::paste_into_list(wi, list, provider, rec);
      break;
    default:
      break;
  }
  if (rec.current_line() != noticed)
    lop::tell_provider(provider, list_provider_request::current_line_changed, rec.current_line());
}

// ---- Pasted values ----

namespace list_operations_detail {

// Normalises a pasted line in place: tabs become blanks, each run of blanks
// one blank, leading blanks go (kept as one blank on a segment that continues
// a cut line, where it ends the item in progress).
int32_t normalise_pasted(char* buffer, int32_t length, bool continuation) {
  // Starting with last_blank true drops leading blanks, so two tabs, 12, a tab and 7 become "12
  // 7". Writing in place works because out never gets ahead of i.
  int32_t out = 0;
  bool last_blank = !continuation;
  for (int32_t i = 0; i < length; ++i) {
    const char c = buffer[i] == '\t' ? ' ' : buffer[i];
    if (c == ' ') {
      if (last_blank) continue;
      last_blank = true;
    } else {
      last_blank = false;
    }
    buffer[out++] = c;
  }
  return out;
}

int32_t read_pasted_segment(char* buffer, int32_t capacity, bool continuation) {
  // One character and the closing blank need two places.
  if (capacity < 2) return 0;
  for (;;) {
    // One place is kept for the blank that closes a complete line.
    int32_t length = capacity - 1;
    const int kind = platform::window::read_paste_line(buffer, length);
    if (kind == 0) return 0;
    length = normalise_pasted(buffer, std::clamp(length, 0, capacity - 1), continuation);
    const bool all_blank = length == 0 || (length == 1 && buffer[0] == ' ');
    // Blank lines between values are skipped, but after a cut line a blank segment has to be
    // reported as the item's end.
    if (all_blank && !continuation) continue;
    if (all_blank) {
      // A blank rest of a cut line still ends the item in progress.
      buffer[0] = ' ';
      return 1;
    }
    // The closing blank marks an item as finished at the end of a complete line. A cut line gets
    // none, which tells next_pasted_item to read on.
    if (kind == 1 && buffer[length - 1] != ' ') buffer[length++] = ' ';
    return length;
  }
}

}  // namespace list_operations_detail

int32_t read_pasted_text_line(char* buffer, int32_t capacity) {
  return lop::read_pasted_segment(buffer, capacity, false);
}

int32_t next_pasted_item(pasted_item_state& state, char* text, int32_t count) {
  char* line = state.line.data();
  if (count == 0) {
    state.length = read_pasted_text_line(line, pasted_line_capacity);
    state.position = 1;
    if (state.length > 0) return 1;
    state.length = 0;
    return 0;
  }
  // Covers both the end of the text (0) and an earlier semicolon (-1).
  if (state.length <= 0) return 0;
  int32_t kept = 0;
  bool in_item = false;
  for (;;) {
    // Position is 1-based. A line cut into "12 3" and "4 " yields 12 and then 34, since the 3 is
    // kept while the next segment is read.
    if (state.position > state.length) {
      // A line ending without a blank was cut: its item continues.
      const bool continuation = in_item;
      state.length = lop::read_pasted_segment(line, pasted_line_capacity, continuation);
      state.position = 1;
      if (state.length == 0) break;
    }
    if (!in_item) {
      while (state.position <= state.length && line[state.position - 1] == ' ') ++state.position;
      if (state.position > state.length) continue;
    }
    in_item = true;
    const std::string_view rest(line + state.position - 1, static_cast<std::size_t>(state.length - state.position + 1));
    const std::size_t blank = rest.find(' ');
    const std::string_view part = rest.substr(0, blank);
    // Characters beyond count are dropped but still consumed, so the next call starts at the next
    // item.
    for (const char c : part)
      if (kept < count) text[kept++] = c;
    if (blank != std::string_view::npos) {
      state.position += static_cast<int32_t>(blank) + 1;
      break;
    }
    state.position = state.length + 1;
  }
  const std::string_view item(text, static_cast<std::size_t>(kept));
  // A semicolon ends the values: "7;8" returns 7, and the -1 makes the next call return 0.
  if (const std::size_t semicolon = item.find(';'); semicolon != std::string_view::npos) {
    state.length = -1;
    return static_cast<int32_t>(semicolon);
  }
  return kept;
}

}  // namespace hf::ui
