// Merge-phase display of the surface definitions and 3D curves: one at a
// time, by list, or all together. A change asks for a redraw; the commands
// that may show more than before also let the next picture compute the model
// extent again when it had nothing to enclose.
//
// Display words written:
//   ws_slot::surface_table    word 2 of a surface   2 shown / 0 hidden (any
//                             other non-zero value counts as shown)
//   ws_slot::curve3d_records  word 5 of a curve     1 shown / 0 hidden
// A surface of type 10 (a list of surfaces) is shown and hidden through its
// defined members, never itself.
#pragma once

#include <cstdint>

#include "merge/commands/command_result.h"
#include "merge/commands/number_list_selection.h"
#include "merge/merge_context.h"

namespace hf::merge {

// What a one-number or all-items command does.
enum class display_change : int32_t {
    only_this = 1,  // dsd, dcd: every other one hidden
    add_this = 2,   // asd, acd
    remove_this = 3,  // rsd, rcd
    show_all = 4,   // dasd, dacd
    hide_all = 5,   // rasd, racd
};

// dsd  s   (" surface definition number:")
// asd  s   (" surface definition #:")
// rsd  s   (" surface definition number:")
// dasd | rasd
//
// s below 1: " error - surface definition number must br positive"; above
// the surface count: " error - surface definition number too large"; both
// input errors, nothing changed. A number within the count that names no
// surface changes nothing but what dsd hides. dasd shows the hidden defined
// surfaces that are not of type 10; asd and dasd leave a non-zero word alone.
[[nodiscard]] merge_command_result change_surface_display(merge_context& ctx, display_change change);

// The display words that change writes for surface s (s is not read by
// show_all and hide_all), surfaces 1 to count; no checks of s and no
// messages. Shown surfaces get word 2 until their display mesh is built.
void apply_surface_display_change(run::work_space& ws, int32_t count, display_change change, int32_t s);

// dsds | asds | rsds  surface list ;
//
// Only the listed surfaces shown, the listed ones shown too, or hidden. A
// list that was not read changes nothing and asks for no redraw.
[[nodiscard]] merge_command_result select_surface_list(merge_context& ctx, display_list_mode mode);

// dcd  c   (" 3D curve to be displayed:")
// acd  c   (" 3D curve to be added to the picture:")
// rcd  c   (" 3D curve to be removed from the picture:")
// dacd | racd
//
// c below 1: " error - 3D curve number must be positive"; above the curve
// count: " error - 3D curve number out of range"; a curve without points:
// " error - 3D curve does not exist"; all input errors, nothing changed.
[[nodiscard]] merge_command_result change_3d_curve_display(merge_context& ctx, display_change change);

// dcds | acds | rcds  curve list ;
[[nodiscard]] merge_command_result select_3d_curve_list(merge_context& ctx, display_list_mode mode);

}  // namespace hf::merge
