// Scroll-back view: the walk from the remembered bottom line to the one at
// the new offset, the rows of the view and their drawing.
#include "ui/command_window/scrollback_view.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "ui/command_window/command_window_layout.h"

namespace hf::ui {

namespace {

struct view_widths {
  int32_t first = 1, continuation = 1;
};

// The view's margins are two and three cells: one column fewer than the live area.
view_widths widths_of(const console_text_ring& ring) {
  if (!(ring.text_cell_width > 0)) return {};
  auto columns = [&ring](float left) {
    return std::max(1, static_cast<int32_t>(std::trunc((ring.console_right - left) / ring.text_cell_width)) - 1);
  };
  return {columns(2 * ring.text_cell_width), columns(3 * ring.text_cell_width)};
}

int32_t length_of(const console_text_ring& ring, int32_t line) {
  return ring.console_line_end[ring_line_slot(line)] - ring.console_line_end[ring_line_slot(line - 1)];
}

int32_t rows_of(const console_text_ring& ring, const view_widths& w, int32_t line) {
  return rows_of_line(length_of(ring, line), w.first, w.continuation);
}

std::string row_text(const console_text_ring& ring, const view_widths& w, int32_t line, int32_t row) {
  const int32_t start = ring.console_line_end[ring_line_slot(line - 1)];
  const int32_t n = length_of(ring, line);
  const int32_t from = row == 0 ? 0 : w.first + (row - 1) * w.continuation;
  const int32_t count = std::clamp(n - from, 0, row == 0 ? w.first : w.continuation);
  std::string s;
  for (int32_t k = 0; k < count; ++k)
    s.push_back(ring.console_text[static_cast<std::size_t>(((start + from + k) % console_ring_chars + console_ring_chars) %
                                                              console_ring_chars)]);
  return s;
}

int32_t view_page(const window_interface& wi) {
  const console_text_ring& ring = wi.console;
  const command_line_state& st = wi.command;
  if (!(ring.line_height > 0)) return 1;
  const float area = (st.text_top - st.full_bottom) - st.border_y - 2 * ring.char_descent;
  return std::max(1, static_cast<int32_t>(area / ring.line_height) - 1);
}

void draw_rows(window_interface& wi, const std::vector<std::string>& rows) {
  if (get_window_handle(wi.registry, -1) == 0) return;
  const console_text_ring& ring = wi.console;
  const command_line_state& st = wi.command;
  const float top = st.text_top - st.border_y / 2;
  platform::draw::set_color({0, 0, 0});
  platform::draw::fill_rectangle(ring.console_origin_x, top - static_cast<float>(rows.size()) * ring.line_height,
                                 ring.console_origin_x + ring.console_right, top);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].empty()) continue;
    const float baseline = top - static_cast<float>(r + 1) * ring.line_height + ring.line_height / 4;
    platform::draw::set_color(rows[r] == oldest_line_mark ? std::array<float, 3>{1, 0, 0}
                                                          : std::array<float, 3>{1, 1, 1});
    platform::draw::move_text(ring.console_origin_x + 2 * ring.text_cell_width, baseline);
    platform::draw::draw_text(rows[r], static_cast<int>(rows[r].size()));
  }
  flush_drawing(wi.registry, 0);
}

}  // namespace

void draw_scrollback_view(window_interface& wi, int32_t offset) {
  const console_text_ring& ring = wi.console;
  command_line_state& st = wi.command;
  if (ring.console_line_count == 1) offset = 0;
  offset = std::max(offset, int32_t{0});
  st.scrollback_page = view_page(wi);
  st.scrollback_offset = offset;
  const view_widths w = widths_of(ring);
  const int32_t oldest = oldest_whole_line(ring);
  if (offset == 0 || st.scrollback_line < oldest || st.scrollback_line >= ring.console_line_count) {
    st.scrollback_line = ring.console_line_count - 1;
    st.scrollback_line_rows = 0;
    if (offset == 0) st.scrollback_base = ring.console_line_count;
  }
  int32_t& line = st.scrollback_line;
  int32_t& rows = st.scrollback_line_rows;
  while (line > std::max(oldest, int32_t{1}) && offset >= rows + rows_of(ring, w, line)) {
    rows += rows_of(ring, w, line);
    --line;
  }
  while (offset < rows && line < st.scrollback_base - 1) {
    ++line;
    rows -= rows_of(ring, w, line);
  }
  draw_rows(wi, scrollback_rows(wi));
}

std::vector<std::string> scrollback_rows(const window_interface& wi) {
  const console_text_ring& ring = wi.console;
  const command_line_state& st = wi.command;
  const view_widths w = widths_of(ring);
  const int32_t page = std::max(st.scrollback_page, int32_t{1});
  std::vector<std::string> bottom_up;
  const int32_t oldest = std::max(oldest_whole_line(ring), int32_t{1});
  int32_t line = st.scrollback_line;
  if (line >= oldest) {
    // The row of the bottom line at the offset: counted from its last row.
    const int32_t line_rows = rows_of(ring, w, line);
    int32_t row = line_rows - 1 - std::clamp(st.scrollback_offset - st.scrollback_line_rows, 0, line_rows - 1);
    while (static_cast<int32_t>(bottom_up.size()) < page && line >= oldest) {
      bottom_up.push_back(row_text(ring, w, line, row));
      if (--row < 0) {
        --line;
        if (line >= oldest) row = rows_of(ring, w, line) - 1;
      }
    }
  }
  if (static_cast<int32_t>(bottom_up.size()) < page) bottom_up.emplace_back(oldest_line_mark);
  while (static_cast<int32_t>(bottom_up.size()) < page) bottom_up.emplace_back();
  return {bottom_up.rbegin(), bottom_up.rend()};
}

void scroll_back_lines(window_interface& wi, int32_t n) {
  command_line_state& st = wi.command;
  if (n > 0 && st.scrollback_mode == 0) {
    st.scrollback_mode = 1;
    draw_scrollback_view(wi, 0);
    return;
  }
  if (st.scrollback_mode == 0) return;
  if (n > 0)
    draw_scrollback_view(wi, st.scrollback_offset + n);
  else if (st.scrollback_offset != 0)
    draw_scrollback_view(wi, std::max(st.scrollback_offset + n, int32_t{0}));
}

void scroll_back_pages(window_interface& wi, int32_t n) {
  command_line_state& st = wi.command;
  if (st.scrollback_mode == 0 && n <= 0) return;
  if (st.scrollback_mode == 0) {
    scroll_back_lines(wi, 1);
    return;
  }
  st.scrollback_page = view_page(wi);
  scroll_back_lines(wi, n * st.scrollback_page);
}

}  // namespace hf::ui
