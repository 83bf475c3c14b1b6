// Merge-phase model commands: the mass-property reports and the mass table
// (handed to the mass-property routines), the parameter definitions and the
// model title.
#include "merge/commands/model_commands.h"

#include "run/settings/picture_options.h"

#include <span>

#include "merge/commands/display_state.h"
#include "run/input/input_line.h"
#include "run/text/text_utilities.h"

namespace hf::merge {

merge_command_result report_model_mass_properties(merge_context& ctx, const std::string& keyword) {
    if (ctx.display.services.report_mass_properties) ctx.display.services.report_mass_properties(keyword);
    return merge_command_result::taken;
}

merge_command_result define_merge_parameters(merge_context& ctx) {
    if (ctx.display.services.define_parameters) ctx.display.services.define_parameters();
    return merge_command_result::taken;
}

merge_command_result set_model_title(merge_context& ctx) {
    run::take_model_title(ctx.rc.io, ctx.rc.pictures);
    return merge_command_result::taken;
}

merge_command_result report_model_mass_table(merge_context& ctx) {
    if (ctx.display.services.report_mass_table) ctx.display.services.report_mass_table();
    return merge_command_result::taken;
}

}  // namespace hf::merge
