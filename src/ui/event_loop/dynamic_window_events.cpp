// Events of the windows that hold dynamic kinds, passed to their owners.
#include "ui/event_loop/dynamic_window_events.h"

#include <cstddef>
#include <functional>

#include "platform/window/event_ring.h"
#include "ui/command_window/demo_step_panel.h"
#include "ui/mouse/graphics_window_events.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/pointer_services.h"

namespace hf::ui {

namespace ev = platform::window::event;

// File-local helpers, named apart for the unity build.
namespace dynamic_window_events_detail {

bool is_window_event(int32_t type) {
  return type == ev::expose || type == ev::window_moved || type == ev::close_requested ||
         type == ev::clipboard_pasted || type == ev::selection_lost;
}

bool is_slice_key(int32_t type) { return type == ev::up || type == ev::down || type == ev::left || type == ev::right; }

int32_t dynamic_kind_of(const window_registry& reg, int32_t id) {
  if (id == 0) return 0;
  for (int32_t k = first_dynamic_kind; k <= max_window_kind; ++k)
    if (reg.kind_window_id[static_cast<std::size_t>(k)] == id) return k;
  return 0;
}

bool owner_holds(const std::function<int32_t()>& kind_of, int32_t kind) { return kind_of && kind_of() == kind; }

}  // namespace dynamic_window_events_detail

int32_t dispatch_dynamic_window_event(window_interface& wi, int32_t kind_or_id, int32_t type, int32_t value, int32_t x,
                                      int32_t y) {
  const window_registry& reg = wi.registry;
  int32_t kind = 0, id = 0;
  if (dynamic_window_events_detail::is_window_event(type)) {
    kind = dynamic_window_events_detail::dynamic_kind_of(reg, kind_or_id);
    if (kind == 0) return 0;
    id = kind_or_id;
  } else {
    kind = kind_or_id;
    id = window_of_kind(reg, kind);
  }
  const dynamic_window_owners& owners = wi.dynamic_owners;
  if (kind < first_dynamic_kind) {
    if (kind == kind_number(window_kind::physical) && dynamic_window_events_detail::is_slice_key(type) &&
        owners.slice_window_kind && owners.slice_window_kind() != 0 && owners.handle_slice_window_event) {
      return owners.handle_slice_window_event(type, value, x, y);
    }
    return 0;
  }
  const mouse_action_services& m = wi.mouse_actions;
  if (dynamic_window_events_detail::owner_holds(m.build_pick_menu, kind)) {
    if (owners.run_point_list_panel) owners.run_point_list_panel(type, value, x, y);
    return 1;
  }
  if (dynamic_window_events_detail::owner_holds(owners.set_panel_kind, kind)) {
    if (owners.handle_set_panel_event) owners.handle_set_panel_event(type, value, x, y);
    return 1;
  }
  if (dynamic_window_events_detail::owner_holds(m.point_set_panel, kind)) {
    if (owners.open_point_set_panel) owners.open_point_set_panel(type, value, x, y);
    return 1;
  }
  if (const int32_t n = find_picture_window(wi, id); n > 0) return handle_child_window_event(wi, type, value, n);
  if (dynamic_window_events_detail::owner_holds(owners.slice_window_kind, kind)) {
    const int32_t taken = owners.handle_slice_window_event ? owners.handle_slice_window_event(type, value, x, y) : 0;
    // A key or button over the slice window that it has no use for does
    // nothing: it is not typed into the command line.
    return dynamic_window_events_detail::is_window_event(type) ? taken : 1;
  }
  // The step panel answers for itself: what it leaves (a key typed over it)
  // goes on to the command line.
  if (get_demo_panel_kind(wi.demo) == kind) return handle_demo_panel_event(wi, type, value, x, y) ? 1 : 0;
  return 0;
}

bool offer_event_to_dynamic_windows(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y) {
  switch (type) {
    case ev::left_button:
    case ev::middle_button:
    case ev::control_button:
    case ev::shift_middle_button:
      if (value != 1) return false;
      break;
    case ev::up:
    case ev::down:
    case ev::left:
    case ev::right:
    case ev::page_up:
    case ev::page_down:
      if (value != 1) return false;
      break;
    case ev::character:
      // Control+D, P, R, S and Z act wherever the keyboard focus is.
      if (value == 4 || value == 16 || value == 18 || value == 19 || value == 26) return false;
      break;
    case ev::window_moved:
    case ev::close_requested:
    case ev::clipboard_pasted:
    case ev::selection_lost: return dispatch_dynamic_window_event(wi, value, type, value, x, y) != 0;
    default: return false;
  }
  return dispatch_dynamic_window_event(wi, get_pointer_window_kind(wi.registry), type, value, x, y) != 0;
}

}  // namespace hf::ui
