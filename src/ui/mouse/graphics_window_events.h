// What the command-line reader does with the events of the computational
// (kind 8) and physical (kind 9) windows: pointer motion, button presses,
// F5 and F6 go to the mouse dispatcher, a line it makes is delivered like a
// typed one; Control+A and F1 type the picked region's text. And the events
// of the child picture windows.
#pragma once

#include <cstdint>

#include "ui/command_window/pending_input.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {

struct window_interface;

// 1 with a line delivered, 0 when the event was taken, -1 when it is not
// one of theirs (the reader goes on with it; pointer motion always does).
int serve_graphics_window_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y,
                                command_line_text& line, int32_t& length);

// The pointer entered another window; left_region is the region it left.
void graphics_window_left(window_interface& wi, int32_t left_region);

// An expose of kind 8 or 9: the window is laid out again before it is drawn.
void serve_graphics_window_expose(window_interface& wi, int32_t kind);

// Control+A and F1 in the part phase: the text of the region picked in the
// computational window is typed into the command line.
void type_picked_region_text(window_interface& wi);

// An event (its type and value) of child picture window n: an expose or
// resize makes it current, a button press makes it current and the drawing
// window, a close request closes it. The second button, a Control click, a
// character and Up or Down then go on to the mouse dispatcher as events of
// the physical window at (x, y). Every event but a close first lets the
// window take the live extent when its own is unset (adopt_live_extent).
// Returns 1 when the event was consumed (a character goes on to the
// command line too).
int32_t handle_child_window_event(window_interface& wi, int32_t type, int32_t value, int32_t n,
                                  int32_t x = pointer_position_now, int32_t y = pointer_position_now);

}  // namespace hf::ui
