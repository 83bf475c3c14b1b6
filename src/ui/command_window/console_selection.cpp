// Text selection of the command window over the console store: pointer
// mapping, drawing of changed ranges, and the copy to the clipboard.
#include "ui/command_window/console_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/clipboard.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/scrollback_view.h"

namespace hf::ui {

namespace {

namespace draw = platform::draw;

// Line numbers keep growing while the table has console_line_entries slots, so the number is
// reduced modulo the size. Adding the size once more keeps the index in range for a negative line
// too.
std::size_t slot(int32_t line) {
  return static_cast<std::size_t>(((line % console_line_entries) + console_line_entries) % console_line_entries);
}

// Text positions are absolute and run on across lines; only here are they folded into the ring.
char char_at(const console_text_ring& r, int32_t p) {
  return r.console_text[static_cast<std::size_t>(((p % console_ring_chars) + console_ring_chars) % console_ring_chars)];
}

// A width that is zero, negative or not a number gives one column and avoids the division.
// Otherwise it is the whole cells that fit less one: 805 units with cells of 10 give 79.
int32_t columns(const console_text_ring& r, float left) {
  if (!(r.text_cell_width > 0)) return 1;
  return std::max(1, static_cast<int32_t>(std::trunc((r.console_right - left) / r.text_cell_width)) - 1);
}

// Lines lie end to end in the store, so a line starts where the one before it ends.
int32_t start_of(const console_text_ring& r, int32_t line) { return r.console_line_end[slot(line - 1)]; }

// One past the line's last character; the open line ends at the fill.
int32_t end_of(const console_text_ring& r, int32_t line) {
  return line >= r.console_line_count ? r.console_fill : r.console_line_end[slot(line)];
}

int32_t prompt_of(const console_text_ring& r, int32_t line) { return r.console_prompt_length[slot(line)]; }

// The live rows: line k's segment s sits on row_of(k, s); rows count from 1
// at the top, the open line's last segment on the last row. While the
// scroll-back view is shown the live rows are its one input row below it.
struct live_walk {
  // The widths, last row and top are taken once at construction, so a walk is built anew in each
  // call and not kept across a change of layout or view.
  const console_text_ring& r;
  int32_t w1, w2;
  int32_t last_row;  // the row of the open line's last segment
  float y_top;       // the top of row 1
  explicit live_walk(const window_interface& wi)
      : r(wi.console),
        w1(columns(r, r.console_first_left)),
        w2(columns(r, r.console_continuation_left)),
        last_row(scrollback_view_shown(wi) ? 1 : r.console_row),
        y_top(scrollback_view_shown(wi)
                  ? r.console_origin_y + r.line_height + r.char_descent - r.console_half_slack
                  : r.console_origin_y + r.console_area_height - r.console_half_slack) {}
  int32_t rows(int32_t line) const { return rows_of_line(end_of(r, line) - start_of(r, line), w1, w2); }
  // Row of line's first segment.
  int32_t first_row(int32_t line) const {
    // Counts upward from the open line. With last_row 24, an open line of 2 rows starts on row 23,
    // and a line of 3 rows before it on row 20. The result is zero or negative for lines above the
    // top, which callers must expect.
    int32_t row = last_row - rows(r.console_line_count) + 1;
    for (int32_t k = r.console_line_count - 1; k >= line; --k) row -= rows(k);
    return row;
  }
  // Segment 0 holds w1 characters and later ones w2, so with widths 79 and 77 segment 2 starts 156
  // characters into the line.
  int32_t segment_start(int32_t line, int32_t s) const { return start_of(r, line) + (s == 0 ? 0 : w1 + (s - 1) * w2); }
  int32_t segment_width(int32_t s) const { return s == 0 ? w1 : w2; }
};

void colour(int entry) { use_command_window_colour(entry); }

// Which painter a range goes to: the rows of the scroll-back view or the live rows.
enum class selection_place { live, view };

// Draws positions from..to (both included) in the state given, keeping to
// the lines of the range that hold them.
void draw_positions(window_interface& wi, int32_t from, int32_t to, int flag, selection_place place) {
  // Callers may pass an empty range, such as a to a - 1, without checking it first.
  if (from > to) return;
  const console_text_ring& r = wi.console;
  const int32_t oldest = oldest_whole_line(r);
  int32_t first_line = r.console_line_count;
  while (first_line > oldest && start_of(r, first_line) > from) --first_line;
  // end_of is one past the last character, so a line ending exactly at to does not hold to, and
  // the search moves on to the next line.
  int32_t last_line = first_line;
  while (last_line < r.console_line_count && end_of(r, last_line) <= to) ++last_line;
  if (place == selection_place::view)
    draw_scrollback_selection(wi, first_line, from, last_line, to, flag);
  else
    draw_live_selection(wi, first_line, from, last_line, to, flag);
}

// Moves the selection's end to position, redrawing in place only the
// characters that change state (anchor A, old end E, new end N).
void extend_selection(window_interface& wi, int32_t line, int32_t position, selection_place place) {
  // Holds anchor line, anchor position, end line, end position. Comparing positions alone is
  // enough, since they increase from line to line.
  std::array<int32_t, 4>& sel = wi.command.console_selection;
  const int32_t n = position, e = sel[3], a = sel[1];
  if (n == e) return;
  if (e < n) {
    if (e >= a) {
      draw_positions(wi, e + 1, n, 1, place);
    } else if (n < a) {
      draw_positions(wi, e, n - 1, 0, place);
    } else {
      // The end crosses the anchor going forward. With anchor 10, old end 5 and new end 12,
      // characters 5 to 9 turn normal and 10 to 12 selected.
      draw_positions(wi, e, a - 1, 0, place);
      draw_positions(wi, a, n, 1, place);
    }
  } else if (e > a) {
    if (n >= a) {
      draw_positions(wi, n + 1, e, 0, place);
    } else {
      // Crossing backward leaves the anchor character selected: with anchor 10, old end 12 and new
      // end 7, 11 to 12 turn normal and 7 to 9 selected.
      draw_positions(wi, a + 1, e, 0, place);
      draw_positions(wi, n, a - 1, 1, place);
    }
  } else {
    draw_positions(wi, n, e - 1, 1, place);
  }
  // Only the end is stored; the anchor must stay put for the next motion to compare against.
  sel[2] = line;
  sel[3] = position;
}

}  // namespace

void live_point_to_text(const window_interface& wi, float x, float y, int32_t& line, int32_t& position) {
  const console_text_ring& r = wi.console;
  const live_walk walk(wi);
  // y grows upward, so the distance down from y_top gives the row. The clamp puts a pointer above
  // or below the text on the first or last row.
  const int32_t row =
      std::clamp(static_cast<int32_t>(std::trunc((walk.y_top - y) / r.line_height)) + 1, 1, walk.last_row);
  // A pointer left of the text gives column -1, one position before the segment's first character,
  // so a drag can leave that character out.
  const int32_t c1 = std::max(-1, static_cast<int32_t>(std::floor((x - r.console_origin_x - r.console_first_left) /
                                                                 r.text_cell_width)));
  const int32_t c2 = std::max(-1, static_cast<int32_t>(std::floor((x - r.console_origin_x - r.console_continuation_left) /
                                                                 r.text_cell_width)));
  const int32_t oldest = oldest_whole_line(r);
  for (int32_t k = r.console_line_count; k >= oldest; --k) {
    const int32_t first = walk.first_row(k);
    if (row < first) continue;
    const int32_t s = row - first;
    if (s >= walk.rows(k)) break;
    const int32_t seg = walk.segment_start(k, s);
    // Caps a pointer right of the text at the segment's last character: for a segment at 100 of
    // width 79 in a line ending at 130, column 50 gives 129, not 150.
    const int32_t last = std::max(seg, std::min(seg + walk.segment_width(s), end_of(r, k)) - 1);
    line = k;
    position = std::min(seg + (s == 0 ? c1 : c2), last);
    return;
  }
  line = oldest;
  position = start_of(r, oldest);
}

void draw_live_selection(window_interface& wi, int32_t first_line, int32_t first, int32_t last_line, int32_t last,
                         int flag) {
  const console_text_ring& r = wi.console;
  if (get_window_handle(wi.registry, -1) == 0) return;
  const live_walk walk(wi);
  const float y_top = walk.y_top;
  for (int32_t k = std::max(first_line, oldest_whole_line(r)); k <= last_line && k <= r.console_line_count; ++k) {
    // Prompt characters are skipped here, so they are never repainted even when the range covers
    // them.
    const int32_t text_from = std::max(first, start_of(r, k) + prompt_of(r, k));
    const int32_t line_last = end_of(r, k) - 1;
    const int32_t row0 = walk.first_row(k);
    for (int32_t s = 0; s < walk.rows(k); ++s) {
      const int32_t row = row0 + s;
      if (row < 1 || row > walk.last_row) continue;
      const int32_t seg = walk.segment_start(k, s);
      const int32_t a = std::max(text_from, seg);
      // The range is cut to the line and the segment. For 110 to 300 in a segment at 100 of width
      // 79, with the line ending at 150, cells 110 to 149 are painted.
      const int32_t b = std::min({last, line_last, seg + walk.segment_width(s) - 1});
      if (a > b) continue;
      const float left = r.console_origin_x + (s == 0 ? r.console_first_left : r.console_continuation_left);
      const float x = left + static_cast<float>(a - seg) * r.text_cell_width;
      const float cell_bottom = y_top - static_cast<float>(row) * r.line_height;
      // Selected text is black on white, normal text white on black. The background must be filled
      // before the text is drawn, or it would cover it.
      colour(flag == 1 ? 7 : 4);
      draw::fill_rectangle(x, cell_bottom, x + static_cast<float>(b - a + 1) * r.text_cell_width,
                           cell_bottom + r.line_height - r.char_descent);
      colour(flag == 1 ? 4 : 7);
      std::string text;
      for (int32_t p = a; p <= b; ++p) text.push_back(char_at(r, p));
      draw::move_text(x, cell_bottom + r.line_height / 4);
      draw::draw_text(text, static_cast<int>(text.size()));
    }
  }
  flush_drawing(wi.registry, 0);
}

void clear_console_selection(window_interface& wi, int32_t line, int32_t position) {
  std::array<int32_t, 4>& sel = wi.command.console_selection;
  const bool view = scrollback_view_shown(wi);
  // All zeros means no selection. The ends are sorted first because a drag may have run backward
  // from its anchor.
  if (sel != std::array<int32_t, 4>{}) {
    const int32_t a = std::min(sel[1], sel[3]), b = std::max(sel[1], sel[3]);
    if (view) draw_positions(wi, a, b, 0, selection_place::view);
    // While the view is shown the open line sits in the input row below it, so a selection
    // reaching that line is cleared there as well.
    if (!view || std::max(sel[0], sel[2]) >= wi.console.console_line_count)
      draw_positions(wi, a, b, 0, selection_place::live);
  }
  if (line == 0 && position == 0) {
    sel = {};
    return;
  }
  draw_positions(wi, position, position, 1,
                 view && line < wi.console.console_line_count ? selection_place::view : selection_place::live);
  // Anchor and end start out equal, which is what extend_selection needs to grow the range in
  // either direction.
  sel = {line, position, line, position};
}

void extend_live_selection(window_interface& wi, int32_t line, int32_t position) {
  extend_selection(wi, line, position, selection_place::live);
}

// Motion comes here only for a drag that began in the view while the view is still shown;
// otherwise it uses extend_live_selection.
void extend_console_selection(window_interface& wi, int32_t line, int32_t position) {
  extend_selection(wi, line, position, selection_place::view);
}

void scrollback_point_to_text(const window_interface& wi, float x, float y, int32_t& line, int32_t& position) {
  const console_text_ring& r = wi.console;
  const std::vector<scrollback_row> rows = scrollback_view_rows(wi);
  const auto last_row = static_cast<int32_t>(rows.size());
  const int32_t row =
      std::clamp(static_cast<int32_t>(std::trunc((scrollback_view_top(wi) - y) / r.line_height)) + 1, 1, last_row);
  const scrollback_row& at = rows[static_cast<std::size_t>(row - 1)];
  if (at.line <= 0) {
    // Above everything reachable: the start of the oldest line.
    line = std::max(oldest_whole_line(r), int32_t{1});
    position = start_of(r, line);
    return;
  }
  const int32_t column =
      std::max(-1, static_cast<int32_t>(std::floor((x - scrollback_row_left(wi, at)) / r.text_cell_width)));
  line = at.line;
  // For a row starting at 200 with 30 characters, column 45 gives 229; an empty row gives the
  // position before its start.
  position = std::min(at.start + column, std::max(at.start, at.start + at.count) - 1);
}

void draw_scrollback_selection(window_interface& wi, int32_t first_line, int32_t first, int32_t last_line,
                               int32_t last, int flag) {
  if (get_window_handle(wi.registry, -1) == 0 || !scrollback_view_shown(wi)) return;
  const std::vector<scrollback_row> rows = scrollback_view_rows(wi);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const scrollback_row& row = rows[i];
    if (row.line < first_line || row.line > last_line || row.line <= 0) continue;
    // Each row carries its own prompt length, which is left out as in the live rows. For a row the
    // range does not touch, a comes out greater than b.
    const int32_t a = std::max(first, row.start + row.prompt);
    const int32_t b = std::min(last, row.start + row.count - 1);
    paint_scrollback_cells(wi, i, row, a, b, flag == 1);
  }
}

void end_console_selection(window_interface& wi) {
  std::array<int32_t, 4> s = wi.command.console_selection;
  if (s[1] > s[3]) s = {s[2], s[3], s[0], s[1]};
  wi.command.ordered_selection = s;
}

std::string console_selection_text(const window_interface& wi) {
  const std::array<int32_t, 4>& o = wi.command.ordered_selection;
  std::string text;
  if (o[2] == 0) return text;
  const console_text_ring& r = wi.console;
  // Lines no longer whole in the store are dropped from the front of the copy.
  const int32_t first_line = std::max(o[0], oldest_whole_line(r));
  for (int32_t k = first_line; k <= o[2]; ++k) {
    // The break is put before each line but the first, so the text has no trailing line feed from
    // here, and a line wrapped over several rows stays one line.
    if (k > first_line) text.push_back('\n');
    // A selection starting inside a prompt is moved past it: for a line at 300 with a prompt of 9,
    // position 303 becomes 309.
    const int32_t from = std::max(k == o[0] ? o[1] : start_of(r, k), start_of(r, k) + prompt_of(r, k));
    const int32_t to = k == o[2] ? std::min(o[3], end_of(r, k) - 1) : end_of(r, k) - 1;
    for (int32_t p = from; p <= to; ++p) text.push_back(char_at(r, p));
  }
  return text;
}

void copy_console_selection(window_interface& wi) {
  if (wi.command.ordered_selection[2] == 0) return;
  // The text must be built before the end line is zeroed below, because a zero there makes
  // console_selection_text return nothing. Zeroing it makes a second call do nothing until
  // end_console_selection runs again.
  const std::string text = console_selection_text(wi);
  wi.command.ordered_selection[2] = 0;
  // The window of kind 2 is used when it has an id, otherwise that of kind 1.
  platform::window::set_copy_window(wi.registry.kind_window_id[2] != 0 ? wi.registry.kind_window_id[2]
                                                                      : wi.registry.kind_window_id[1]);
  platform::window::set_copy_text(text);
  (void)platform::window::copy_to_clipboard(14);
}

}  // namespace hf::ui
