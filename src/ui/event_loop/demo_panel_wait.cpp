// The wait of the demonstration step panel: its countdown and the reader
// steps until a line, a button or the end of the countdown.
#include "ui/event_loop/demo_panel_wait.h"

#include <algorithm>

#include "platform/graphics_services.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/command_window/demo_step_panel.h"
#include "ui/event_loop/command_line_reader.h"

namespace hf::ui {

namespace {
namespace pw = platform::window;
}  // namespace

// Without a panel the countdown and both button tests are skipped, so only a delivered line or the
// end of the input finishes the loop. After each reader step the outcomes are tested in a fixed
// order: end of input, line, closed panel, numbered button.
int run_demo_panel(window_interface& wi, std::string_view prompt, command_line_text& line, int32_t& length) {
  demo_panel& p = wi.demo;
  const bool panel = wi.gui_flag != 0 && p.state != -1 && p.button_text_length != 0;
  if (panel) {
    p.choice = 0;
    p.state = 1;
    layout_demo_panel(wi);
    open_demo_panel_window(wi);
    p.elapsed = 0;
    draw_demo_panel(wi);
    if (p.window != 0) pw::get_window_origin(p.origin_x, p.origin_y);
    prompt = demo_prompt;
    p.choice = -1;
  }
  // The clock is read after the panel is drawn, so drawing time takes nothing off the countdown.
  const int64_t start = demo_clock_seconds(wi);
  for (;;) {
    // The countdown: newly elapsed cells turn, and at its end the wait ends;
    // queued events are served between its checks.
    if (panel && is_demo_counting_down(p) && wi.gui_flag != 0) {
      // The clamp holds a clock that steps back at 0 and a late check at the delay. With a delay
      // of 10, 2 cells turned and 5 seconds gone, cells 3, 4 and 5 turn in this pass and p.elapsed
      // becomes 5.
      const auto elapsed = static_cast<int32_t>(std::clamp<int64_t>(demo_clock_seconds(wi) - start, 0, p.delay));
      if (elapsed > p.elapsed) {
        if (make_demo_panel_current(wi)) {
          for (int32_t i = p.elapsed + 1; i <= elapsed; ++i) draw_demo_countdown_cell(wi, i, true);
          flush_drawing(wi.registry, 1);
        }
        p.elapsed = elapsed;
      }
      if (p.elapsed >= p.delay) {
        p.choice = 0;
        return 1;
      }
      const bool idle = wi.command.source == line_source::none && wi.notifications.notification_pending == 0 &&
                        pw::test_event() == 0;
      // While idle, the loop returns to the countdown check without taking a reader step.
      if (idle) {
        platform::sleep_microseconds(idle_wait_microseconds);
        continue;
      }
    }
    const int status = read_command_line(wi, line, length, 1, prompt);
    if (status == 2) return -1;
    if (status == 1) {
      flush_drawing(wi.registry, -1);
      if (panel) p.choice = 0;
      return 0;
    }
    // Code 100 must be tested before the general case below, which would return it as button 100.
    if (panel && p.choice == 100) {
      flush_drawing(wi.registry, -1);
      line.fill(' ');
      std::copy_n("end", 3, line.begin());
      length = 3;
      return 0;
    }
    if (panel && p.choice > 0) {
      flush_drawing(wi.registry, -1);
      return p.choice;
    }
    if (wi.gui_flag != 0 && wi.command.source == line_source::none &&
        wi.notifications.notification_pending == 0 && pw::test_event() == 0)
      platform::sleep_microseconds(idle_wait_microseconds);
  }
}

}  // namespace hf::ui
