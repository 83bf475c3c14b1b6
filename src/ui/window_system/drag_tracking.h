// Drag tracking and event polling: the two primitives that sliders, scroll
// strips, buttons and point drags use while a mouse button is held, on top
// of the event ring, the shared drag flag, and whether a button is held.
#pragma once

#include <cstdint>

#include "ui/window_system/window_registry.h"

namespace hf::ui {

struct drag_state {
  int32_t drag_active = 0;  // 1 while a drag is in progress
  int32_t origin_x = 0, origin_y = 0;
  int32_t drag_phase = 0;   // -1 inside the dead zone, 1 left it, 0 no drag
  // Set with a result of -1 when the events ended (quit) rather than the
  // button's event arriving: callers end such a drag as a cancel.
  bool events_ended = false;
};

struct drag_request {
  int32_t end_type = 1;  // the button's event type; its event ends the drag
  int32_t start_x = 0, start_y = 0;
  int32_t dead_zone = 0;
  bool follow_x = true, follow_y = true;
  int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

// Returns the drag flag; stores value when it is 0 or 1.
int32_t drag_state_access(drag_state& d, int32_t value);
// Waits for the next motion that counts: 1 the pointer moved and lies in the
// rectangle (bounds included), 0 it moved and lies outside, -1 the drag
// ended. dx, dy are measured from the drag's origin; queued motion collapses
// to the newest; exposes are recorded.
int track_drag_motion(drag_state& d, window_registry& reg, const drag_request& r, int32_t& dx, int32_t& dy);
// Consumes queued events until one of the type (true, with its value and
// position) or the queue is empty (false); never waits.
bool poll_for_event_type(drag_state& d, window_registry& reg, int32_t type, int32_t& value, int32_t& x, int32_t& y);

// 1 while the button of the event type (1 left, 2 middle, 4 right) is held.
int32_t button_is_down(int32_t button);

}  // namespace hf::ui
