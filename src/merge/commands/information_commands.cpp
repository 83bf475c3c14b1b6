// Merge-phase information and pass-through commands. Most hand the command
// to the routine of the subsystem that reads the rest of it; sd lengthens the
// surface tables first, info and size print the model size summary.
#include "merge/commands/information_commands.h"

#include "merge/loads/nodal_load_commands.h"
#include "merge/merge_state.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "geometry/surfaces/surface_records.h"
#include "merge/commands/display_state.h"
#include "merge/commands/model_size_summary.h"
#include "merge/loads/nodal_load_commands.h"
#include "merge/merge_state.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

constexpr int display_point_words = 3;  // x, y, z of a projected display point

// Whether the surface tables can be lengthened to hold surfaces 1 to n:
// the words they would add must fit what the work space can still give.
bool work_space_can_hold_surfaces(const run::work_space& ws, int32_t n) {
    const int64_t parameters = int64_t{geometry::surface_parameter_words} * n;
    const int64_t headers = int64_t{geometry::surface_header_words} * n;
    if (parameters > std::numeric_limits<int32_t>::max()) return false;
    const int64_t added = std::max<int64_t>(0, parameters - ws.get_ws_array_length(run::ws_slot::surface_parameters)) +
                          std::max<int64_t>(0, headers - ws.get_ws_array_length(run::ws_slot::surface_table));
    const int64_t limit = std::max(ws.length(), ws.reserved_length());
    return added <= limit - ws.ws_used_end();
}

// Lengthens the surface tables to hold surfaces 1 to n and raises the count.
// False when the work space failed to give the words (it reported that;
// nothing is raised then).
bool make_room_for_surface(merge_context& ctx, int32_t n) {
    const merge_information_services& s = ctx.display.services;
    const int32_t count = s.surface_count ? s.surface_count() : 0;
    if (n <= count) return true;
    run::work_space& ws = ctx.rc.ws;
    const int64_t parameters = std::max<int64_t>(int64_t{geometry::surface_parameter_words} * n,
                                                 ws.get_ws_array_length(run::ws_slot::surface_parameters));
    const int64_t headers =
        std::max<int64_t>(int64_t{geometry::surface_header_words} * n, ws.get_ws_array_length(run::ws_slot::surface_table));
    if (!ws.set_ws_array_length(run::ws_slot::surface_parameters, parameters) ||
        !ws.set_ws_array_length(run::ws_slot::surface_table, headers) || !ws.grow_ws_arrays()) {
        return false;
    }
    if (s.set_surface_count) s.set_surface_count(n);
    return true;
}

}  // namespace

merge_command_result edit_merge_nodal_loads(merge_context& ctx, nodal_load_edit op) {
    if (ctx.hooks.expressions == nullptr) return merge_command_result::taken;
    nodal_load_context loads{ctx.rc,
                             *ctx.hooks.expressions,
                             ctx.phase.loads,
                             ctx.phase.load_services,
                             ctx.phase.picture.merge_picture_code,
                             ctx.phase.slide_node_lists_built};
    (void)edit_nodal_loads(loads, op);
    return merge_command_result::taken;
}

merge_command_result list_merge_point_masses(merge_context& ctx) {
    if (ctx.display.services.list_point_masses) ctx.display.services.list_point_masses();
    return merge_command_result::taken;
}

merge_command_result run_merge_desk_calculator(merge_context& ctx) {
    if (ctx.display.services.run_desk_calculator) {
        ctx.display.services.run_desk_calculator();
    } else {
        ctx.rc.io.input.next_column = run::input_line_columns + 1;  // the rest of the line is used
    }
    return merge_command_result::taken;
}

merge_command_result list_merge_joint_definitions(merge_context& ctx) {
    if (ctx.display.services.list_joint_definitions) ctx.display.services.list_joint_definitions();
    return merge_command_result::taken;
}

merge_command_result define_merge_surface(merge_context& ctx) {
    run::command_io& io = ctx.rc.io;
    float real = 0.0f;
    int32_t n = 0;
    if (run::read_number(io, " surface definition number:", real, n) != 0) return merge_command_result::taken;
    if (n <= 0) {
        run::write_message(io, " error - surface definition number must be positive");
        run::report_input_error(io);
        return merge_command_result::taken;
    }
    // A number whose tables the work space could never hold is refused
    // before anything is allocated.
    if (!work_space_can_hold_surfaces(ctx.rc.ws, n)) {
        run::write_message(io, " error - surface definition number is too large for the work space");
        run::report_input_error(io);
        return merge_command_result::taken;
    }
    if (!make_room_for_surface(ctx, n)) return merge_command_result::taken;
    const merge_information_services& s = ctx.display.services;
    if (s.define_surface) s.define_surface(n);
    // The projected display points of the largest surface or curve grid.
    const int64_t points = s.max_display_points ? s.max_display_points() : 0;
    const int64_t needed = display_point_words * points;
    if (ctx.rc.ws.get_ws_array_length(run::ws_slot::display_points) < needed) {
        (void)ctx.rc.ws.resize_ws_array(run::ws_slot::display_points, needed);  // a failure was reported by the work space
    }
    return merge_command_result::taken;
}

merge_command_result define_merge_spring(merge_context& ctx) {
    if (ctx.display.services.define_spring) ctx.display.services.define_spring();
    return merge_command_result::taken;
}

merge_command_result report_merge_model_counts(merge_context& ctx) {
    const run::picture_title_text& title = ctx.rc.pictures.model_title;
    report_model_counts(ctx.rc, std::string_view(title.data(), title.size()),
                        ctx.rc.state.get_state_word(run::state_word::parts_started));
    return merge_command_result::taken;
}

merge_command_result report_merge_problem_size(merge_context& ctx) {
    report_problem_size(ctx.rc);
    return merge_command_result::taken;
}

merge_command_result choose_merge_output_format(merge_context& ctx, const std::string& keyword) {
    const merge_information_services& s = ctx.display.services;
    if (s.read_output_format && s.read_output_format(keyword)) return merge_command_result::taken;
    return merge_command_result::not_taken;
}

merge_command_result set_zero_coordinate_tolerance(merge_context& ctx) {
    int32_t integer = 0;
    float value = ctx.rc.settings.zero_tolerance;
    if (run::read_number(ctx.rc.io, " smallest absolute coordinate:", value, integer) == 0) {
        ctx.rc.settings.zero_tolerance = value;
    }
    return merge_command_result::taken;
}

}  // namespace hf::merge
