// The geometry of the dialogue window (kind 4). Drawing uses a dialogue
// unit: one pixel of the window size requested when the dialogue was
// opened; the frame is fixed in those units and two scale factors turn pixel
// sizes (character cell, border) into them when the window is resized.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

inline constexpr int32_t dialogue_name_chars = 15;

struct dialogue_window_state {
  int32_t bracket_display = 0;  // 1: choices show their bracketed part
  int32_t more_below = 0;       // 1 while the last drawing stopped before the text's end
  std::array<char, dialogue_name_chars> name = blank_name();  // upper case, blank padded
  int32_t name_length = 0;
  char highlighted_arrow = ' ';  // 'u', 'd' or blank

  // Frame corners and the button strip, dialogue units.
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0, yb = 0;

  int32_t window_width = 0, window_height = 0;        // real size, pixels
  int32_t requested_width = 0, requested_height = 0;  // asked for at opening
  int32_t origin_x = 0, origin_y = 0;                 // screen position of the lower left corner

  float cw = 8, ch = 13;  // character cell, dialogue units
  float bx = 3, by = 3;   // border, dialogue units
  float sy = 1, sx = 1;   // requested / real size

  float quit_centre_x = 0, exec_centre_x = 0, exec_quit_centre_x = 0;
  float button_centre_y = 0;
  float button_width = 0;   // 6 cw; EXEC/QUIT is 5 cw wider
  float button_height = 0;  // 2 ch
  float bevel_width = 3, bevel_width_x = 3;

  int32_t cell_width_pixels = 8, cell_height_pixels = 13;
  int32_t quit_state = 0;          // 1 while the quit question is shown
  int32_t highlighted_button = 0;  // 0 none, 2 QUIT, 3 EXEC, 4 EXEC/QUIT

  static constexpr std::array<char, dialogue_name_chars> blank_name() {
    std::array<char, dialogue_name_chars> a{};
    a.fill(' ');
    return a;
  }
};

}  // namespace hf::ui
