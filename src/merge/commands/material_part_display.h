// Merge-phase material and part display: one number at a time, all, or a
// list. Every change asks for a redraw and rebuilds the displayed-node marks.
#pragma once

#include <string>

#include "merge/commands/command_result.h"
#include "merge/commands/number_list_selection.h"
#include "merge/merge_context.h"

namespace hf::merge {

// How a one-number selection changes the display.
enum class selection_change : int32_t { only_this, add_this, remove_this };

// m | dm  k   only material k shown   (" material number:")
// am  k       material k shown too    (" material #:")
// rm  k       material k hidden       (" material #:")
//
// k below 1 or above the highest material number: a warning (" warning -
// illegal material number - no action taken", " warning - material number
// too large - no action taken"), an input error only for a command file,
// nothing changed and no redraw.
[[nodiscard]] merge_command_result select_displayed_material(merge_context& ctx, selection_change change);

// dam: every material shown.
[[nodiscard]] merge_command_result show_all_materials(merge_context& ctx);

// dms | ams | rms  material list ;
[[nodiscard]] merge_command_result select_displayed_material_list(merge_context& ctx, display_list_mode mode);

// p | dp  k   only part k shown   (" part number:")
// ap  k       part k shown too    (" part number:")
// rp  k       part k hidden       (" part #:")
//
// ap and rp upper-case their keyword in the input line. Range warnings as
// for the materials (" warning - illegal part number - no action taken",
// " warning - part number too large - no action taken").
[[nodiscard]] merge_command_result select_displayed_part(merge_context& ctx, selection_change change);

// dap: every part shown.
[[nodiscard]] merge_command_result show_all_parts(merge_context& ctx);

}  // namespace hf::merge
