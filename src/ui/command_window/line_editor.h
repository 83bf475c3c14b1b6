// Line editor: the keyboard side of the command window. Typed characters go
// straight into the console store after the prompt, so the input line is the
// open last line of the transcript; Enter makes the typed text the pending
// input range. Also the prompt and the cursor colour of the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// Results of the editor for the reader.
enum class edit_result : int32_t {
  scrollback_layout = -2,  // the window went to the scroll-back layout
  input_layout = -1,       // the window went back to the input layout
  nothing = 0,
  line_ended = 1,  // a line was ended with text; line_source is pending_input
};

// Types one character (13 Enter, 8 Backspace, any other stored as typed).
edit_result type_command_char(window_interface& wi, int32_t character);
// One event of the command window: characters (Control+U erases the typed
// text, Escape ends the line and stays its last character) and the
// show-output request (mode 1).
edit_result edit_command_line(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y, int mode);

// Hit code of a point of the command window (window units): 15 the text
// area and 6 the strip of the input layout; 3 the input row, 13 the view,
// 14 the slider, 16 page back and 17 page forward of the scroll-back layout;
// 0 anything else.
int32_t hit_test_command_window(const window_interface& wi, float x, float y);
// Button 1 pressed at a point of the command window.
edit_result press_command_window(window_interface& wi, float x, float y, bool control);
// The middle button pressed there: the arrows step by lines while it is
// held; on the current line or the input row the clipboard is pasted.
edit_result press_command_window_middle(window_interface& wi, float x, float y);

// Writes the prompt at the start of the current, empty line (length 0: the
// saved prompt); a given prompt becomes the saved one. store_prompt is the
// same without drawing.
void show_prompt(window_interface& wi, std::string_view prompt);
void store_prompt(window_interface& wi, std::string_view prompt);
// A line that the window runs itself (the text a panel button, a drag or a
// dialogue queues, a generated line) is written after the prompt alone:
// hold_typed_text first takes what was typed there and not entered off the
// input line and keeps it (several holds keep it in order). restore_typed_text
// types it back once the input line holds no more than its prompt again;
// nothing otherwise, so it waits for the next prompt.
void hold_typed_text(window_interface& wi);
void restore_typed_text(window_interface& wi);
// A message of the window while the user may be typing: a line of its own
// in the transcript and on standard output, then the prompt again with the
// text typed there and not entered.
void show_line_at_prompt(window_interface& wi, std::string_view text);

// Colour code 4 black, 1 red, 2 green; flag 1 / -1 set / clear the dialogue
// focus, 2 / -2 set / clear the view motion lock.
void set_input_cursor(window_interface& wi, int32_t colour_code, int32_t flag);

}  // namespace hf::ui
