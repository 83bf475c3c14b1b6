// Command-line reader: the one place where the window interface turns user
// activity into command lines for the phase loops. Each call takes one step:
// it serves the active line source, else the queued notifications, else at
// most one event of the event ring; a step that produces a line delivers it.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/command_window/pending_input.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

// The line delivered after a confirmed close: escape, a blank, "end".
inline constexpr std::string_view quit_line = "\x1b end";

// One step. Returns 1 with a delivered line (blank-padded, its length in
// length), 0 when the caller must call again. prompt_mode 1 shows prompt
// when a source runs out (-1 marks it a continuation prompt); an empty
// prompt re-shows the stored one. Without windows the prompt goes to
// standard output and the line comes from standard input (status 2 at the
// end of the input).
int read_command_line(window_interface& wi, command_line_text& line, int32_t& length, int prompt_mode,
                      std::string_view prompt);

// The windows laid out again for the main window's area when it changed
// size (follow_main_window_area), and every window that needs it drawn
// again: the command window's transcript and prompt, the panels and the
// pictures, as the next steps of the reader would. For a loop that holds the
// pointer meanwhile.
void follow_main_area_and_redraw(window_interface& wi);

// Types the pasted clipboard lines at the prompt: true when a complete line
// is ready as pending input. A last piece without a line end stays typed.
bool take_pasted_text(window_interface& wi);

}  // namespace hf::ui
