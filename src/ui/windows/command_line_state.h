// The input side of the command window: the line source that the next reader
// step serves, the pending input range in the console store, the layout of
// the text area and its scroll strip, and the scroll-back words.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hf::ui {

// What the command-line reader serves first on its next step.
enum class line_source : int32_t {
  none = 0,
  pending_input = 1,    // a line typed and ended with Enter
  reprompt = 2,         // a quit, F3 or Control-click line was just delivered
  pick_reprompt = 4,    // a pick line was just delivered
  show_prompt = 5,      // first step after the interface was (re)loaded
  pasted_text = 11,
  dialogue_command = 12,
  curve_editor = 14,
  history_text = 86,
};

struct command_line_state {
  line_source source = line_source::show_prompt;
  // The line just delivered is a window action's text (a group of the
  // command text queue), which the command window does not echo.
  bool window_action_line = false;
  // Absolute positions in the console store of the first and the last
  // character still to be delivered; empty when start > end.
  int32_t pending_input_start = 1;
  int32_t pending_input_end = 0;
  // The line of the range being delivered in pieces: where it starts, and
  // whether the piece just delivered was cut from it with more of it still
  // pending. cut_after_column is the column of the line after which the
  // last delivered piece was cut (0: that piece was not cut); the reader
  // clears it before each step.
  int32_t pending_line_start = 1;
  bool pending_line_continues = false;
  int32_t cut_after_column = 0;
  // Text typed at the prompt but not entered, taken off the input line while
  // a line the window runs itself (a panel button's, a drag's, a dialogue's)
  // stands there alone; it comes back at the next prompt.
  std::string held_typed_text;

  // Layout, in window units (y upward).
  int32_t window_pixel_width = 0, window_pixel_height = 0;
  int32_t window_unit_width = 0, window_unit_height = 0;
  int32_t window_origin_x = 0, window_origin_y = 0;
  float units_per_pixel_x = 1;
  int32_t font_cell_width = 8, font_cell_height = 16;
  float border_x = 3, border_y = 3;
  float text_left = 0, text_right = 0, text_top = 0;
  float input_bottom = 0, full_bottom = 0;
  float strip_left = 0, strip_inner_left = 0, strip_inner_right = 0, strip_middle = 0;
  float strip_divider_x = 0;

  // Scroll-back view.
  int32_t scrollback_mode = 0;  // 0 input layout, 1 scroll-back layout
  int32_t scrollback_offset = 0;
  int32_t scrollback_page = 0;
  int32_t scrollback_line = 0;
  int32_t scrollback_line_rows = 0;
  int32_t scrollback_base = 0;
  int32_t hovered_part = 0;
  // Button 1 is held since a press in the command window (as the events
  // read so far tell; the slider drag starts on motion meanwhile).
  bool button_1_held = false;
  std::array<int32_t, 4> scroll_part_highlight{};

  // Text selection: anchor line, anchor position, end line, end position
  // (all 0: none), and the same in text order for the copy (last line 0:
  // nothing to copy). selecting: the left button is held since a press in
  // the text.
  std::array<int32_t, 4> console_selection{};
  std::array<int32_t, 4> ordered_selection{};
  bool selecting = false;
  bool selecting_in_view = false;  // the press was on the scroll-back view
  bool selection_started = false;  // the pointer moved since the press
  int32_t press_line = 0, press_position = 0;

  // The error messages issued when EXEC/QUIT handed over its command: a
  // command that issues more leaves the box open with its entries.
  int32_t errors_before_dialogue_command = 0;
};

}  // namespace hf::ui
