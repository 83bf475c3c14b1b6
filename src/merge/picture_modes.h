// Picture mode, raster resolution, pan, zoom and PostScript family commands
// of the merge phase. The loop also runs a picture mode by itself when a
// command asked for a redraw. The pictures are drawn through the picture
// hooks (merge/picture_hooks.h).
#pragma once

#include <cstdint>
#include <string>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"
#include "merge/picture_hooks.h"

namespace hf::merge {

// poor | display | disp | draw | tvv | view
//
// The row gives the display mode: 1 poor, 4 display and disp, 5 draw, 6 tvv
// and view. Typed (not run by the loop itself): the keyword is upper-cased in the input
// line. Stores the mode in display_mode_word and last_picture_mode and clears
// merge_redraw_flag and the automatic flag; an extent marked for
// recomputation is computed again. With no-plot on nothing is drawn;
// otherwise the picture hook draws the mode's picture.
[[nodiscard]] merge_command_result show_merge_picture(merge_context& mc, int32_t mode);

// u | ytrans " distance up:", d " distance down:", l " distance left:",
// r | xtrans " distance right:"  t
//
// Moves the picture by t screen units (the view's rotation centre, or its
// screen shift while the view is fixed) and asks for a redraw. A move that
// would leave the range of reals is refused with its message, as an input
// error, the view kept.
[[nodiscard]] merge_command_result pan_merge_picture(merge_context& mc, picture_pan direction);

enum class zoom_direction : int32_t { forward = 0, back = 1 };

// zf " zoom factor:" f | zb " reciprical zoom factor:" f
//
// The zoom factor is multiplied (zf) or divided (zb) by f, and a redraw is
// asked for. f not above 0: " error - illegal zoom factor", an input error,
// nothing changed; likewise a product beyond the zoom limits, with the
// message that names f and the limits.
[[nodiscard]] merge_command_result zoom_merge_picture(merge_context& mc, zoom_direction direction);

// postscri  name | off | on
//
// The shared PostScript family command; no redraw.
[[nodiscard]] merge_command_result set_merge_postscript_family(merge_context& mc);

// reso | resoluti  R
//
// " resolution:" R. R <= 1: the width goes back to the height. Otherwise the
// raster becomes max(R, 10) square, and the raster buffer words grow (never
// shrink) to 3 floor(R R / 32) + floor(R R / 2) + 5; when they grew and
// pictures are on, the current window's raster arrays are fitted to them.
// R above 46,340 (whose square does not fit a 32-bit word), or a raster
// whose arrays the work space has no room for, is refused with " error -
// resolution too large" and an input error. No redraw.
[[nodiscard]] merge_command_result set_raster_resolution(merge_context& mc);

// The model extent of the merged model over the live nodes with defined
// coordinates, into rc.model_extent: an axis with nothing on it becomes
// -1 to 1 (empty_extent_flag 1 when that is x, else 0), a flat axis a width
// of 6.32e-18 about its middle. Records the middle of the z range and hands
// the box to the view (its centre and scale).
void compute_model_extent(merge_context& mc);

}  // namespace hf::merge
