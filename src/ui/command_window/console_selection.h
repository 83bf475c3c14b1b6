// Text selection of the command window: a press in the live text area maps
// the pointer to a text position and starts a selection there, motion with
// the button held extends it (redrawing only the characters that change),
// and the release copies the selected text, prompts left out, to the
// clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// Pointer (window units of the command window) to console line and absolute
// position; rows above everything reachable give the oldest whole line's start.
void live_point_to_text(const window_interface& wi, float x, float y, int32_t& line, int32_t& position);
// Draws the old selection normal; unless (0, 0), selects the one character
// at (line, position) and makes it anchor and end.
void clear_console_selection(window_interface& wi, int32_t line, int32_t position);
// Moves the selection's end to (line, position), redrawing only the
// characters that change state: in the live text area, or in the
// scroll-back view.
void extend_live_selection(window_interface& wi, int32_t line, int32_t position);
void extend_console_selection(window_interface& wi, int32_t line, int32_t position);
// Pointer (window units) over the scroll-back view to console line and
// absolute position; rows above the oldest kept line give its start.
void scrollback_point_to_text(const window_interface& wi, float x, float y, int32_t& line, int32_t& position);
// Draws characters first..last of the lines between selected (flag 1) or
// normal (flag 0) on the rows of the scroll-back view; nothing while the
// view is not shown.
void draw_scrollback_selection(window_interface& wi, int32_t first_line, int32_t first, int32_t last_line,
                               int32_t last, int flag);
// Puts the ends in text order for the copy.
void end_console_selection(window_interface& wi);
// The copy text of the ordered selection: lines joined by line feeds,
// prompts never included. Empty when nothing is to be copied.
std::string console_selection_text(const window_interface& wi);
// Hands the copy text to the clipboard (selection code 14) and consumes it.
void copy_console_selection(window_interface& wi);
// Draws characters first..last of the lines between selected (flag 1) or
// normal (flag 0), on the rows of the live text area they occupy.
void draw_live_selection(window_interface& wi, int32_t first_line, int32_t first, int32_t last_line, int32_t last,
                         int flag);

}  // namespace hf::ui
