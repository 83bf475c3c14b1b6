// Running a dialogue box: the command-line reader hands every event of the
// dialogue window (pointer, buttons, exposes) and every typed character while
// the dialogue has the keyboard to run_dialogue, one call each. Presses scroll,
// pick and select text, paste, press the buttons; characters scroll, execute,
// quit or go to the current field. While a button is held the tracking loops
// read the following events themselves until its release.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// Results of run_dialogue.
inline constexpr int32_t dialogue_no_command = 0;
inline constexpr int32_t dialogue_command_ready = 1;       // EXEC, Ctrl+E: run it, keep the box
inline constexpr int32_t dialogue_command_then_close = 2;  // EXEC/QUIT: run it, close the box
inline constexpr int32_t dialogue_close = 3;               // QUIT answered YES, Ctrl+Q

// Regions of dialogue_region_at.
inline constexpr int32_t dialogue_outside = 0;  // outside, or the title band between the arrows
inline constexpr int32_t dialogue_up_arrow = 1;
inline constexpr int32_t dialogue_down_arrow = 2;
inline constexpr int32_t dialogue_text_area = 3;
inline constexpr int32_t dialogue_button_strip = 4;

// One event: code, value, x and y as read (x, y screen pixels; converted to
// dialogue units in place for pointer and button events, overwritten by the
// events a tracking loop reads). Returns one of the results above.
int32_t run_dialogue(window_interface& wi, int32_t& code, int16_t& value, int32_t& x, int32_t& y);

// The region of a point in dialogue units.
int32_t dialogue_region_at(const window_interface& wi, int32_t x, int32_t y);

// Scrolls the text with the pointer while the third button is held, from a
// press at y (dialogue units): dragging down shows earlier lines.
void drag_scroll_dialogue(window_interface& wi, int32_t y);

// EXEC (close 0: keep the box) and EXEC/QUIT (close 1): beeps while
// execution is blocked; otherwise the command line is checked and built.
// Returns the result (0 when refused).
int32_t execute_dialogue_command(window_interface& wi, int32_t close, int32_t x, int32_t y, int16_t value);

}  // namespace hf::ui
