// View rotation, scaling, fixing, restoring and centring commands of the
// merge phase. They read their arguments and hand the change to the view of
// the physical window through the picture hooks; none draws.
#pragma once

#include <cstdint>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

enum class view_scale_axis : int32_t { all = 0, x = 1, y = 2, z = 3 };

// scal | scale " scale factor:" f     xscl | xscale " x-scale factor:" f
// yscl | yscale " y-scale factor:" f  zscl | zscale " z-scale factor:" f
//
// The factor goes to the scale input word. Not above 0: " error - scale
// factor " f (12 columns, exponent form) " must be positive", no input
// error, nothing changed, no redraw. Otherwise the view stretches its eye
// distance and clip offset with the model diagonal and takes the factor.
[[nodiscard]] merge_command_result scale_merge_view(merge_context& mc, view_scale_axis axis);

// rx | ry | rz " angle of rotation:" degrees
//
// Turns the view about the screen axis (1, 2, 3); a centre moved by a pan
// is put on the middle of the visible depth first.
[[nodiscard]] merge_command_result rotate_merge_view(merge_context& mc, int32_t axis);

// trans " x-center of rotation:" x " y-center of rotation:" y
//       " z-center of rotation:" z
//
// Each coordinate is stored when read; a redraw after the third.
[[nodiscard]] merge_command_result translate_merge_view_centre(merge_context& mc);

// fix | unfix: the view is fixed (panning then shifts the picture) or no
// longer; a pan made while fixed is folded into the centre. No redraw.
[[nodiscard]] merge_command_result fix_merge_view(merge_context& mc);
[[nodiscard]] merge_command_result unfix_merge_view(merge_context& mc);

// rest | restore: zoom 1, eye distance 1.5, clip offset 0 and the fixed
// view, or the initial rotation with the model extent computed again.
[[nodiscard]] merge_command_result restore_merge_view(merge_context& mc);

// center: the centre and zoom fitted to the screen box of what is shown;
// nothing shown: nothing changes and no redraw.
[[nodiscard]] merge_command_result centre_merge_picture(merge_context& mc);

}  // namespace hf::merge
