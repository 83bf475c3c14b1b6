// The state of the demonstration step panel: its commentary lines, button
// labels and countdown as the command file described them, the last choice,
// and the panel window with the places of its buttons.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

inline constexpr int32_t demo_max_lines = 20;
inline constexpr int32_t demo_max_buttons = 10;
inline constexpr int32_t demo_text_chars = 80;

struct demo_button {
  int32_t start = 0, length = 0;         // the label: a slice of the label text
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // panel pixels, y upward
};

struct demo_panel {
  int32_t state = -1;  // -1 never set up in this run, 0 collecting, 1 shown
  std::array<std::array<char, demo_text_chars>, demo_max_lines> lines{};
  std::array<int32_t, demo_max_lines> line_lengths{};
  int32_t line_count = 0;
  std::array<char, demo_text_chars> button_text{};
  int32_t button_text_length = 0;  // 0: no panel
  int32_t delay = 0;               // countdown in seconds; 0 none
  int32_t pause_flag = 0;          // 1 while the command input asks for a pause
  int32_t choice = -1;             // -1 waiting, 0 a line or the countdown, k button k, 100 closed
  std::array<demo_button, demo_max_buttons> buttons{};
  int32_t button_count = 0;
  int32_t kind = 0;    // the dynamic kind of the panel window
  int32_t window = 0;  // 0: not open
  int32_t origin_x = 0, origin_y = 0;
  int32_t elapsed = 0;
  int32_t button_height = 0;
  int32_t raise_count = 0;
  int32_t width = 0, height = 0;  // the panel, without its one-pixel rim
  int32_t line_height = 0;
};

}  // namespace hf::ui
