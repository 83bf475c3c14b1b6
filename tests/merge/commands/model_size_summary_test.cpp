// Model size summary: the counts of info, the part contents of pinf and the
// bounds of size, line by line.
#include "merge/commands/model_size_summary.h"

#include <gtest/gtest.h>

#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using testing_support::merge_command_run;
using testing_support::output_lines;
using run::testing_support::captured_output;

// Runs the three size reports against hand-filled state and compares their printed text whole, so
// a changed blank or column fails a case. Each case starts a merge_command_run with empty input,
// sets the counts, part words or part reals the report reads, and opens captured_output just
// before the call. The element totals come from run.rc().counts, while part contents and bounds
// are worked out from the words of each part.
TEST(ModelSizeSummary, CountsFollowTheTitleInFixedColumns) {
    merge_command_run run("");
    run::mesh_counts& c = run.rc().counts;
    c.node_count = 1234;
    c.beam_count = 2;
    c.shell_count = 0;
    c.brick_count = 123'456'789;  // one digit too wide for its field
    c.quadratic_shell_count = 7;
    c.quadratic_brick_count = 8;
    captured_output out;
    report_model_counts(run.rc(), "Pressure vessel", 3);
    // Each count stands after two blanks in a field of eight: 1234 gets four more blanks, and the
    // nine digits of 123456789 push their text one column to the right.
    const std::vector<std::string> expected{
        "Pressure vessel",
        "         3 parts",
        "      1234 nodes",
        "         2 linear beams",
        "         0 linear shells",
        "  123456789 linear solids",  // written whole
        "         7 quadratic shells",
        "         8 quadratic solids",
    };
    EXPECT_EQ(output_lines(out.text()), expected);
}

TEST(ModelSizeSummary, PartContentsNumberShellsAcrossPartsAndSkipEmptyRanges) {
    merge_command_run run("");
    run.set_parts(2);
    // Part 1: nodes 1-8, 10 shells stored as 5-14, no beams or bricks.
    run.part_word(1, 9) = 1;
    run.part_word(1, 10) = 8;
    run.part_word(1, 26) = 5;
    run.part_word(1, 27) = 14;
    // Each of these words holds the first number of a range and the next word its last, so 1 and 0
    // give 0 - 1 + 1 = 0 elements and no line.
    for (const int w : {3, 7, 28, 30}) {
        run.part_word(1, w) = 1;  // an empty range: last below first
        run.part_word(1, w + 1) = 0;
    }
    // Part 2: nodes 9-20, 20 shells stored as 40-59, bricks 1-4, quadratic
    // shells 1-2, no quadratic bricks.
    run.part_word(2, 9) = 9;
    run.part_word(2, 10) = 20;
    // Shells are printed by a running number, not by their stored one. Part 1 has 14 - 5 + 1 = 10
    // and prints 1 to 10; part 2 has 59 - 40 + 1 = 20 and goes on with 11 to 30.
    run.part_word(2, 26) = 40;
    run.part_word(2, 27) = 59;
    run.part_word(2, 7) = 1;
    run.part_word(2, 8) = 4;
    run.part_word(2, 30) = 1;
    run.part_word(2, 31) = 2;
    run.part_word(2, 28) = 1;
    run.part_word(2, 29) = 0;
    run.part_word(2, 3) = 5;
    run.part_word(2, 4) = 4;
    captured_output out;
    report_part_contents(run.rc());
    const std::vector<std::string> expected{
        " ",
        "  part number     1 contains a total of",
        "           8 nodes   from        1 to        8",
        "          10 linear shells  from        1 to       10",
        " ",
        "  part number     2 contains a total of",
        "          12 nodes   from        9 to       20",
        "          20 linear shells  from       11 to       30",
        "           4 linear bricks  from        1 to        4",
        "           2 quadratic shells  from        1 to        2",
    };
    EXPECT_EQ(output_lines(out.text()), expected);
}

TEST(ModelSizeSummary, PartContentsWithoutPartsPrintsNothing) {
    merge_command_run run("");
    captured_output out;
    report_part_contents(run.rc());
    EXPECT_EQ(out.text(), "");
}

TEST(ModelSizeSummary, ProblemSizeTakesBoundsOverAllParts) {
    struct row {
        int32_t parts;
        std::vector<std::string> lines;
    };
    // Without parts the starting bounds are printed as they are, the lower one huge and the upper
    // one hugely negative, so they look crossed.
    const row rows[] = {
        {0,
         {"       3.16000E+18 < x <  -3.16000E+18", "       3.16000E+18 < y <  -3.16000E+18",
          "       3.16000E+18 < z <  -3.16000E+18"}},
        {2,
         {"      -1.00000E+00 < x <   4.00000E+00", "       0.00000E+00 < y <   2.50000E+00",
          "      -3.00000E+02 < z <   1.23457E+02"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.parts);
        merge_command_run run("");
        if (r.parts > 0) {
            run.set_parts(r.parts);
            // Words 1 to 3 are a part's lower x, y, z and words 4 to 6 its upper ones. For x the
            // result is min(-1, 0.5) = -1 and max(1, 4) = 4.
            const float boxes[2][6] = {{-1.0f, 0.0f, -300.0f, 1.0f, 2.5f, 0.0f},
                                       {0.5f, 1.0f, 1.0f, 4.0f, 2.0f, 123.4567f}};
            for (int p = 0; p < 2; ++p) {
                for (int w = 0; w < 6; ++w) run.set_part_real(p + 1, w + 1, boxes[p][w]);
            }
        }
        captured_output out;
        report_problem_size(run.rc());
        EXPECT_EQ(output_lines(out.text()), r.lines);
    }
}

}  // namespace
}  // namespace hf::merge
