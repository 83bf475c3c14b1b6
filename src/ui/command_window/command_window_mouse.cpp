// The mouse in the command window: selection by drag in the live rows and in
// the scroll-back view, hover highlights of the strip, the slider drag.
#include "ui/command_window/command_window_mouse.h"

#include "ui/command_window/console_selection.h"
#include "ui/command_window/line_editor.h"
#include "ui/command_window/scroll_strip.h"
#include "ui/command_window/scrollback_view.h"

namespace hf::ui {

namespace {

struct window_point {
  float x, y;
};

// A position of the event ring in the command window's units.
window_point command_window_point(const window_interface& wi, int32_t x, int32_t y) {
  const window_placement& p = wi.registry.placement[1];
  return {static_cast<float>(x - p.origin_x), static_cast<float>(y - p.origin_y)};
}

void point_to_text(const window_interface& wi, window_point p, int32_t& line, int32_t& position) {
  if (wi.command.selecting_in_view && scrollback_view_shown(wi))
    scrollback_point_to_text(wi, p.x, p.y, line, position);
  else
    live_point_to_text(wi, p.x, p.y, line, position);
}

// Text parts of the command window: 15 the live rows of the input layout,
// 3 the input row and 13 the view of the scroll-back layout.
bool is_text_part(int32_t code) { return code == 15 || code == 3 || code == 13; }

}  // namespace

bool select_console_text(window_interface& wi, int32_t value, int32_t x, int32_t y) {
  command_line_state& st = wi.command;
  const window_point p = command_window_point(wi, x, y);
  if (value == 1) {
    st.button_1_held = true;
    const int32_t part = hit_test_command_window(wi, p.x, p.y);
    if (!is_text_part(part)) return false;
    clear_console_selection(wi, 0, 0);
    st.selecting_in_view = part == 13;
    point_to_text(wi, p, st.press_line, st.press_position);
    st.selecting = true;
    st.selection_started = false;
    return true;
  }
  st.button_1_held = false;
  if (!st.selecting) return false;
  st.selecting = false;
  // A press and release without motion selects and copies nothing.
  if (st.selection_started) {
    end_console_selection(wi);
    copy_console_selection(wi);
  }
  st.selection_started = false;
  return true;
}

void command_window_motion(window_interface& wi, int32_t x, int32_t y) {
  command_line_state& st = wi.command;
  const window_point p = command_window_point(wi, x, y);
  if (st.selecting) {
    int32_t line = 0, position = 0;
    point_to_text(wi, p, line, position);
    if (!st.selection_started) {
      if (line == st.press_line && position == st.press_position) return;
      clear_console_selection(wi, st.press_line, st.press_position);
      st.selection_started = true;
    }
    if (st.selecting_in_view && scrollback_view_shown(wi))
      extend_console_selection(wi, line, position);
    else
      extend_live_selection(wi, line, position);
    return;
  }
  const int32_t part = hit_test_command_window(wi, p.x, p.y);
  track_command_window_hover(wi, part, true);
  if (part == slider_part && st.button_1_held) drag_scroll_slider(wi, y);
}

void command_window_pointer_left(window_interface& wi) { track_command_window_hover(wi, 0, false); }

}  // namespace hf::ui
