// Picture and presentation settings of the second common set: back-plane
// removal, the perspective distances, automatic drawing, the EPS picture file
// options, the colour scale of the VAZ radius pictures, the display of IGES
// groups and the demonstration console's text, options and pause time. The
// commands only store values; the picture code and the console read them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "commands/handled_code.h"

namespace hf::commands {

inline constexpr int max_vaz_colours = 20;
inline constexpr int max_demo_lines = 20;
inline constexpr int demo_text_columns = 80;
inline constexpr int32_t min_eps_preview_resolution = 16;
inline constexpr int32_t max_eps_preview_resolution = 512;

using rgb_colour = std::array<float, 3>;  // red, green, blue, each 0 to 1
using demo_text = std::array<char, demo_text_columns>;

// Byte order of the preview bitmap of an EPS picture file.
enum class eps_preview_order : int32_t { natural = 0, lsb_first = 1, msb_first = 2 };

// The colour scale of the VAZ radius pictures. Entry 1 colours the values
// below low_bound, entry count those above high_bound; the entries between
// form the scale from low to high.
struct vaz_colour_scale {
  int32_t count = 7;
  float low_bound = 0.25f;
  float high_bound = 0.75f;
  std::array<rgb_colour, max_vaz_colours> colours{{{0.5f, 0.0f, 0.0f},
                                                   {0.25f, 0.25f, 0.25f},
                                                   {0.35f, 0.35f, 0.35f},
                                                   {0.45f, 0.45f, 0.45f},
                                                   {0.55f, 0.55f, 0.55f},
                                                   {0.65f, 0.65f, 0.65f},
                                                   {0.5f, 0.0f, 0.0f}}};
};

// The text of the demonstration console.
struct demo_console_text {
  int32_t line_count = 0;
  std::array<demo_text, max_demo_lines> lines{};
  std::array<int32_t, max_demo_lines> line_lengths{};
  demo_text options_text{};
  int32_t options_length = 0;
  int32_t pause_seconds = 0;
};

// Everything the presentation commands keep; a fresh object is the state at
// program start.
struct presentation_state {
  int32_t back_plane_switch = 0;  // 0 back-plane removal on, 1 off
  float eye_offset = 1.5f;        // of the physical view matrix
  float slice_distance = 0.0f;
  int32_t autodraw = 1;  // automatic drawing of the graphics environment
  int32_t eps_binary_header = 0;
  eps_preview_order eps_order = eps_preview_order::natural;
  int32_t eps_preview_resolution = 256;
  vaz_colour_scale colour_scale;
  demo_console_text demo;
  // dgrps: reads the list of IGES groups and shows only their members, then
  // the extent step. Returns 0, or non-zero when the list was refused.
  // Unset: no IGES data can be shown; the command takes its line.
  std::function<int()> show_iges_groups;
  // slice: the distances go into the physical view matrix at once. Unset:
  // only the values above are kept (the merge pictures still take them).
  std::function<void(float eye_offset, float slice_distance)> set_view_distances;
};

// Builds the scale from n triplets in typed order: triplet 1 below the low
// bound, triplet 2 above the high bound, triplets 3 to n the scale between.
// Two triplets with low < high get a grey in between. n is 2 to 20 (anything
// else is refused with false and the scale unchanged).
[[nodiscard]] bool set_vaz_colour_scale(vaz_colour_scale& scale, float low, float high,
                                        std::span<const rgb_colour> triplets);

// Adds a line of the demonstration text; false (nothing changed) when the
// text already holds max_demo_lines lines. length is cut to 80.
[[nodiscard]] bool add_demo_echo_line(demo_console_text& demo, std::string_view text, int length);
void set_demo_options_text(demo_console_text& demo, std::string_view text, int length);

// Keeps the resolution within 16 to 512.
void set_eps_preview_resolution(presentation_state& state, int32_t value);

// backplan  on | off
//
// Back-plane removal on (switch 0) or off (switch 1). Another word:
// " error - illegal pack plane removal option". Returns picture_changed.
handled_code back_plane_command(command_context& cc, presentation_state& state, const std::string& keyword);

// slice  object-to-screen  slice-to-screen
//
// Eye offset := first + 0.5; slice distance := the second when above 0,
// else 0. Returns picture_changed (taken when a value could not be read).
handled_code slice_command(command_context& cc, presentation_state& state, const std::string& keyword);

// autodraw  on | off
handled_code autodraw_command(command_context& cc, presentation_state& state, const std::string& keyword);

// epsf  { on | off | lsb | msb | natord | xyres n } ... ;
//
// EPS options until ";". An unknown option is an " error - illegal option";
// the options before it stay.
handled_code eps_options_command(command_context& cc, presentation_state& state, const std::string& keyword);

// jplcol  low high  r g b  r g b ... ;
//
// Sets the VAZ colour scale from 2 to 20 triplets; every error leaves the
// scale unchanged.
handled_code vaz_colour_command(command_context& cc, presentation_state& state, const std::string& keyword);

// dgrps  <list of IGES group numbers>
handled_code show_iges_groups_command(command_context& cc, presentation_state& state, const std::string& keyword);

// echo  <text to the end of the line>
//
// Adds a line of the demonstration text; a blank text adds nothing. Beyond 20
// lines: " error - more than 20 demonstration lines" and an input error.
handled_code demo_echo_command(command_context& cc, presentation_state& state, const std::string& keyword);

// dopts  <text to the end of the line>
handled_code demo_options_command(command_context& cc, presentation_state& state, const std::string& keyword);

// dtime  seconds
handled_code demo_time_command(command_context& cc, presentation_state& state, const std::string& keyword);

}  // namespace hf::commands
