// Text entry field: geometry, drawing, caret and view, editing operations,
// selection and the field editor edit_field_text.
#include "ui/widgets/text_field.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/graphics_services.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_host.h"
#include "ui/window_system/drag_tracking.h"

namespace hf::ui {
namespace text_field_detail {

namespace draw = platform::draw;
namespace pw = platform::window;

// Colours of the contents by style: field, text, selected cell, selected text.
struct field_colours {
  int32_t field, text, selected_cell, selected_text;
};
// Selecting reverses a cell: in both styles the selected cell takes the text colour, and the
// selected text takes another that stands out on it.
constexpr field_colours light_colours{4, 1, 1, 0};
constexpr field_colours dark_colours{3, 0, 0, 1};
constexpr int32_t caret_cell_colour = 6;
constexpr int32_t caret_text_colour = 1;
constexpr int32_t drag_threshold = 2;
constexpr int32_t drag_scroll_pause = 30'000;  // microseconds

// A colour index outside the table takes its nearest end (a field's own
// colour words may hold anything).
void brush(int32_t index) {
  set_brush_colour(std::clamp(index, 0, static_cast<int32_t>(widget_colour_table.size()) - 1));
}

// The field seen with its steps; positions in the contents from 1.
struct field {
  // A short-lived view of one widget. The record reaches the pool through the toolkit pointer and
  // the handle, so const methods still change the field, and a copy of r made by a caller writes
  // the same words.
  widget_host& wi;
  text_field_record r;
  int32_t sx, sy;

  field(widget_host& w, int32_t handle)
      : wi(w), r{{&w.widgets, handle}}, sx(w.text_fields.step_x), sy(w.text_fields.step_y) {}

  [[nodiscard]] bool is_field() const { return r.type() == widget_type::text_field; }
  [[nodiscard]] bool visible() const { return test_flags_visible(r.flags()); }
  [[nodiscard]] bool disabled() const { return test_flags_disabled(r.flags()); }
  [[nodiscard]] bool dark() const { return !test_flags_bit4_clear(r.flags()); }
  [[nodiscard]] const field_colours& colours() const { return dark() ? dark_colours : light_colours; }
  [[nodiscard]] int32_t n() const { return r.length(); }
  // A first position below 1 counts as 1, so the column arithmetic holds for a record whose word
  // is still 0.
  [[nodiscard]] int32_t f() const { return std::max(1, r.first_visible()); }
  [[nodiscard]] int32_t width() const { return std::max(0, r.visible_width()); }
  [[nodiscard]] int32_t cw() const { return r.char_width(); }
  [[nodiscard]] int32_t ch() const { return r.char_height(); }
  [[nodiscard]] int32_t label_length() const { return std::max(0, r.label_length()); }
  [[nodiscard]] bool holds_caret() const { return r.has_caret() == 1; }
  // Valid for 1..n + 1. The editing functions keep a blank at n + 1, so the storage needs one
  // place more than max_length.
  char& at(int32_t p) const { return r.tk->character(r.contents_start() + p - 1); }
  [[nodiscard]] bool selected(int32_t p) const {
    // An anchor of 0 means no selection. Both ends are included, and the end may be n + 1, which
    // stands for the line end.
    const int32_t s1 = r.selection_anchor(), s2 = r.selection_end();
    return s1 != 0 && p >= s1 && p <= s2;
  }
  void drop_selection() const { r.selection_anchor() = r.selection_end() = 0; }
  // Left edge of visible column 1.
  [[nodiscard]] int32_t text_left() const {
    // The 2 is the frame. With a label the box starts one step after it, and the text one more
    // step inside: a label of 5, cw = 8 and sx = 3 give x + 2 + 40 + 6 = x + 48.
    return r.x() + 2 + (label_length() > 0 ? label_length() * cw() + 2 * sx : sx);
  }
  // A cell starts one pixel left of its character's origin; paint_cell adds that pixel back before
  // it draws the text.
  [[nodiscard]] int32_t cell_left(int32_t column) const { return text_left() + (column - 1) * cw() - 1; }
  [[nodiscard]] int32_t cell_bottom() const { return r.y() + sy + 1; }
  [[nodiscard]] int32_t text_y() const { return r.y() + sy + r.baseline() + 2; }
  // Columns of the view that show characters.
  [[nodiscard]] int32_t shown_columns() const { return std::clamp(n() - f() + 1, 0, width()); }
  [[nodiscard]] int32_t caret_column() const { return r.caret() - f() + 1; }
  [[nodiscard]] bool column_in_view(int32_t k) const { return k >= 1 && k <= width(); }

  // One cell: fill colour cell, its character (when it has one) in text.
  void paint_cell(int32_t column, int32_t cell, int32_t text, bool with_char) const {
    const int32_t left = cell_left(column);
    brush(cell);
    fill_widget_box(left, cell_bottom(), left + cw() - 1, cell_bottom() + ch());
    const int32_t p = f() + column - 1;
    // Position n + 1 has a cell but no character; it still gets its fill, which is how a selected
    // line end becomes visible.
    if (!with_char || p > n()) return;
    brush(text);
    draw::move_text_int(left + 1, text_y());
    draw::draw_text(std::string_view(&at(p), 1), 1);
  }
  // A cell in its normal or selected look.
  void paint_normal(int32_t column) const {
    const int32_t p = f() + column - 1;
    const field_colours& c = colours();
    if (selected(p))
      paint_cell(column, c.selected_cell, c.selected_text, true);
    else
      paint_cell(column, c.field, c.text, true);
  }
  void draw_caret_cell() const {
    const int32_t k = caret_column();
    if (!visible() || !column_in_view(k)) return;
    paint_cell(k, caret_cell_colour, caret_text_colour, r.caret() <= n());
  }
  void restore_caret_cell() const {
    // Uses the caret position as it is now, so it has to run before the caret is moved; afterwards
    // the old cell would keep the caret colour.
    const int32_t k = caret_column();
    if (!visible() || !column_in_view(k)) return;
    paint_normal(k);
  }
  // count characters from column first (cut to the view and the text), then
  // clear cells more in the field colour (cut to the view).
  void run(int32_t first, int32_t count, int32_t clear) const {
    if (!visible() || first < 1) return;
    // Done in 64 bits so that a large first and count cannot overflow before the cut. With first
    // 3, count 10, clear 2, 6 shown columns and a width of 8, columns 3..6 get characters and 7..8
    // are cleared.
    const auto last_char =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(first) + std::max(count, 0) - 1, shown_columns()));
    for (int32_t k = first; k <= last_char; ++k) paint_normal(k);
    const int32_t from = std::max(first, last_char + 1);
    const auto end = static_cast<int64_t>(first) + std::max(count, 0) - 1 + std::max(clear, 0);
    const auto to = static_cast<int32_t>(std::min<int64_t>(width(), end));
    for (int32_t k = from; k <= to; ++k) paint_cell(k, colours().field, colours().text, false);
  }
  // The whole view from column 1, every cell after the text cleared.
  void redraw_view() const {
    run(1, shown_columns(), width() - shown_columns());
  }
  void caret_if_held() const {
    if (holds_caret()) draw_caret_cell();
  }
  void flush() const { flush_drawing(wi.registry, 0); }
  // Removes k characters from position first on: the rest of the text
  // closes up and the freed places are blank.
  void remove_chars(int32_t first, int32_t k) const {
    const int32_t length = n();
    // Copies upward from the gap, so each character is read before its place is overwritten.
    // Removing 2 from position 2 of "abcdef" leaves "adef", blanks at 5..7 and length 4.
    for (int32_t p = first + k; p <= length; ++p) at(p - k) = at(p);
    for (int32_t p = length - k + 1; p <= length + 1; ++p) at(p) = ' ';
    r.length() = length - k;
  }
  // After k characters went at the caret: the whole view when the selection
  // was dropped, else the columns from the caret on with k cleared after.
  void show_removal(bool dropped, int32_t k) const {
    // A dropped selection may have marked cells left of the caret, so redrawing from the caret on
    // would leave them highlighted.
    if (dropped) {
      redraw_view();
    } else {
      const int32_t col = caret_column();
      run(col, width() - col + 1, k);
    }
    caret_if_held();
    flush();
  }
  void draw_label(int32_t background) const {
    const int32_t length = label_length();
    if (length <= 0) return;
    const std::string_view label = r.tk->text_view(r.label_start(), length);
    const int32_t ly = r.y() + 2 + sy + r.baseline();
    brush(r.label_colour());
    draw::move_text_int(r.x(), ly);
    draw::draw_text(label, static_cast<int>(label.size()));
    // For a disabled field a second copy in the background colour, one pixel right and up, covers
    // part of the first and leaves the label faint.
    if (!disabled()) return;
    brush(background);
    draw::move_text_int(r.x() + 1, ly + 1);
    draw::draw_text(label, static_cast<int>(label.size()));
  }
};

// The view shows the caret: it moves, scrolls or stays (see move_field_cursor).
void move_caret(const field& fd, int32_t delta, int32_t target, bool draw_caret) {
  text_field_record r = fd.r;
  const int32_t c = r.caret();
  const int32_t n = fd.n();
  // A non-zero target wins over delta; positions start at 1, so 0 is free to mean no target.
  const int32_t d = target != 0 ? target - c : delta;
  if ((c <= 1 && d < 0) || (c >= n + 1 && d > 0)) return;
  const int32_t nc = std::clamp(c + d, 1, n + 1);
  const int32_t f = fd.f();
  if (nc < f) {
    // The view moves by the same distance as the caret, which keeps its column: f = 10, caret 12
    // and d = -5 give f = 5 and caret 7, column 3 both times. Near the start f stops at 1.
    r.first_visible() = std::max(1, f + d);
    r.caret() = nc;
    fd.redraw_view();
  } else if (nc - f + 1 >= fd.width() + 1) {
    // The caret lands in the last column: with a width of 10 and f = 1, moving from 10 to 11 makes
    // f = 2.
    r.first_visible() = nc - fd.width() + 1;
    r.caret() = nc;
    fd.redraw_view();
  } else {
    // The old cell is repainted before the caret changes. The scrolling branches need no such step
    // because they redraw the whole view.
    if (fd.holds_caret()) fd.restore_caret_cell();
    r.caret() = nc;
  }
  if (draw_caret) fd.caret_if_held();
  fd.flush();
}

int32_t current_window() { return pw::get_current_window_number(); }

// Only asks for the text. It is inserted when field_event_paste_arrived later reaches
// edit_field_text.
void request_paste(int32_t code) {
  pw::set_paste_window(current_window());
  pw::paste_from_clipboard(code);
}

// Reads the pasted lines and inserts what one paste brings: blanks for the
// empty lines before the first non-empty one, that line and a blank for its
// line end.
void insert_pasted_text(widget_host& wi, int32_t w) {
  std::array<char, 80>& buffer = wi.text_fields.paste_line_buffer;
  for (;;) {
    // Set again for each read, because read_paste_line takes the room in length and returns the
    // number of characters there.
    int length = static_cast<int>(buffer.size());
    const int kind = pw::read_paste_line(buffer.data(), length);
    if (kind == 0 || length < 0) return;
    if (kind == 1 && length == 0) {
      insert_field_chars(wi, w, "\n", 1);
      continue;
    }
    if (length == 0) return;
    std::string line(buffer.data(), static_cast<std::size_t>(length));
    // insert_field_chars turns the line end into a blank. Pasting two empty lines, "ab" and "cd"
    // thus inserts two blanks, "ab" and one more blank; "cd" is not read here.
    if (kind == 1) line.push_back('\n');
    insert_field_chars(wi, w, line, static_cast<int32_t>(line.size()));
    return;
  }
}

// The selection from the anchor to position p, drawing only the cells that
// change.
void select_to(const field& fd, int32_t anchor, int32_t p) {
  text_field_record r = fd.r;
  const int32_t old1 = r.selection_anchor(), old2 = r.selection_end();
  // The bounds are stored in ascending order, so the record's anchor is the lower end and not
  // always the place of the press. Callers must keep the press position themselves and pass it
  // each time.
  const int32_t s1 = std::min(anchor, p), s2 = std::max(anchor, p);
  r.selection_anchor() = s1;
  r.selection_end() = s2;
  for (int32_t k = 1; k <= fd.width(); ++k) {
    const int32_t q = fd.f() + k - 1;
    const bool was = old1 != 0 && q >= old1 && q <= old2;
    // The new bounds are already stored, so selected gives the new state and was the old one.
    // Going from 5..8 to 5..6 repaints only positions 7 and 8.
    if (was != fd.selected(q)) fd.paint_normal(k);
  }
}

// Scrolls the view one position a step while the pointer stays beyond the
// side (side -1 left, -2 right) and no button-1 event is queued.
void scroll_while_beyond(const field& fd, int32_t anchor, int32_t side, int32_t x_offset) {
  widget_host& wi = fd.wi;
  text_field_record r = fd.r;
  for (;;) {
    // The next position just outside the view. The scrolling stops once it would pass position 1
    // or n + 1.
    const int32_t p = side == -1 ? fd.f() - 1 : fd.f() + fd.width();
    if (p < 1 || p > fd.n() + 1) return;
    // move_caret scrolls left by the caret's whole distance; starting from the first visible
    // position makes that distance 1.
    if (side == -1) r.caret() = fd.f();  // so that the view moves by one position
    select_to(fd, anchor, p);
    move_caret(fd, 0, p, false);
    flush_drawing(wi.registry, 1);
    if (wi.services.sleep_microseconds)
      wi.services.sleep_microseconds(drag_scroll_pause);
    else
      platform::sleep_microseconds(drag_scroll_pause);
    for (;;) {
      const int32_t head = pw::test_event();
      if (head == 0) break;
      // These events are left unread, so that the drag loop that called this finds the button
      // release or the quit itself.
      if (head == field_event_button_1 || head == pw::event::quit_seen || head == pw::event::cancelled_head) return;
      int16_t value = 0;
      int32_t ex = 0, ey = 0;
      const int32_t type = pw::read_event(value, ex, ey);
      // Exposes are still served, so uncovered parts are repainted during a long scroll; other
      // events read here are dropped.
      if (type == pw::event::expose) {
        int32_t id = value;
        flush_pending_events(wi.registry, id);
      }
    }
    const int32_t px = wi.services.pointer_value ? wi.services.pointer_value(pw::event::pointer_x)
                                                 : pw::get_pointer_value(pw::event::pointer_x);
    // The pointer is asked for directly, since one held still outside the field sends no motion.
    // Scrolling goes on only while it stays beyond the same side.
    if (field_column_at(wi, r.handle, px - x_offset) != side) return;
  }
}

// Follows button 1 from a press on the text until its release; true when the
// pointer moved beyond the threshold (a selection was made).
bool drag_selection(const field& fd, int32_t anchor, int32_t x, int32_t y, int32_t x_offset) {
  widget_host& wi = fd.wi;
  text_field_record r = fd.r;
  flush_drawing(wi.registry, -1);
  drag_state ds;
  drag_request rq;
  rq.end_type = field_event_button_1;
  rq.start_x = x;
  rq.start_y = y;
  rq.dead_zone = drag_threshold;
  rq.follow_x = true;
  rq.follow_y = false;
  rq.x_min = rq.y_min = INT_MIN;
  rq.x_max = rq.y_max = INT_MAX;
  bool moved = false;
  int32_t previous = 0;
  for (;;) {
    int32_t dx = 0, dy = 0;
    if (track_drag_motion(ds, wi.registry, rq, dx, dy) == -1) break;
    const int32_t col = field_column_at(wi, r.handle, x + dx - x_offset);
    // The old selection goes only at the first motion past the threshold, so a plain click leaves
    // it in place.
    if (!moved) {
      moved = true;
      clear_field_selection(wi, r.handle);
    }
    if (col > 0) {
      const int32_t p = fd.f() + col - 1;
      if (p != previous) {
        const bool first = previous == 0;
        select_to(fd, anchor, p);
        // The caret stays at the press for the first position and follows from the second one on.
        if (!first) r.caret() = p;
        previous = p;
      }
    } else {
      scroll_while_beyond(fd, anchor, col, x_offset);
      // scroll_while_beyond has moved the caret along with the selection, so its position is where
      // the drag resumes.
      previous = r.caret();
    }
    flush_drawing(wi.registry, -1);
  }
  fd.caret_if_held();
  fd.flush();
  return moved;
}

void copy_selection(const field& fd) {
  const int32_t s1 = fd.r.selection_anchor(), s2 = fd.r.selection_end();
  std::string text;
  for (int32_t p = s1; p <= std::min(s2, fd.n()); ++p) text.push_back(fd.at(p));
  // A selection that reaches n + 1 includes the line end: for "abc", 2..4 copies "bc" and a line
  // end.
  if (s2 >= fd.n() + 1) text.push_back('\n');
  pw::set_copy_window(current_window());
  pw::set_copy_text(text);
  (void)pw::copy_to_clipboard(field_copy_selection_code);
}

}  // namespace text_field_detail

void set_field_steps(widget_host& wi, int32_t sx, int32_t sy) {
  text_field_settings& s = wi.text_fields;
  // The first call decides; later ones are ignored, so the steps that sizes and drawing are
  // computed from do not change under existing fields.
  if (s.steps_set) return;
  s.step_x = sx;
  s.step_y = sy;
  s.steps_set = true;
}

int32_t text_field_width(const widget_toolkit& tk, const text_field_settings& s, int32_t w) {
  // Agrees with the box of draw_text_field: a label of 5, a width of 20, cw = 8 and sx = 3 give 25
  // · 8 + 9 + 4 = 213, and the box's right edge is at x + 212.
  const int32_t label = tk.word(w + 14), width = tk.word(w + 5), cw = tk.word(w + 6);
  if (label > 0) return (label + width) * cw + 3 * s.step_x + 4;
  return width * cw + 2 * s.step_x + 4;
}

int32_t text_field_height(const widget_toolkit& tk, const text_field_settings& s, int32_t w) {
  return tk.word(w + 7) + 2 * (s.step_y + 2);
}

int32_t text_field_width(const widget_host& wi, int32_t w) {
  return text_field_width(wi.widgets, wi.text_fields, w);
}

int32_t text_field_height(const widget_host& wi, int32_t w) {
  return text_field_height(wi.widgets, wi.text_fields, w);
}

void draw_text_field(widget_host& wi, int32_t w, int32_t background) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field() || !fd.visible()) return;
  const text_field_record& r = fd.r;
  const int32_t sx = fd.sx, sy = fd.sy;
  // The label lies outside the box, which starts one step after it; without a label the box starts
  // at x.
  const int32_t xb = r.x() + (fd.label_length() > 0 ? sx + fd.label_length() * fd.cw() : 0);
  const int32_t yb = r.y();
  const int32_t xr = xb + 2 * sx + fd.width() * fd.cw() + 3;
  const int32_t yt = yb + 2 * sy + fd.ch() + 3;
  platform::draw::set_line_width(1);
  text_field_detail::brush(fd.colours().field);
  fill_widget_box(xb, yb, xr, yt);
  // Two nested one-pixel frames with differing colours for bottom and right and for left and top
  // make the field look sunken. Together they are the 2 pixels that text_left skips.
  text_field_detail::brush(0);
  draw_widget_corner(xb, yb, xr, yb, xr, yt);
  text_field_detail::brush(2);
  draw_widget_corner(xb, yb, xb, yt, xr, yt);
  text_field_detail::brush(fd.dark() ? 4 : 0);
  draw_widget_corner(xb + 1, yb + 1, xr - 1, yb + 1, xr - 1, yt - 1);
  text_field_detail::brush(1);
  draw_widget_corner(xb + 1, yb + 1, xb + 1, yt - 1, xr - 1, yt - 1);
  fd.draw_label(background);
  draw_field_contents(wi, w);
  fd.flush();
}

void draw_field_contents(widget_host& wi, int32_t w) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field() || !fd.visible()) return;
  // Clears nothing after the text, so it relies on a background already filled, as draw_text_field
  // does just before calling it.
  if (fd.n() > 0) fd.run(1, fd.shown_columns(), 0);
  fd.caret_if_held();
}

void draw_field_run(widget_host& wi, int32_t w, int32_t first_column, int32_t count, int32_t clear_cells) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  fd.run(first_column, count, clear_cells);
}

void draw_text_field_caret(widget_host& wi, int32_t w, bool restore) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  if (restore)
    fd.restore_caret_cell();
  else
    fd.draw_caret_cell();
}

void move_field_cursor(widget_host& wi, int32_t w, int32_t delta, int32_t target) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  text_field_detail::move_caret(fd, delta, target, true);
}

void insert_field_chars(widget_host& wi, int32_t w, std::string_view chars, int32_t count) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  text_field_record r = fd.r;
  const int32_t n = fd.n(), c = r.caret();
  // Cut to the free room as well: with max_length 10 and 8 characters present, only the first 2 of
  // 5 go in and the rest are dropped without notice.
  const int32_t k = std::min({count, r.max_length() - n, static_cast<int32_t>(chars.size())});
  if (k <= 0) return;
  // Runs from the end down, so that no character is overwritten before it has moved.
  for (int32_t p = n; p >= c; --p) fd.at(p + k) = fd.at(p);
  for (int32_t i = 0; i < k; ++i) {
    const char ch = chars[static_cast<std::size_t>(i)];
    fd.at(c + i) = (ch >= 32 && ch <= 126) ? ch : ' ';
  }
  bool dropped = false;
  if (r.selection_anchor() != 0) {
    // A selection at or after the caret moves with its text: 4..6 becomes 6..8 when 2 characters
    // go in at 3. One that the caret lies inside is dropped, and one wholly before the caret
    // stays.
    if (r.selection_anchor() >= c) {
      r.selection_anchor() += k;
      r.selection_end() += k;
    } else if (c <= r.selection_end()) {
      fd.drop_selection();
      dropped = true;
    }
  }
  // Taken before the caret moves; everything from this column on has shifted and must be redrawn.
  const int32_t old_column = c - fd.f() + 1;
  r.caret() = c + k;
  r.length() = n + k;
  fd.at(n + k + 1) = ' ';
  if (fd.column_in_view(fd.caret_column()) && !dropped) {
    fd.run(old_column, fd.width() - old_column + 1, 0);
  } else {
    // Scrolls just far enough to bring the caret into the last column.
    if (!fd.column_in_view(fd.caret_column())) r.first_visible() = std::max(1, r.caret() - fd.width() + 1);
    fd.redraw_view();
  }
  fd.caret_if_held();
  fd.flush();
}

void delete_before_cursor(widget_host& wi, int32_t w, int32_t count) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  text_field_record r = fd.r;
  const int32_t c = r.caret();
  const int32_t k = std::min(count, c - 1);
  if (k <= 0) return;
  fd.remove_chars(c - k, k);
  r.caret() = c - k;
  bool dropped = false;
  // Here a selection that reaches the new caret position or beyond is dropped, not shifted; only
  // one wholly left of it is kept.
  if (r.selection_anchor() != 0 && r.caret() <= r.selection_end()) {
    fd.drop_selection();
    dropped = true;
  }
  const int32_t old_f = fd.f();
  if (r.caret() < old_f) {
    r.first_visible() = r.caret();
    // With f = c = 5 and one character removed, f and the caret both become 4 while the visible
    // characters and the caret's column stay the same, so nothing needs drawing.
    if (c - 1 < old_f && !dropped) return;  // only characters left of the view went
  }
  fd.show_removal(dropped, k);
}

void delete_at_cursor(widget_host& wi, int32_t w, int32_t count) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  text_field_record r = fd.r;
  const int32_t n = fd.n(), c = r.caret();
  if (c >= n + 1) return;
  const int32_t k = std::min(count, n + 1 - c);
  if (k <= 0) return;
  bool dropped = false;
  if (r.selection_anchor() != 0) {
    // A selection wholly after the removed characters closes up with the text: removing 3..4 turns
    // 5..7 into 3..5. One that touches them is dropped, and one that ends before the caret stays.
    if (r.selection_anchor() > c + k - 1) {
      r.selection_anchor() -= k;
      r.selection_end() -= k;
    } else if (r.selection_end() >= c) {
      fd.drop_selection();
      dropped = true;
    }
  }
  fd.remove_chars(c, k);
  fd.show_removal(dropped, k);
}

void set_field_contents(widget_host& wi, int32_t w, std::string_view source, int32_t count, bool redraw) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  text_field_record r = fd.r;
  const int32_t k = std::clamp(std::min(count, static_cast<int32_t>(source.size())), 0, std::max(0, r.max_length()));
  // Copied as they are: unlike insert_field_chars, this does not turn unprintable characters into
  // blanks.
  for (int32_t i = 0; i < k; ++i) fd.at(i + 1) = source[static_cast<std::size_t>(i)];
  fd.at(k + 1) = ' ';
  fd.drop_selection();
  // Leaves the caret after the text in the last column: 15 characters in a width of 10 give f = 7
  // and caret 16, column 10. Shorter texts start at 1.
  r.first_visible() = std::max(1, k - fd.width() + 2);
  r.caret() = std::max(1, k + 1);
  r.length() = k;
  if (!redraw) return;
  fd.redraw_view();
  fd.caret_if_held();
  fd.flush();
}

void set_field_label(widget_host& wi, int32_t w, std::string_view source, int32_t count, int32_t background,
                     bool redraw) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  const text_field_record& r = fd.r;
  const int32_t length = fd.label_length();
  const int32_t k = std::clamp(std::min(count, static_cast<int32_t>(source.size())), 0, length);
  // The label's length is fixed by the record: a longer source is cut, and a shorter one is padded
  // with blanks so that nothing of the old label remains.
  for (int32_t i = 0; i < length; ++i)
    r.tk->character(r.label_start() + i) = i < k ? source[static_cast<std::size_t>(i)] : ' ';
  if (!redraw || !fd.visible()) return;
  text_field_detail::brush(background);
  const int32_t x0 = r.x() - 1, y0 = r.y() + fd.sy + 1;
  fill_widget_box(x0, y0, x0 + length * fd.cw() + 2, y0 + fd.ch() + 1);
  fd.draw_label(background);
  fd.flush();
}

void clear_field_selection(widget_host& wi, int32_t w) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field()) return;
  const int32_t s1 = fd.r.selection_anchor(), s2 = fd.r.selection_end();
  // The bounds are read before and the cells painted after this, because paint_normal asks the
  // record whether a cell is selected. A caret cell in the range is painted as plain text too, so
  // a caller that holds the caret must draw it again.
  fd.drop_selection();
  if (s1 == 0) return;
  const int32_t first = std::max(1, s1 - fd.f() + 1), last = std::min(fd.width(), s2 - fd.f() + 1);
  for (int32_t k = first; k <= last && fd.visible(); ++k) fd.paint_normal(k);
  fd.flush();
}

int32_t field_column_at(widget_host& wi, int32_t w, int32_t x) {
  const text_field_detail::field fd(wi, w);
  const int32_t xt = fd.text_left();
  const int32_t f = fd.f(), n = fd.n();
  // -1 asks the caller to scroll left; when the text already starts at 1 there is nothing to
  // scroll to, and column 1 is given.
  if (x < xt) return f == 1 ? 1 : -1;
  if (fd.cw() <= 0) return 1;
  int32_t col = (x - xt) / fd.cw() + 1;
  // Position n + 1 is in view here, so the column is cut to it: with n = 5 and f = 1, column 9
  // becomes 6. Otherwise a column past the width returns -2, the sign to scroll right.
  if (n < fd.width() - 1 + f) return std::min(col, n - f + 2);
  if (col > fd.width()) return -2;
  return col;
}

int32_t field_hit_test(widget_host& wi, int32_t w, int32_t x, int32_t y) {
  const text_field_detail::field fd(wi, w);
  const text_field_record& r = fd.r;
  const int32_t width = text_field_width(wi, w), height = text_field_height(wi, w);
  // 0 means outside the widget, -1 on its label or frame, and a positive number the text column,
  // cut so that a press after the text means position n + 1.
  if (x < r.x() || x >= r.x() + width || y < r.y() || y >= r.y() + height) return 0;
  const int32_t xt = fd.text_left();
  const bool on_text = x >= xt && x < xt + fd.width() * fd.cw() && y >= r.y() + 2 &&
                       y < r.y() + 2 + 2 * fd.sy + fd.ch();
  if (!on_text || fd.cw() <= 0) return -1;
  return std::min((x - xt) / fd.cw() + 1, fd.n() - fd.f() + 2);
}

void edit_field_text(widget_host& wi, int32_t type, int32_t value, int32_t x, int32_t y, int32_t w,
                     int32_t& result, int32_t x_offset, int32_t y_offset) {
  const text_field_detail::field fd(wi, w);
  if (!fd.is_field() || !fd.visible()) return;
  result = 0;
  text_field_record r = fd.r;
  const auto v = static_cast<int16_t>(value);
  // Without the caret only these four types go on. Pasted text is not among them, so it is
  // inserted only if the field still holds the caret when it arrives.
  if (!fd.holds_caret() && type != field_event_button_1 && type != field_event_button_2 &&
      type != field_event_selection_lost && type != field_event_focus)
    return;
  switch (type) {
    case field_event_character:
      switch (v) {
        case 8: delete_before_cursor(wi, w, 1); break;
        // Leaves the text alone and only reports the key, so the caller decides what entering
        // means.
        case 13: result += field_enter_typed; break;
        case 127: delete_at_cursor(wi, w, 1); break;
        case 21: set_field_contents(wi, w, {}, 0, true); break;
        default:
          if (v >= 32 && v <= 126) {
            const char c = static_cast<char>(v);
            insert_field_chars(wi, w, std::string_view(&c, 1), 1);
          }
      }
      return;
    case field_event_right:
    case field_event_left:
      if (v == 1) move_field_cursor(wi, w, type == field_event_right ? 1 : -1, 0);
      return;
    case field_event_button_2:
      if (v == 1 && fd.holds_caret()) {
        text_field_detail::request_paste(field_copy_selection_code);
        result += field_paste_requested;
      }
      return;
    case field_event_paste_request:
      if (v == 1) {
        text_field_detail::request_paste(field_paste_selection_code);
        result += field_paste_requested;
      }
      return;
    case field_event_paste_arrived:
      text_field_detail::insert_pasted_text(wi, w);
      return;
    case field_event_selection_lost:
      clear_field_selection(wi, w);
      if (fd.holds_caret()) fd.draw_caret_cell();
      fd.flush();
      return;
    case field_event_focus:
      if (v == 0) {
        r.has_caret() = 0;
        fd.restore_caret_cell();
      } else {
        r.has_caret() = 1;
        fd.draw_caret_cell();
      }
      fd.flush();
      return;
    case field_event_button_1: {
      if (v != 1) return;
      // Presses outside the field must reach this function too, since that is how it learns to
      // give up the caret.
      const int32_t h = field_hit_test(wi, w, x - x_offset, y - y_offset);
      if (h == 0) {
        if (fd.holds_caret()) {
          r.has_caret() = 0;
          fd.restore_caret_cell();
          result += field_caret_given_up;
        }
      } else if (h == -1) {
        if (!fd.holds_caret()) {
          // A press beside the text takes the caret but leaves it at its old position.
          r.has_caret() = 1;
          fd.draw_caret_cell();
          result += field_caret_taken;
        }
      } else {
        if (!fd.holds_caret()) {
          r.has_caret() = 1;
          result += field_caret_taken;
        } else {
          // Must come before the caret moves. In the other case no caret was shown, so no cell
          // needs repainting.
          fd.restore_caret_cell();
        }
        // Turns the column into a position: with f = 4, column 3 is position 6.
        r.caret() = fd.f() + h - 1;
        fd.draw_caret_cell();
        const int32_t anchor = r.caret();
        // The drag runs to the button's release before this call returns. copy_selection reads
        // from the anchor on, so it needs one that is not 0. One press can both take the caret and
        // copy a selection, which is why result is summed.
        if (text_field_detail::drag_selection(fd, anchor, x, y, x_offset) && r.selection_anchor() != 0) {
          text_field_detail::copy_selection(fd);
          result += field_selection_copied;
        }
      }
      fd.flush();
      return;
    }
    default:
      return;
  }
}

}  // namespace hf::ui
