// Titles, captions and picture options of the second common set: the model
// title (titl, title), the caption the pictures print (caption), the grid and
// axis-triad switches (grid, triad), and "box", which takes its line and does
// nothing more. Each command works on the run's one picture_options.
#pragma once

#include <string>

#include "commands/command_tables.h"
#include "run/settings/picture_options.h"

namespace hf::commands {

// titl | title  <text to the end of the line>
//
// Sets the model title (and the caption while it has no text). Returns taken.
handled_code title_command(command_context& cc, run::picture_options& options, const std::string& keyword);

// caption  cap <text to the end of the line> | on | off
//
// cap: the rest of the line, as typed from the second column after "cap",
// becomes the caption (an empty rest gives length 0, so the next title sets
// it again); the update step while the caption is printed. on, off: switch
// the printed caption, then the update step. Another word: " error - illegal
// caption option" and an input error. Returns picture_changed, or taken when
// the option could not be read.
handled_code caption_command(command_context& cc, run::picture_options& options, const std::string& keyword);

// grid  on | off
//
// Marks its keyword as a picture command, then switches the grid of the
// pictures with the update step. Another word: " error - illegal grid
// option" and an input error. Returns as caption.
handled_code grid_command(command_context& cc, run::picture_options& options, const std::string& keyword);

// triad  on | off
//
// As grid for the axis triad, but both words set the update word to 1.
// Another word: " error - illegal triad option".
handled_code triad_command(command_context& cc, run::picture_options& options, const std::string& keyword);

// box  <text to the end of the line>
//
// Takes the rest of the line; nothing else changes. Returns taken.
handled_code box_command(command_context& cc, const std::string& keyword);

}  // namespace hf::commands
