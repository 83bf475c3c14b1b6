// Window command actions: the words that the command window serves itself
// when Enter ends a typed line ("sh" the shell escape, "help" the menu
// lookup, "dial" a dialogue by name); every other line goes on unchanged.
#pragma once

#include <cstdint>
#include <string_view>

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

// "dial NAME": name (upper-cased up to its first blank) is opened from the
// phase's definition file, in a new dialogue window when none exists; a
// name not found there restores the stowed dialogue of that label (any
// case) when the phase's stow file has one, titled by its keyword; else
// "* COMMAND NAME NOT FOUND - CHECK SPELLING". The keyboard stays with the
// command window. True when a dialogue (or a point panel) opened.
bool run_dial_command(window_interface& wi, std::string_view name);

// A button-2 click on earlier console line `line` at absolute position
// `position`: on the word of an "active" or "deactivated" listing line it
// types "decmd " or "actcmd " and the command's number at the prompt;
// after the word it reopens that history command in its dialogue (EDIT),
// with a beep when the command cannot be rebuilt or opened.
void act_on_history_line(window_interface& wi, int32_t line, int32_t position);

}  // namespace hf::ui
