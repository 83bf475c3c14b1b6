// The words of the picture settings that the part and merge phases read
// alike: the default picture commands, the colour names of the graphics
// parameters, the limits of the zoom, and the PostScript family name set by
// "postscri".
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "run/settings/common_settings.h"

namespace hf::run {

// The keywords the default picture command may take.
inline constexpr std::array<std::string_view, 8> default_picture_words = {"v",    "view", "tvv",  "disp",
                                                                          "display", "none", "poor", "draw"};
// Colour numbers are the positions in this list, from 1.
inline constexpr std::array<std::string_view, 7> picture_colour_names = {"white", "red",     "green", "blue",
                                                                         "cyan",  "magenta", "yellow"};

// The position (from 1) of word, blank padded or not, in words; 0 when absent.
template <std::size_t N>
int32_t picture_word_position(const std::array<std::string_view, N>& words, std::string_view word) {
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == word) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

// The zoom factors a view may hold. Each "zf" or "zb" factor is checked
// on its own, but their product is what the projection multiplies by: kept
// within these limits it stays a finite, normal 32-bit number, and the
// picture coordinates of the model with it (1e30 already magnifies past
// anything a float can tell apart; a point that still overflows is left
// out of the picture).
inline constexpr float smallest_zoom_factor = 1.0e-30f;
inline constexpr float largest_zoom_factor = 1.0e30f;

// zoom x by into product, true when it lies within the limits; false (and
// product unchanged) otherwise.
[[nodiscard]] inline bool zoom_within_limits(float zoom, float by, float& product) {
  const double p = static_cast<double>(zoom) * static_cast<double>(by);
  if (!(p >= static_cast<double>(smallest_zoom_factor) && p <= static_cast<double>(largest_zoom_factor))) return false;
  product = static_cast<float>(p);
  return true;
}

// The refusal of a zoom factor, as typed, whose product with the zoom held
// leaves the limits.
[[nodiscard]] inline std::string zoom_out_of_range_message(float typed) {
  char text[96];
  std::snprintf(text, sizeof text, " error - zoom factor %.3E puts the zoom outside %.1E to %.1E",
                static_cast<double>(typed), static_cast<double>(smallest_zoom_factor),
                static_cast<double>(largest_zoom_factor));
  return text;
}

// True when a zoom factor read whole (the dimension of object of a picture
// table) lies within the limits.
[[nodiscard]] inline bool is_zoom_within_limits(float zoom) {
  return zoom >= smallest_zoom_factor && zoom <= largest_zoom_factor;
}

// The refusal of such a zoom factor, as read.
[[nodiscard]] inline std::string zoom_outside_limits_message(float zoom) {
  char text[96];
  std::snprintf(text, sizeof text, " error - zoom %.3E is outside %.1E to %.1E", static_cast<double>(zoom),
                static_cast<double>(smallest_zoom_factor), static_cast<double>(largest_zoom_factor));
  return text;
}

// The refusal of a pan distance, as typed, that would move the view past
// the range of reals.
[[nodiscard]] inline std::string pan_out_of_range_message(float typed) {
  char text[96];
  std::snprintf(text, sizeof text, " error - distance %.3E moves the view beyond the range of reals",
                static_cast<double>(typed));
  return text;
}

// postscri  name | off | on
//
// "off" puts the family name aside and sets "none"; "on" takes the name put
// aside; any other word becomes the name. Except after "off" the family
// counter restarts, so the next file is number 001, and the used length is
// the part before the first blank of the first 77 columns (a name starting
// with a blank is "none").
inline void set_postscript_family_name(postscript_picture_state& ps, std::string_view word) {
  std::string_view used = word.substr(0, word.find(' '));
  if (used == "off") {
    ps.saved_family_name = ps.family_name;
    ps.family_name = no_postscript_family();
    ps.name_length = 4;
    return;
  }
  if (used == "on") {
    ps.family_name = ps.saved_family_name;
  } else {
    ps.family_name.fill(' ');
    for (std::size_t i = 0; i < ps.family_name.size() && i < word.size(); ++i) ps.family_name[i] = word[i];
  }
  ps.family_counter = 0;
  ps.name_length = postscript_name_used_columns;
  for (int c = 1; c <= postscript_name_used_columns; ++c) {
    if (ps.family_name[static_cast<std::size_t>(c - 1)] == ' ') {
      ps.name_length = c - 1;
      break;
    }
  }
  if (ps.name_length == 0) {
    ps.family_name = no_postscript_family();
    ps.name_length = 4;
  }
}

}  // namespace hf::run
