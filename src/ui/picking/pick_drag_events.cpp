// Event reading of the pick drags: motion coalescing, exposes and the events
// a drag hands back.
#include "ui/picking/pick_drag_events.h"

#include "platform/window/event_ring.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace ev = platform::window::event;

bool is_pointer_motion_event(int32_t type) {
  return type == ev::pointer_x || type == ev::pointer_y || type == ev::pointer_motion;
}

bool is_pointer_xy_event(int32_t type) { return type == ev::pointer_x || type == ev::pointer_y; }

drag_step next_drag_event(window_interface& wi, const drag_event_rules& rules, drag_event& e) {
  namespace pw = platform::window;
  for (;;) {
    int16_t value16 = 0;
    // Cleared on every turn so that nothing of a dropped event's position carries over into the
    // next read.
    e.x = 0;
    e.y = 0;
    e.type = pw::read_event(value16, e.x, e.y);
    e.value = value16;
    if (e.type == ev::quit_seen) return drag_step::events_ended;
    // Tested before the motions, so an event that both rules match finishes the drag. Without an
    // ends rule a left button event with a non-zero value does not count.
    if (rules.ends ? rules.ends(e.type, e.value) : e.type == ev::left_button && e.value == 0)
      return drag_step::finished;
    if (rules.follows != nullptr && rules.follows(e.type)) {
      // Only the event waiting right now is asked about: of two queued motions followed by a
      // button event, the first is dropped and the second returned.
      if (rules.supersedes != nullptr && rules.supersedes(pw::test_event())) continue;
      return drag_step::moved;
    }
    if (e.type == ev::expose) {
      int32_t id = e.value;
      flush_pending_events(wi.registry, id);
      continue;
    }
    restore_output_state(e.type, e.value, e.x, e.y);
  }
}

}  // namespace hf::ui
