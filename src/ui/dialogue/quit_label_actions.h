// The quit, label and execute actions of a dialogue box: the "DO YOU
// REALLY / WANT TO QUIT?" box, the label prompt of a stow, and EXEC, which
// looks for a missing required answer and otherwise builds the command line
// from the dialogue tables for the command-line reader.
#pragma once

#include <cstdint>
#include <string>

#include "ui/windows/dialogue_tables.h"

namespace hf::ui {

struct window_interface;

// Modes of run_quit_label_dialogue.
inline constexpr int32_t quit_box_event = 0;     // a pointer event while the quit box is shown
inline constexpr int32_t quit_box_open = 1;      // show the quit box
inline constexpr int32_t label_prompt_open = 2;  // show the label prompt of a stow
inline constexpr int32_t label_prompt_key = -1;  // a key while the label prompt is active
inline constexpr int32_t execute_dialogue = 5;   // EXEC; -5 also appends the redraw command

// result of run_quit_label_dialogue.
inline constexpr int32_t action_none = 0;
inline constexpr int32_t action_stowed = 1;          // a stow ran (status tells its outcome)
inline constexpr int32_t action_quit_confirmed = 2;  // YES in the quit box

// Runs one quit, label or execute action in the dialogue window (kind 4).
// Nothing happens without a dialogue window; otherwise result is 0 first.
// Mode 1 opens the quit box, 0 takes a pointer event (x, y window pixels,
// value the button state) while it is shown; 2 opens the label prompt, -1
// takes a key (value its character code) while it is active; 5 or -5
// executes: status 1 when a required answer is missing (the dialogue
// scrolls to it), else 0 and the command text is built (see
// build_dialogue_command). After a stow result is 1 and status its outcome
// (0 stored, 1 refused); a confirmed quit gives result 2.
void run_quit_label_dialogue(window_interface& wi, int32_t mode, int32_t& status, int32_t x, int32_t y,
                             int32_t value, int32_t& result);

// With flag 0 clears dialogue_open and the quit/label action state; any
// other flag changes nothing.
void close_dialogue_state(window_interface& wi, int32_t flag);

// The first required item without an answer, lines in order: a "$" or "%%"
// list none of whose choices is selected, or a field still needing a value.
// found 0 when every required item is answered.
struct unanswered_item {
  int32_t found = 0;
  int32_t line = 0;
  int32_t entry = 0;
};
[[nodiscard]] unanswered_item find_unanswered_item(const dialogue_item_tables& t);

// Builds the command line of the dialogue into the session's command text
// (dialogue_stow_state::command_text) and returns it: the keyword, a blank,
// then line by line the chosen choices' command words, the field texts (a
// single value or text with a blank after it, a number list with ";") and
// the literal texts; ";" after a used "%" list. Only the choice and literal
// texts turn a backslash-n into a line break. With mode < 0 in the part or
// merge phase the redraw command of the display mode follows on a line of
// its own.
std::string build_dialogue_command(window_interface& wi, int32_t mode);

}  // namespace hf::ui
