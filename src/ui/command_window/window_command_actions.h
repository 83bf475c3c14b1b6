// Window command actions: the words that the command window serves itself
// when Enter ends a typed line ("sh" the shell escape, "help" the menu
// lookup, "dial" a dialogue by name); every other line goes on unchanged.
#pragma once

#include <cstdint>

#include "ui/windows/window_interface.h"

namespace hf::ui {

inline constexpr int32_t request_name_chars = 15;

// Works on the pending range; sets line_source to pending_input unless the
// line was a shell escape (whose range is consumed).
void process_typed_line(window_interface& wi);
enum class menu_lookup : int32_t { found, not_found, no_menu_file };
// The lookup of "help" in the phase's menu file; the word is taken off the
// pending range. A found entry is written to the transcript ("* NAME
// (category)" and its description lines). Without a readable menu file
// "* MENU FILE NOT FOUND" is written and the run goes on.
menu_lookup find_menu_command(window_interface& wi);

}  // namespace hf::ui
