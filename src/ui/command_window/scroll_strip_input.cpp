// Scroll strip input: the auto-repeat of a button held on an arrow and the
// slider drag. Both wait for the button inside the loop; both end when the
// display's input ends, as if the button had been released, so that a
// stream of events that stops while a button is down never hangs the program.
#include <algorithm>
#include <cmath>

#include "platform/graphics_services.h"
#include "platform/window/event_ring.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/scroll_strip.h"
#include "ui/command_window/scrollback_view.h"
#include "ui/widgets/widget_host.h"
#include "ui/window_system/drag_tracking.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

bool is_slider_motion(int32_t type) { return type == ev::pointer_x || type == ev::pointer_y; }

// A pointer y of the event ring in the command window's units.
float command_window_y(const window_interface& wi, int32_t y) {
  return static_cast<float>(y - wi.registry.placement[1].origin_y);
}

}  // namespace

void repeat_strip_arrow(window_interface& wi, int32_t code, int32_t button) {
  if (code != page_back_part && code != page_forward_part) return;
  const int32_t direction = code == page_back_part ? 1 : -1;
  const bool pages = button == ev::left_button;
  highlight_scroll_part(wi, code, 0);  // the arrow shows pressed
  auto step = [&] {
    if (pages)
      scroll_back_pages(wi, direction);
    else
      scroll_back_lines(wi, direction);
    flush_drawing(wi.registry, 1);
  };
  step();
  int32_t delay = pages ? page_repeat_delay : line_repeat_delay;
  for (;;) {
    wait_button_repeat(wi, button, delay);
    if (delay == 0) break;
    step();
  }
  // The button is up: its release, still queued, must not start a drag.
  if (button == ev::left_button) wi.command.button_1_held = false;
}

namespace {

// The slider drag's state: the block of 50 rows and whether the pointer is
// beyond the slider (one trip above or below steps one block, as the
// pointer is not moved back onto the slider).
struct slider_drag {
  int32_t block = 0;
  bool outside = false;
};

// The pointer at window y during a slider drag.
void slide_to(window_interface& wi, slider_drag& d, float wy) {
  command_line_state& st = wi.command;
  const float foot = st.full_bottom + st.border_y / 2;
  int32_t offset = st.scrollback_offset;
  if (wy > st.strip_middle) {
    if (!d.outside) d.block = std::min(d.block + 1, int32_t{1'000'000});
    d.outside = true;
    return;
  }
  if (wy < foot) {
    if (d.block > 0) {
      if (!d.outside) d.block -= 1;
      d.outside = true;
      return;
    }
    offset = 0;
  } else {
    const float travel = st.strip_middle - foot;
    const int32_t row = travel > 0 ? static_cast<int32_t>(std::trunc(scroll_block_rows * (wy - foot) / travel)) : 0;
    offset = scroll_block_rows * d.block + std::clamp(row, int32_t{0}, scroll_block_rows - 1);
  }
  d.outside = false;
  if (offset == st.scrollback_offset) return;
  const bool was_shown = scrollback_view_shown(wi);
  draw_scrollback_view(wi, offset);
  if (was_shown != scrollback_view_shown(wi)) repaint_command_window(wi, true);
  flush_drawing(wi.registry, 1);
}

}  // namespace

void drag_scroll_slider(window_interface& wi, int32_t first_y) {
  command_line_state& st = wi.command;
  if (st.scrollback_mode != 1) return;
  slider_drag d{st.scrollback_offset / scroll_block_rows, false};
  slide_to(wi, d, command_window_y(wi, first_y));
  for (;;) {
    int16_t value = 0;
    int32_t x = 0, y = 0;
    const int32_t type = pw::read_event(value, x, y);
    if (type == ev::quit_seen) break;  // the events ended: taken as the release
    if (type == ev::left_button && value == 0) break;
    if (type == ev::expose) {
      int32_t id = value;
      flush_pending_events(wi.registry, id);
      continue;
    }
    if (type != ev::pointer_y) {
      restore_output_state(type, value, x, y);
      continue;
    }
    if (is_slider_motion(pw::test_event())) continue;  // only the newest motion counts
    slide_to(wi, d, command_window_y(wi, y));
  }
  st.button_1_held = false;
}

}  // namespace hf::ui
