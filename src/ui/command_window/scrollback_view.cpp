// Scroll-back view: the walk from the remembered bottom line to the one at
// the new offset, the rows of the view and their drawing, and the switches
// between the input and the scroll-back layouts.
#include "ui/command_window/scrollback_view.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/drawing.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/scroll_strip.h"

namespace hf::ui {

namespace {

// Characters that fit in a line's first row and in each row after it; both stay at least 1, even
// without a usable cell width, so that every row can take some text.
struct view_widths {
  int32_t first = 1, continuation = 1;
};

// The view's margins are two and three cells: one column fewer than the live area.
view_widths widths_of(const console_text_ring& ring) {
  if (!(ring.text_cell_width > 0)) return {};
  auto columns = [&ring](float left) {
    // With console_right 820 and cells of 10, the first row holds (820 - 20) / 10 - 1 = 79
    // characters and a continuation row 78.
    return std::max(1, static_cast<int32_t>(std::trunc((ring.console_right - left) / ring.text_cell_width)) - 1);
  };
  return {columns(2 * ring.text_cell_width), columns(3 * ring.text_cell_width)};
}

// Line ends are running positions, each one past the line's last character: ends of 100 and 130
// make a line of 30 characters at 100 to 129. The slot of the line before must still hold that
// line's end.
int32_t length_of(const console_text_ring& ring, int32_t line) {
  return ring.console_line_end[ring_line_slot(line)] - ring.console_line_end[ring_line_slot(line - 1)];
}

int32_t rows_of(const console_text_ring& ring, const view_widths& w, int32_t line) {
  return rows_of_line(length_of(ring, line), w.first, w.continuation);
}

scrollback_row view_row_of(const console_text_ring& ring, const view_widths& w, int32_t line, int32_t row) {
  const int32_t start = ring.console_line_end[ring_line_slot(line - 1)];
  const int32_t n = length_of(ring, line);
  // With widths 79 and 78, a line of 200 characters gives rows that begin at 0, 79 and 157 and
  // hold 79, 78 and 43 characters. A prompt counts in the first row only, cut to what that row
  // holds.
  const int32_t from = row == 0 ? 0 : w.first + (row - 1) * w.continuation;
  const int32_t count = std::clamp(n - from, 0, row == 0 ? w.first : w.continuation);
  const int32_t prompt = row == 0 ? std::min(ring.console_prompt_length[ring_line_slot(line)], count) : 0;
  return {line, start + from, count, prompt, row == 0};
}

// Positions run on past the size of the ring and are folded back here; the second modulo does the
// same for negative ones.
char view_char_at(const console_text_ring& ring, int32_t p) {
  return ring.console_text[static_cast<std::size_t>(((p % console_ring_chars) + console_ring_chars) %
                                                    console_ring_chars)];
}

// Both ends are included, and from greater than to gives an empty string.
std::string view_text_of(const console_text_ring& ring, int32_t from, int32_t to) {
  std::string s;
  for (int32_t p = from; p <= to; ++p) s.push_back(view_char_at(ring, p));
  return s;
}

int32_t view_page(const window_interface& wi) {
  const console_text_ring& ring = wi.console;
  const command_line_state& st = wi.command;
  if (!(ring.line_height > 0)) return 1;
  const float area = (st.text_top - st.full_bottom) - st.border_y - 2 * ring.char_descent;
  // One row fewer than the area holds, but at least 1: an area of 390 with lines of 15 fits 26
  // rows and makes a page of 25.
  return std::max(1, static_cast<int32_t>(area / ring.line_height) - 1);
}

// Index 0 is the top row of the view; the result is the lower edge of the row, not its baseline.
float row_bottom(const window_interface& wi, std::size_t index) {
  return scrollback_view_top(wi) - static_cast<float>(index + 1) * wi.console.line_height;
}

// The view's rows with the selected characters of the console selection
// drawn inverted; prompts are never drawn selected.
void draw_rows(window_interface& wi, const std::vector<scrollback_row>& rows) {
  if (get_window_handle(wi.registry, -1) == 0) return;
  const console_text_ring& ring = wi.console;
  namespace draw = platform::draw;
  use_command_window_colour(command_colour::black);
  // rows.size() - 1 needs at least one row, which scrollback_view_rows guarantees by filling a
  // page of 1 or more.
  draw::fill_rectangle(ring.console_origin_x, row_bottom(wi, rows.size() - 1), ring.console_origin_x + ring.console_right,
                       scrollback_view_top(wi));
  const std::array<int32_t, 4>& sel = wi.command.console_selection;
  // Four zeros mean no selection. Elements 1 and 3 are the character positions of its ends, put in
  // order here because either may be the larger.
  const bool has_selection = sel != std::array<int32_t, 4>{};
  const int32_t sel_from = std::min(sel[1], sel[3]), sel_to = std::max(sel[1], sel[3]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const scrollback_row& row = rows[r];
    const float baseline = row_bottom(wi, r) + ring.line_height / 4;
    if (row.line < 0) {
      use_command_window_colour(command_colour::red);
      draw::move_text(ring.console_origin_x + 2 * ring.text_cell_width, baseline);
      draw::draw_text(oldest_line_mark, static_cast<int>(oldest_line_mark.size()));
      continue;
    }
    if (row.line == 0 || row.count == 0) continue;
    const float left = scrollback_row_left(wi, row);
    if (row.prompt > 0) {
      use_command_window_colour(command_colour::yellow);
      draw::move_text(left, baseline);
      draw::draw_text(view_text_of(ring, row.start, row.start + row.prompt - 1), row.prompt);
    }
    // The selection is clipped to the text after the prompt: a row starting at 100 with a prompt
    // of 5 and 30 characters has text at 105 to 129, so a selection of 90 to 110 inverts 105 to
    // 110.
    const int32_t text_from = row.start + row.prompt, text_to = row.start + row.count - 1;
    if (text_from > text_to) continue;
    use_command_window_colour(command_colour::white);
    draw::move_text(left + static_cast<float>(row.prompt) * ring.text_cell_width, baseline);
    draw::draw_text(view_text_of(ring, text_from, text_to), text_to - text_from + 1);
    if (has_selection && sel_from <= text_to && sel_to >= text_from)
      paint_scrollback_cells(wi, r, row, std::max(sel_from, text_from), std::min(sel_to, text_to), true);
  }
  flush_drawing(wi.registry, 0);
}

}  // namespace

float scrollback_view_top(const window_interface& wi) { return wi.command.text_top - wi.command.border_y / 2; }

float scrollback_view_bottom(const window_interface& wi) {
  return scrollback_view_top(wi) - static_cast<float>(std::max(wi.command.scrollback_page, int32_t{1})) *
                                       wi.console.line_height;
}

// The margins of two and three cells must match those in widths_of, or the rows would no longer
// fit the width they were cut for.
float scrollback_row_left(const window_interface& wi, const scrollback_row& row) {
  const console_text_ring& ring = wi.console;
  return ring.console_origin_x + (row.first ? 2 : 3) * ring.text_cell_width;
}

// At offset 0 the scroll-back layout still shows the live rows. Callers compare this before and
// after a move to learn whether the text area has to be repainted.
bool scrollback_view_shown(const window_interface& wi) {
  return wi.command.scrollback_mode == 1 && wi.command.scrollback_offset > 0;
}

// from and to are character positions within the row. The fill stops one descent below the row's
// top, which spares the foot of the row above.
void paint_scrollback_cells(window_interface& wi, std::size_t index, const scrollback_row& row, int32_t from,
                            int32_t to, bool selected) {
  if (from > to || row.line <= 0 || get_window_handle(wi.registry, -1) == 0) return;
  namespace draw = platform::draw;
  const console_text_ring& ring = wi.console;
  const float x = scrollback_row_left(wi, row) + static_cast<float>(from - row.start) * ring.text_cell_width;
  const float bottom = row_bottom(wi, index);
  use_command_window_colour(selected ? command_colour::white : command_colour::black);
  draw::fill_rectangle(x, bottom, x + static_cast<float>(to - from + 1) * ring.text_cell_width,
                       bottom + ring.line_height - ring.char_descent);
  use_command_window_colour(selected ? command_colour::black : command_colour::white);
  draw::move_text(x, bottom + ring.line_height / 4);
  draw::draw_text(view_text_of(ring, from, to), to - from + 1);
  flush_drawing(wi.registry, 0);
}

void draw_scrollback_view(window_interface& wi, int32_t offset) {
  const console_text_ring& ring = wi.console;
  command_line_state& st = wi.command;
  if (ring.console_line_count == 1) offset = 0;
  offset = std::max(offset, int32_t{0});
  reset_scroll_highlights(wi, 1);
  st.scrollback_page = view_page(wi);
  const int32_t old_offset = st.scrollback_offset;
  st.scrollback_offset = offset;
  move_scroll_thumb(wi, old_offset, offset);
  const view_widths w = widths_of(ring);
  const int32_t oldest = oldest_whole_line(ring);
  // scrollback_line and scrollback_line_rows remember the bottom line and the number of rows below
  // it, so a small move walks only a few lines. The walk restarts from the newest finished line at
  // offset 0, or when the remembered line is no longer within the lines held.
  if (offset == 0 || st.scrollback_line < oldest || st.scrollback_line >= ring.console_line_count) {
    st.scrollback_line = ring.console_line_count - 1;
    st.scrollback_line_rows = 0;
    if (offset == 0) st.scrollback_base = ring.console_line_count;
  }
  int32_t& line = st.scrollback_line;
  int32_t& rows = st.scrollback_line_rows;
  // Afterwards rows <= offset < rows + the rows of line, unless the oldest line stopped the walk.
  // With offset 4, a bottom line of 3 rows and one of 1 row above it, rows goes 0, 3, 4 and the
  // third line up becomes the bottom one.
  while (line > std::max(oldest, int32_t{1}) && offset >= rows + rows_of(ring, w, line)) {
    rows += rows_of(ring, w, line);
    --line;
  }
  // The way back steps down first and then subtracts the rows of the line reached, as that line no
  // longer lies below the bottom one. It goes no further than the last line present when the
  // offset was last 0.
  while (offset < rows && line < st.scrollback_base - 1) {
    ++line;
    rows -= rows_of(ring, w, line);
  }
  if (offset > 0) draw_rows(wi, scrollback_view_rows(wi));
}

std::vector<scrollback_row> scrollback_view_rows(const window_interface& wi) {
  const console_text_ring& ring = wi.console;
  const command_line_state& st = wi.command;
  const view_widths w = widths_of(ring);
  const int32_t page = std::max(st.scrollback_page, int32_t{1});
  std::vector<scrollback_row> bottom_up;
  const int32_t oldest = std::max(oldest_whole_line(ring), int32_t{1});
  int32_t line = st.scrollback_line;
  if (line >= oldest) {
    // The row of the bottom line at the offset: counted from its last row.
    const int32_t line_rows = rows_of(ring, w, line);
    // A line of 3 rows with 4 rows below it gives row 2 - (5 - 4) = 1 at offset 5. The clamp holds
    // an offset beyond the oldest line at that line's first row.
    int32_t row = line_rows - 1 - std::clamp(st.scrollback_offset - st.scrollback_line_rows, 0, line_rows - 1);
    while (static_cast<int32_t>(bottom_up.size()) < page && line >= oldest) {
      bottom_up.push_back(view_row_of(ring, w, line, row));
      if (--row < 0) {
        --line;
        // The line is checked before it is measured, so the lengths of lines older than the oldest
        // whole one are never read.
        if (line >= oldest) row = rows_of(ring, w, line) - 1;
      }
    }
  }
  if (static_cast<int32_t>(bottom_up.size()) < page) bottom_up.push_back({-1});
  while (static_cast<int32_t>(bottom_up.size()) < page) bottom_up.push_back({});
  return {bottom_up.rbegin(), bottom_up.rend()};
}

// Gives the same rows as text, top to bottom, without drawing; prompts are included and the
// selection is not marked.
std::vector<std::string> scrollback_rows(const window_interface& wi) {
  std::vector<std::string> out;
  for (const scrollback_row& r : scrollback_view_rows(wi)) {
    if (r.line < 0)
      out.emplace_back(oldest_line_mark);
    else
      out.push_back(r.line == 0 || r.count == 0 ? std::string{} : view_text_of(wi.console, r.start, r.start + r.count - 1));
  }
  return out;
}

void enter_scrollback_layout(window_interface& wi) {
  command_line_state& st = wi.command;
  // The mode is set first because the strip and thumb drawing return at once in the other layout.
  // The offset is cleared before the strip is drawn, so the thumb starts at the foot, and the last
  // call sets the walk's starting line.
  st.scrollback_mode = 1;
  reset_scroll_highlights(wi, 1);
  set_strip_geometry(wi, true);
  st.scrollback_offset = 0;
  draw_scrollback_strip(wi);
  draw_scrollback_view(wi, 0);
}

// The offset keeps its value, which does no harm: the view counts as shown in mode 1 only, and
// entering again clears it. The geometry must be set before the repaint.
void leave_scrollback_layout(window_interface& wi) {
  command_line_state& st = wi.command;
  st.scrollback_mode = 0;
  reset_scroll_highlights(wi, 0);
  set_strip_geometry(wi, false);
  repaint_command_window(wi, true);
}

void scroll_back_lines(window_interface& wi, int32_t n) {
  command_line_state& st = wi.command;
  // From the input layout the first step back only opens the scroll-back layout, whatever n is;
  // the text does not move until the next step.
  if (n > 0 && st.scrollback_mode == 0) {
    enter_scrollback_layout(wi);
    return;
  }
  if (st.scrollback_mode == 0) return;
  // Taken before the drawing, which changes the offset. From offset 3, n = -5 ends at 0, the view
  // is no longer shown, and the live rows are repainted.
  const bool was_shown = scrollback_view_shown(wi);
  if (n > 0)
    draw_scrollback_view(wi, st.scrollback_offset + n);
  else if (st.scrollback_offset != 0)
    draw_scrollback_view(wi, std::max(st.scrollback_offset + n, int32_t{0}));
  // Back at the end: the text area shows the live rows again.
  if (was_shown != scrollback_view_shown(wi)) repaint_command_window(wi, true);
}

void scroll_back_pages(window_interface& wi, int32_t n) {
  command_line_state& st = wi.command;
  if (st.scrollback_mode == 0 && n <= 0) return;
  if (st.scrollback_mode == 0) {
    scroll_back_lines(wi, 1);
    return;
  }
  // The page is measured again because the window's size may have changed since the last drawing.
  // With a page of 25, one page forward takes offset 40 to 15.
  st.scrollback_page = view_page(wi);
  scroll_back_lines(wi, n * st.scrollback_page);
}

}  // namespace hf::ui
