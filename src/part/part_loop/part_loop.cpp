// The block and cylinder part command loop.
#include "part/part_loop/part_loop.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "part/index_space/index_lists.h"
#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/part_loop/block_part_setup.h"
#include "part/part_loop/part_command_handlers.h"
#include "part/completion/part_remap.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/plate_parts/plate_parts.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::part {

int32_t grow_picture_capacity(int32_t capacity, int64_t asked) {
    const int64_t old = std::max(capacity, 0);
    if (old >= max_picture_records) return capacity;
    const auto scaled = static_cast<int64_t>(6.25 * static_cast<double>(old));
    const int64_t grown = std::max({scaled, old + 1, asked + 1});
    return static_cast<int32_t>(std::min<int64_t>(grown, max_picture_records));
}

std::string_view part_prompt(int32_t coordinate_kind) {
    if (coordinate_kind == 2) return " cylinder>";
    if (coordinate_kind == 3) return " sphere>";
    return " block>";
}

namespace {

// Earlier parts whose extent is still unset get it from their nodes in the
// global node table; coordinates of magnitude 3.16e18 or more are unset.
// Parts below scans.extents_set_below are known set and are not looked at;
// the mark moves up past every part found set.
void fill_earlier_part_extents(run::run_context& rc, int32_t part, earlier_part_scans& scans) {
    run::work_space& ws = rc.ws;
    const int64_t n = rc.counts.node_count;
    std::span<int32_t> table = ws.array(run::ws_slot::part_ranges);
    std::span<int32_t> extents = ws.array(run::ws_slot::part_values);
    const std::span<const int32_t> nodes = std::as_const(ws).array(run::ws_slot::global_nodes);
    if (static_cast<int64_t>(nodes.size()) < 3 * n) return;
    bool all_set = true;
    bool table_current = false;
    for (int32_t q = std::max(scans.extents_set_below, 1); q < part; ++q) {
        const std::size_t e = static_cast<std::size_t>(run::part_value_words) * static_cast<std::size_t>(q - 1);
        const std::size_t t = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(q - 1);
        if (e + 6 > extents.size() || t + 2 > table.size()) break;
        const auto real = [&](std::size_t w) { return std::bit_cast<float>(extents[e + w]); };
        const auto note_set = [&] {
            all_set = all_set && real(3) >= real(0);
            if (all_set) scans.extents_set_below = q + 1;
        };
        if (real(3) >= real(0)) {  // set already
            note_set();
            continue;
        }
        // The first part whose extent must come from its nodes brings the
        // table up to date; a point-file error (reported) leaves it unset.
        if (!table_current) {
            if (update_global_node_table(rc) != 0) return;
            table_current = true;
        }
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
        note_set();
    }
}

// Lays the part's node arrays out from its lists and position commands; a
// failure leaves the arrays as they were and is reported.
void lay_out_node_arrays(part_loop_context& ctx) {
    if (ctx.dimensions == 2) {
        rebuild_2d_part_arrays(ctx.rc, ctx.state);
        return;
    }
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
        st.grid_highlight = highlight_marks{};  // marks of an earlier part mean nothing here
        if (ctx.fit_index_window) ctx.fit_index_window();
        if (rebuild_partition_regions(lists) != partition_status::ok) {
            run::write_message(rc.io, " error - the partition regions of the part could not be stored");
        }
        // The loop works on unsigned maps; the signs stay in signed_index_maps.
        // A plate or disk part keeps its k map as the part command left it.
        for (std::size_t d = 0; d < static_cast<std::size_t>(ctx.dimensions); ++d) {
            for (int32_t& entry : st.space.reduced_index_maps[d]) entry = std::abs(entry);
        }
        // Only the part entered now shows. Below the part last entered the
        // words are 0 already, unless a merge visit came between.
        earlier_part_scans& scans = st.earlier_parts;
        if (part <= scans.last_entered_part) scans.forget();
        std::span<int32_t> table = rc.ws.array(run::ws_slot::part_ranges);
        for (int32_t q = std::max(scans.last_entered_part, 1); q <= part; ++q) {
            const std::size_t w = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(q - 1) +
                                  static_cast<std::size_t>(run::part_display_word - 1);
            if (w < table.size()) table[w] = q == part ? 1 : 0;
        }
        // A record beyond the table got no word: look at every part next time.
        const std::size_t last = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(part - 1) +
                                 static_cast<std::size_t>(run::part_display_word - 1);
        scans.last_entered_part = last < table.size() ? part : 0;
    }
    if (ctx.dimensions == 3) fill_earlier_part_extents(rc, part, st.earlier_parts);
    if (rc.ws.get_ws_array_length(run::ws_slot::index_attributes) > 0) {
        mark_partition_attributes(lists, st.sizes.attribute_sections, format == 2 ? 1 : 0);
    }
    lay_out_node_arrays(ctx);
    ctx.part_loop_status = 0;
}

}  // namespace

part_loop_result run_part_commands(part_loop_context& ctx, void (*lay_out)(part_loop_context& ctx)) {
    run::run_context& rc = ctx.rc;
    run::command_io& io = rc.io;
    ctx.state.expressions = ctx.expressions;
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
        part_command_answer answer = part_command_answer::not_taken;
        for (const part_command_row& row : part_command_table()) {
            if (!row.in_loop(ctx.dimensions) || !row.offered(keyword)) continue;
            answer = row(ctx, keyword);
            if (answer != part_command_answer::not_taken) break;
        }
        switch (answer) {
            case part_command_answer::not_taken:
            case part_command_answer::taken:
                continue;
            case part_command_answer::part_ended:
                if (ctx.state.mesh_stale_flag == 1 && lay_out != nullptr) lay_out(ctx);
                return part_loop_result::part_ended;
            case part_command_answer::aborted:
                return part_loop_result::aborted;
            case part_command_answer::run_ended:
                return part_loop_result::run_ended;
            case part_command_answer::i_count_changed:
            case part_command_answer::j_count_changed:
            case part_command_answer::k_count_changed:
                return static_cast<part_loop_result>(answer);
        }
    }
    return part_loop_result::run_ended;
}

part_loop_result run_3d_part_loop(part_loop_context& ctx) {
    ctx.dimensions = 3;
    const bool after_insertion = ctx.part_loop_status != 0 && ctx.insertion_direction != 0;
    const bool typed_opening = ctx.part_loop_status == 0 && !ctx.rc.io.reads_from_file();
    enter_part_loop(ctx);
    if (after_insertion && ctx.block_picture_command) {
        // Both windows show the grown part: from a file the picture keyword
        // "." brings the preview up to date, typed the blank keyword draws.
        ctx.picture_count = 1;
        ctx.rc.pictures.picture_update_word = 6;
        (void)block_commands::picture_command(ctx, ctx.rc.io.reads_from_file() ? ".       " : "        ", 0);
    } else if (typed_opening && ctx.block_picture_command && !ctx.rc.io.run_ended) {
        // A part opened at the console shows at once in both windows: the
        // blank keyword runs the automatic redraw with the default picture
        // command, unless more commands follow on the line.
        ctx.rc.pictures.picture_update_word = 6;
        (void)block_commands::picture_command(ctx, "        ", 0);
    }
    ctx.insertion_direction = 0;
    return run_part_commands(ctx, lay_out_node_arrays);
}

part_loop_result run_part_loop_2d(part_loop_context& ctx) {
    ctx.dimensions = 2;
    const bool after_insertion = ctx.part_loop_status != 0 && ctx.insertion_direction != 0;
    if (!after_insertion) ctx.insertion_direction = 0;
    enter_part_loop(ctx);
    if (after_insertion) {
        // The picture of the grown part: the picture command widens the
        // index window (and clears the direction) before it draws.
        if (ctx.plate_picture_command) {
            ctx.state.mesh_stale_flag = 0;  // laid out by the entry just made
            const int32_t request = ctx.picture_count == 0 ? 1 : 2;
            ++ctx.picture_count;
            ctx.plate_picture_command(ctx, ctx.rc.io.reads_from_file() ? ".       " : "        ", request);
        }
        ctx.insertion_direction = 0;
    }
    return run_part_commands(ctx, lay_out_node_arrays);
}

}  // namespace hf::part
