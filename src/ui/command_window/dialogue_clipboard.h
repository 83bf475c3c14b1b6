// Clipboard text and the dialogue boxes: pasted text typed into the current
// dialogue field, given text typed the same way, and pasted commands opened
// in their dialogue for editing. The dialogue boxes
// supply the field editor through dialogue_text_services; their selected
// text goes to the clipboard with copy_selection_to_clipboard
// (ui/dialogue/dialogue_text_selection.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/windows/dialogue_text_services.h"

namespace hf::ui {

struct window_interface;

// Types the pasted lines into the current field, a carriage return after
// each complete line; a field that stops accepting input ends the paste and
// the rest of the pasted text is dropped. Empty lines type nothing.
void paste_into_dialogue_field(window_interface& wi);
// Types the characters of text the same way, a line feed as a carriage return.
void insert_dialogue_text(window_interface& wi, std::string_view text);
// The pasted lines (a carriage return or a line feed ends one), at most
// 10,000 characters in all, the rest of the paste dropped, joined into one
// command text with their "c" comments cut, and opened in the command's
// dialogue as "EDIT". Returns the status of edit_command_in_dialogue (0
// when the dialogue is shown; 101 when nothing but blanks was pasted).
int32_t paste_commands_into_dialogue(window_interface& wi);

}  // namespace hf::ui
