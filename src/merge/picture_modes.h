// Picture mode and raster resolution commands of the merge phase. The loop
// also runs a picture mode by itself when a command asked for a redraw.
// The picture drivers are not part of this build: a picture command records
// its mode and consumes the redraw request, and nothing is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// poor | display | disp | draw | tvv | view
//
// The row gives the display mode: 1 poor, 4 display and disp, 5 draw, 6 tvv
// and view. Typed (not run by the loop itself): the keyword is upper-cased in the input
// line. Stores the mode in display_mode_word and last_picture_mode and clears
// merge_redraw_flag and the automatic flag; an extent marked for
// recomputation is computed again. With no-plot on nothing is drawn.
[[nodiscard]] merge_command_result show_merge_picture(merge_context& mc, int32_t mode);

// reso | resoluti  R
//
// " resolution:" R. R <= 1: the width goes back to the height. Otherwise the
// raster becomes max(R, 10) square, and the raster buffer words grow (never
// shrink) to 3 floor(R R / 32) + floor(R R / 2) + 5. R above 46,340 (whose
// square does not fit a 32-bit word) is refused with " error - resolution
// too large" and an input error. No redraw.
[[nodiscard]] merge_command_result set_raster_resolution(merge_context& mc);

// The model extent of the merged model over the live nodes with defined
// coordinates, into rc.model_extent; nothing to enclose: -1 to 1 and
// empty_extent_flag 1, else 0. Records the middle of the z range.
void compute_model_extent(merge_context& mc);

}  // namespace hf::merge
