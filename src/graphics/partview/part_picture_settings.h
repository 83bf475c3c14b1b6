// Settings of the part-phase pictures: "set" (the default picture command,
// the colours of the parts of a picture, the line thickness), "sdint"
// (surface interiors), "labels" (the label option) and "postscri" (the
// PostScript picture family).
#pragma once

#include <string>

#include "graphics/partview/part_picture_state.h"

namespace hf::graphics {

// Runs the setting named by keyword (8 characters, blank padded, compared
// exactly): end_call where a missing value ends the call ("set" "tv",
// "sdint") or an illegal label option was reported, redraw_check otherwise,
// not_mine for a keyword that is not a setting.
part_command_exit run_part_picture_setting(part_picture_call& c, const std::string& keyword);

// The colour word read at " color:" becomes the colour of graphics
// parameter 1 to 6; a word that names no colour gives " warning - illegal
// color - no action taken" and changes nothing. False when no word was read.
bool set_picture_colour_parameter(run::run_context& rc, int32_t parameter);

// The line thickness read at " line thicknes 0-10.0:" is stored when it lies
// in 0 to 10.0; outside, the error message and the thickness as it was.
// False when no value was read.
bool set_picture_line_thickness(run::run_context& rc);

}  // namespace hf::graphics
