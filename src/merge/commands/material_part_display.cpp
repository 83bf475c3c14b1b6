// Merge-phase material and part display: one material or part at a time,
// all of them, or (for materials) a list.
#include "merge/commands/material_part_display.h"

#include <string_view>

#include "merge/commands/display_selection.h"
#include "merge/commands/number_list_selection.h"
#include "merge/merge_state.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// What a single-number command does with its number.

// The display flags of one table: materials (word 5 of ws_slot::material_headers) or parts
// (word 11 of ws_slot::part_ranges), with the range warnings of its commands.
struct display_table {
    run::ws_slot slot;
    int record_words;
    int flag_word;
    int32_t count;
    std::string_view illegal_warning;
    std::string_view too_large_warning;
};

display_table material_table(const run::run_context& rc) {
    return {run::ws_slot::material_headers,
            material_header_words,
            material_display_word,
            rc.counts.highest_material,
            " warning - illegal material number - no action taken",
            " warning - material number too large - no action taken"};
}

display_table part_table(const run::run_context& rc) {
    return {run::ws_slot::part_ranges,
            run::part_range_words,
            run::part_display_word,
            rc.state.get_state_word(run::state_word::parts_started),
            " warning - illegal part number - no action taken",
            " warning - part number too large - no action taken"};
}

// Sets the flag of entry k; an entry beyond the table's array is not written.
void set_flag(run::work_space& ws, const display_table& t, int32_t k, int32_t value) {
    std::span<int32_t> a = ws.array(t.slot);
    const int64_t n = int64_t{t.record_words} * (k - 1) + t.flag_word;
    if (k >= 1 && n <= static_cast<int64_t>(a.size())) a[static_cast<std::size_t>(n - 1)] = value;
}

void set_all_flags(run::work_space& ws, const display_table& t, int32_t value) {
    for (int32_t k = 1; k <= t.count; ++k) set_flag(ws, t, k, value);
}

// Reads the number and changes the flags. A number out of range gives its
// warning (an input error only for a command file) and changes nothing.
merge_command_result select_one(merge_context& ctx, const display_table& t, selection_change change,
                                std::string_view prompt) {
    run::command_io& io = ctx.rc.io;
    float real = 0.0f;
    int32_t k = 0;
    if (run::read_number(io, prompt, real, k) != 0) return merge_command_result::taken;
    if (k < 1 || k > t.count) {
        run::write_message(io, k < 1 ? t.illegal_warning : t.too_large_warning);
        if (io.reads_from_file()) run::report_input_error(io);
        return merge_command_result::taken;
    }
    switch (change) {
    case selection_change::only_this:
        set_all_flags(ctx.rc.ws, t, 0);
        set_flag(ctx.rc.ws, t, k, 1);
        break;
    case selection_change::add_this: set_flag(ctx.rc.ws, t, k, 1); break;
    case selection_change::remove_this: set_flag(ctx.rc.ws, t, k, 0); break;
    }
    rebuild_displayed_node_marks(ctx);
    return merge_command_result::taken_redraw;
}

merge_command_result show_all(merge_context& ctx, const display_table& t) {
    set_all_flags(ctx.rc.ws, t, 1);
    rebuild_displayed_node_marks(ctx);
    return merge_command_result::taken_redraw;
}

}  // namespace

merge_command_result select_displayed_material(merge_context& ctx, selection_change change) {
    const std::string_view prompt = change == selection_change::only_this ? " material number:" : " material #:";
    return select_one(ctx, material_table(ctx.rc), change, prompt);
}

merge_command_result show_all_materials(merge_context& ctx) { return show_all(ctx, material_table(ctx.rc)); }

merge_command_result select_displayed_material_list(merge_context& ctx, display_list_mode mode) {
    // The list service reports bad items itself; the picture follows whatever the list held.
    (void)set_material_display_flags(ctx.rc, mode, ctx.rc.counts.highest_material);
    rebuild_displayed_node_marks(ctx);
    return merge_command_result::taken_redraw;
}

merge_command_result select_displayed_part(merge_context& ctx, selection_change change) {
    if (change != selection_change::only_this) run::mark_picture_word(ctx.rc.io);
    const std::string_view prompt = change == selection_change::remove_this ? " part #:" : " part number:";
    return select_one(ctx, part_table(ctx.rc), change, prompt);
}

merge_command_result show_all_parts(merge_context& ctx) { return show_all(ctx, part_table(ctx.rc)); }

}  // namespace hf::merge
