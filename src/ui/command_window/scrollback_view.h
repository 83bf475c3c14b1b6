// Scroll-back view of the command window: in the scroll-back layout the text
// area reaches the window's bottom, the input line keeps the bottom row and
// the rows above show the transcript some rows back from its end. The view
// steps by lines and pages and walks only from the line it showed last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/window_interface.h"

namespace hf::ui {

inline constexpr std::string_view oldest_line_mark = "-----";

// One row of the view, top first: a segment of a console line (line > 0,
// count characters of the store from start, the first prompt characters of
// a first segment being the prompt), the mark above the oldest kept line
// (line -1) or an empty row (line 0).
struct scrollback_row {
  int32_t line = 0;
  int32_t start = 0, count = 0, prompt = 0;
  bool first = false;
};

// Draws the view offset rows back from the end and keeps the offset.
void draw_scrollback_view(window_interface& wi, int32_t offset);
// The view is shown over the text area: the scroll-back layout scrolled
// back from the end (at offset 0 the text area shows the live rows).
bool scrollback_view_shown(const window_interface& wi);
// The rows of the view at the current offset and the y of its top edge.
std::vector<scrollback_row> scrollback_view_rows(const window_interface& wi);
float scrollback_view_top(const window_interface& wi);
float scrollback_view_bottom(const window_interface& wi);
// The left edge of a row's text: two cells in for a first segment, three
// for a continuation.
float scrollback_row_left(const window_interface& wi, const scrollback_row& row);
// Paints the characters at store positions from..to of the view's row
// index (0 at the top): selected (white cells, black characters) or normal.
void paint_scrollback_cells(window_interface& wi, std::size_t index, const scrollback_row& row, int32_t from,
                            int32_t to, bool selected);
// Switching layouts: to the scroll-back layout (its strip drawn, the view
// at offset 0) and back to the input layout (the text area redrawn).
void enter_scrollback_layout(window_interface& wi);
void leave_scrollback_layout(window_interface& wi);
// n > 0 back in time. From the input layout the first step only switches to
// the scroll-back layout; stepping forward from offset 0 does nothing.
void scroll_back_lines(window_interface& wi, int32_t n);
void scroll_back_pages(window_interface& wi, int32_t n);
// The rows of the view as drawn, top to bottom: line text, the mark above
// the oldest kept line, or empty rows above it.
std::vector<std::string> scrollback_rows(const window_interface& wi);

}  // namespace hf::ui
