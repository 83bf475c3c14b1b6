// The block and cylinder part command loop.
#include "part/part_loop/part_loop.h"

#include <cctype>

#include "part/history/part_history_commands.h"
#include "part/index_space/index_lists.h"
#include "part/index_space/part_history.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::part {

std::string_view part_prompt(int32_t coordinate_kind) {
    if (coordinate_kind == 2) return " cylinder>";
    if (coordinate_kind == 3) return " sphere>";
    return " block>";
}

namespace {

// A stored region command changes the part: the next picture rebuilds it.
void mark_region_lists_changed(part_phase_state& state) {
    state.index_picture_state = 1;
    state.mesh_stale_flag = 1;
    state.elm_selection_count = 0;
}

void run_region_command(part_loop_context& ctx, const std::string& keyword) {
    part_phase_state& st = ctx.state;
    region_list_context lists{ctx.rc.ws, st.lists, st.space};
    int32_t status = 0;
    if (run::keyword_is(keyword, "de") || run::keyword_is(keyword, "dei")) {
        status = parse_de_command(lists, ctx.rc.io, keyword);
    } else if (run::keyword_is(keyword, "cpl")) {
        status = parse_cpl_command(lists, ctx.rc.io);
    } else {
        status = parse_lin_command(lists, ctx.rc.io, keyword, run::keyword_is(keyword, "lini") ? 1 : 0);
    }
    if (status == 0) mark_region_lists_changed(st);
}

void run_history_command(part_loop_context& ctx, const std::string& keyword) {
    part_phase_state& st = ctx.state;
    region_list_context lists{ctx.rc.ws, st.lists, st.space};
    history_loop_words words{st.index_picture_state, st.mesh_stale_flag, st.elm_selection_count};
    // Each command reports its own refusals; the loop goes on either way.
    if (run::keyword_is(keyword, "undo")) {
        (void)undo_last_command(lists, ctx.rc.io, words);
    } else if (run::keyword_is(keyword, "decmd")) {
        (void)kill_numbered_command(lists, ctx.rc.io, words);
    } else if (run::keyword_is(keyword, "actcmd")) {
        (void)revive_numbered_command(lists, ctx.rc.io, words);
    } else {
        show_part_history(lists, ctx.rc.io);
    }
}

}  // namespace

part_loop_result run_3d_part_loop(part_loop_context& ctx) {
    run::run_context& rc = ctx.rc;
    run::command_io& io = rc.io;
    std::string keyword;
    std::string& previous = ctx.state.previous_keyword;
    auto& repeat = ctx.state.space.region_repeat_prefix;
    bool first = true;
    while (!io.run_ended) {
        if (run::read_keyword(io, part_prompt(ctx.coordinate_kind), keyword) != 0) continue;
        keyword = run::pad_right(keyword, 8);
        if (run::keyword_is(keyword, ";")) continue;
        // "+" and "+o" repeat the last command, except as the first keyword.
        if (!first && (run::keyword_is(keyword, "+") || run::keyword_is(keyword, "+o"))) {
            repeat.fill(' ');
            for (std::size_t n = 0; n < repeat.size() && n < keyword.size(); ++n) repeat[n] = keyword[n];
            keyword = previous;
        } else {
            previous = keyword;
            repeat.fill(' ');
        }
        first = false;
        const part_command_row* row = find_part_command(keyword);
        if (row == nullptr || row->group != 1) {
            if (ctx.curve_commands && ctx.curve_commands(keyword)) continue;
            if (row == nullptr || row->group != 2) {
                if (read_part_option(rc, ctx.state.options, ctx.state.services, keyword) !=
                    part_option_status::not_an_option) {
                    continue;
                }
            }
        }
        if (row != nullptr) {
            switch (row->kind) {
                case part_command_kind::ends_part:
                    if (!run::keyword_is(keyword, "endpart")) rc.part_exit_keyword = keyword;
                    return part_loop_result::part_ended;
                case part_command_kind::aborts_part:
                    return part_loop_result::aborted;
                case part_command_kind::ends_run:
                    run::end_run(io, 1);
                    return part_loop_result::run_ended;
                case part_command_kind::unavailable:
                    run::write_message(io, " error - command " + keyword + " is not available in this version");
                    run::report_input_error(io);
                    continue;
                case part_command_kind::region_command:
                    run_region_command(ctx, keyword);
                    continue;
                case part_command_kind::history_command:
                    run_history_command(ctx, keyword);
                    continue;
            }
        }
        if (ctx.common_commands && ctx.common_commands(keyword) != 0) continue;
        run::write_message(io, " error - keyword " + keyword + " is not a recognized command");
        run::report_input_error(io);
    }
    return part_loop_result::run_ended;
}

part_loop_result run_block_part(part_loop_context& ctx, const std::string& keyword,
                                 std::array<int32_t, 3>& full_counts) {
    run::run_context& rc = ctx.rc;
    const bool cylinder = run::keyword_is(keyword, "cyli") || run::keyword_is(keyword, "cylinder");
    ctx.coordinate_kind = cylinder ? 2 : 0;
    part_phase_state& st = ctx.state;
    rewind_region_list(st.lists, 0);
    st.index_picture_state = 0;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
    if (rc.ws.get_ws_array_length(ws_part_history) < 1 && !rc.ws.resize_ws_array(ws_part_history, 1)) {
        return rc.io.run_ended ? part_loop_result::run_ended : part_loop_result::aborted;
    }
    index_list_settings settings;
    settings.mode = rc.settings.index_mode;
    settings.coordinate_kind = cylinder ? part_coordinate_kind::cylindrical : part_coordinate_kind::cartesian;
    full_counts = {1, 1, 1};
    if (read_part_index_lists(rc.io, st.space, 3, full_counts, settings) != index_list_status::ok) {
        return rc.io.run_ended ? part_loop_result::run_ended : part_loop_result::aborted;
    }
    return run_3d_part_loop(ctx);
}

}  // namespace hf::part
