// The view animation between saved views (av, avc): the view list and frame
// counts of the last command, the rotation of the segment being played and
// the frames that turn, move and zoom the view from one saved view to the
// next, each drawn as a picture of the chosen mode.
#pragma once

#include <array>
#include <cstdint>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "merge/views/view_state.h"

namespace hf::merge {

// The axis (unit) and angle (radians) of the rotation r, 3 x 3 by rows.
void rotation_axis_angle(const std::array<float, 9>& r, std::array<float, 3>& axis, float& angle);

// The view of weight t between saved views a and b about the axis and
// angle of their relative rotation: the rotation of angle t theta times
// a's, centre, zoom and perspective linear in t.
saved_view interpolated_view(const saved_view& a, const saved_view& b, const std::array<float, 3>& axis,
                             float angle, float t);

// av | avc " graphics option:" poor|draw|tvv|view|disp|display
//   " number of views:" n  ( " view number:" v " number of frames:" f ) x (n-1)
//   " last view number:" v
//
// Checks every number as it is read; a fault is reported as an input error
// and nothing is drawn. A frame count above 10,000 is refused (" error -
// number of frames " f " must be no greater than " 10000). Then plays the frames: each segment shows its typed
// frame count + 1 pictures, the last one more so that its last frame is the
// last view itself (when it is another slot).
[[nodiscard]] merge_command_result animate_merge_view(merge_context& mc, view_animation_mode mode);

// Plays the pending frames in the display mode given, each set into the view
// and drawn; with pictures off the first frame is stored and the rest stay
// pending for the next picture that draws.
void continue_view_animation(merge_context& mc, int32_t picture_mode);

}  // namespace hf::merge
