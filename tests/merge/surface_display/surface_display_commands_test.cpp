// Merge-phase surface and 3D curve display: the display words each command
// leaves, the extent flag it changes, and its number checks.
#include "merge/surface_display/surface_display_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../commands/merge_command_fixture.h"

namespace hf::merge::surface_display_commands_test {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// Surfaces 1..6: 1 a plane shown, 2 a sphere hidden, 3 a plane with a display
// word of 5, 4 undefined, 5 a list of 2, 6, 9 (beyond the count) and 4
// (undefined) with its own word 7, 6 a cylinder hidden.
void lay_out_surfaces(merge_command_run& run) {
    run.set_surface_slots(6);
    const int32_t types[] = {1, 2, 1, 0, 10, 3};
    const int32_t flags[] = {2, 0, 5, 0, 7, 0};
    for (int32_t s = 1; s <= 6; ++s) {
        // Surfaces count from 1 and the arrays from 0. Word 1 holds the type and word 2 the
        // display word.
        run.surface_word(s, 1) = types[s - 1];
        run.surface_word(s, 2) = flags[s - 1];
    }
    // A fatal assertion needs a function returning void, and on failure it leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(run.rc().ws.resize_ws_array(run::ws_slot::composite_surface_members, 6));
    const std::span<int32_t> members = run.rc().ws.array(run::ws_slot::composite_surface_members);
    members[2] = 2;
    members[3] = 6;
    members[4] = 9;
    members[5] = 4;
    // First member 2 and count 4 describe the four entries filled in above, at indices 2 to 5.
    run.set_surface_parameter(5, geometry::composite_word::first_member, 2.0f);
    run.set_surface_parameter(5, geometry::composite_word::member_count, 4.0f);
    // This count is the upper limit for surface numbers: it puts list member 9 out of range and
    // makes "asd 7" too large.
    run.display().services.surface_count = [] { return 6; };
}

std::vector<int32_t> surface_flags(merge_command_run& run) {
    std::vector<int32_t> flags;
    for (int32_t s = 1; s <= 6; ++s) flags.push_back(run.surface_word(s, 2));
    return flags;
}

// Picks the command from the first keyword and leaves the numbers after it for the command to
// read. A keyword that matches no row and is not "asds" runs as "dsds", so a misspelt one in a
// test row would not be reported here.
merge_command_result run_surface_command(merge_command_run& run) {
    const std::string keyword = run.next_keyword();
    struct row {
        const char* keyword;
        display_change change;
    };
    constexpr row rows[] = {{"dsd", display_change::only_this}, {"asd", display_change::add_this},
                            {"rsd", display_change::remove_this}, {"dasd", display_change::show_all},
                            {"rasd", display_change::hide_all}};
    for (const row& r : rows) {
        if (run::keyword_is(keyword, r.keyword)) return change_surface_display(run.ctx(), r.change);
    }
    if (run::keyword_is(keyword, "asds")) return select_surface_list(run.ctx(), display_list_mode::add_listed);
    return select_surface_list(run.ctx(), display_list_mode::only_listed);
}

TEST(SurfaceDisplayCommands, SurfaceCommandsSetTheDisplayWords) {
    struct row {
        const char* command;
        std::vector<int32_t> flags;  // surfaces 1..6 afterwards
        int32_t extent_flag;         // from 1 before
    };
    // In "dsd 5", every surface but the list is first cleared, then members 2 and 6 get the word
    // 2, while 9 and 4 are skipped. "asd 5" clears nothing, so surface 1 keeps its 2 and surface 3
    // its 5.
    const row rows[] = {
        {"dsd 5", {0, 2, 0, 0, 7, 2}, 2},  // the list's defined members; the list keeps its word
        {"dsd 4", {0, 0, 0, 0, 0, 0}, 2},  // undefined: everything hidden, nothing shown
        {"dsd 2", {0, 2, 0, 0, 0, 0}, 2},
        {"asd 3", {2, 0, 5, 0, 7, 0}, 2},  // another non-zero word is left alone
        {"asd 5", {2, 2, 5, 0, 7, 2}, 2},
        {"rsd 1", {0, 0, 5, 0, 7, 0}, 1},  // hiding keeps the extent
        {"rsd 3", {2, 0, 0, 0, 7, 0}, 1},
        {"dasd", {2, 2, 5, 0, 7, 2}, 2},   // not the list itself
        {"rasd", {0, 0, 0, 0, 0, 0}, 1},
        {"dsds 6 ;", {0, 0, 0, 0, 0, 2}, 2},
        {"asds 5 ;", {2, 2, 5, 0, 7, 2}, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        merge_command_run run(std::string(r.command) + "\n");
        lay_out_surfaces(run);
        // Starting from 1 tells the two outcomes apart: 2 afterwards means the command changed the
        // flag, 1 that it left it alone.
        run.ctx().phase.picture.empty_extent_flag = 1;
        EXPECT_EQ(run_surface_command(run), merge_command_result::taken_redraw);
        EXPECT_EQ(surface_flags(run), r.flags);
        EXPECT_EQ(run.ctx().phase.picture.empty_extent_flag, r.extent_flag);
    }
}

TEST(SurfaceDisplayCommands, RefusedNumbersChangeNothing) {
    struct row {
        const char* command;
        const char* message;
    };
    const row rows[] = {
        {"dsd 0", " error - surface definition number must br positive"},
        {"asd 7", " error - surface definition number too large"},
        {"rsd -2", " error - surface definition number must br positive"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        merge_command_run run(std::string(r.command) + "\n", text_input::typed);
        lay_out_surfaces(run);
        run.ctx().phase.picture.empty_extent_flag = 1;
        // The capture has to be in place before the command runs, or the message would be missed.
        captured_output out;
        // A refused number still counts as taken, since the keyword was recognised, but no redraw
        // is asked for.
        EXPECT_EQ(run_surface_command(run), merge_command_result::taken);
        EXPECT_NE(out.text().find(r.message), std::string::npos) << out.text();
        EXPECT_EQ(surface_flags(run), (std::vector<int32_t>{2, 0, 5, 0, 7, 0}));
        EXPECT_EQ(run.ctx().phase.picture.empty_extent_flag, 1);
    }
}

TEST(SurfaceDisplayCommands, KeywordIsUpperCasedInTheLine) {
    merge_command_run run("rasd\n");
    lay_out_surfaces(run);
    EXPECT_EQ(run_surface_command(run), merge_command_result::taken_redraw);
    // The text was given in lower case, so the capitals show that the stored input line itself was
    // changed.
    EXPECT_EQ(std::string(run.rc().io.input.line.data(), 4), "RASD");
}

// Curves 1..3: 1 shown, 2 hidden, 3 without points.
void lay_out_curves(merge_command_run& run) {
    // Word 3 holds the number of points and word 5 the display word. Curve 3 is given neither, so
    // it has a slot but no points.
    run.set_curve_slots(3);
    run.curve_word(1, 3) = 4;
    run.curve_word(1, 5) = 1;
    run.curve_word(2, 3) = 2;
}

std::vector<int32_t> curve_flags(merge_command_run& run) {
    return {run.curve_word(1, 5), run.curve_word(2, 5), run.curve_word(3, 5)};
}

// Works like run_surface_command, with "dcds" as the command for any keyword not matched before.
merge_command_result run_curve_command(merge_command_run& run) {
    const std::string keyword = run.next_keyword();
    struct row {
        const char* keyword;
        display_change change;
    };
    constexpr row rows[] = {{"dcd", display_change::only_this}, {"acd", display_change::add_this},
                            {"rcd", display_change::remove_this}, {"dacd", display_change::show_all},
                            {"racd", display_change::hide_all}};
    for (const row& r : rows) {
        if (run::keyword_is(keyword, r.keyword)) return change_3d_curve_display(run.ctx(), r.change);
    }
    if (run::keyword_is(keyword, "rcds")) return select_3d_curve_list(run.ctx(), display_list_mode::hide_listed);
    return select_3d_curve_list(run.ctx(), display_list_mode::only_listed);
}

TEST(SurfaceDisplayCommands, CurveCommandsSetTheDisplayWords) {
    struct row {
        const char* command;
        std::vector<int32_t> flags;
        int32_t extent_flag;
    };
    // Curve 3 stays at 0 even under "dacd", because it has no points to show.
    const row rows[] = {
        {"dcd 2", {0, 1, 0}, 2}, {"acd 2", {1, 1, 0}, 2}, {"rcd 1", {0, 0, 0}, 1},
        {"dacd", {1, 1, 0}, 2},  {"racd", {0, 0, 0}, 1},  {"dcds 2 ;", {0, 1, 0}, 2},
        {"rcds 1 ;", {0, 0, 0}, 2},  // the list commands all let the extent be computed again
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        merge_command_run run(std::string(r.command) + "\n");
        lay_out_curves(run);
        run.ctx().phase.picture.empty_extent_flag = 1;
        EXPECT_EQ(run_curve_command(run), merge_command_result::taken_redraw);
        EXPECT_EQ(curve_flags(run), r.flags);
        EXPECT_EQ(run.ctx().phase.picture.empty_extent_flag, r.extent_flag);
    }
}

TEST(SurfaceDisplayCommands, RefusedCurveNumbersChangeNothing) {
    struct row {
        const char* command;
        const char* message;
    };
    // Each row meets a different check: 0 is not positive, 4 is past the three slots, and 3 is in
    // range but has no points.
    const row rows[] = {
        {"dcd 0", " error - 3D curve number must be positive"},
        {"rcd 4", " error - 3D curve number out of range"},
        {"acd 3", " error - 3D curve does not exist"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        merge_command_run run(std::string(r.command) + "\n", text_input::typed);
        lay_out_curves(run);
        captured_output out;
        EXPECT_EQ(run_curve_command(run), merge_command_result::taken);
        EXPECT_NE(out.text().find(r.message), std::string::npos) << out.text();
        EXPECT_EQ(curve_flags(run), (std::vector<int32_t>{1, 0, 0}));
    }
}

TEST(SurfaceDisplayCommands, FailedListAsksForNoRedraw) {
    // Number 1 is valid and only "x" fails. Had the list been applied up to that point, surfaces 3
    // and 5 would have lost their words 5 and 7.
    merge_command_run run("dsds 1 x\n", text_input::typed);
    lay_out_surfaces(run);
    captured_output out;
    EXPECT_EQ(run_surface_command(run), merge_command_result::taken);
    EXPECT_EQ(surface_flags(run), (std::vector<int32_t>{2, 0, 5, 0, 7, 0}));
}

}  // namespace
}  // namespace hf::merge::surface_display_commands_test
