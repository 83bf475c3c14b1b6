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

// Draws the view offset rows back from the end and keeps the offset.
void draw_scrollback_view(window_interface& wi, int32_t offset);
// n > 0 back in time. From the input layout the first step only switches to
// the scroll-back layout; stepping forward from offset 0 does nothing.
void scroll_back_lines(window_interface& wi, int32_t n);
void scroll_back_pages(window_interface& wi, int32_t n);
// The rows of the view as drawn, top to bottom: line text, the mark above
// the oldest kept line, or empty rows above it.
std::vector<std::string> scrollback_rows(const window_interface& wi);

}  // namespace hf::ui
