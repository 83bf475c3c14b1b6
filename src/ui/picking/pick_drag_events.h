// The event reading shared by the drags of the pick actions: a drag waits
// for the next event it acts on (a pointer motion, the event that ends it,
// or the end of the events) while exposes are served and every other event
// goes back to the output state.
#pragma once

#include <cstdint>
#include <functional>

namespace hf::ui {

struct window_interface;

// Any pointer motion: the x, y and combined motion events.
[[nodiscard]] bool is_pointer_motion_event(int32_t type);
// The x and y motion events only (some drags leave the combined one to the
// output state).
[[nodiscard]] bool is_pointer_xy_event(int32_t type);

// How a drag reads its events.
struct drag_event_rules {
  // The motions the drag follows.
  bool (*follows)(int32_t type) = is_pointer_motion_event;
  // A waiting event of this kind makes a followed motion stale, so only the
  // latest of a run counts; null: every motion counts.
  bool (*supersedes)(int32_t type) = is_pointer_motion_event;
  // The event that ends the drag; null: the left button let go.
  std::function<bool(int32_t type, int32_t value)> ends;
};

struct drag_event {
  int32_t type = 0, value = 0, x = 0, y = 0;
};

enum class drag_step {
  events_ended,  // the events ended first: the caller cancels the drag
  moved,         // a followed motion, e holds it
  finished,      // the ending event, e holds it
};

// Reads events until one the drag acts on and returns what it was.
drag_step next_drag_event(window_interface& wi, const drag_event_rules& rules, drag_event& e);

}  // namespace hf::ui
