// The perspective, explosion and surface-interior commands of the merge
// phase: they change how the next picture looks and draw nothing themselves.
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// angle  degrees
//
// " perspective angle:"; 0 up to (not including) 180 is stored in radians
// and a redraw asked for. Below 0 or from 180 on: a message with the angle
// (" error - angle of perspective  1.80000E+02 must be less than 180"), the
// angle kept and no input error, so the rest of the line is read.
[[nodiscard]] merge_command_result set_perspective_angle(merge_context& mc);

// sclexp  s
//
// " explode scale factor:"; the scale of the explode offsets as read, the
// exploded picture chosen, a redraw asked for.
[[nodiscard]] merge_command_result set_explode_scale(merge_context& mc);

// expoff: the ordinary picture again (offsets and scale kept); a redraw.
[[nodiscard]] merge_command_result switch_explosion_off(merge_context& mc);

// iniexp: every part's and material's explode offsets become 0; no redraw.
[[nodiscard]] merge_command_result clear_explode_offsets(merge_context& mc);

// pexp | mexp  offset vector, lists of parts | materials
//
// The k-th list moves its parts (materials) by k offsets; then the exploded
// picture and a redraw.
[[nodiscard]] merge_command_result explode_merged_parts(merge_context& mc);
[[nodiscard]] merge_command_result explode_merged_materials(merge_context& mc);

// sdint  on | off
//
// " surface interiors on or off:"; on draws the interiors of surfaces, off
// does not; a redraw. Another word: " error - illegal surface interiors
// option" and an input error, the setting kept.
[[nodiscard]] merge_command_result set_surface_interiors(merge_context& mc);

}  // namespace hf::merge
