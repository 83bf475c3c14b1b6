// Command window layout: the text area of the command window and its scroll
// strip laid out from the window's pixel size and the font, the reset of the
// text state at the start of a run, and the redraw of the newest transcript
// lines into the text rows.
#pragma once

#include <cstdint>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// The text state of a run: empty store, line 1 open, the saved prompt
// "HEXFORGE>", line_source show_prompt, the input layout.
void reset_command_text_state(window_interface& wi);
// Lays the text area out in the command window's pixels: the rectangle is
// inset by half the panel margin, its bottom a whole margin up.
void layout_command_window(window_interface& wi);
// The strip (grey, with the red up arrow in its middle) and the frame of
// the text area and the strip's edge; nothing without a command window.
void draw_command_window_frame(window_interface& wi);
// Makes entry 1 to 10 of the command window's colour table current: 1 red,
// 2 green, 3 blue, 4 black, 5 light grey, 6 yellow, 7 white, 8 dark grey.
void use_command_window_colour(int entry);
namespace command_colour {
inline constexpr int red = 1, green = 2, blue = 3, black = 4, light_grey = 5, yellow = 6, white = 7, dark_grey = 8;
}
// The oldest line whose boundary and text the store still keep whole: at
// most 498 lines back, and never a line whose first character was
// overwritten by newer text.
int32_t oldest_whole_line(const console_text_ring& ring);
// Rows a line of n characters takes with first-segment and continuation
// widths w1 and w2.
int32_t rows_of_line(int32_t n, int32_t w1, int32_t w2);
// Redraws the newest lines into the top rows; rows is the wanted count and
// receives the row for the next line.
void redraw_console_rows(window_interface& wi, int32_t& rows);
// Shows the text area: the newest lines with the open line on the last row
// and the cursor block after it. Unless full, rows already showing their
// text are kept (moved up by a scroll of the window's pixels) and only the
// others drawn.
void repaint_command_window(window_interface& wi, bool full = false);

}  // namespace hf::ui
