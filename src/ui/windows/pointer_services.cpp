// Pointer services of the window registry.
#include "ui/windows/pointer_services.h"

#include <algorithm>

#include "platform/window/event_ring.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pw = platform::window;
namespace ev = platform::window::event;

// Answers pointer queries from the registry's pointer window id and its placements, and clears
// hover state that the window interface keeps. Placements are indexed by kind, so a kind number,
// not a window id, selects the rectangle. The queries leave the registry unchanged.
int32_t get_pointer_window(const window_registry& reg) { return reg.pointer_window_id; }

int32_t get_pointer_window_kind(const window_registry& reg) {
  return std::max(find_window_kind(reg, reg.pointer_window_id), int32_t{0});
}

int32_t pointer_outside_other_windows(const window_registry& reg, int32_t id) {
  const int32_t px = pw::get_pointer_value(ev::pointer_x);
  const int32_t py = pw::get_pointer_value(ev::pointer_y);
  for (const int32_t kind : {1, 3, 4, 10, 8, 9, 11}) {
    const int32_t window = window_of_kind(reg, kind);
    // Kinds without a window are skipped before their placement is read, so that rectangle cannot
    // count as a hit.
    if (window == 0 || window == id) continue;
    const window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
    // Both edges count: origin 100 with width 50 covers x from 100 to 150.
    if (px >= p.origin_x && px <= p.origin_x + p.laid_out_width && py >= p.origin_y &&
        py <= p.origin_y + p.laid_out_height) {
      return 0;
    }
  }
  return 1;
}

bool centre_pointer_in_window(const window_registry& reg, int32_t kind, int32_t screen_width, int32_t screen_height,
                              int32_t& x, int32_t& y) {
  switch (kind) {
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11: break;
    default: return false;
  }
  const window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
  // The inner max keeps the upper bound at 0 or more, as std::clamp needs bounds in order; screen
  // width 0 gives x 0.
  x = std::clamp(p.origin_x + p.laid_out_width / 2, 0, std::max(screen_width - 1, 0));
  y = std::clamp(p.origin_y + p.laid_out_height / 2, 0, std::max(screen_height - 1, 0));
  return true;
}

void reset_window_kind_state(window_interface& wi, int32_t kind) {
  switch (kind) {
    case 1: wi.command.hovered_part = 0; break;
    case 8: wi.last_pointer_window_kind = 0; break;
    case 10:
      // Calling an empty std::function throws, so an unset hook is tested for first.
      if (wi.curve_editor.reset_hover) wi.curve_editor.reset_hover();
      break;
    default: break;
  }
}

}  // namespace hf::ui
