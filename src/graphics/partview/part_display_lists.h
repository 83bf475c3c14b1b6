// Display lists of the part pictures: the finished parts, the surface
// definitions and the three-dimensional curves shown, the adjacent-surface
// search "ansd", and the listings "cdinfo" and "sdinfo".
#pragma once

#include <string>

#include "graphics/partview/part_picture_state.h"

namespace hf::graphics {

// Runs the display-list command named by keyword (8 characters, blank
// padded, compared exactly): redraw_check, or not_mine for a keyword that is
// not a display-list command.
part_command_exit run_part_display_list_command(part_picture_call& c, const std::string& keyword);

// ap | rp | dp  part ;  dap ;  dps | aps | rps  list ;  p
//
// Part 0 is the current part; a number below 1 or above the current part
// gives its warning and an input error. Every command, "p" and the warnings
// too, sets part_shown from the current part's display word. False (nothing
// changed) when no number was read.
bool change_part_display_list(run::run_context& rc, const std::string& keyword, int32_t& part_shown);

// dcd | acd | rcd  curve ;  dacd ;  racd ;  dcds | acds | rcds  list
//
// A refused number (below 1, above the curve count, an undefined curve)
// gives its error and an input error. True when the display list changed
// and the picture's content is to be redrawn.
bool change_3d_curve_display_list(run::run_context& rc, const std::string& keyword);

}  // namespace hf::graphics
