// Window records: every window of the program by number (slot 0 the main
// window, 1 to 49 the graphics windows), with its geometry in screen pixels
// counted upward from the bottom of the main window's client area, its
// drawing state and its font metrics. Also the look-ups by number and handle,
// the coordinate conversions and the screen size.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/display.h"

namespace hf::platform::window {

inline constexpr int window_slots = 50;  // 0 main, 1..49 graphics
inline constexpr int name_chars = 120;   // 119 + NUL
inline constexpr int label_chars = 80;   // 79 + NUL
inline constexpr int no_event_node = -1;

struct window_record {
  std::int32_t number = 0;
  std::int32_t expose_state = 0;
  std::int32_t minimised = 0;
  std::int32_t xor_mode = 0;
  display::window_handle handle = 0;
  std::array<char, name_chars> name{};
  std::array<char, label_chars> label{};
  std::int32_t x = 0;
  std::int32_t y_bottom = 0;
  std::int32_t y_top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t min_width = 0, min_height = 0;
  std::int32_t max_width = 0, max_height = 0;
  std::int32_t aspect_x = 0, aspect_y = 0;
  std::int32_t pending_expose = no_event_node;  // event ring node, or no_event_node
  std::int32_t pending_resize = no_event_node;
  std::int32_t frame_left = 0, frame_top = 0;
  std::int32_t frame_width = 0, frame_height = 0;
  std::uint32_t style = 0;
  display::dc_handle dc = 0;
  display::colour_value colour = 0;
  display::object_handle pen = 0;
  display::object_handle brush = 0;
  display::colour_value background = 0;
  display::object_handle background_brush = 0;
  std::int32_t line_width = 0;
  std::int32_t saved_line_width = 0;
  std::int32_t text_x = 0, text_y = 0;
  display::object_handle font = 0;
  std::array<std::int32_t, 256> char_widths{};
  std::int32_t char_height = 0;
  std::int32_t char_descent = 0;
  display::object_handle palette = 0;
  std::array<display::palette_entry, 256> palette_entries{};
};

// Background colour of the main window, components 0 to 255.
struct rgb_triple {
  std::int32_t red = 125, green = 158, blue = 192;
};

// The one table of the process.
struct window_state {
  std::array<window_record, window_slots> table{};
  window_record* current = nullptr;
  rgb_triple background_rgb{};
  display::window_handle main_window = 0;  // set by program entry
  int show_command = display::sw::show_normal;  // given to the program
  display::cursor_handle arrow_cursor = 0;
};
window_state& windows();
// Zero-fills the table and forgets the current window (tests, start-up).
void reset_window_state();

int get_current_window_number();
window_record* get_current_window_record();
window_record* find_window_record(int number);
window_record* find_window_by_handle(display::window_handle handle);
void window_point_to_screen(const window_record& record, int& x, int& y);
void set_top_from_bottom(window_record& record);
void set_bottom_from_top(window_record& record);
int get_screen_width();
int get_screen_height();

// A window's frame in the main window's client area (pixels from its top
// left corner).
struct frame_box {
  int left = 0, top = 0, width = 0, height = 0;
};
// The frame moved back inside an area of width by height from its top left
// corner, and shrunk to it when larger: a window with an aspect keeps it for
// its client area, which the frame widens by frame_x and frame_y.
frame_box fit_frame_inside(const window_record& r, const frame_box& f, int frame_x, int frame_y, int width,
                           int height);
// Client area of the current window as placed; 0 normal, 1 maximised, -1
// minimised, -2 on failure (with its message).
int get_window_placement(int& x, int& y, int& width, int& height);

}  // namespace hf::platform::window
