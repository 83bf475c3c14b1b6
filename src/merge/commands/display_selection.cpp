// Merge-phase display selection: the element kinds shown, the parts shown by
// a list, and the no-plot switch.
#include "merge/commands/display_selection.h"

#include <array>
#include <string_view>

#include "merge/commands/display_state.h"
#include "merge/commands/number_list_selection.h"
#include "merge/face_tables/displayed_nodes.h"
#include "merge/merge_state.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// One row of the etd keyword table, pairing what the user types with the flag it switches.
struct kind_keyword {
    std::string_view keyword;
    element_kind kind;
};
// The flag index comes from the enum value in the row and not from the row's position, so rows may
// be reordered freely. "3dl" carries linear_solid = 2 and so reaches flag 2.
constexpr std::array<kind_keyword, element_kind_count> kind_keywords{{
    {"1dl", element_kind::linear_beam},
    {"2dl", element_kind::linear_shell},
    {"3dl", element_kind::linear_solid},
    {"1dq", element_kind::quadratic_beam},
    {"2dq", element_kind::quadratic_shell},
    {"3dq", element_kind::quadratic_solid},
}};

// The result points into the constant table and stays valid; nullptr means that the keyword names
// no kind.
const kind_keyword* find_kind(const std::string& keyword) {
    for (const kind_keyword& k : kind_keywords) {
        if (run::keyword_is(keyword, k.keyword)) return &k;
    }
    return nullptr;
}

}  // namespace

void rebuild_displayed_node_marks(merge_context& ctx) {
    // A work space too small for the marks has been reported by the work space.
    (void)mark_displayed_nodes(ctx.rc, ctx.faces, ctx.display.element_type_display_flags, ctx.rc.counts.node_count);
}

// Reads kind and switch pairs until ";". Each flag is stored as soon as its switch is read: "1dl
// off 3dl 0 ;" clears flags 0 and 2, and the marks are rebuilt once, at the ";".
merge_command_result select_element_kinds(merge_context& ctx) {
    run::command_io& io = ctx.rc.io;
    for (;;) {
        std::string keyword;
        if (run::read_keyword(io, " element type:", keyword) != 0) return merge_command_result::taken;
        // ";" counts as the end only where a kind is expected. In "2dl ;" it is read as the switch
        // and refused.
        if (run::keyword_is(keyword, ";")) {
            rebuild_displayed_node_marks(ctx);
            return merge_command_result::taken;
        }
        const kind_keyword* kind = find_kind(keyword);
        if (kind == nullptr) {
            run::write_message(io, " error - illegal element type");
            run::report_input_error(io);
            return merge_command_result::taken;
        }
        std::string answer;
        if (run::read_keyword(io, " on/off:", answer) != 0) return merge_command_result::taken;
        // Only a reference is taken here, so an illegal switch leaves this kind's flag as it was.
        int32_t& flag = ctx.display.element_type_display_flags[static_cast<std::size_t>(kind->kind)];
        if (run::keyword_is(answer, "on") || run::keyword_is(answer, "1")) {
            flag = 1;
        } else if (run::keyword_is(answer, "off") || run::keyword_is(answer, "0")) {
            flag = 0;
        } else {
            run::write_message(io, " error - illegal switch");
            run::report_input_error(io);
            return merge_command_result::taken;
        }
    }
}

// The flags must be set first, because the rebuild reads the current part selection. It runs
// whatever the list reader returned.
merge_command_result select_displayed_parts(merge_context& ctx, display_list_mode mode) {
    (void)set_part_display_flags(ctx.rc, mode);  // the list reader reported its own errors
    rebuild_displayed_node_marks(ctx);
    return merge_command_result::taken_redraw;
}

merge_command_result set_no_plot_switch(merge_context& ctx, int32_t no_plot) {
    // Acts on the keyword just read, so it comes before anything else is done with the command.
    run::mark_picture_word(ctx.rc.io);
    // The switch is held twice; both copies are written together so that they agree.
    ctx.rc.state.set_state_word(run::state_word::no_plot, no_plot);
    ctx.phase.no_plot = no_plot;
    return merge_command_result::taken;
}

}  // namespace hf::merge
