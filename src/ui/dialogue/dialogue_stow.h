// Stowed dialogues and the quit, label and execute actions of a dialogue
// box: the stow directory of the phase's stow file and the action state.
//
// A stow file (one per phase: "1" control, "2" part, "3" merge, in the stow
// folder $HOME/.hexforge/stow/) is a direct-access file of 58-character
// records on unit 47:
//   RECORD   CONTENT
//    1       count (0..20), last record in use (1: none), first record of entries 1-7   (9 x I6)
//    2       first record of entries 8-16                                           (9 x I6)
//    3       first record of entries 17-20                                          (4 x I6)
//    4-7     labels, five of 10 characters a record
//    8 on    the entries, each from its first record; the first starts at 8
// An entry holds the marker "*****" and its label, the header words, the
// template text and the number slots with the field edit line, copies of
// the dialogue record file's records in use, the entry and line tables,
// the keyword line and the state words (see dialogue_stow.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/windows/dialogue_stow_state.h"

namespace hf::ui {

struct window_interface;

// The stow file's digit of an interface phase word: 1 control (2), 2 part
// (3 or 10), 3 merge (4); 0 for any other.
int32_t stow_phase_digit(int32_t interface_phase_word);

// The stow folder: $HOME/.hexforge/stow/ (never the working folder); empty
// when HOME is not set.
std::string default_stow_folder();

// The path of stow file digit (1 to 3) in the session's folder.
std::string stow_file_path(window_interface& wi, int32_t digit);

// Prepares the dialogue files of a phase (1, 2 or 3; another value keeps
// the digit): the directory becomes empty, the quit/label state 0, and the
// phase's stow file is noted for the end-of-run tidy-up. scratch 0 also
// opens the dialogue record file (unit 46); when that fails " Error : Unable
// to open " and the stow path are written and the run ends.
void open_stow_file(window_interface& wi, int32_t phase, int32_t scratch);

// Opens the stow file of the interface phase again when the phase changed
// since the last open_stow_file (a phase switch prepares its own files).
void follow_stow_phase(window_interface& wi);

// Appends the open dialogue as a new entry labelled label. status 0 stored;
// 1 refused: the 21st entry (label becomes "NO SPACE"), a stow file that
// cannot be written, or a dialogue word that does not fit its columns; the
// directory and the file stay as they were.
void stow_dialogue(window_interface& wi, stow_label& label, int32_t& status);

// The entry (1..20) of the current phase's stow file whose label equals
// name (any case, trailing blanks ignored), from the file's own index; 0
// when there is none or no such file.
int32_t find_stowed_dialogue(window_interface& wi, std::string_view name);

// Reads stowed entry n of the current phase's stow file back into the
// dialogue tables, the field edit state and the dialogue record file.
// Returns 0 on success, 1 when the entry cannot be read whole (nothing of
// the open dialogue changes then). An entry of the file's directory that does
// not read back as it was written (a field blank or not a number, records
// that end elsewhere than the directory says, words outside the tables) is
// said with " Hexforge : Error : stowed dialogue N does not read back (47)".
int32_t restore_stowed_dialogue(window_interface& wi, int32_t entry);

}  // namespace hf::ui
