// Fonts and text metrics: the one program font of all windows, and the
// character height, descent and string widths cached per window.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window/window_record.h"

namespace hf::platform::draw {

inline constexpr int default_font_pixels = 13;

int read_font_option();
int create_default_font(int n);
display::object_handle choose_font_dialog(std::uint32_t flags);
// Called with the dialogue's result when the user confirms; does nothing.
void font_chosen_noop(const display::logical_font& font, int point_size_tenths);
// The font of all windows; 0 until it is first made.
display::object_handle get_program_font();
void apply_window_font(window::window_record& record);
void choose_font_for_all_windows(std::uint32_t flags);
void choose_font();
void InitFontPrintStyle(window::window_record& record);
int get_char_height();
int get_char_descent();
int get_text_width(std::string_view text, int n);
void reset_font_state();  // tests

}  // namespace hf::platform::draw
