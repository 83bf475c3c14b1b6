// Merge-phase material and part display: single numbers with their range
// warnings, all, and the material lists.
#include "merge/commands/material_part_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// Materials are numbered from 1, so entry 0 of the result belongs to material 1.
std::vector<int32_t> material_flags(merge_command_run& run, int32_t n) {
    std::vector<int32_t> flags;
    for (int32_t m = 1; m <= n; ++m) flags.push_back(run.material_flag(m));
    return flags;
}

// The same for parts, which keep their flag in the part range table.
std::vector<int32_t> part_flags(merge_command_run& run, int32_t n) {
    std::vector<int32_t> flags;
    for (int32_t p = 1; p <= n; ++p) flags.push_back(run.part_flag(p));
    return flags;
}

// Reads one keyword and calls the command for it, leaving the number or list in the line for that
// command to read. Words not tested for, dm among them, end in the last line as only_this, so a
// further keyword needs its own test above it.
merge_command_result run_material_command(merge_command_run& run) {
    const std::string keyword = run.next_keyword();
    if (run::keyword_is(keyword, "dam")) return show_all_materials(run.ctx());
    if (run::keyword_is(keyword, "dms")) return select_displayed_material_list(run.ctx(), display_list_mode::only_listed);
    if (run::keyword_is(keyword, "ams")) return select_displayed_material_list(run.ctx(), display_list_mode::add_listed);
    if (run::keyword_is(keyword, "rms")) return select_displayed_material_list(run.ctx(), display_list_mode::hide_listed);
    if (run::keyword_is(keyword, "am")) return select_displayed_material(run.ctx(), selection_change::add_this);
    if (run::keyword_is(keyword, "rm")) return select_displayed_material(run.ctx(), selection_change::remove_this);
    return select_displayed_material(run.ctx(), selection_change::only_this);
}

// The six commands work on the same flags one after another, so every row builds on the one
// before: dm 3 leaves 0 0 1, am 1 makes it 1 0 1 and rm 3 makes it 1 0 0. The last list hides the
// only material still shown, which is allowed and still asks for a redraw.
TEST(MaterialPartDisplay, MaterialCommandsChangeTheFlags) {
    merge_command_run run("dm 3 am 1 rm 3 dam dms 2 ; rms 2 ;\n");
    run.set_materials(3);
    const std::vector<std::vector<int32_t>> after{{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}};
    for (const std::vector<int32_t>& flags : after) {
        EXPECT_EQ(run_material_command(run), merge_command_result::taken_redraw);
        EXPECT_EQ(material_flags(run, 3), flags);
    }
}

// With three materials, 0 and 4 are the nearest numbers outside the range on either side, and each
// has its own warning.
TEST(MaterialPartDisplay, TypedNumberOutOfRangeWarnsAndGoesOnWithTheLine) {
    struct row {
        const char* number;
        const char* warning;
    };
    const row rows[] = {
        {"0", " warning - illegal material number - no action taken\n"},
        {"4", " warning - material number too large - no action taken\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.number);
        // The first dm 3 moves the flags away from their starting state of all shown, so a bad
        // number that reset or changed them would be noticed.
        merge_command_run run(std::string("dm 3 dm ") + r.number + " dam\n", text_input::typed);
        run.set_materials(3);
        EXPECT_EQ(run_material_command(run), merge_command_result::taken_redraw);
        // Capturing starts after the good command, so the text compared is the warning alone.
        captured_output out;
        EXPECT_EQ(run_material_command(run), merge_command_result::taken);
        EXPECT_EQ(out.text(), r.warning);
        EXPECT_EQ(material_flags(run, 3), (std::vector<int32_t>{0, 0, 1}));  // the earlier selection stays
        EXPECT_EQ(run.next_keyword(), "dam     ");                          // the rest of the line is kept
    }
}

// The same bad number is stricter in a command file: the warning is counted and the run ends. The
// command still returns taken, and both flags keep their starting value of 1.
TEST(MaterialPartDisplay, NumberOutOfRangeInACommandFileEndsTheRun) {
    merge_command_run run("dm 0\n");
    run.set_materials(2);
    captured_output out;
    EXPECT_EQ(run_material_command(run), merge_command_result::taken);
    EXPECT_TRUE(run.rc().io.run_ended);
    EXPECT_EQ(run.rc().io.messages.warning_count, 1);
    EXPECT_EQ(material_flags(run, 2), (std::vector<int32_t>{1, 1}));
}

// Adding changes one flag and leaves the others alone, so putting back part 2 restores 1 1 1. The
// second step depends on the flags left by the first.
TEST(MaterialPartDisplay, RemoveThenAddPartRestoresAndMarksTheKeyword) {
    merge_command_run run("rp 2 ap 2\n");
    run.set_parts(3);
    const std::pair<selection_change, std::vector<int32_t>> steps[] = {
        {selection_change::remove_this, {1, 0, 1}}, {selection_change::add_this, {1, 1, 1}}};
    for (const auto& [change, flags] : steps) {
        (void)run.next_keyword();
        EXPECT_EQ(select_displayed_part(run.ctx(), change), merge_command_result::taken_redraw);
        EXPECT_EQ(part_flags(run, 3), flags);
    }
    // Both commands have put their keyword in capitals in the line, each in its own place.
    EXPECT_EQ(std::string(run.rc().io.input.line.data(), 9), "RP 2 AP 2");
}

// No parts are set up, so the highest part number is 0 and even part 1 is too large. Showing all
// parts has no number to check and asks for a redraw even with nothing to show.
TEST(MaterialPartDisplay, ModelWithoutPartsWarnsButShowAllStillRedraws) {
    merge_command_run run("dp 1\n", text_input::typed);
    captured_output out;
    (void)run.next_keyword();
    EXPECT_EQ(select_displayed_part(run.ctx(), selection_change::only_this), merge_command_result::taken);
    EXPECT_EQ(out.text(), " warning - part number too large - no action taken\n");
    EXPECT_EQ(show_all_parts(run.ctx()), merge_command_result::taken_redraw);
}

// All three parts start out shown, so the command has to clear parts 1 and 3 as well as keep 2. A
// single number needs no closing semicolon.
TEST(MaterialPartDisplay, OnlyThisPartHidesTheOthers) {
    merge_command_run run("p 2\n");
    run.set_parts(3);
    (void)run.next_keyword();
    EXPECT_EQ(select_displayed_part(run.ctx(), selection_change::only_this), merge_command_result::taken_redraw);
    EXPECT_EQ(part_flags(run, 3), (std::vector<int32_t>{0, 1, 0}));
}

}  // namespace
}  // namespace hf::merge
