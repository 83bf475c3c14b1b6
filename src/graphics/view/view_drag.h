// A mouse drag of a graphics window's picture made into a command: the view
// follows the pointer live, and at the release the view is put back and a
// pan command line is queued for the command interpreter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/view/saved_views.h"

namespace hf::graphics {

inline constexpr int32_t event_pointer_x = 0x20;
inline constexpr int32_t event_pointer_y = 0x40;
inline constexpr int32_t event_expose = 0x200000;
inline constexpr int32_t pan_command_length = 41;

struct drag_event {
  int32_t type = 0, value = 0, x = 0, y = 0;
};

// The drawing area of the dragged window in pixels and its normalised
// extents.
struct drag_area {
  float x = 0, y = 0, width = 0, height = 0;
  float x_extent = 1, y_extent = 1;
};

// What a drag needs of the window and command layers (the mouse dispatcher
// fills them).
struct view_drag_services {
  // Makes the view's window current; false when it has no window.
  std::function<bool(int32_t view)> make_window_current;
  std::function<bool(int32_t view, drag_area& area)> drawing_area;
  std::function<void(int32_t width)> set_line_width;
  // The next event; none when the input has ended (taken as the release).
  std::function<std::optional<drag_event>()> read_event;
  std::function<bool()> test_event;
  std::function<void(int32_t window)> flush_pending_events;
  std::function<void(const drag_event& event, int32_t start_x, int32_t start_y)> restore_output_state;
  std::function<void(int32_t view, const drag_area& area)> draw_computational_window;
  std::function<void(std::string_view text, int32_t length, int32_t reset, int32_t newline, int32_t separator)>
      append_history_text;
  std::function<void(int32_t computational, int32_t physical)> build_graphics_mode_text;
  std::function<void()> draw_comp_window_frame;
  std::function<void(int32_t mode)> redraw_physical_window;
};

// A number in a field of 13 with 6 significant digits in general style:
// fixed for magnitudes from 0.1 below 1e6 (9 characters and 4 blanks),
// else 0.ddddddE+nn.
std::string general_number_field(float value);
// The queued line: prefix (control character 1 and "01" or "10"), "r ", dx,
// " u ", dy, " rx 0 ;", 41 characters.
std::string pan_command_line(int32_t view, float dx, float dy);

// Runs the drag of view 1 or 2 from the start point until the button is
// released. Returns true when a command was queued.
bool drag_view_to_command(window_views& views, const view_drag_services& services, int32_t view, int32_t start_x,
                          int32_t start_y, int32_t button);

}  // namespace hf::graphics
