// The dialogue page: the title band, the lines of the dialogue tables laid
// out and word-wrapped on the cell grid, list markers, fields, and the
// partial redraw after a field's text changed length.
#include "ui/dialogue/dialogue_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_drawing.h"
#include "ui/dialogue/field_location.h"
#include "ui/dialogue/field_navigation.h"
#include "ui/dialogue/page_layout.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace dialogue_page_detail {

namespace pd = platform::draw;
using namespace page_layout;

// basic_colour_table entries of the page.
constexpr int32_t title_band_colour = 3;
constexpr int32_t plain_text_colour = 7;
constexpr int32_t page_colour = 4;
constexpr int32_t chosen_colour = 6;
constexpr int32_t prompt_colour = 5;
constexpr int32_t flagged_colour = 3;
constexpr int32_t marker_colour = 1;

int32_t page_whole_part(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -1.0e9f, 1.0e9f));
}

// Draws the walk of the page: markers, texts and fields of the cells on the
// page, row bands cleared as rows are started. A walk stops when it needs a
// row below the page.
struct page_painter {
  window_interface* wi = nullptr;
  dialogue_item_tables* t = nullptr;
  int32_t cols = 1, rows = 0, scroll = 0;
  bool drawing = false;
  bool stopped = false;
  int32_t prepared_row = -2'000'000'000;  // the last page row already cleared or drawn
  // The cell just after the last field's value: it holds that field's box or
  // cursor, which the text drawn over it must not clear.
  int32_t box_cell = -1;

  // A painter over the page grid of `w`'s dialogue; `draw` says whether it
  // draws from the walk's start.
  page_painter(window_interface& w, bool draw)
      : wi(&w), t(&w.dialogue_box.tables), cols(t->cols), rows(t->rows), scroll(t->scroll_offset), drawing(draw) {}

  int32_t row_of(int32_t c) const { return c / cols + 1 - scroll; }
  bool beyond(int32_t c) {
    if (row_of(c) > rows) stopped = true;
    return stopped;
  }
  float band_top(int32_t r) const { return t->top - static_cast<float>(r) * wi->dialogue_box.window.ch + 0.75f * wi->dialogue_box.window.ch; }

  // The band of page row r between the frame's inner edges.
  void clear_row(int32_t r) {
    if (r < 1 || r > rows) return;
    const dialogue_window_state& w = wi->dialogue_box.window;
    flush_drawing(wi->registry, 0);
    set_dialogue_colour(*wi, page_colour);
    fill_dialogue_box(w.x0 + w.bx / 2 + w.sx, band_top(r), w.x1 - w.bx / 2 - w.sx, band_top(r) - w.ch);
  }
  // Cells behind n characters at cell c (one row).
  void clear_cells(int32_t c, int32_t n) {
    const int32_t r = row_of(c);
    if (r < 1 || r > rows || n <= 0) return;
    const dialogue_window_state& w = wi->dialogue_box.window;
    const float x0 = t->left + static_cast<float>(c % cols) * w.cw - w.sx;
    flush_drawing(wi->registry, 0);
    set_dialogue_colour(*wi, page_colour);
    fill_dialogue_box(x0, band_top(r), x0 + static_cast<float>(n) * w.cw, band_top(r) - w.ch);
  }
  void put_text(int32_t c, std::string_view text, int32_t colour) {
    const int32_t r = row_of(c);
    if (!drawing || r < 1 || r > rows) return;
    const int32_t kept = c == box_cell ? 1 : 0;
    if (r > prepared_row && c % cols == 0 && kept == 0)
      clear_row(r);
    else
      clear_cells(c + kept, static_cast<int32_t>(text.size()) - kept);
    prepared_row = std::max(prepared_row, r);
    const dialogue_window_state& w = wi->dialogue_box.window;
    flush_drawing(wi->registry, 0);
    set_dialogue_colour(*wi, colour);
    pd::move_text(t->left + static_cast<float>(c % cols) * w.cw, t->top - static_cast<float>(r) * w.ch);
    pd::draw_text(text, static_cast<int>(text.size()));
  }

  // Line begin: with `clear`, the line's first row band is cleared.
  void begin_line(int32_t c, bool clear) {
    const int32_t r = row_of(c);
    if (drawing && clear && r >= 1 && r <= rows) clear_row(r);
    prepared_row = std::max(prepared_row, r);
  }

  bool entry(int32_t, int32_t) { return true; }
  bool marker(int32_t e, int32_t c) {
    if (beyond(c)) return false;
    if (!drawing || row_of(c) < 1) return true;
    const int32_t list = t->entry_text_end(e) / choice_list_factor;
    int32_t colour = marker_colour;
    if (t->list_to_flag != 0 && list == t->list_to_flag) {
      colour = flagged_colour;
      t->list_to_flag = 0;
    }
    const char mark = t->choice_kind(e) % 2 == 1 ? '>' : '0';
    put_text(c, std::string_view(&mark, 1), colour);
    return true;
  }
  bool text(int32_t e, int32_t c, int32_t pos, int32_t n, bool) {
    if (beyond(c)) return false;
    int32_t colour = plain_text_colour;
    if (entry_is_choice(*t, e)) {
      colour = t->field_value_length(e) == 1 ? chosen_colour : prompt_colour;
    } else if (t->field_value_locator(e) != 0) {
      colour = prompt_colour;
      if (drawing && t->field_to_flag != 0 && t->field_to_flag == e) colour = flagged_colour;
    }
    put_text(c, std::string_view(&t->store[static_cast<std::size_t>(pos)], static_cast<std::size_t>(n)), colour);
    return true;
  }
  bool after_text(int32_t e, int32_t) {
    // The flagged prompt is shown once, even when it lies off the page.
    if (drawing && t->field_to_flag == e && entry_is_field(*t, e)) t->field_to_flag = 0;
    return true;
  }
  bool field(int32_t e, int32_t c) {
    if (beyond(c)) return false;
    const int32_t cell = c - scroll * cols;
    if (e == t->edit.current_field) t->edit.first_cell = cell;
    if (!drawing) return true;
    if (e == t->edit.current_field) {
      draw_current_field_text(*wi, 1);
      if (t->edit.window_start + t->edit.cursor - 1 >= 1) draw_field_cursor(*wi, 0, 0);
    } else {
      draw_stored_field_text(*wi, e, cell);
    }
    return true;
  }
  bool after_field(int32_t, int32_t c) {
    prepared_row = std::max(prepared_row, row_of(c));
    box_cell = c;
    return true;
  }
  // After the line's text, which ended at cell c: the rest of its last row is
  // blank (the cell after a final field keeps its cursor or box).
  void clear_line_rest(int32_t c, bool ended_with_field) {
    if (!drawing) return;
    const int32_t from = ended_with_field ? c + 1 : c;
    if (from % cols == 0) return;
    clear_cells(from, cols - from % cols);
  }
};

// Clears the page from page row r (the top of its band) to the button strip.
void clear_page_from(window_interface& wi, int32_t r) {
  const dialogue_window_state& w = wi.dialogue_box.window;
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  const float top = t.top - static_cast<float>(std::max(r, 1)) * w.ch + 0.75f * w.ch;
  const float bottom = w.yb + w.by / 2 + w.sy;
  if (top <= bottom) return;
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, page_colour);
  fill_dialogue_box(w.x0 + w.bx / 2 + w.sx, top, w.x1 - w.bx / 2 - w.sx, bottom);
}

// Opens the next unfilled field when typing is closed or the current line
// is hidden.
void open_next_unfilled_field(window_interface& wi) {
  dialogue_item_tables& t = wi.dialogue_box.tables;
  field_edit_state& ed = t.edit;
  const bool current_hidden =
      ed.current_line >= 1 && ed.current_line <= std::min(t.line_count, max_dialogue_lines) && t.line_hidden(ed.current_line);
  if (ed.typing_closed != 1 && !current_hidden) return;
  int32_t line = 0;
  const int32_t field = find_next_unfilled_field(t, line);
  if (field == 0) {
    ed.typing_closed = 1;
    return;
  }
  ed.typing_closed = 0;
  const int32_t length = std::max(t.field_value_length(field), 0);
  int32_t end_cell = 0, entry_cell = 0, found_line = line, moved = 0;
  locate_field_cell(t, wi.dialogue_box.window.bracket_display, field, end_cell, entry_cell, found_line, 0, moved);
  make_field_current(wi, field, length + 1, end_cell - length);
  ed.current_line = line;
  ed.setup_pending = 1;
}

}  // namespace dialogue_page_detail

using namespace dialogue_page_detail;

void draw_dialogue_text(window_interface& wi, int32_t from_line, int32_t rest) {
  if (select_dialogue_window(wi) == 0) return;
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  dialogue_window_state& w = s.window;
  flush_drawing(wi.registry, 0);
  w.more_below = 1;
  if (!(w.cw > 0) || !(w.ch > 0)) return;

  t.left = w.x0 + w.bx / 2;
  t.top = w.y1 - w.by / 2;
  t.width = (w.x1 - w.x0) - w.bx;
  t.height = (w.y1 - w.yb) - w.by;
  t.cols = page_whole_part(t.width / w.cw) - 1;
  t.rows = page_whole_part(t.height / w.ch) - 1;
  t.margin = (t.height - static_cast<float>(page_whole_part(t.height / w.ch)) * w.ch) / 2;

  if (from_line == 0) {
    set_dialogue_colour(wi, title_band_colour);
    fill_dialogue_box(t.left, t.top, t.left + t.width, t.top - t.margin - w.ch);
  }
  t.top -= t.margin + 0.75f * w.ch;
  t.left += w.cw / 2;
  if (from_line == 0) {
    const int32_t s1 = t.word_starts[1];
    std::string title(t.keyword());
    title += " DIALOGUE";
    flush_drawing(wi.registry, 0);
    set_dialogue_colour(wi, plain_text_colour);
    pd::move_text(t.left + static_cast<float>(t.cols - s1 - 9) * w.cw / 2, t.top + t.margin / 2);
    pd::draw_text(title, static_cast<int>(title.size()));
    draw_scroll_arrows(wi, ' ');
  }
  if (t.rows < 1 || t.cols < 1) return;

  page_painter painter(wi, from_line == 0);
  int32_t c = 0;
  bool finished = true;
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  for (int32_t l = 1; l <= lines; ++l) {
    if (l == from_line) {
      painter.drawing = true;
    } else if (l > from_line && rest == 0) {
      finished = false;
      break;
    }
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    if (painter.beyond(c)) {
      finished = false;
      break;
    }
    painter.begin_line(c, rest == 1);
    c += span.indent;
    bool ended_with_field = false;
    if (!walk_line_entries(t, w.bracket_display, t.cols, span.first, span.last, c, ended_with_field, painter)) {
      finished = false;
      break;
    }
    c = next_line_cell(c, t.cols, ended_with_field);
  }
  if (finished) w.more_below = 0;
  const int32_t row = painter.row_of(c);
  if (rest >= 1 && !painter.stopped && row <= t.rows) clear_page_from(wi, row);
  open_next_unfilled_field(wi);
}

void relayout_after_field_edit(window_interface& wi, int32_t field, int32_t change) {
  if (select_dialogue_window(wi) == 0) return;
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  flush_drawing(wi.registry, 0);
  if (t.cols < 1 || t.rows < 1) return;
  int32_t end_cell = 0, entry_cell = 0, line = 0, moved = 0;
  if (!locate_field_cell(t, s.window.bracket_display, field, end_cell, entry_cell, line, change, moved)) return;

  page_painter painter(wi, true);
  int32_t c = end_cell + t.scroll_offset * t.cols;
  painter.prepared_row = painter.row_of(c);
  bool ended_with_field = true;
  const page_line_span own = line_entries(t, line);
  bool finished = walk_line_entries(t, s.window.bracket_display, t.cols, field + 1, own.last, c, ended_with_field, painter);
  if (finished) painter.clear_line_rest(c, ended_with_field);
  c = next_line_cell(c, t.cols, ended_with_field);
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  for (int32_t l = line + 1; finished && moved == 1 && l <= lines; ++l) {
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    if (painter.beyond(c)) {
      finished = false;
      break;
    }
    painter.begin_line(c, true);
    c += span.indent;
    ended_with_field = false;
    finished = walk_line_entries(t, s.window.bracket_display, t.cols, span.first, span.last, c, ended_with_field, painter);
    if (!finished) break;
    c = next_line_cell(c, t.cols, ended_with_field);
  }
  if (finished && moved == 1 && change > 0 && painter.row_of(c) <= t.rows) {
    clear_page_from(wi, painter.row_of(c));
    s.window.more_below = 0;
  }
}

}  // namespace hf::ui
