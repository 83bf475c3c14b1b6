// Drag tracking and event polling over the event ring, and the state of a
// held mouse button.
#include "ui/window_system/drag_tracking.h"

#include <cstdint>
#include <cstdlib>

#include "platform/display/display.h"
#include "platform/window/event_ring.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;
namespace display = platform::display;

// Any type other than the two pointer types gives false, so the test serves both for an event just
// read and for the type at the head of the ring.
bool is_followed_motion(const drag_request& r, int32_t type) {
  return (type == ev::pointer_x && r.follow_x) || (type == ev::pointer_y && r.follow_y);
}

}  // namespace

int32_t drag_state_access(drag_state& d, int32_t value) {
  const int32_t was = d.drag_active;
  if (value == 0 || value == 1) d.drag_active = value;
  return was;
}

// The first call, with the flag at 0, fixes the origin from the request; later calls keep it, so
// dx and dy grow from the start of the drag and not from the previous call.
int track_drag_motion(drag_state& d, window_registry& reg, const drag_request& r, int32_t& dx, int32_t& dy) {
  if (d.drag_active == 0) {
    d.origin_x = r.start_x;
    d.origin_y = r.start_y;
    d.drag_phase = -1;
    d.drag_active = 1;
    d.events_ended = false;
  }
  for (;;) {
    int16_t value = 0;
    int32_t x = 0, y = 0;
    const int32_t type = pw::read_event(value, x, y);
    if (type == ev::quit_seen || type == r.end_type) {
      d.drag_active = 0;
      d.drag_phase = 0;
      d.events_ended = type == ev::quit_seen;
      return -1;
    }
    if (type == ev::expose) {
      int32_t id = value;
      flush_pending_events(reg, id);
      continue;
    }
    if (!is_followed_motion(r, type)) continue;
    if (is_followed_motion(r, pw::test_event())) continue;  // only the newest motion counts
    const int32_t mx = x - d.origin_x, my = y - d.origin_y;
    // The dead zone holds only until it is first left. With dead_zone 3 a motion of (2, -3) is
    // skipped and (4, 0) is reported; after that a return to (1, 0) is reported too.
    if (d.drag_phase == -1 && std::abs(mx) <= r.dead_zone && std::abs(my) <= r.dead_zone) continue;
    d.drag_phase = 1;
    dx = mx;
    dy = my;
    return (x >= r.x_min && x <= r.x_max && y >= r.y_min && y <= r.y_max) ? 1 : 0;
  }
}

bool poll_for_event_type(drag_state& d, window_registry& reg, int32_t type, int32_t& value, int32_t& x, int32_t& y) {
  for (;;) {
    // Looking at the head before reading keeps this from waiting, and a quit or cancelled head
    // stays in the ring for the next reader.
    const int32_t head = pw::test_event();
    if (head == 0 || head == ev::quit_seen || head == ev::cancelled_head) return false;
    int16_t v = 0;
    const int32_t t = pw::read_event(v, x, y);
    if (t == type) {
      value = v;
      // Clearing the flag makes the next track_drag_motion take a new origin from its request.
      if ((t == ev::left_button || t == ev::middle_button || t == ev::control_button) && v == 1) d.drag_active = 0;
      return true;
    }
    if (t == ev::expose) {
      int32_t id = v;
      flush_pending_events(reg, id);
    }
  }
}

int32_t button_is_down(int32_t button) {
  switch (button) {
    case ev::left_button:
      return pw::get_button_state(1);
    case ev::middle_button:
      // The high bit of the key state tells that the button is down now; the other bits are masked
      // off.
      return (static_cast<std::uint16_t>(display::get_async_key_state(display::vk::middle_button)) & 0x8000u) != 0
                 ? 1
                 : 0;
    case ev::control_button:
      return pw::get_button_state(2);
    default:
      return 0;
  }
}

}  // namespace hf::ui
