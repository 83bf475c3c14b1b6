// Clipboard copy and paste of text, tagged with a selection code (13, 14 or
// 20), each with its owner window; pasted text is handed over line by line.
#pragma once

#include <cstdint>
#include <string_view>

namespace hf::platform::window {

inline constexpr int paste_buffer_bytes = 8192;

void set_paste_window(int number);
void paste_from_clipboard(int code);
// capacity in, characters delivered out: 1 a complete line, -1 a piece, 0 used up.
int read_paste_line(char* line, int& length);
void set_copy_window(int number);
void set_copy_text(std::string_view text);
void append_copy_text(std::string_view text);
int copy_to_clipboard(int code);
void clipboard_destroyed(int number);
void reset_clipboard_state();  // tests

}  // namespace hf::platform::window
