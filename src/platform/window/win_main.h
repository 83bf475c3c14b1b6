// Program entry with the window system: opens the display (X11 when there is
// one and windows are wanted, otherwise headless), registers the window class,
// creates the main window covering the screen (not yet shown), reads the
// background colour, installs the signal handlers and runs the program.
#pragma once

#include "platform/display/display.h"

namespace hf::platform::window {

inline constexpr const char* window_class_name = "Hexforge by QNS";
inline constexpr const char* main_window_title = "Hexforge by Quorvel Numerical Solutions, Inc.";

struct entry_options {
  bool windows_wanted = true;  // false with "-nogui": the display is headless
  int show_command = 1;        // display::sw::show_normal
};

// Registers the window class with the window procedure and creates the main
// window, its client area covering the screen below its caption, not shown.
// Returns 0 when either fails; otherwise the handle, also kept in windows().
display::window_handle create_main_window();

using run_main_fn = void (*)(void* context);

// Returns 0 when the window class or the main window cannot be made (nothing
// runs then); otherwise runs run_main(context) and returns the exit code of
// the quit message, 0 when none was seen.
int win_main(const entry_options& options, run_main_fn run_main, void* context);

// True when the display shows real windows (X11), false when headless.
bool windows_are_shown();

}  // namespace hf::platform::window
