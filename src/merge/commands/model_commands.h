// Merge-phase model commands: the mass-property reports, the parameter
// definitions, the model title and the mass table. None asks for a redraw.
#pragma once

#include <string>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// refp | cent | centroid | tmas | pmas | tmass | pmass
//
// The mass properties of the model: the keyword chooses the centroid or the
// mass quantities of the total or the partial system.
[[nodiscard]] merge_command_result report_model_mass_properties(merge_context& ctx, const std::string& keyword);

// para | paramete  name value  name value ... ;
//
// Defines parameters (kind "b") until ";".
[[nodiscard]] merge_command_result define_merge_parameters(merge_context& ctx);

// titl | title  text
//
// The rest of the line, as typed, becomes the model title; the picture title
// line is made from the first title only.
[[nodiscard]] merge_command_result set_model_title(merge_context& ctx);

// mass
//
// The volume, mass and centre-of-mass table by part and material.
[[nodiscard]] merge_command_result report_model_mass_table(merge_context& ctx);

}  // namespace hf::merge
