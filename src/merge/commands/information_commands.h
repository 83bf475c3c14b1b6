// Merge-phase information and pass-through commands: each prints what the
// model holds, evaluates a typed expression, or hands the command to the
// routine that reads the rest of it.
#pragma once

#include <string>

#include "merge/commands/command_result.h"
#include "merge/loads/nodal_load_commands.h"
#include "merge/merge_context.h"

namespace hf::merge {

// rsl | infol | rml  ...
//
// Restores, lists or removes nodal load and condition records; the load
// editor reads the rest of the command.
[[nodiscard]] merge_command_result edit_merge_nodal_loads(merge_context& ctx, nodal_load_edit op);

// pminfo
[[nodiscard]] merge_command_result list_merge_point_masses(merge_context& ctx);

// dc  expression
//
// The desk calculator: the rest of the line is one expression, shown as
// " = " and its value. Its errors are messages, never input errors.
[[nodiscard]] merge_command_result run_merge_desk_calculator(merge_context& ctx);

// jtinfo
[[nodiscard]] merge_command_result list_merge_joint_definitions(merge_context& ctx);

// sd  n  type data
//
// " surface definition number:" n (0 or less refused with " error - surface
// definition number must be positive" and an input error). A number above
// the highest surface lengthens the surface tables to n before the surface
// is read; the display-point scratch (ws_slot::display_points) is then made three words a
// display point.
[[nodiscard]] merge_command_result define_merge_surface(merge_context& ctx);

// spring  ...
[[nodiscard]] merge_command_result define_merge_spring(merge_context& ctx);

// info
//
// The model size summary: title, parts, nodes and elements by kind.
[[nodiscard]] merge_command_result report_merge_model_counts(merge_context& ctx);

// size
//
// The coordinate bounds of the whole model over all parts.
[[nodiscard]] merge_command_result report_merge_problem_size(merge_context& ctx);

// Any keyword that no earlier branch took: taken when it names an output
// format (state words 1 and 17 then hold the format), else not_taken.
[[nodiscard]] merge_command_result choose_merge_output_format(merge_context& ctx, const std::string& keyword);

// ztol  value
//
// " smallest absolute coordinate:" into the zero-coordinate tolerance of
// the merge; no check, no redraw.
[[nodiscard]] merge_command_result set_zero_coordinate_tolerance(merge_context& ctx);

}  // namespace hf::merge
