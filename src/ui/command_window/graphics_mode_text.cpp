// The graphics-mode line of the command text queue.
#include "ui/command_window/graphics_mode_text.h"

#include "ui/command_window/command_text_queue.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

// Turns two switch values and the panel's graphics options into one marker line and queues it as a
// group. Switches 1 and 0 with display mode 8 give the marker, "10" and "disp".
constexpr int32_t selection_option = 4;
constexpr int32_t display_mode_option = 7;
constexpr int32_t hardware_option = 10;

// The result is one character in every case, so the keyword after the switches always starts at
// the same place.
char switch_char(int32_t value, bool disabled) {
  if (disabled) return ' ';
  return value == 0 ? '0' : value == 1 ? '1' : ' ';
}

}  // namespace

std::string graphics_mode_text(const window_interface& wi, int32_t computational, int32_t physical) {
  const mouse_action_services& s = wi.mouse_actions;
  // Without the query service each option reads as 0, which matches no mode and adds no keyword.
  const auto option = [&s](int32_t code) { return s.query_graphics_option ? s.query_graphics_option(code) : 0; };
  const bool disabled = s.is_widget_disabled && s.is_widget_disabled(selection_option) != 0;
  std::string text{queue_marker, switch_char(computational, disabled), switch_char(physical, disabled)};
  const int32_t mode = option(display_mode_option);
  // The option counts as chosen when its value equals its own code.
  if (option(hardware_option) == hardware_option) {
    if (mode == 8 || mode == 9) text += "zzz";
    if (mode == 7) text += "zzzz";
  } else if (mode == 9) {
    text += "tvv";
  } else if (mode == 8) {
    text += "disp";
  } else if (mode == 7) {
    text += "poor";
  }
  return text;
}

void build_graphics_mode_text(window_interface& wi, int32_t computational, int32_t physical) {
  append_history_text(wi, graphics_mode_text(wi, computational, physical), 0, 1, 1);
}

}  // namespace hf::ui
