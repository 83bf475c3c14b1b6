// The picture parameter table, the saved views and the picture settings of
// the merge phase: dpic prints the view and lighting words, rpic reads them
// back in the same order, sv stores the current view in one of 30 slots, shv
// shows it again, and set changes the settings of the next pictures. The
// words are reached through the picture hooks; without them each command is
// refused as not available.
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// dpic
//
// Writes the 15 lines of the table: the rotation in three lines of its
// words (R by columns), the fix flag with the perspective angle and zoom,
// the axis scales, the rotation and fixed centres, the two light directions,
// the two light colours, the specular colour, the specular, ambient and
// diffusion constants, and the specular power. No redraw.
[[nodiscard]] merge_command_result print_picture_parameters(merge_context& mc);

// rpic  r11 r21 r31 r12 r22 r32 r13 r23 r33  fix  angle zoom  sx sy sz
//       cx cy cz  fx fy fz  light directions 1, 2  light colours 1, 2
//       specular colour  specular ambient diffusion constants  power
//
// The 40 numbers that dpic prints, each stored as it is read; the lighting
// goes through its setters with the rules of the lighting commands. A read
// that fails keeps what was stored before it and asks for no redraw; a
// complete table asks for one. A zoom outside the limits of zf and zb
// (" error - zoom 0.000E+00 is outside 1.0E-30 to 1.0E+30", an input error)
// is a failed read that keeps the zoom held.
[[nodiscard]] merge_command_result read_picture_parameters(merge_context& mc);

// sv  n  |  shv  n
//
// n from 1 to 30, else " error - view number" n " not between 1 and" 30 and
// an input error. sv copies the rotation, centre, zoom and perspective angle
// into slot n (no redraw); shv copies them back, clears the depth
// re-centring flag and asks for a redraw.
[[nodiscard]] merge_command_result save_view(merge_context& mc);
[[nodiscard]] merge_command_result show_saved_view(merge_context& mc);

// set  option values
//
// The shared picture options with those of the merge phase (part colours,
// printer resolution, lighting), read by the picture hook; no redraw.
[[nodiscard]] merge_command_result set_merge_picture_option(merge_context& mc);

}  // namespace hf::merge
