// Picture-command filter: removes the picture commands and their arguments
// from a stretch of command text, so that what remains holds only the
// commands that build the model. A picture command marks its own keyword in
// upper case (mark_picture_word); only marked words are recognised, so the
// same word typed by the user in lower case always stays.
#pragma once

#include <span>

#include "run/command_io.h"

namespace hf::run {

// Values of picture_strip_state::owed besides a count of items still to go.
inline constexpr int32_t strip_to_semicolon = -1;   // items up to and including the next ";"
inline constexpr int32_t strip_label_kind = -4;     // the next item is a LABELS kind
inline constexpr int32_t strip_condition_kind = -5; // the next item is a CO / CONDITIO kind

// Values of picture_strip_state::strip_phase, set by the phase loops.
inline constexpr int32_t strip_phase_control = 0;
inline constexpr int32_t strip_phase_part = 5;
inline constexpr int32_t strip_phase_merge = -1;

// Works on columns from..to (from 1) of text; columns beyond the text are not
// touched. Each marked picture word is blanked with the arguments it takes;
// a command still open at the end of the range stays open in state, so that
// its arguments on the next line are removed by the next call. Afterwards the
// range is closed up (every run of blanks becomes one blank, the columns
// freed are blanked) and to becomes the last non-blank column left (from - 1
// when there is none). Returns true when nothing but blanks remains.
bool strip_picture_commands(picture_strip_state& state, std::span<char> text, int from, int& to);

}  // namespace hf::run
