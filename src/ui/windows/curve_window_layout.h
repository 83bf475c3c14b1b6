// The two-dimensional curve window (kind 11, "2D Curves"): its size in
// window units, the scale to pixels, the frame around its edge, the
// character cell and the plotting area that the x-y plots draw in as
// viewport 4; and its events, of which an expose lays it out again and
// redraws the plot.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

struct window_interface;

inline constexpr int32_t curve_window_kind = 11;

struct curve_window_layout {
  int32_t window_width = 0, window_height = 0;  // client size in pixels
  int32_t width_units = 0, height_units = 0;    // W, H
  int32_t origin_x = 0, origin_y = 0;
  float sx = 1, sy = 1;          // window units per pixel
  float frame_x = 0, frame_y = 0;
  float char_x = 0, char_y = 0;  // the character cell in window units
  int32_t char_width = 0, char_height = 0;
  // (xr, yr), (xl, yr), (xl, yl), (xr, yl): the centre line of the frame.
  std::array<std::array<float, 2>, 4> frame{};
  // The plotting area, viewport 4, in window units; false until laid out.
  bool has_viewport = false;
  float viewport_x1 = 0, viewport_x2 = 0, viewport_y1 = 0, viewport_y2 = 0;
};

// Corners in window units (x2 >= x1, y2 >= y1); first 1 opens the window
// first. Without the window, W, H, the window size and the character cell
// are set and the rest is left as it was.
void layout_curve_window(window_interface& wi, int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t first);

// An expose (platform::window::event::expose) lays the window out again at its origin, keeping the size in
// window units, and redraws the plot; other events are ignored.
void handle_curve_window_event(window_interface& wi, int32_t event_type);

}  // namespace hf::ui
