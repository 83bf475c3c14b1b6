// The block and cylinder part command loop.
#include "part/part_loop/part_loop.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "part/history/part_history_commands.h"
#include "part/index_space/index_lists.h"
#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/part_loop/block_part_setup.h"
#include "part/completion/part_remap.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "part/region_commands/material_commands.h"
#include "part/region_commands/node_copy_commands.h"
#include "part/region_commands/node_placement_commands.h"
#include "part/region_commands/node_spacing_commands.h"
#include "part/region_commands/region_deletion.h"
#include "expr/desk_calculator.h"
#include "run/input/keyword_reader.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/settings/picture_options.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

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

void run_expression_command(part_loop_context& ctx, const std::string& keyword) {
    part_phase_state& st = ctx.state;
    run::command_io& io = ctx.rc.io;
    if (ctx.expressions == nullptr) {
        run::write_message(io, " error - command " + keyword + " is not available in this version");
        run::report_input_error(io);
        return;
    }
    const expression_command_context ec{{ctx.rc.ws, st.lists, st.space}, ctx.rc, *ctx.expressions,
                                        st.expression_commands};
    if (run::keyword_is(keyword, "dom")) {
        parse_dom_command(ec);
        return;
    }
    const int32_t status =
        run::keyword_is(keyword, "tepro") ? parse_tepro_command(ec) : parse_coordinate_expression_command(ec, keyword);
    if (status == 0) mark_region_lists_changed(st);
}

// The commands that place, copy, move and space nodes.
void run_node_command(part_loop_context& ctx, const std::string& keyword) {
    part_phase_state& st = ctx.state;
    run::run_context& rc = ctx.rc;
    region_list_context lists{rc.ws, st.lists, st.space};
    const part_node_geometry geometry{
        .full_counts = st.sizes.full_index_counts,
        .coordinate_kind = ctx.coordinate_kind == 2   ? part_coordinate_kind::cylindrical
                           : ctx.coordinate_kind == 3 ? part_coordinate_kind::spherical
                                                      : part_coordinate_kind::cartesian,
        .zero_tolerance = rc.settings.zero_tolerance,
    };
    const point_identifier_tables tables{};
    const auto is = [&keyword](std::string_view w) { return run::keyword_is(keyword, w); };
    int32_t status = 0;
    if (is("nset") || is("nseti")) {
        if (ctx.find_or_add_node_set == nullptr) {
            run::write_message(rc.io, " error - command " + keyword + " is not available in this version");
            run::report_input_error(rc.io);
            return;
        }
        (void)parse_nset_command(lists, rc.io, is("nseti") ? 1 : 0, ctx.find_or_add_node_set);
        return;
    }
    if (is("q")) {
        status = parse_q_command(lists, rc.io);
    } else if (is("tr")) {
        status = parse_tr_command(lists, rc.io, st.services);
    } else if (is("tri")) {
        status = parse_tri_command(lists, rc.io, st.services, geometry);
    } else if (is("mbi")) {
        status = parse_mbi_command(lists, rc.io, geometry);
    } else if (is("res")) {
        status = parse_res_command(lists, rc.io, rc.settings.element_order);
    } else if (is("as") || is("das")) {
        status = parse_as_command(lists, rc.io, keyword);
    } else if (is("drs") || is("nds")) {
        status = parse_spacing_function_command(lists, rc.io, keyword);
    } else {
        status = parse_point_command(lists, rc.io, geometry, tables, is("pt") ? std::string_view{"pa"} : keyword);
    }
    if (status == 0) mark_region_lists_changed(st);
}

// The material, thickness and orientation commands.
void run_material_command(part_loop_context& ctx, const std::string& keyword) {
    part_phase_state& st = ctx.state;
    material_command_context mc{ctx.rc, {ctx.rc.ws, st.lists, st.space}, st.options,
                                st.services.orientation_point, st.material_services};
    const auto is = [&keyword](std::string_view w) { return run::keyword_is(keyword, w); };
    if (is("n")) {
        (void)parse_n_command(mc);
    } else if (is("or")) {
        (void)parse_or_command(mc);
    } else if (is("mtv")) {
        (void)parse_mtv_command(mc);
    } else {
        const int32_t variant = (is("mti") || is("thi") || is("tni") || is("vhgi")) ? 1 : 0;
        int32_t changed = 0;
        const int32_t status = seqmt(mc, keyword, variant, changed);
        if (status == 0 && changed == 1) mark_region_lists_changed(st);
    }
}

// The face condition commands: pr, si, fl, cv and the others of region list 16.
void run_face_condition_command(part_loop_context& ctx, const std::string& keyword) {
    part_phase_state& st = ctx.state;
    int32_t progression_flag = 0;
    if (!is_face_condition_keyword(keyword, progression_flag)) return;
    face_condition_context fc{ctx.rc, {ctx.rc.ws, st.lists, st.space}, st.services.orientation_point,
                              st.material_services, st.face_conditions};
    if (seqfl(fc, keyword, progression_flag) == 0) mark_region_lists_changed(st);
}

// dc  expression
//
// The calculator in the part loop's layout (" =  0.700000E+01").
void run_part_desk_calculator(part_loop_context& ctx, const std::string& keyword) {
    if (ctx.expressions == nullptr) {
        run::write_message(ctx.rc.io, " error - command " + keyword + " is not available in this version");
        run::report_input_error(ctx.rc.io);
        return;
    }
    expr::run_desk_calculator(ctx.rc.io, *ctx.expressions, expr::calculator_layout::leading_zero);
}

// para | paramete  name value  name value ... 0
void run_part_parameter_loop(part_loop_context& ctx, const std::string& keyword) {
    if (ctx.expressions == nullptr) {
        run::write_message(ctx.rc.io, " error - command " + keyword + " is not available in this version");
        run::report_input_error(ctx.rc.io);
        return;
    }
    expr::read_parameter_pairs(ctx.rc.io, *ctx.expressions, true);
}

// Earlier parts whose extent is still unset get it from their nodes in the
// global node table; coordinates of magnitude 3.16e18 or more are unset.
void fill_earlier_part_extents(run::run_context& rc, int32_t part) {
    run::work_space& ws = rc.ws;
    const int64_t n = rc.counts.node_count;
    std::span<int32_t> table = ws.array(run::ws_slot::part_ranges);
    std::span<int32_t> extents = ws.array(run::ws_slot::part_values);
    const std::span<const int32_t> nodes = std::as_const(ws).array(run::ws_slot::global_nodes);
    if (static_cast<int64_t>(nodes.size()) < 3 * n) return;
    for (int32_t q = 1; q < part; ++q) {
        const std::size_t e = static_cast<std::size_t>(run::part_value_words) * static_cast<std::size_t>(q - 1);
        const std::size_t t = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(q - 1);
        if (e + 6 > extents.size() || t + 2 > table.size()) break;
        const auto real = [&](std::size_t w) { return std::bit_cast<float>(extents[e + w]); };
        if (real(3) >= real(0)) continue;  // set already
        std::array<float, 6> box{run::huge_real, run::huge_real, run::huge_real,
                                 -run::huge_real, -run::huge_real, -run::huge_real};
        const int64_t first = std::max<int64_t>(table[t], 1);
        const int64_t last = std::min<int64_t>(table[t + 1], n);
        for (int64_t node = first; node <= last; ++node) {
            std::array<float, 3> p{};
            bool defined = true;
            for (std::size_t d = 0; d < 3; ++d) {
                p[d] = std::bit_cast<float>(nodes[static_cast<std::size_t>(int64_t(d) * n + node - 1)]);
                if (!(std::fabs(p[d]) < run::huge_real)) defined = false;
            }
            if (!defined) continue;
            for (std::size_t d = 0; d < 3; ++d) {
                box[d] = std::min(box[d], p[d]);
                box[d + 3] = std::max(box[d + 3], p[d]);
            }
        }
        for (std::size_t w = 0; w < 6; ++w) extents[e + w] = std::bit_cast<int32_t>(box[w]);
    }
}

// Lays the part's node arrays out from its lists and position commands; a
// failure leaves the arrays as they were and is reported.
void lay_out_node_arrays(part_loop_context& ctx) {
    if (ctx.rc.ws.get_ws_array_length(run::ws_slot::part_status) < ctx.state.sizes.part_node_count) return;
    if (remap_part_index_space(ctx.rc, ctx.state) != remap_status::done) {
        run::write_message(ctx.rc.io, " warning - the node arrays of the part could not be laid out");
    }
}

// What every entry of the loop does before the first prompt.
void enter_part_loop(part_loop_context& ctx) {
    run::run_context& rc = ctx.rc;
    part_phase_state& st = ctx.state;
    st.mesh_stale_flag = 1;
    const int32_t part = rc.state.get_state_word(run::state_word::parts_started);
    const int32_t format = rc.state.get_state_word(run::state_word::output_format);
    region_list_context lists{rc.ws, st.lists, st.space};
    if (ctx.part_loop_status == 0) {
        if (rebuild_partition_regions(lists) != partition_status::ok) {
            run::write_message(rc.io, " error - the partition regions of the part could not be stored");
        }
        // The loop works on unsigned maps; the signs stay in signed_index_maps.
        for (index_map& map : st.space.reduced_index_maps) {
            for (int32_t& entry : map) entry = std::abs(entry);
        }
        std::span<int32_t> table = rc.ws.array(run::ws_slot::part_ranges);
        for (int32_t q = 1; q <= part; ++q) {
            const std::size_t w = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(q - 1) + 10;
            if (w < table.size()) table[w] = q == part ? 1 : 0;
        }
    }
    fill_earlier_part_extents(rc, part);
    if (rc.ws.get_ws_array_length(run::ws_slot::index_attributes) > 0) {
        mark_partition_attributes(lists, st.sizes.attribute_sections, format == 2 ? 1 : 0);
    }
    lay_out_node_arrays(ctx);
    ctx.part_loop_status = 0;
}

}  // namespace

part_loop_result run_3d_part_loop(part_loop_context& ctx) {
    run::run_context& rc = ctx.rc;
    run::command_io& io = rc.io;
    enter_part_loop(ctx);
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
                    if (ctx.state.mesh_stale_flag == 1) lay_out_node_arrays(ctx);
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
                case part_command_kind::expression_command:
                    run_expression_command(ctx, keyword);
                    continue;
                case part_command_kind::node_command:
                    run_node_command(ctx, keyword);
                    continue;
                case part_command_kind::material_command:
                    run_material_command(ctx, keyword);
                    continue;
                case part_command_kind::face_condition_command:
                    run_face_condition_command(ctx, keyword);
                    continue;
                case part_command_kind::desk_calculator:
                    run_part_desk_calculator(ctx, keyword);
                    continue;
                case part_command_kind::parameter_loop:
                    run_part_parameter_loop(ctx, keyword);
                    continue;
                case part_command_kind::title:
                    run::take_model_title(io, rc.pictures);
                    continue;
                case part_command_kind::common_command:
                    if (ctx.common_commands && ctx.common_commands(keyword) != 0) continue;
                    run::write_message(io, " error - command " + keyword + " is not available in this version");
                    run::report_input_error(io);
                    continue;
            }
        }
        if (ctx.common_commands && ctx.common_commands(keyword) != 0) continue;
        run::write_message(io, " error - keyword " + keyword + " is not a recognized command");
        run::report_input_error(io);
    }
    return part_loop_result::run_ended;
}

}  // namespace hf::part
