// The window interface follows the phase of the run: the control phase keeps
// only the command window, the part phase shows the computational window,
// the physical window and the Graphics Environment panel, the merge phase the
// physical window and the panel. Each phase also has its menu file (the help
// index of the command window) and its stow file.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/windows/interface_phase.h"

namespace hf::ui {

struct window_interface;

// The arrangement of the Graphics Environment panel that the picking and
// window code test for; nothing changes it.
inline constexpr int32_t panel_arrangement = 3;

// The command window's title and the menu file of a phase word; empty for a
// word that names no phase.
[[nodiscard]] std::string_view phase_window_title(int32_t phase_word);
[[nodiscard]] std::string_view phase_menu_file(int32_t phase_word);

// Opens, closes and retitles the windows for the current interface phase
// word (2 control, 3 or 10 part, 4 merge) and switches the menu and stow
// files; any other word only flushes the drawing. A dialogue open at the
// switch is closed and the keyboard returns to the command line.
void switch_phase_interface(window_interface& wi);

// The windows of a run that has ended closed, its command window too, so
// that the next run of a demonstration shows only its own.
void close_run_windows(window_interface& wi);

// Given -1, arrangement receives panel_arrangement; other values are kept.
void query_panel_arrangement(int32_t& arrangement);

}  // namespace hf::ui
