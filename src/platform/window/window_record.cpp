// Window records: the one table of windows, the current window, the look-ups
// by number and handle, the conversions between the system's top-down client
// coordinates and the program's bottom-up screen coordinates, the screen size
// and the placement of the current window.

#include "platform/window/window_record.h"

#include <algorithm>
#include <cstdio>

namespace hf::platform::window {

window_state& windows() {
  static window_state state;
  return state;
}

void reset_window_state() {
  window_state& s = windows();
  for (window_record& r : s.table) r = window_record{};
  s.current = nullptr;
}

int get_current_window_number() {
  const window_record* r = windows().current;
  return r ? r->number : 0;
}

window_record* get_current_window_record() { return windows().current; }

window_record* find_window_record(int number) {
  window_state& s = windows();
  if (number <= 0) return &s.table[0];
  for (int slot = number; slot < window_slots; ++slot) {
    if (s.table[slot].number != 0) return &s.table[slot];
  }
  return nullptr;
}

window_record* find_window_by_handle(display::window_handle handle) {
  window_state& s = windows();
  if (s.table[0].handle == 0) s.table[0].handle = s.main_window;
  // Free slots carry handle 0: never match them.
  if (handle == 0) return nullptr;
  for (window_record& r : s.table) {
    if (r.handle == handle) return &r;
  }
  return nullptr;
}

namespace {

int main_client_height() { return windows().table[0].height; }

}  // namespace

void window_point_to_screen(const window_record& record, int& x, int& y) {
  const int h0 = main_client_height();
  if (record.number == 0) {
    y = h0 - 1 - y;
    return;
  }
  x += record.x;
  y = h0 - 1 - (y + record.y_top);
}

void set_top_from_bottom(window_record& record) {
  record.y_top = (main_client_height() - 1) - (record.y_bottom + record.height - 1);
}

void set_bottom_from_top(window_record& record) {
  record.y_bottom = (main_client_height() - 1) - (record.y_top + record.height - 1);
}

frame_box fit_frame_inside(const window_record& r, const frame_box& f, int frame_x, int frame_y, int width,
                           int height) {
  int w = std::min(f.width, width), h = std::min(f.height, height);
  if (r.aspect_x != 0 && r.aspect_y != 0 && (w != f.width || h != f.height)) {
    const int cw = std::max(1, std::min(w - frame_x, (h - frame_y) * r.aspect_x / r.aspect_y));
    w = cw + frame_x;
    h = cw * r.aspect_y / r.aspect_x + frame_y;
  }
  return {std::max(0, std::min(f.left, width - w)), std::max(0, std::min(f.top, height - h)), w, h};
}

int get_screen_width() { return display::get_system_metric(display::metric::screen_width); }

int get_screen_height() { return display::get_system_metric(display::metric::screen_height); }

int get_window_placement(int& x, int& y, int& width, int& height) {
  const window_record* r = windows().current;
  display::window_placement placement;
  if (r == nullptr || !display::get_window_placement(r->handle, placement)) {
    std::fputs("Error: GetWindowPlacement failed\n", stdout);
    return -2;
  }
  const display::rect& np = placement.normal_position;
  x = np.left - r->frame_left;
  y = np.top - r->frame_top;
  width = np.right - np.left - r->frame_width;
  height = np.bottom - np.top - r->frame_height;
  switch (placement.show_state) {
    case display::sw::show_normal:
      return 0;
    case display::sw::show_maximized:
      return 1;
    case display::sw::show_minimized:
      return -1;
    default:
      std::fputs("Error: Unknown window placement state\n", stdout);
      return -2;
  }
}

}  // namespace hf::platform::window
