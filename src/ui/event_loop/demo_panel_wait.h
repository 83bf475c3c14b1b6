// The wait of the demonstration step panel: the panel shown with its
// countdown while reader steps run at "demo>".
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/command_window/pending_input.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

// Shows the panel and waits. Without a panel (nothing set up, or no labels)
// reader steps with prompt mode 1 run until a line is delivered. Returns 0
// with a line in line and length, 1 when the countdown ran out or the first
// button was pressed, k for button k, -1 at the end of the typed input.
// Closing the panel window delivers the line "end".
int run_demo_panel(window_interface& wi, std::string_view prompt, command_line_text& line, int32_t& length);

}  // namespace hf::ui
