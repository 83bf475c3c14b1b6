// Program entry with the window system.

#include "platform/window/win_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/display.h"
#include "platform/program_entry.h"
#include "platform/system_services.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"

namespace hf::platform::window {

namespace {

constexpr int main_icon_resource = 101;
constexpr std::uint32_t main_class_style =
    display::cs::double_clicks | display::cs::own_dc | display::cs::save_bits;  // 0x828
constexpr std::uint32_t main_window_style =
    display::ws::overlapped_window | display::ws::clip_children | display::ws::clip_siblings;

// X11 when windows are wanted and DISPLAY is set, else headless. A display
// that cannot be opened is named on standard error with the cause, once;
// the run then goes on without windows.
bool open_any_display(bool windows_wanted) {
  const char* name = std::getenv("DISPLAY");
  if (windows_wanted && name != nullptr) {
    display::display_options x11;
    x11.backend = display::backend_kind::x11;
    std::string why_not;
    if (display::open_display(x11, &why_not)) return true;
    std::fprintf(stderr, "Hexforge: the display \"%s\" cannot be opened (%s): the run goes on without windows\n",
                 name, why_not.c_str());
    std::fflush(stderr);
  }
  return display::open_display(display::display_options{});
}

// HEXFORGE_REPORT_DISPLAY=1 names the display in use on standard error, so
// that a test with real windows can tell a run on X11 from one that fell back
// to headless; the transcript on standard output stays as it is.
void report_display_in_use() {
  const char* wanted = std::getenv("HEXFORGE_REPORT_DISPLAY");
  if (wanted == nullptr || std::strcmp(wanted, "1") != 0) return;
  std::fprintf(stderr, "hexforge: display %s\n",
               display::current_backend() == display::backend_kind::x11 ? "x11" : "headless");
}

}  // namespace

bool windows_are_shown() {
  return display::display_is_open() && display::current_backend() == display::backend_kind::x11;
}

display::window_handle create_main_window() {
  window_state& state = windows();
  state.arrow_cursor = display::load_cursor(display::standard_arrow_cursor);
  display::window_class cls;
  cls.name = window_class_name;
  cls.style = main_class_style;
  cls.procedure = window_procedure;
  cls.icon_resource = main_icon_resource;
  cls.cursor = state.arrow_cursor;
  if (!display::register_window_class(cls)) return 0;

  // The frame allowances of the main window's style; its client area covers
  // the screen below the caption.
  display::rect probe{0, 0, 199, 199};
  (void)display::adjust_window_rect(probe, display::ws::overlapped_window, false);
  const int fx = probe.right - probe.left - 199;
  const int fy = probe.bottom - probe.top - 199;
  display::rect outer{0, fy - fx, display::get_system_metric(display::metric::screen_width) - 1,
                      display::get_system_metric(display::metric::screen_height) - 1};
  (void)display::adjust_window_rect(outer, display::ws::overlapped_window, false);
  const display::window_handle main = display::create_window(
      window_class_name, main_window_title, main_window_style, outer.left, outer.top,
      outer.right - outer.left + 1, outer.bottom - outer.top + 1, 0, 0);
  if (main == 0) return 0;
  state.main_window = main;
  return main;
}

int win_main(const entry_options& options, run_main_fn run_main, void* context) {
  window_state& state = windows();
  state.show_command = options.show_command;
  read_clock_seconds();

  if (!open_any_display(options.windows_wanted)) return 0;
  report_display_in_use();

  if (create_main_window() == 0) return 0;

  const background_rgb bg = read_background_option();
  state.background_rgb = rgb_triple{bg.red, bg.green, bg.blue};

  install_signal_handlers();
  run_main(context);
  return quit_exit_code();
}

}  // namespace hf::platform::window
