// Merge-phase display selection: the element kinds shown (etd), the parts
// shown by a list (dps, aps, rps) and the automatic pictures (noplot, plot).
// A change of what is shown rebuilds the displayed-node marks.
#pragma once

#include <string>

#include "merge/commands/command_result.h"
#include "merge/commands/number_list_selection.h"
#include "merge/merge_context.h"

namespace hf::merge {

// Rebuilds the displayed-node marks from the face tables and the current
// part, material and element-kind selection.
void rebuild_displayed_node_marks(merge_context& ctx);

// etd  kind on|off  kind on|off ... ;
//
// Kinds "1dl", "2dl", "3dl", "1dq", "2dq", "3dq"; switches "on" or "1",
// "off" or "0". At ";" the node marks are rebuilt; no redraw is asked for.
// A kind or switch outside the lists: " error - illegal element type" or
// " error - illegal switch" and an input error; flags set before it stay
// and the marks are not rebuilt.
[[nodiscard]] merge_command_result select_element_kinds(merge_context& ctx);

// dps | aps | rps  part list ;
//
// Shows only the listed parts, adds them, or hides them; redraw, then the
// node marks are rebuilt.
[[nodiscard]] merge_command_result select_displayed_parts(merge_context& ctx, display_list_mode mode);

// nopl | noplot | plot
//
// The no-plot switch (state word 14 and the loop's copy): no_plot is 1 for
// noplot, 0 for plot. The keyword is upper-cased in the input line.
[[nodiscard]] merge_command_result set_no_plot_switch(merge_context& ctx, int32_t no_plot);

}  // namespace hf::merge
