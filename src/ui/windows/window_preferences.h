// Window preferences: the wishes of the next panel or extra window (position,
// size, limits, aspect, titles, background) stated by its owner in one shared
// record, and the opening of that window under a window kind.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/window_system/window_registry.h"

namespace hf::ui {

inline constexpr int32_t pref_unset = 2147483647;
inline constexpr int32_t pref_title_chars = 40;

struct window_prefs {
  int32_t x = pref_unset, y = pref_unset;  // lower-left corner, y from the bottom of the screen
  int32_t width = pref_unset, height = pref_unset;
  int32_t min_width = pref_unset, min_height = pref_unset;
  int32_t max_width = pref_unset, max_height = pref_unset;
  int32_t aspect_x = pref_unset, aspect_y = pref_unset;
  std::array<char, pref_title_chars> title{};
  int32_t title_length = pref_unset;
  std::array<char, pref_title_chars> second_title{};
  int32_t second_title_length = pref_unset;
  int32_t background_code = -1;
};

// Every field unset; the text buffers keep what they hold.
void reset_window_prefs(window_prefs& p);
void set_window_pref_size(window_prefs& p, int32_t width, int32_t height);
void set_window_min_size(window_prefs& p, int32_t width, int32_t height);
void set_window_max_size(window_prefs& p, int32_t width, int32_t height);
void set_window_pref_position(window_prefs& p, int32_t x, int32_t y);
void set_window_pref_aspect(window_prefs& p, int32_t x, int32_t y);
// At most 40 characters are kept.
void set_window_pref_title(window_prefs& p, std::string_view text, int32_t length);
void set_window_pref_icon_title(window_prefs& p, std::string_view text, int32_t length);
void set_window_pref_background(window_prefs& p, int32_t code);

// Opens the window the record describes and registers it under kind (0: a
// free dynamic kind, written back). An unset size becomes 100 by 100 and is
// stored back. Returns the window id; 0 at once, with the kind and every
// window untouched, when the platform has no free window record.
int32_t open_window_from_prefs(window_registry& reg, window_prefs& p, int32_t& kind);

}  // namespace hf::ui
