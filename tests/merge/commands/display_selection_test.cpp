// Merge-phase display selection: etd, the part lists and the no-plot switch.
#include "merge/commands/display_selection.h"

#include <gtest/gtest.h>

#include <array>

#include "merge/face_tables/displayed_nodes.h"
#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// Gives a copy of the six flags, so a check compares the state at the time of the call and cannot
// change the run.
std::array<int32_t, element_kind_count> flags_of(merge_command_run& run) {
    return run.display().element_type_display_flags;
}

// Pairs of kind and switch are read up to the semicolon and applied in order, so a later pair
// overrides an earlier one: 1dl goes off and then on and ends at 1. 3dl clears the flag at index 2
// and 2dq the one at index 4, which gives 1 1 0 1 0 1.
TEST(DisplaySelection, ElementKindSwitchesAcceptWordsAndDigits) {
    merge_command_run run("etd 3dl off 2dq 0 1dl off 1dl 1 ;\n");
    EXPECT_EQ(run.next_keyword(), "etd     ");
    EXPECT_EQ(select_element_kinds(run.ctx()), merge_command_result::taken);  // no redraw
    EXPECT_EQ(flags_of(run), (std::array<int32_t, 6>{1, 1, 0, 1, 0, 1}));
    EXPECT_GE(run.rc().ws.get_ws_array_length(run::ws_slot::node_display_bits), 1);  // the marks were rebuilt
}

// Both texts start with a good pair, 3dl off, and fail on the second. The cleared flag at index 2
// has to survive the error, since nothing is rolled back.
TEST(DisplaySelection, ElementKindErrorsKeepTheFlagsSetBefore) {
    struct row {
        const char* text;
        const char* message;
    };
    const row rows[] = {
        {"etd 3dl off 2dl maybe ;", " error - illegal switch"},
        {"etd 3dl off 4dl on ;", " error - illegal element type"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        merge_command_run run(std::string(r.text) + "\n", text_input::typed);
        (void)run.next_keyword();
        captured_output out;
        EXPECT_EQ(select_element_kinds(run.ctx()), merge_command_result::taken);
        EXPECT_NE(out.text().find(r.message), std::string::npos);
        EXPECT_EQ(flags_of(run), (std::array<int32_t, 6>{1, 1, 0, 1, 1, 1}));
        EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::node_display_bits), 0);  // marks not rebuilt
        // Column 81 is one past the 80-column line, so nothing after the error is read as a
        // command.
        EXPECT_EQ(run.rc().io.input.next_column, 81);                        // the typed line is dropped
    }
}

// Parts must be laid out before the command runs, because a new run has none. Hiding part 2 of two
// leaves part 1 as it was, and unlike etd the result asks for a redraw.
TEST(DisplaySelection, PartListsAskForARedraw) {
    merge_command_run run("rps 2 ;\n");
    run.set_parts(2);
    EXPECT_EQ(run.next_keyword(), "rps     ");
    EXPECT_EQ(select_displayed_parts(run.ctx(), display_list_mode::hide_listed), merge_command_result::taken_redraw);
    EXPECT_EQ(run.part_flag(1), 1);
    EXPECT_EQ(run.part_flag(2), 0);
}

TEST(DisplaySelection, NoPlotAndPlotSetTheSwitchAndMarkTheWord) {
    merge_command_run run("noplot ; plot\n");
    run.rc().io.windows_enabled = 0;
    EXPECT_EQ(run.next_keyword(), "noplot  ");
    EXPECT_EQ(set_no_plot_switch(run.ctx(), 1), merge_command_result::taken);
    // The switch is held twice, in the run's state word and in the merge phase, and both have to
    // change together on noplot and on plot.
    EXPECT_EQ(run.rc().state.get_state_word(run::state_word::no_plot), 1);
    EXPECT_EQ(run.ctx().phase.no_plot, 1);
    // The keyword is turned to capitals in the input line itself. The 13 characters compared also
    // cover the later plot, which stays in small letters until its own command runs.
    EXPECT_EQ(std::string(run.rc().io.input.line.data(), 13), "NOPLOT ; plot");
    // The command takes no list, so the semicolon is still in the line and comes back as a keyword
    // of its own before plot.
    EXPECT_EQ(run.next_keyword(), ";       ");
    EXPECT_EQ(run.next_keyword(), "plot    ");
    EXPECT_EQ(set_no_plot_switch(run.ctx(), 0), merge_command_result::taken);
    EXPECT_EQ(run.rc().state.get_state_word(run::state_word::no_plot), 0);
    EXPECT_EQ(run.ctx().phase.no_plot, 0);
}

}  // namespace
}  // namespace hf::merge
