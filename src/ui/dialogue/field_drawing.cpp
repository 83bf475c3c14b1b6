// Drawing of dialogue fields: their text over consecutive page cells, the
// end-of-field box and the block cursor of the current field.
#include "ui/dialogue/field_drawing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace field_drawing_detail {

namespace pd = platform::draw;

// The page grid in dialogue units, as the last page drawing left it.
struct field_grid {
  int32_t cols = 0, rows = 0;
  float left = 0, top = 0, cw = 0, lh = 0, px = 0, py = 0, right = 0, border = 0;

  explicit field_grid(const window_interface& wi) {
    const dialogue_item_tables& t = wi.dialogue_box.tables;
    const dialogue_window_state& w = wi.dialogue_box.window;
    cols = t.cols;
    rows = t.rows;
    left = t.left;
    top = t.top;
    cw = w.cw;
    lh = w.ch;
    px = w.sx;
    py = w.sy;
    right = w.x1;
    border = w.bx;
  }
  bool usable() const { return cols >= 1; }
  int32_t column(int32_t n) const { return n % cols; }
  int32_t row(int32_t n) const { return n / cols + 1; }
  bool on_page(int32_t n) const { return n >= 0 && row(n) <= rows; }
  float cell_left(int32_t n) const { return left + cw * static_cast<float>(column(n)) - px; }
  float cell_top(int32_t n) const { return top - lh * static_cast<float>(row(n)) + 0.75f * lh; }
  float band_right() const { return right - 0.5f * border - px; }
};

// Cells n .. n + count - 1 of one row in `colour`.
void fill_cells(window_interface& wi, const field_grid& g, int32_t n, int32_t count, int32_t colour) {
  if (!g.on_page(n) || count <= 0) return;
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, colour);
  const float x0 = g.cell_left(n);
  const float top = g.cell_top(n);
  fill_dialogue_box(x0, top, x0 + g.cw * static_cast<float>(count), top - g.lh);
}

// The band of the row holding cell n, from that cell to the row's end.
void clear_band(window_interface& wi, const field_grid& g, int32_t n) {
  if (!g.on_page(n)) return;
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, field_background_colour);
  const float top = g.cell_top(n);
  fill_dialogue_box(g.cell_left(n), top, g.band_right(), top - g.lh);
}

// Lays the text out over the cells from `cell` on, a row at a time: a row
// started at column 0 has its whole band cleared first, a partial first row
// only the cells behind the text; a text that ends exactly at a row end
// clears the next row's band. Returns the cell after the text.
int32_t draw_field_run(window_interface& wi, const field_grid& g, std::string_view text, int32_t cell) {
  std::size_t done = 0;
  int32_t c = cell;
  while (done < text.size()) {
    const int32_t room = g.cols - (c >= 0 ? g.column(c) : ((c % g.cols) + g.cols) % g.cols);
    const int32_t n = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(room), text.size() - done));
    if (g.on_page(c)) {
      if (g.column(c) == 0)
        clear_band(wi, g, c);
      else
        fill_cells(wi, g, c, n, field_background_colour);
      flush_drawing(wi.registry, 0);
      set_dialogue_colour(wi, field_text_colour);
      pd::move_text(g.left + g.cw * static_cast<float>(g.column(c)), g.top - g.lh * static_cast<float>(g.row(c)));
      pd::draw_text(text.substr(done, static_cast<std::size_t>(n)), n);
    }
    done += static_cast<std::size_t>(n);
    c += n;
  }
  if (!text.empty() && g.on_page(c) && g.column(c) == 0) clear_band(wi, g, c);
  return c;
}

// The current field's whole text as it stands: the edit line, with the
// parts of a long text in records before and after the edit window.
// Returns the text position of the first character of `out`; the record
// reads start no earlier than text position `from`.
int32_t current_field_text(window_interface& wi, int32_t from, std::string& out) {
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  const field_edit_state& ed = t.edit;
  const int32_t field = ed.current_field;
  std::string line = edit_line_text(t);
  const int32_t line_length = static_cast<int32_t>(line.size());
  const int32_t first_record = locator_first_record(t.field_value_locator(field));
  if (edit_line_holds_whole_text(t)) {
    out = std::move(line);
    return 1;
  }
  const int32_t ws = std::max(ed.window_start, 1);
  const int32_t length = std::max(t.field_value_length(field), 0);
  const int32_t tail = length - (ws - 1) - line_length;
  const int32_t start = from < ws ? 1 : ws;
  std::string chain;
  const int32_t reach = tail > 0 ? ed.window_end + tail : (start < ws ? ws - 1 : 0);
  if (reach > 0 && read_text_chain(s, first_record, reach, chain) != 0) {
    out.clear();
    return ws;
  }
  out.clear();
  if (start < ws) out.append(chain, 0, std::min<std::size_t>(chain.size(), static_cast<std::size_t>(ws - 1)));
  out += line;
  if (tail > 0 && chain.size() > static_cast<std::size_t>(std::max(ed.window_end, 0)))
    out.append(chain, static_cast<std::size_t>(std::max(ed.window_end, 0)), static_cast<std::size_t>(tail));
  return start;
}

}  // namespace field_drawing_detail

using namespace field_drawing_detail;

void draw_current_field_text(window_interface& wi, int32_t position) {
  if (select_dialogue_window(wi) == 0) return;
  const field_grid g(wi);
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  if (!g.usable() || t.edit.current_field < 1 || t.edit.current_field > max_dialogue_entries) return;
  const int32_t p = std::max(position, 1);
  const int32_t start_cell = t.edit.first_cell + p - 1;
  clear_band(wi, g, start_cell);
  std::string text;
  const int32_t first = current_field_text(wi, p, text);
  const std::size_t skip = static_cast<std::size_t>(p - first);
  if (skip >= text.size()) return;
  draw_field_run(wi, g, std::string_view(text).substr(skip), start_cell);
}

int32_t draw_stored_field_text(window_interface& wi, int32_t field, int32_t cell) {
  dialogue_session& s = wi.dialogue_box;
  if (field < 1 || field > max_dialogue_entries) return cell;
  const int32_t length = std::max(s.tables.field_value_length(field), 0);
  if (select_dialogue_window(wi) == 0) return cell + length;
  const field_grid g(wi);
  if (!g.usable()) return cell + length;
  std::string text;
  if (length > 0 && read_field_value(s, field, text) != 0) return cell + length;
  if (text.size() > static_cast<std::size_t>(length)) text.resize(static_cast<std::size_t>(length));
  text.resize(static_cast<std::size_t>(length), ' ');
  const int32_t end = draw_field_run(wi, g, text, cell);
  if (g.on_page(end) && g.column(end) == 0) clear_band(wi, g, end);
  if (g.column(end) != 0) fill_cells(wi, g, end, 1, field_background_colour);
  const bool filled = locator_filled(s.tables.field_value_locator(field));
  end_of_field_box(wi, end, filled ? field_filled_colour : field_needed_colour);
  return end;
}

void draw_field_cursor(window_interface& wi, int32_t change, int32_t mode) {
  if (select_dialogue_window(wi) == 0) return;
  const field_grid g(wi);
  dialogue_item_tables& t = wi.dialogue_box.tables;
  field_edit_state& ed = t.edit;
  if (!g.usable() || ed.current_field < 1 || ed.current_field > max_dialogue_entries) return;
  const int32_t cell = ed.first_cell + ed.window_start + ed.cursor - 2;
  const int32_t text_position = ed.window_start + ed.cursor - 1;
  const int32_t length = t.field_value_length(ed.current_field);
  const bool on_page = g.on_page(cell);
  if (on_page && g.column(cell) == 0 && text_position == length + 1 && change != 0) clear_band(wi, g, cell);
  if (on_page) {
    int32_t colour = field_needed_colour;
    if (ed.setup_pending == 2) {
      colour = field_error_colour;
      ed.setup_pending = 3;
    } else if (locator_filled(t.field_value_locator(ed.current_field))) {
      colour = field_filled_colour;
    }
    fill_cells(wi, g, cell, 1, colour);
    if ((text_position <= length || mode == 4) && ed.cursor >= 1 && ed.cursor <= field_edit_line_chars) {
      const char ch = t.edit_line(ed.cursor);
      flush_drawing(wi.registry, 0);
      set_dialogue_colour(wi, ed.setup_pending == 3 ? field_text_colour : field_background_colour);
      pd::move_text(g.left + g.cw * static_cast<float>(g.column(cell)), g.top - g.lh * static_cast<float>(g.row(cell)));
      pd::draw_text(std::string_view(&ch, 1), 1);
    }
  }
  if (ed.setup_pending == 3) ed.setup_pending = 1;
}

void end_of_field_box(window_interface& wi, int32_t cell, int32_t colour) {
  if (select_dialogue_window(wi) == 0) return;
  const field_grid g(wi);
  if (!g.usable() || !g.on_page(cell)) return;
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, colour);
  const float x0 = g.left + g.cw * static_cast<float>(g.column(cell));
  const float x1 = x0 + g.cw - 2 * g.px;
  const float top = g.cell_top(cell) - g.py;
  const float bottom = g.cell_top(cell) - g.lh + g.py;
  pd::set_line_width(1);
  outline_dialogue_box(x0, top, x1, bottom);
}

void draw_plain_field_cell(window_interface& wi, int32_t cell, char ch) {
  if (select_dialogue_window(wi) == 0) return;
  const field_grid g(wi);
  if (!g.usable() || !g.on_page(cell)) return;
  fill_cells(wi, g, cell, 1, field_background_colour);
  if (ch == 0) return;
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, field_text_colour);
  pd::move_text(g.left + g.cw * static_cast<float>(g.column(cell)), g.top - g.lh * static_cast<float>(g.row(cell)));
  pd::draw_text(std::string_view(&ch, 1), 1);
}

void clear_field_row_band(window_interface& wi, int32_t cell) {
  if (select_dialogue_window(wi) == 0) return;
  const field_grid g(wi);
  if (!g.usable()) return;
  clear_band(wi, g, cell);
}

}  // namespace hf::ui
