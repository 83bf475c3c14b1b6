// Grid-line highlight: the marks the highlight commands set, and the meeting
// test the history listing filters by.
#include "part/partitions/grid_highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../region_commands/region_command_fixture.h"

namespace hf::part {
namespace {

using GridHighlight = testing_support::region_command_test;

// Turns a flag array into the ascending list of its set positions, counted from 1 as the commands
// count them: flags 0 1 0 0 1 give 2 and 5. An array with no flag set gives an empty list.
std::vector<int32_t> marked(const std::array<int32_t, highlight_index_flags>& flags) {
    std::vector<int32_t> out;
    for (std::size_t n = 0; n < flags.size(); ++n)
        if (flags[n] != 0) out.push_back(static_cast<int32_t>(n) + 1);
    return out;
}
// The interval array has a length of its own, hence this second overload. Number n here means the
// interval from index n to n + 1, so a span 1 to 3 reads back as 1 and 2, never 3.
std::vector<int32_t> marked(const std::array<int32_t, highlight_interval_flags>& flags) {
    std::vector<int32_t> out;
    for (std::size_t n = 0; n < flags.size(); ++n)
        if (flags[n] != 0) out.push_back(static_cast<int32_t>(n) + 1);
    return out;
}

TEST_F(GridHighlight, CommandsSetLinesAndIntervals) {
    highlight_marks marks;
    int redraws = 0;
    const std::function<void()> redraw = [&] { ++redraws; };
    // The face i = 2, j 1 to 3, k 1 to 2.
    type({"2 1 1 2 3 2"});
    ASSERT_TRUE(set_grid_highlight(marks, io, space, "strghl  ", redraw));
    EXPECT_EQ(marked(marks.index[0]), (std::vector<int32_t>{2}));
    EXPECT_EQ(marked(marks.interval[0]), (std::vector<int32_t>{}));
    EXPECT_EQ(marked(marks.interval[1]), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(marked(marks.interval[2]), (std::vector<int32_t>{1}));
    EXPECT_EQ(marked(marks.index[1]), (std::vector<int32_t>{}));

    // A progression: intervals between growing entries, lines at negative ones.
    type({"1 3 -5 ;", "-2 ;", "4 6 ;"});
    ASSERT_TRUE(set_grid_highlight(marks, io, space, "strghli ", redraw));
    EXPECT_EQ(marked(marks.interval[0]), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(marked(marks.index[0]), (std::vector<int32_t>{5}));
    EXPECT_EQ(marked(marks.index[1]), (std::vector<int32_t>{2}));
    EXPECT_EQ(marked(marks.interval[2]), (std::vector<int32_t>{4, 5}));

    ASSERT_TRUE(set_grid_highlight(marks, io, space, "clrghl  ", redraw));
    EXPECT_EQ(marks.index, highlight_marks{}.index);
    EXPECT_EQ(marks.interval, highlight_marks{}.interval);
    // One redraw for each of the three commands so far, the clearing one included.
    EXPECT_EQ(redraws, 3);

    // A failed read leaves the marks cleared and draws nothing.
    type({"2 1 1 2 3 2"});
    // Sets marks first, so that the empty marks after the failing command prove a clearing and not
    // merely an untouched start.
    ASSERT_TRUE(set_grid_highlight(marks, io, space, "strghl  ", redraw));
    type({"1 1 1 11 1 1"});
    EXPECT_FALSE(set_grid_highlight(marks, io, space, "strghl  ", redraw));
    EXPECT_EQ(marks.index, highlight_marks{}.index);
    EXPECT_EQ(redraws, 4);
}

struct meet_case {
    const char* name;
    // The bounds run in min and max pairs here, unlike the typed order of the command above.
    std::array<int32_t, 6> highlighted;  // imin imax jmin jmax kmin kmax of a strghl region; all 0: nothing
    std::array<int32_t, 6> record;       // the command's region
    std::array<int32_t, 3> counts;
    bool meets;
};

TEST(GridHighlightFilter, RegionsMeetTheHighlight) {
    const meet_case cases[] = {
        {"nothing highlighted: every region", {0, 0, 0, 0, 0, 0}, {3, 4, 3, 4, 3, 4}, {5, 5, 5}, true},
        {"plate node on the highlighted intervals", {1, 2, 3, 4, 1, 1}, {2, 2, 3, 3, 1, 1}, {5, 5, 1}, true},
        {"outside in j", {1, 2, 3, 4, 1, 1}, {2, 2, 5, 5, 1, 1}, {5, 5, 1}, false},
        {"face meets a block through it", {2, 2, 1, 3, 1, 2}, {1, 3, 2, 3, 1, 2}, {5, 5, 5}, true},
        {"face misses a block beside it", {2, 2, 1, 3, 1, 2}, {3, 4, 1, 3, 1, 2}, {5, 5, 5}, false},
        {"face meets its edge", {2, 2, 1, 3, 1, 2}, {2, 2, 3, 3, 1, 2}, {5, 5, 5}, true},
        {"line meets a crossing face", {2, 2, 3, 3, 1, 4}, {1, 4, 3, 3, 2, 2}, {5, 5, 5}, true},
        {"line misses a parallel line", {2, 2, 3, 3, 1, 4}, {3, 3, 3, 3, 1, 4}, {5, 5, 5}, false},
    };
    for (const meet_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& h = c.highlighted;
        highlight_marks highlighted;
        // Without a highlight the marks stay as constructed, and such marks must let every region
        // through.
        if (h[0] != 0) {
            highlighted =
                mark_progression_indices(std::array<int32_t, 2>{h[0], h[1]}, std::array<int32_t, 2>{h[2], h[3]},
                                         std::array<int32_t, 2>{h[4], h[5]}, c.counts);
        }
        // The same highlight is tested against many records in a listing, so the test must not
        // alter it; this copy is compared afterwards.
        const highlight_marks before = highlighted;
        const auto& r = c.record;
        const highlight_marks record =
            mark_progression_indices(std::array<int32_t, 2>{r[0], r[1]}, std::array<int32_t, 2>{r[2], r[3]},
                                     std::array<int32_t, 2>{r[4], r[5]}, c.counts);
        EXPECT_EQ(regions_intersect(highlighted, record, c.counts), c.meets);
        EXPECT_EQ(highlighted.index, before.index);
        EXPECT_EQ(highlighted.interval, before.interval);
    }
}

TEST(GridHighlightFilter, ProgressionMarksAndBoxTest) {
    // i list 1 -3 5: intervals 1, 2, 3, 4 and the line 3; j -2: the line 2.
    const highlight_marks m = mark_progression_indices(std::array<int32_t, 3>{1, -3, 5}, std::array<int32_t, 1>{-2},
                                                       std::array<int32_t, 2>{1, 2}, {5, 5, 5});
    EXPECT_EQ(marked(m.interval[0]), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(marked(m.index[0]), (std::vector<int32_t>{3}));
    EXPECT_EQ(marked(m.index[1]), (std::vector<int32_t>{2}));
    EXPECT_TRUE(box_meets_marks(m, {5, 5, 5}, {4, 5, 2, 2, 1, 1}));
    EXPECT_FALSE(box_meets_marks(m, {5, 5, 5}, {4, 5, 3, 5, 1, 1}));
    EXPECT_FALSE(box_meets_marks(m, {5, 5, 5}, {1, 5, 2, 2, 3, 5}));
}

}  // namespace
}  // namespace hf::part
