// What the event-ring and window-procedure tests share: records placed as the
// window table places them, events read back out of the ring, and a filter
// of the pointer's motion events.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"

namespace hf::platform::window::test_support {

struct ring_event {
  std::int32_t type = 0;
  std::int32_t value = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const ring_event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ring_event& e) {
  return os << "{0x" << std::hex << e.type << std::dec << ", " << e.value << ", " << e.x << ", "
            << e.y << "}";
}

// Fills slot number's geometry as the window table would: the client area
// at (x, y_top) of width x height, y_bottom derived.
inline window_record& place_record(int number, int x, int y_top, int width, int height) {
  window_record& r = windows().table[number];
  r.number = number;
  r.x = x;
  r.y_top = y_top;
  r.width = width;
  r.height = height;
  set_bottom_from_top(r);
  return r;
}

// Every event that waits, read out; stops at an empty ring or the quit.
inline std::vector<ring_event> drain() {
  // read_event waits when only a cancelled event is left, so a cancelled head
  // is read past up to a marker posted behind everything that waits.
  constexpr std::int16_t marker = 0x7abc;
  std::vector<ring_event> out;
  bool marker_waits = false;
  for (;;) {
    const std::int32_t t = test_event();
    if (t == 0 || t == event::quit_seen) return out;
    if (t == event::cancelled_head && !marker_waits) {
      post_event(windows().table[0], event::character, marker, 0, 0);
      marker_waits = true;
    }
    ring_event e;
    std::int16_t value = 0;
    e.type = read_event(value, e.x, e.y);
    e.value = value;
    if (marker_waits && e.type == event::character && value == marker) {
      marker_waits = false;
      continue;
    }
    out.push_back(e);
  }
}

// Events without the pointer's x and y events.
inline std::vector<ring_event> without_motion(const std::vector<ring_event>& events) {
  std::vector<ring_event> out;
  for (const auto& e : events)
    if (e.type != event::pointer_x && e.type != event::pointer_y) out.push_back(e);
  return out;
}

}  // namespace hf::platform::window::test_support
