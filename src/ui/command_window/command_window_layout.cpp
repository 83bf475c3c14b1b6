// Command window layout: geometry of the text area and the strip, the text
// state reset, and the redraw of the newest lines.
#include "ui/command_window/command_window_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/pixel_scroll.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/command_window/scroll_strip.h"
#include "ui/command_window/scrollback_view.h"

namespace hf::ui {

namespace {

constexpr int32_t kept_line_span = 498;

// Line ends are running character positions, so a line's text begins where the line before it ends
// and stops just before its own end. draw_row reduces the positions to the ring.
int32_t line_start(const console_text_ring& ring, int32_t line) { return ring.console_line_end[ring_line_slot(line - 1)]; }

// Whole cells between left and console_right, less one, so that the cursor block still has a
// column after a full row. With console_right 760, left 16 and cells of 8: 744 / 8 = 93, giving
// 92. The result is at least 1, even for a cell width of zero, and rows_of_line relies on that
// when it divides.
int32_t segment_columns(const console_text_ring& ring, float left) {
  if (!(ring.text_cell_width > 0)) return 1;
  return std::max(1, static_cast<int32_t>(std::trunc((ring.console_right - left) / ring.text_cell_width)) - 1);
}

void set_colour(int entry) { use_command_window_colour(entry); }

// Draws one row of text: count characters of the store from position p.
void draw_row(const console_text_ring& ring, float x, float baseline, int32_t p, int32_t count) {
  std::string text;
  // Callers pass a count above zero; a negative one would turn into a huge reserve here.
  text.reserve(static_cast<std::size_t>(count));
  // The double remainder folds each position into the ring, so a row that runs over the end of the
  // store goes on at its beginning, and a negative position would still give a valid index.
  for (int32_t k = 0; k < count; ++k)
    text.push_back(ring.console_text[static_cast<std::size_t>(((p + k) % console_ring_chars + console_ring_chars) %
                                                                 console_ring_chars)]);
  platform::draw::move_text(x, baseline);
  platform::draw::draw_text(text, count);
}

using painted_row = window_interface::painted_row;

// The rows the text area shows, top first, as redraw_console_rows lays them
// out: the newest lines up to console_line_count - 1, the oldest cut at the top.
std::vector<painted_row> visible_rows(const console_text_ring& ring) {
  // repaint_command_window calls this while the open line is counted as complete, so the newest
  // line here is the open one. The arithmetic has to stay equal to that of redraw_console_rows, or
  // the remembered rows would not be those on the screen.
  const int32_t w1 = segment_columns(ring, ring.console_first_left);
  const int32_t w2 = segment_columns(ring, ring.console_continuation_left);
  const int32_t newest = ring.console_line_count - 1;
  const int32_t oldest = oldest_whole_line(ring);
  const int32_t rows = ring.console_rows + 1;
  int32_t sum = 0;
  int32_t first = newest + 1;
  // Walks back until the lines need more rows than asked for, or the oldest usable line is
  // reached. With 10 rows in the area and lines of 3 rows each, sum goes 3, 6, 9, 12 and stops; 10
  // rows are drawn and skip is 2, so the oldest line loses its first two rows.
  while (first > oldest && first > 1 && sum <= rows) {
    --first;
    sum += rows_of_line(ring.console_line_end[ring_line_slot(first)] - line_start(ring, first), w1, w2);
  }
  const int32_t drawn = std::min({rows - 1, ring.console_rows, sum});
  int32_t skip = sum - drawn;
  std::vector<painted_row> out;
  out.reserve(static_cast<std::size_t>(std::max(drawn, 0)));
  for (int32_t k = first; k <= newest; ++k) {
    const int32_t start = line_start(ring, k);
    const int32_t n = ring.console_line_end[ring_line_slot(k)] - start;
    int32_t done = 0;
    for (int32_t r = 0; r < rows_of_line(n, w1, w2); ++r) {
      // An empty line still passes here once with count 0, so it takes up a blank row.
      const int32_t count = std::min(r == 0 ? w1 : w2, n - done);
      if (skip > 0) {
        --skip;
      } else {
        // Only a line's first row can hold the prompt, and the prompt part never exceeds the
        // characters in that row.
        const int32_t prompt = r == 0 ? std::min(ring.console_prompt_length[ring_line_slot(k)], count) : 0;
        out.push_back({k, start + done, count, prompt, r == 0 ? 1 : 0});
      }
      done += std::max(count, 0);
    }
  }
  return out;
}

// The y axis points up, so this is the upper edge of row 1, and row r has its bottom r line
// heights below it. Half of the height that does not fill a whole row is left above, the other
// half below.
float rows_top(const console_text_ring& ring) {
  return ring.console_origin_y + ring.console_area_height - ring.console_half_slack;
}

// Clears row (from 1 at the top) and draws its text.
void paint_row(const console_text_ring& ring, int32_t row, const painted_row* r) {
  // The full width is cleared, so nothing remains of a longer text that stood in the row. A null
  // row is cleared and left blank.
  const float y_top = rows_top(ring);
  const float bottom = y_top - static_cast<float>(row) * ring.line_height;
  set_colour(4);
  platform::draw::fill_rectangle(ring.console_origin_x, bottom, ring.console_origin_x + ring.console_right,
                                 bottom + ring.line_height);
  if (r == nullptr) return;
  const float baseline = bottom + ring.line_height / 4;
  const float x = ring.console_origin_x + (r->first != 0 ? ring.console_first_left : ring.console_continuation_left);
  if (r->prompt > 0) {
    set_colour(6);
    draw_row(ring, x, baseline, r->start, r->prompt);
  }
  set_colour(7);
  // The rest starts as many cells to the right as the prompt has characters, which keeps both
  // parts on one cell grid.
  if (r->count > r->prompt)
    draw_row(ring, x + static_cast<float>(r->prompt) * ring.text_cell_width, baseline, r->start + r->prompt,
             r->count - r->prompt);
}

// Painted rows can be reused only while these values are unchanged; otherwise the same row number
// lies elsewhere on the screen.
std::array<float, 5> layout_key(const console_text_ring& ring) {
  return {static_cast<float>(ring.console_rows), ring.console_area_height, ring.console_origin_x,
          ring.console_origin_y, ring.console_right};
}

// The rows since the last paint: the kept rows move up by a raster scroll
// and only the rows whose text changed are drawn. False (nothing drawn)
// when the rows cannot be matched with the painted ones.
bool repaint_changed_rows(window_interface& wi, const std::vector<painted_row>& rows) {
  console_text_ring& ring = wi.console;
  const std::vector<painted_row>& old = wi.painted_rows;
  if (old.empty() || rows.empty() || wi.painted_layout != layout_key(ring)) return false;
  const platform::window::window_record* record = platform::window::windows().current;
  if (record == nullptr || record->dc == 0 || !(ring.line_height >= 1)) return false;
  // Counts the painted rows that have left the top. If A B C D were painted and C D E are wanted,
  // shift is 2. When the new top row was not on the screen there is nothing to scroll, and the
  // caller draws everything.
  std::size_t shift = 0;
  while (shift < old.size() && !(old[shift] == rows[0])) ++shift;
  if (shift == old.size()) return false;
  // The open line's text can change while its start and count stay equal, so comparing rows is not
  // enough for it; its number is kept to force a redraw.
  const int32_t open_line = ring.console_line_count;  // counted as complete while painting
  // The line that was open at the last paint is drawn again too, even if it has been completed
  // since.
  const int32_t old_open_line = wi.painted_line_count;
  const auto count = static_cast<int32_t>(ring.console_rows);
  if (shift > 0) {
    const float y_top = rows_top(ring);
    const float y_bottom = y_top - static_cast<float>(count) * ring.line_height;
    // The scroll works on whole pixels: the edges are rounded outwards, and the right and top ones
    // are reduced by one to name the last pixel inside.
    const int x1 = static_cast<int>(std::floor(ring.console_origin_x));
    const int x2 = static_cast<int>(std::ceil(ring.console_origin_x + ring.console_right)) - 1;
    if (!platform::display::scroll_dc_rectangle(record->dc, x1, static_cast<int>(std::ceil(y_bottom)), x2,
                                                 static_cast<int>(std::ceil(y_top)) - 1,
                                                 static_cast<int>(shift) * static_cast<int>(ring.line_height)))
      return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    // After the scroll, row i shows what was painted in row i + shift, so the comparison is made
    // with that old row.
    const std::size_t before = ui + shift;
    const bool had = before < old.size();
    if (ui >= rows.size()) {
      // The new text has fewer rows than the old one here, so the leftover row is cleared.
      if (had) paint_row(ring, i + 1, nullptr);
      continue;
    }
    const painted_row& r = rows[ui];
    const bool same = had && old[before] == r && r.line != open_line && old[before].line != old_open_line &&
                      static_cast<int32_t>(before) + 1 != wi.painted_cursor_row;
    if (!same) paint_row(ring, i + 1, &r);
  }
  return true;
}

}  // namespace

void use_command_window_colour(int entry) {
  // Entries count from 1, and one out of range takes the nearest end: 0 gives the first colour and
  // 12 the tenth.
  platform::draw::set_color(platform::draw::basic_colour_defaults[static_cast<std::size_t>(std::clamp(entry, 1, 10) - 1)]);
}

void reset_command_text_state(window_interface& wi) {
  wi.console.windows_enabled = wi.gui_flag != 0;
  reset_console_text_ring(wi.console);
  wi.command.source = line_source::show_prompt;
  wi.command.scrollback_mode = 0;
  wi.command.scrollback_offset = 0;
  wi.command.scrollback_line_rows = 0;
  wi.command.scroll_part_highlight.fill(0);
  // Start 1 with end 0 is an empty range.
  wi.command.pending_input_start = 1;
  wi.command.pending_input_end = 0;
  wi.command.pending_line_continues = false;
  wi.command.held_typed_text.clear();  // typed in the run that ended
  // layout_command_window reads both borders and does not set them, so they must have their values
  // before the layout is computed.
  wi.command.border_x = wi.command.border_y = static_cast<float>(wi.panel_margin);
}

void layout_command_window(window_interface& wi) {
  console_text_ring& ring = wi.console;
  command_line_state& st = wi.command;
  const window_corners& c = wi.registry.geometry[1];
  const float m = static_cast<float>(wi.panel_margin);
  // Coordinates are relative to the window, with y upwards. A margin of 4 in a window of 800 by
  // 300 gives left 2, right 798, bottom 4 and top 298.
  const float left = m / 2, right = static_cast<float>(c.x2 - c.x1) - m / 2;
  const float bottom = m, top = static_cast<float>(c.y2 - c.y1) - m / 2;
  if (get_window_handle(wi.registry, -1) != 0) {
    int w = 0, h = 0, x = 0, y = 0;
    platform::window::get_window_size(w, h);
    platform::window::get_window_origin(x, y);
    st.window_pixel_width = w;
    st.window_pixel_height = h;
    st.window_origin_x = x;
    st.window_origin_y = y;
  }
  st.font_cell_width = wi.screen.char_width;
  st.font_cell_height = wi.screen.char_height;
  ring.text_cell_width = static_cast<float>(st.font_cell_width);
  ring.line_height = static_cast<float>(st.font_cell_height);
  ring.char_descent = 1;
  // A line's first row starts two cells in and its continuation rows one cell in, so the two kinds
  // differ in how many characters they hold.
  ring.console_first_left = 2 * ring.text_cell_width;
  ring.console_continuation_left = ring.text_cell_width;
  ring.console_segment_left = ring.console_first_left;
  st.text_left = left;
  st.text_right = right;
  st.text_top = top;
  st.input_bottom = bottom;
  st.full_bottom = m / 2;
  st.strip_left = right - 3 * ring.text_cell_width - st.border_x;
  st.strip_inner_left = st.strip_left + st.border_x / 2;
  st.strip_inner_right = right - st.border_x / 2;
  st.strip_middle = (bottom + top) / 2;
  // This is a width measured from console_origin_x, not a window coordinate. With left 2, right
  // 798, cells of 8 and a border of 4 it is 796 - 24 - 12 = 760; the text then ends at 4 + 760 =
  // 764, before the strip at 770.
  ring.console_right = (right - left) - 3 * ring.text_cell_width - 3 * st.border_x;
  // Needs console_right and console_first_left from the lines above.
  ring.console_segment_width = segment_columns(ring, ring.console_first_left);
  ring.console_area_height = (top - bottom) - st.border_y - 2 * ring.char_descent;
  ring.console_origin_x = left + st.border_x / 2;
  ring.console_origin_y = bottom + st.border_y / 2 + ring.char_descent;
  // Only whole rows count, and at least one. An area height of 288 with lines of 15 gives 19 rows
  // and a half slack of 1.5.
  ring.console_rows = std::max(1, static_cast<int32_t>(ring.console_area_height / ring.line_height));
  ring.console_half_slack = (ring.console_area_height - static_cast<float>(ring.console_rows) * ring.line_height) / 2;
  ring.console_row = 1;
  st.scrollback_offset = 0;
  st.scrollback_line_rows = 0;
  wi.registry.text_left = left;
  wi.registry.text_right = right;
  wi.registry.text_bottom = bottom;
  wi.registry.text_top = top;
  // The remembered rows belong to the former geometry; with none left, the next repaint draws all
  // rows instead of scrolling.
  wi.painted_rows.clear();
  if (st.scrollback_mode == 1) set_strip_geometry(wi, true);
  draw_command_window_frame(wi);
}

int32_t oldest_whole_line(const console_text_ring& ring) {
  // A line is usable only if everything from its start to console_fill still fits in the ring;
  // beyond that, newer text has overwritten its beginning, and the search moves on to a later
  // line.
  int32_t k = std::max(1, ring.console_line_count - kept_line_span);
  while (k < ring.console_line_count && ring.console_fill - line_start(ring, k) > console_ring_chars) ++k;
  return k;
}

// With w1 = 10 and w2 = 12, lengths 0 to 10 take one row, 11 to 22 two, and 23 three. w2 must be
// above zero.
int32_t rows_of_line(int32_t n, int32_t w1, int32_t w2) {
  if (n < w1) return 1;
  if ((n - w1) % w2 == 0) return 1 + (n - w1) / w2;
  return 2 + (n - w1) / w2;
}

void draw_command_window_frame(window_interface& wi) {
  if (get_window_handle(wi.registry, -1) == 0) return;
  namespace draw = platform::draw;
  const command_line_state& st = wi.command;
  const console_text_ring& ring = wi.console;
  set_colour(8);
  // The strip is filled first because the outline, the divider and the arrow are drawn over it.
  draw::fill_rectangle(st.strip_left, st.input_bottom, st.text_right, st.text_top);
  set_colour(6);
  draw::set_line_width(std::max(wi.panel_margin, 1));
  draw::start_polyline();
  draw::add_vertex({st.text_left, st.input_bottom});
  draw::add_vertex({st.text_right, st.input_bottom});
  draw::add_vertex({st.text_right, st.text_top});
  draw::add_vertex({st.text_left, st.text_top});
  draw::add_vertex({st.text_left, st.input_bottom});
  draw::draw_polyline();
  draw::start_polyline();
  draw::add_vertex({st.strip_left, st.input_bottom});
  draw::add_vertex({st.strip_left, st.text_top});
  draw::draw_polyline();
  // Puts the line width back, so that later lines are not drawn as thick as the frame.
  draw::set_line_width(1);
  // The up arrow in the middle of the strip.
  const float cx = (st.strip_inner_left + st.strip_inner_right) / 2, cy = st.strip_middle;
  set_colour(is_scroll_part_highlighted(wi, strip_button_part) ? 2 : 1);
  draw::begin_polygon();
  draw::add_vertex({cx - ring.text_cell_width, cy - ring.line_height / 2});
  draw::add_vertex({cx + ring.text_cell_width, cy - ring.line_height / 2});
  draw::add_vertex({cx, cy + ring.line_height / 2});
  draw::fill_polygon();
  flush_drawing(wi.registry, 0);
  draw_scrollback_strip(wi);  // the scroll-back layout's arrows and slider over it
}

void repaint_command_window(window_interface& wi, bool full) {
  console_text_ring& ring = wi.console;
  if (get_window_handle(wi.registry, -1) == 0) return;
  // Scrolled back: the view above, the open line alone on the bottom row.
  const bool scrolled = wi.command.scrollback_mode == 1 && wi.command.scrollback_offset > 0;
  // The scrolled branch shrinks the area to one row for the drawing below; these copies bring it
  // back at the end.
  const int32_t live_rows = ring.console_rows;
  const float live_height = ring.console_area_height;
  if (full) draw_command_window_frame(wi);
  if (scrolled) {
    draw_scrollback_view(wi, wi.command.scrollback_offset);
    // Just one row high, so the clearing in redraw_console_rows leaves the scrolled view above
    // untouched.
    ring.console_area_height = ring.line_height + ring.char_descent;
    ring.console_rows = 1;
  }
  // The open line is counted as complete while the rows are drawn.
  int32_t& end = ring.console_line_end[ring_line_slot(ring.console_line_count)];
  // Row lengths are computed from the recorded line ends, so the open line's end is set to
  // console_fill for the drawing and put back afterwards, as is the line count.
  const int32_t saved_end = end;
  end = ring.console_fill;
  ring.console_line_count += 1;
  // On input one more than the rows to fill; after either way of drawing it is one more than the
  // rows shown, so rows - 1 is the cursor's row.
  int32_t rows = ring.console_rows + 1;
  std::vector<painted_row> shown;
  if (!scrolled) shown = visible_rows(ring);
  ring.console_line_count -= 1;
  if (!scrolled && !full && repaint_changed_rows(wi, shown)) {
    rows = static_cast<int32_t>(shown.size()) + 1;
  } else {
    ring.console_line_count += 1;
    redraw_console_rows(wi, rows);
    ring.console_line_count -= 1;
  }
  end = saved_end;
  // The cursor block after the open line's last character.
  const int32_t w1 = segment_columns(ring, ring.console_first_left);
  const int32_t w2 = segment_columns(ring, ring.console_continuation_left);
  const int32_t n = ring.console_fill - console_line_start(ring);
  // With w1 = 10 and w2 = 12, 7 characters put the cursor after column 7 of the first row, 15
  // after column 5 of a continuation row, and 22 after its full 12 columns, in the column kept
  // free.
  const int32_t last_row_chars = n < w1 ? n : (n - w1) % w2 == 0 && n > w1 ? w2 : (n - w1) % w2;
  const float left = n < w1 ? ring.console_first_left : ring.console_continuation_left;
  const float y_top = ring.console_origin_y + ring.console_area_height - ring.console_half_slack;
  const float cell_bottom = y_top - static_cast<float>(std::max(rows - 1, 1)) * ring.line_height;
  const float x = ring.console_origin_x + left + static_cast<float>(last_row_chars) * ring.text_cell_width;
  // Entry 4 is also the colour the rows are cleared with, so the block does not show while a
  // dialogue has the focus.
  set_colour(wi.dialogue_has_focus != 0 ? 4 : 2);
  platform::draw::fill_rectangle(x, cell_bottom, x + ring.text_cell_width,
                                 cell_bottom + ring.line_height - ring.char_descent);
  // Restored only after the cursor is placed, which needs the shrunken area, and before
  // layout_key, which must record the real one.
  ring.console_rows = live_rows;
  ring.console_area_height = live_height;
  // While scrolled back, shown is empty, so the next repaint cannot match old rows and draws them
  // all.
  wi.painted_rows = std::move(shown);
  wi.painted_layout = layout_key(ring);
  wi.painted_cursor_row = std::max(rows - 1, 1);
  flush_drawing(wi.registry, 1);
  wi.painted_fill = ring.console_fill;
  wi.painted_line_count = ring.console_line_count;
}

void redraw_console_rows(window_interface& wi, int32_t& rows) {
  console_text_ring& ring = wi.console;
  const int32_t w1 = segment_columns(ring, ring.console_first_left);
  const int32_t w2 = segment_columns(ring, ring.console_continuation_left);
  // The newest counted line is console_line_count - 1; walk back to fill the rows.
  const int32_t newest = ring.console_line_count - 1;
  const int32_t oldest = oldest_whole_line(ring);
  int32_t sum = 0;
  int32_t first = newest + 1;
  while (first > oldest && first > 1 && sum <= rows) {
    --first;
    sum += rows_of_line(ring.console_line_end[ring_line_slot(first)] - line_start(ring, first), w1, w2);
  }
  // The caller can ask for fewer rows than the area holds, but not for more.
  const int32_t drawn = std::min({rows - 1, ring.console_rows, sum});
  // Without a window nothing is drawn, but rows is still computed for the caller.
  const bool draws = get_window_handle(wi.registry, -1) != 0;
  if (draws) {
    set_colour(4);
    platform::draw::fill_rectangle(ring.console_origin_x, ring.console_origin_y,
                                   ring.console_origin_x + ring.console_right,
                                   ring.console_origin_y + ring.console_area_height);
  }
  // Rows from the top: skip the rows of the oldest lines that do not fit.
  int32_t skip = sum - drawn;
  int32_t row = 1;
  const float y_top = ring.console_origin_y + ring.console_area_height - ring.console_half_slack;
  for (int32_t k = first; k <= newest && draws; ++k) {
    const int32_t start = line_start(ring, k);
    const int32_t n = ring.console_line_end[ring_line_slot(k)] - start;
    int32_t done = 0;
    for (int32_t r = 0; r < rows_of_line(n, w1, w2); ++r) {
      const int32_t width = r == 0 ? w1 : w2;
      const int32_t count = std::min(width, n - done);
      if (skip > 0) {
        --skip;
      } else {
        const float baseline = y_top - static_cast<float>(row) * ring.line_height + ring.line_height / 4;
        const float x = ring.console_origin_x + (r == 0 ? ring.console_first_left : ring.console_continuation_left);
        const int32_t prompt = r == 0 ? std::min(ring.console_prompt_length[ring_line_slot(k)], count) : 0;
        if (prompt > 0) {
          set_colour(6);
          draw_row(ring, x, baseline, start, prompt);
        }
        set_colour(7);
        if (count > prompt)
          draw_row(ring, x + static_cast<float>(prompt) * ring.text_cell_width, baseline, start + done + prompt,
                   count - prompt);
        ++row;
      }
      // Skipped rows advance done as well, so the first row drawn continues at the right
      // character.
      done += std::max(count, 0);
    }
  }
  rows = drawn + 1;
  flush_drawing(wi.registry, 0);
}

}  // namespace hf::ui
