// The handlers of the block loop's keyword table: each row of
// part_commands.cpp names one of them.
#include "part/part_loop/part_command_handlers.h"

#include <string_view>
#include <utility>

#include "expr/desk_calculator.h"
#include "part/completion/part_remap.h"
#include "part/history/part_history_commands.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/partitions/partition_commands.h"
#include "part/options/part_options.h"
#include "part/plate_parts/plate_parts.h"
#include "part/region_commands/interface_commands.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "part/region_commands/material_commands.h"
#include "part/region_commands/node_copy_commands.h"
#include "part/region_commands/node_placement_commands.h"
#include "part/region_commands/node_spacing_commands.h"
#include "part/region_commands/region_deletion.h"
#include "part/region_commands/surface_projection_commands.h"
#include "part/region_commands/relaxation_commands.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/settings/picture_options.h"

namespace hf::part::block_commands {

namespace {

using answer = part_command_answer;

// A stored region command changes the part: the next picture rebuilds it.
void mark_region_lists_changed(part_phase_state& state) {
    state.index_picture_state = 1;
    state.mesh_stale_flag = 1;
    state.elm_selection_count = 0;
}

// A handler's status 0 (stored) changes the part.
answer changed_on_success(part_loop_context& ctx, int32_t status) {
    if (status == 0) mark_region_lists_changed(ctx.state);
    return answer::taken;
}

// The commands that need the run's expression services are refused without them.
bool expressions_missing(part_loop_context& ctx, const std::string& keyword) {
    if (ctx.expressions != nullptr) return false;
    run::refuse_not_available(ctx.rc.io, keyword);
    return true;
}

history_loop_words loop_words(part_phase_state& st) {
    return {st.index_picture_state, st.mesh_stale_flag, st.elm_selection_count};
}

expression_command_context expression_context(part_loop_context& ctx) {
    return {lists_of(ctx), ctx.rc, *ctx.expressions, ctx.state.expression_commands};
}

part_node_geometry node_geometry(const part_loop_context& ctx) {
    return {
        .full_counts = ctx.state.sizes.full_index_counts,
        .coordinate_kind = ctx.coordinate_kind == 2   ? part_coordinate_kind::cylindrical
                           : ctx.coordinate_kind == 3 ? part_coordinate_kind::spherical
                                                      : part_coordinate_kind::cartesian,
        .zero_tolerance = ctx.rc.settings.zero_tolerance,
    };
}

material_command_context material_context(part_loop_context& ctx) {
    part_phase_state& st = ctx.state;
    return {ctx.rc, lists_of(ctx), st.options, st.services.orientation_point, st.material_services};
}

}  // namespace

// A row marked unavailable is a command this build does not carry out: the
// loop refuses it with a message instead of skipping it or ending the run.
answer refuse_unavailable(part_loop_context& ctx, const std::string& keyword, int32_t) {
    run::refuse_not_available(ctx.rc.io, keyword);
    return answer::taken;
}

// ---------------------------------------------------------------- endings

answer abort_part(part_loop_context&, const std::string&, int32_t) { return answer::aborted; }

// endpart | merge | a part keyword: the loop lays out a stale mesh and returns.
answer end_part(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    if (argument == keeps_keyword) ctx.rc.part_exit_keyword = keyword;
    return answer::part_ended;
}

answer end_run_from_part(part_loop_context& ctx, const std::string&, int32_t) {
    run::end_run(ctx.rc.io, 1);
    return answer::run_ended;
}

// ------------------------------------------------------- region commands

// de | dei  region
answer de_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_de_command(lists_of(ctx), ctx.rc.io, keyword));
}

// cpl  region  direction
answer cpl_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_cpl_command(lists_of(ctx), ctx.rc.io));
}

// lin | hyr | lini  region
answer lin_command(part_loop_context& ctx, const std::string& keyword, int32_t form) {
    return changed_on_success(ctx, parse_lin_command(lists_of(ctx), ctx.rc.io, keyword, form));
}

// relax | relaxi | tme | tmei  region  iterations  tolerance  weight
answer relax_command(part_loop_context& ctx, const std::string& keyword, int32_t form) {
    const relaxation_kind kind = keyword.starts_with("tme") ? relaxation_kind::elliptic : relaxation_kind::relax;
    return changed_on_success(ctx, parse_relax_command(lists_of(ctx), ctx.rc.io, kind, form));
}

// tf | tfi  region
answer tf_command(part_loop_context& ctx, const std::string&, int32_t form) {
    return changed_on_success(ctx, parse_tf_command(lists_of(ctx), ctx.rc.io, form));
}

// bb  region  number  transformation
//
// In a plate or disk part only a kind 2 interface changes the mesh.
answer bb_command(part_loop_context& ctx, const std::string&, int32_t) {
    int32_t side = 0;
    const int32_t status = parse_bb_command(lists_of(ctx), ctx.rc.io, ctx.state.services, side);
    if (ctx.dimensions == 2) {
        if (status == 0 && side == 2) ctx.state.mesh_stale_flag = 1;
        return answer::taken;
    }
    return changed_on_success(ctx, status);
}

// trbb  region  number  transformation
answer trbb_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_trbb_command(lists_of(ctx), ctx.rc.io, ctx.state.services));
}

// ------------------------------------------------------ history commands

// Each command reports its own refusals; the loop goes on either way.
answer undo_command(part_loop_context& ctx, const std::string&, int32_t) {
    (void)undo_last_command(lists_of(ctx), ctx.rc.io, loop_words(ctx.state));
    return answer::taken;
}

answer decmd_command(part_loop_context& ctx, const std::string&, int32_t) {
    (void)kill_numbered_command(lists_of(ctx), ctx.rc.io, loop_words(ctx.state));
    return answer::taken;
}

answer actcmd_command(part_loop_context& ctx, const std::string&, int32_t) {
    (void)revive_numbered_command(lists_of(ctx), ctx.rc.io, loop_words(ctx.state));
    return answer::taken;
}

answer history_command(part_loop_context& ctx, const std::string&, int32_t) {
    show_part_history(lists_of(ctx), ctx.rc.io, highlight_history_filter(ctx.state));
    return answer::taken;
}

// --------------------------------------------------- expression commands

answer dom_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    if (expressions_missing(ctx, keyword)) return answer::taken;
    parse_dom_command(expression_context(ctx));
    return answer::taken;
}

answer tepro_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    if (expressions_missing(ctx, keyword)) return answer::taken;
    return changed_on_success(ctx, parse_tepro_command(expression_context(ctx)));
}

// x | y | z | t1 | t2 | t3 | pramp  region  expression
answer coordinate_expression_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    if (expressions_missing(ctx, keyword)) return answer::taken;
    return changed_on_success(ctx, parse_coordinate_expression_command(expression_context(ctx), keyword));
}

// ---------------------------------------- node placement, copy and spacing

// pa | pas | pb | pbs | ma | mb, and pt as pa
answer point_command(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    const point_identifier_tables tables{};
    const std::string_view seen = argument == as_pa ? std::string_view{"pa"} : std::string_view{keyword};
    return changed_on_success(ctx, parse_point_command(lists_of(ctx), ctx.rc.io, node_geometry(ctx), tables, seen));
}

answer q_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_q_command(lists_of(ctx), ctx.rc.io));
}

answer tr_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_tr_command(lists_of(ctx), ctx.rc.io, ctx.state.services));
}

answer tri_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_tri_command(lists_of(ctx), ctx.rc.io, ctx.state.services, node_geometry(ctx)));
}

answer mbi_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_mbi_command(lists_of(ctx), ctx.rc.io, node_geometry(ctx)));
}

// A plate or disk part has no k direction: a ratio along k is stored but
// changes nothing, which the command says.
answer res_command(part_loop_context& ctx, const std::string&, int32_t) {
    const int32_t status = parse_res_command(lists_of(ctx), ctx.rc.io, ctx.rc.settings.element_order);
    constexpr std::size_t direction_field = 7;  // 1 i, 2 j, 3 k
    if (status == 0 && ctx.dimensions == 2 && ctx.state.space.current_region[direction_field] == 3) {
        run::write_message(ctx.rc.io, " warning - res in k changes nothing in a plate or disk part");
    }
    return changed_on_success(ctx, status);
}

// as | das
answer as_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_as_command(lists_of(ctx), ctx.rc.io, keyword));
}

// drs | nds
answer spacing_function_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_spacing_function_command(lists_of(ctx), ctx.rc.io, keyword));
}

// nset | nseti: the node set store of the run names the set.
answer nset_command(part_loop_context& ctx, const std::string& keyword, int32_t form) {
    if (ctx.find_or_add_node_set == nullptr) return refuse_unavailable(ctx, keyword, form);
    (void)parse_nset_command(lists_of(ctx), ctx.rc.io, form, ctx.find_or_add_node_set);
    return answer::taken;
}

// ------------------------------ material, thickness and orientation commands

answer n_command(part_loop_context& ctx, const std::string&, int32_t) {
    material_command_context mc = material_context(ctx);
    (void)parse_n_command(mc);
    return answer::taken;
}

answer or_command(part_loop_context& ctx, const std::string&, int32_t) {
    material_command_context mc = material_context(ctx);
    (void)parse_or_command(mc);
    return answer::taken;
}

answer mtv_command(part_loop_context& ctx, const std::string&, int32_t) {
    material_command_context mc = material_context(ctx);
    (void)parse_mtv_command(mc);
    return answer::taken;
}

// mt | th | tn | vhg and their i-forms: only a change of the materials marks the part.
answer seqmt_command(part_loop_context& ctx, const std::string& keyword, int32_t form) {
    material_command_context mc = material_context(ctx);
    int32_t changed = 0;
    const int32_t status = seqmt(mc, keyword, form, changed);
    if (status == 0 && changed == 1) mark_region_lists_changed(ctx.state);
    return answer::taken;
}

// pr, si, fl, cv and the other face conditions of region list 16, and their i-forms.
answer seqfl_command(part_loop_context& ctx, const std::string& keyword, int32_t form) {
    part_phase_state& st = ctx.state;
    face_condition_context fc{ctx.rc, lists_of(ctx), st.services.orientation_point, st.material_services,
                              st.face_conditions};
    return changed_on_success(ctx, seqfl(fc, keyword, form));
}

// ------------------------------------------------------ surface projection commands

answer sf_command(part_loop_context& ctx, const std::string&, int32_t form) {
    return changed_on_success(ctx, parse_sf_command(lists_of(ctx), ctx.rc.io, ctx.surface_commands, form));
}

answer ssf_command(part_loop_context& ctx, const std::string&, int32_t form) {
    return changed_on_success(ctx, parse_ssf_command(lists_of(ctx), ctx.rc.io, ctx.surface_commands, form));
}

answer ms_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_ms_command(lists_of(ctx), ctx.rc.io, ctx.surface_commands));
}

// ------------------------------------------------------ inline commands

// dc  expression
//
// The calculator in the part loop's layout (" =  0.700000E+01").
answer part_desk_calculator(part_loop_context& ctx, const std::string& keyword, int32_t) {
    if (expressions_missing(ctx, keyword)) return answer::taken;
    expr::run_desk_calculator(ctx.rc.io, *ctx.expressions, expr::calculator_layout::leading_zero);
    return answer::taken;
}

// para | paramete  name value  name value ... 0
answer part_parameter_loop(part_loop_context& ctx, const std::string& keyword, int32_t) {
    if (expressions_missing(ctx, keyword)) return answer::taken;
    expr::read_parameter_pairs(ctx.rc.io, *ctx.expressions, true);
    return answer::taken;
}

// titl | title  text
answer take_part_title(part_loop_context& ctx, const std::string&, int32_t) {
    run::take_model_title(ctx.rc.io, ctx.rc.pictures);
    return answer::taken;
}

// cdinfo | sdinfo: the common command set carries them out.
answer common_command_or_unavailable(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    if (ctx.common_commands && ctx.common_commands(keyword) != 0) return answer::taken;
    return refuse_unavailable(ctx, keyword, argument);
}

// A picture of a plate or disk part shows its mesh as it stands: a stale
// mesh is rebuilt and previewed first (the first picture of the part also
// fits the view to it). The settings commands draw from the arrays as they
// are.
// The picture commands that only change settings: they pass no change of
// the part and leave the part's words alone.
bool is_settings_only_picture_command(const std::string& keyword) {
    constexpr std::string_view settings_only[] = {"set",  "help",  "refresh",  "comp",   "phys",  "both",
                                                  "fix",  "unfix", "postscri", "cdinfo", "sdinfo"};
    bool plain = false;
    for (std::string_view word : settings_only) plain = plain || run::keyword_is(keyword, word);
    return plain;
}

// A picture of a block or cylinder part: the attribute bits and the node
// arrays of a changed part are brought up to date, then the picture routine
// runs, again and again while a work area runs short, each time with that
// area grown.
answer block_picture_command(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    if (!ctx.block_picture_command) return refuse_unavailable(ctx, keyword, argument);
    part_phase_state& st = ctx.state;
    const bool plain = is_settings_only_picture_command(keyword);
    part_picture_words words;
    if (!plain) {
        if (st.index_picture_state == 1 && ctx.rc.ws.get_ws_array_length(run::ws_slot::index_attributes) > 0) {
            const int32_t format = ctx.rc.state.get_state_word(run::state_word::output_format);
            mark_partition_attributes(lists_of(ctx), st.sizes.attribute_sections, format == 2 ? 1 : 0);
        }
        if (st.mesh_stale_flag == 1) {
            if (ctx.rc.ws.get_ws_array_length(run::ws_slot::part_status) >= st.sizes.part_node_count &&
                remap_part_index_space(ctx.rc, st) != remap_status::done) {
                run::write_message(ctx.rc.io, " warning - the node arrays of the part could not be laid out");
            }
            if (ctx.picture_count != 0) st.mesh_stale_flag = 2;
            ++ctx.picture_count;
        }
        words.update_state = st.mesh_stale_flag;
        words.part_changed_flag = st.index_picture_state;
    }
    words.capacities = ctx.picture_capacities;
    if (!plain) words.grown_direction = std::exchange(ctx.insertion_direction, 0);
    for (;;) {
        ctx.block_picture_command(ctx, keyword, words);
        const int32_t status = words.retry_status;
        if (status < 1 || status > 4 || ctx.rc.io.run_ended) break;
        const std::size_t area = status == 1 || status == 3 ? 0 : 1;
        const int32_t grown = grow_picture_capacity(words.capacities[area], words.asked[area]);
        if (grown <= words.capacities[area]) {
            run::write_message(ctx.rc.io, " warning - no room for the display picture of the part");
            break;
        }
        words.capacities[area] = grown;
    }
    ctx.picture_capacities = words.capacities;
    if (!plain && words.retry_status == 0) {
        st.mesh_stale_flag = 0;
        if (st.index_picture_state == -1 || words.part_changed_flag == -1) st.index_picture_state = 0;
    }
    return answer::taken;
}

answer picture_command(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    if (ctx.dimensions != 2) return block_picture_command(ctx, keyword, argument);
    if (!ctx.plate_picture_command) return refuse_unavailable(ctx, keyword, argument);
    const bool plain = is_settings_only_picture_command(keyword);
    int32_t request = 0;
    if (!plain) {
        if (ctx.state.mesh_stale_flag == 1) {
            rebuild_2d_part_arrays(ctx.rc, ctx.state);
            request = ctx.picture_count == 0 ? 1 : 2;
            ctx.state.mesh_stale_flag = 0;
        }
        ++ctx.picture_count;
    }
    ctx.plate_picture_command(ctx, keyword, request);
    return answer::taken;
}

answer common_or_picture_command(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    if (ctx.dimensions == 2) return picture_command(ctx, keyword, argument);
    return common_command_or_unavailable(ctx, keyword, argument);
}

// ------------------------------------------------ the borrowed command sets

answer offer_curve_commands(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return ctx.curve_commands && ctx.curve_commands(keyword) ? answer::taken : answer::not_taken;
}

// Row `index` of part_option_rows; every answer of an option takes the keyword.
answer offer_part_option(part_loop_context& ctx, const std::string& keyword, int32_t index) {
    part_option_context c{ctx.rc, ctx.state.options, ctx.state.services};
    (void)part_option_rows[static_cast<std::size_t>(index)](c, keyword);
    return answer::taken;
}

// A common command that changed a picture (code 2) typed at the console
// redraws the part's pictures through the blank picture keyword.
answer offer_common_commands(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
    const int32_t code = ctx.common_commands ? ctx.common_commands(keyword) : 0;
    if (code == 0) return answer::not_taken;
    if (code == 2 && ctx.dimensions == 3 && ctx.block_picture_command && !ctx.rc.io.reads_from_file() &&
        !ctx.rc.io.run_ended) {
        int32_t& pending = ctx.rc.pictures.picture_update_word;
        if (pending == 0) pending = 1;
        return block_picture_command(ctx, "        ", argument);
    }
    return answer::taken;
}

answer refuse_unrecognized(part_loop_context& ctx, const std::string& keyword, int32_t) {
    run::write_message(ctx.rc.io, " error - keyword " + keyword + " is not a recognized command");
    run::report_input_error(ctx.rc.io);
    return answer::taken;
}

}  // namespace hf::part::block_commands
