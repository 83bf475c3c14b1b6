// Pointer services of the window registry: which window the pointer is in,
// whether it lies outside the other open windows, the centring request, the
// hover state an owner keeps for the pointer, and the owners of dynamic
// kinds (the dispatch of their events is event_loop/dynamic_window_events.h).
#pragma once

#include <cstdint>
#include <functional>

#include "ui/window_system/window_registry.h"

namespace hf::ui {

struct window_interface;

// The owners of dynamic kinds outside this library: each reports the kind
// it holds (0 when closed) and serves the events of its window; the pick
// menu and the point-set panel report their kinds through the mouse
// actions (build_pick_menu, point_set_panel). An unset owner holds no kind.
struct dynamic_window_owners {
  std::function<void(int32_t type, int32_t value, int32_t x, int32_t y)> run_point_list_panel;
  std::function<int32_t()> set_panel_kind;
  std::function<void(int32_t type, int32_t value, int32_t x, int32_t y)> handle_set_panel_event;
  std::function<void(int32_t type, int32_t value, int32_t x, int32_t y)> open_point_set_panel;
  // The 2D slice window; its handler also takes the physical window's
  // cursor keys. Returns its result (non-zero: taken).
  std::function<int32_t()> slice_window_kind;
  std::function<int32_t(int32_t type, int32_t value, int32_t x, int32_t y)> handle_slice_window_event;
};

int32_t get_pointer_window(const window_registry& reg);
// The lowest kind 1 to 32 holding the pointer's window; 0 when none.
int32_t get_pointer_window_kind(const window_registry& reg);

// 1 when the pointer (the platform's pointer values) lies in none of the
// open standard windows 1, 3, 4, 10, 8, 9, 11 other than window id (edges
// included), else 0.
int32_t pointer_outside_other_windows(const window_registry& reg, int32_t id);

// The centre of kind's window (kinds 3, 4, 8, 9, 10, 11: origin plus half
// the laid-out size, within the screen) for the platform's pointer
// valuators, which do nothing in this system: false for other kinds.
bool centre_pointer_in_window(const window_registry& reg, int32_t kind, int32_t screen_width, int32_t screen_height,
                              int32_t& x, int32_t& y);

// Clears the hover state the owner of kind keeps: kind 1 the highlighted
// control of the command window, kind 8 the dispatcher's last pointer kind.
void reset_window_kind_state(window_interface& wi, int32_t kind);

}  // namespace hf::ui
