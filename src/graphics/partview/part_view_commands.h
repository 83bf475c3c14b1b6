// View commands of the part phase: the target windows ("comp", "phys",
// "both"), the perspective, the axis scales, the rotations with their
// re-centring on the part's middle depth, the rotation centre, the fit to the
// window, moves, zooms, fixing and the reset; and the set-up of the physical
// view from the part's extent that the first picture of a part uses.
#pragma once

#include <string>

#include "graphics/partview/part_picture_state.h"

namespace hf::graphics {

// Runs the view command named by keyword (8 characters, blank padded,
// compared exactly): end_call when a value could not be read, redraw_check
// otherwise, not_mine for a keyword that is not a view command.
part_command_exit run_part_view_command(part_picture_call& c, const std::string& keyword);

// The extent of the current part and of the shown surfaces becomes the
// physical view's model extent (an empty x extent is -1 .. 1 and sets
// extent_defaulted_flag; a narrow one is widened), with the model-to-view
// scale and the rotation centre at the extent's middle.
void set_part_view_from_extent(part_picture_call& c);

}  // namespace hf::graphics
