// Reopening a command already given in its dialogue box (EDIT): the
// command's definition file is found by its keyword and the phase, the
// definition read and matched against the command, and the dialogue shown
// titled "EDIT" with the command's values in its fields and its choices
// chosen. From then on it is an ordinary open dialogue.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/dialogue/definitions/definition_tree.h"

namespace hf::ui {

struct window_interface;

// The keyword field holds 14 characters and its NUL.
inline constexpr int32_t max_edit_keyword_chars = 14;

// Opens command (its text ends at its end or a NUL, at most 10,000
// characters) in its dialogue, with the busy cursor shown meanwhile. Status:
//   0    the dialogue is open (dialogue_open 1, dialogue_has_focus 0)
//   101  the command has no first word
//   -1   no definition file for its solver and phase, the file cannot be
//        read, the keyword has no dialogue there, or it is longer than 14
//   1-10 the definition is malformed or too large for the parser
//   102  the command does not fit its definition
//   1    the dialogue would pass a limit of the dialogue tables
// On any failure nothing is shown and the open dialogue (if any) keeps its
// tables; the caller sounds the beep. Only a temporary copy of the file
// made by the demonstration store is removed afterwards.
int32_t edit_command_in_dialogue(window_interface& wi, std::string_view command);

// The same with the work storage given (the tree and the indexes are dead
// once it returns).
int32_t open_edit_dialogue(window_interface& wi, std::string_view command, definition_tree& tree,
                           definition_indexes& indexes);

}  // namespace hf::ui
