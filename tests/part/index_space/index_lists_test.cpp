// Part index lists: the checks and renumbering of one list with their exact
// messages, standard and interval modes, quadratic numbering, and whole part
// commands read from command text with their coordinate lists and limits.
#include "part/index_space/index_lists.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using run::testing_support::command_run;

// Lines typed at the console, answered in turn, then "end"; the prompts are kept.
class typed_run {
public:
    // The hook captures this and takes one line from the queue per request, noting the prompt
    // first, so prompts ends up with one entry for each line the reader asked for, in order.
    explicit typed_run(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {
        io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
            prompts.emplace_back(prompt);
            // Calling front() or pop_front() on an empty deque is undefined, so both are guarded.
            // A reader that asks for more than the test supplied gets "end" each time, and the
            // surplus request still shows up in prompts.
            line = lines_.empty() ? std::string("end") : lines_.front();
            if (!lines_.empty()) lines_.pop_front();
            return 0;
        };
    }
    // A copied hook would still point at the first object and would take lines from, and record
    // prompts in, that object instead of the copy.
    typed_run(const typed_run&) = delete;
    typed_run& operator=(const typed_run&) = delete;

    run::command_io io;
    std::vector<std::string> prompts;

private:
    std::deque<std::string> lines_;
};

// Called after a list reader to show where it stopped: if it took too little or too much text, the
// next word differs. Keywords come back padded with blanks to eight characters, so "after"
// compares as "after" plus three blanks.
std::string next_keyword(run::command_io& io) {
    std::string keyword;
    return run::read_keyword(io, " block>", keyword) == 0 ? keyword : std::string("<none>");
}

// Only the first count(d) entries belong to the list. A zero among them is a break between blocks
// and is kept in the result.
std::vector<int32_t> map_entries(const part_index_space& space, index_direction d) {
    const index_map& m = space.map(d);
    return {m.begin(), m.begin() + space.count(d)};
}

// A line ends after each multiple of 20, so a long list spreads over several lines: 1 to 103 gives
// five lines of 20 numbers and a last one of 3. This also takes the reader across line ends within
// one list.
std::string numbers_text(int first, int n) {
    std::string text;
    for (int v = first; v < first + n; ++v) text += std::to_string(v) + (v % 20 == 0 ? "\n" : " ");
    return text;
}

// One row of the table. When message is set, only the status and the printed text are compared, so
// map and full_count can stay empty and 0.
struct normalise_case {
    std::vector<int32_t> list;
    int32_t element_order;
    std::vector<int32_t> map;  // the result when message is empty
    int32_t full_count;
    index_list_status status;
    std::string_view message;
};

// The map starts at full index 1 whatever the first entry is, and each interval adds its length
// times the element order. At order 1, 3 7 becomes 1 5, as 7 - 3 = 4; at order 2, 1 5 9 becomes 1
// 9 17.
TEST(NormaliseIndexList, CompactsRenumbersAndRefusesEmptyOrNullBlocks) {
    using enum index_list_status;
    // Crossing a break moves the full index on by twice the element order: in 1 5 0 6 9 the 6
    // lands on 5 + 2 = 7, and for -1 0 4 6 at order 2 the 4 lands on 1 + 4 = 5. A lone positive
    // entry is a null interval when other blocks exist, but a list of just one index is accepted
    // and becomes -1.
    const normalise_case cases[] = {
        {{1, 5, 9}, 1, {1, 5, 9}, 9, ok, ""},
        {{3, 7}, 1, {1, 5}, 5, ok, ""},
        {{1, 5, 0, 6, 9}, 1, {1, 5, 0, 7, 10}, 10, ok, ""},      // a break takes one full index
        {{1, 5, 9}, 2, {1, 9, 17}, 17, ok, ""},                  // quadratic
        {{0, 0, 1, 4}, 1, {1, 4}, 4, ok, ""},                    // leading zeros dropped
        {{1, 4, 0, 0, 6, 8}, 1, {1, 4, 0, 6, 8}, 8, ok, ""},     // zero run collapsed
        {{4, 6, 0, 0}, 1, {1, 3}, 3, ok, ""},                    // trailing zeros dropped
        {{-1, 0, 4, 6}, 1, {-1, 0, 3, 5}, 5, ok, ""},            // a negative lone entry is kept
        {{-1, 0, 4, 6}, 2, {-1, 0, 5, 9}, 9, ok, ""},
        {{1, 5, 0, -7}, 1, {1, 5, 0, -7}, 7, ok, ""},
        {{-3, -8}, 1, {-1, -6}, 6, ok, ""},                      // signs carried into the map
        {{1}, 1, {-1}, 1, ok, ""},                               // one index has no intervals
        {{0, 0, 7, 0}, 2, {-1}, 1, ok, ""},
        {{}, 1, {}, 0, empty, " error - index sequence is empty"},
        {{0, 0, 0}, 1, {}, 0, empty, " error - index sequence is empty"},
        {{1, 0, 4, 6}, 1, {}, 0, null_interval, " error - null interval in index progression"},
        {{1, 5, 0, 7}, 1, {}, 0, null_interval, " error - null interval in index progression"},
        {{1, 5, 0, 8, 0, 10, 12}, 1, {}, 0, null_interval, " error - null interval in index progression"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list) + " order " + std::to_string(c.element_order));
        typed_run run({});
        captured_output out;
        index_map list;
        list.fill(77);  // stale entries, cleared past the new count
        std::copy(c.list.begin(), c.list.end(), list.begin());
        auto count = static_cast<int32_t>(c.list.size());
        // A starting value that no row expects, so a call that succeeds without setting full_count
        // is caught.
        int32_t full_count = -5;
        EXPECT_EQ(normalise_index_list(run.io, count, full_count, list, c.element_order), c.status);
        if (c.message.empty()) {
            // count goes in as the typed length and comes back as the compacted one: 0 0 1 4
            // enters with 4 and leaves with 2.
            EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + count), c.map);
            EXPECT_EQ(full_count, c.full_count);
            for (auto m = static_cast<std::size_t>(count); m < list.size(); ++m) ASSERT_EQ(list[m], 0) << m;
            EXPECT_EQ(out.text(), "");
        } else {
            // The newline is part of the search, so a message with extra words at its end would
            // not match.
            EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
        }
    }
}

// result is compared only when message is empty; for a refused list the row checks the status and
// the text, not what is left in the list.
struct check_case {
    std::vector<int32_t> list;
    run::part_index_mode mode;
    std::vector<int32_t> result;
    index_list_status status;
    std::string_view message;
};

// Standard mode leaves the list as it is and wants magnitudes to rise strictly, so 1 -1 is refused
// because both have magnitude 1. Interval mode starts at 1 and adds up the lengths: 4 4 gives 1,
// 5, 9, and no intervals give the single position 1.
TEST(CheckIndexList, OrdersStandardListsAndTurnsIntervalsIntoPositions) {
    using enum index_list_status;
    using run::part_index_mode;
    // Both limit rows miss by one: 1000000001 is typed directly, and the intervals 600000000 and
    // 400000000 end at 1 + 1000000000. Intervals must be positive, so 0 and -1 are refused even
    // where the sum would be in range.
    const check_case cases[] = {
        {{1, 5, 9}, part_index_mode::standard, {1, 5, 9}, ok, ""},
        {{1, 5, 0, -7}, part_index_mode::standard, {1, 5, 0, -7}, ok, ""},  // zeros not compared
        {{1, 5, 3}, part_index_mode::standard, {}, bad_list, " error - reduced index list out of order"},
        {{1, -1}, part_index_mode::standard, {}, bad_list, " error - reduced index list out of order"},
        {{1, 1'000'000'001}, part_index_mode::standard, {}, bad_list,
         " error - index exceeds the maximum of 1000000000"},
        {{4, 4}, part_index_mode::interval, {1, 5, 9}, ok, ""},
        {{2}, part_index_mode::interval, {1, 3}, ok, ""},
        {{}, part_index_mode::interval, {1}, ok, ""},
        {{0}, part_index_mode::interval, {}, bad_list, " error - illegal reduced index interval"},
        {{4, -1}, part_index_mode::interval, {}, bad_list, " error - illegal reduced index interval"},
        {{600'000'000, 400'000'000}, part_index_mode::interval, {}, bad_list,
         " error - index exceeds the maximum of 1000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        typed_run run({});
        captured_output out;
        index_map list{};
        std::copy(c.list.begin(), c.list.end(), list.begin());
        auto count = static_cast<int32_t>(c.list.size());
        EXPECT_EQ(check_index_list(run.io, list, count, c.mode), c.status);
        if (c.message.empty()) {
            // In interval mode count comes back one larger than it went in, since n intervals have
            // n + 1 end positions.
            EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + count), c.result);
            EXPECT_EQ(out.text(), "");
        } else {
            EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
        }
    }
}

// Three intervals need four positions and the list has room for three, so the call must refuse and
// leave both count and entries as they were, with no partly converted list.
TEST(CheckIndexList, RefusesIntervalsWhosePositionsDoNotFit) {
    typed_run run({});
    captured_output out;
    // The limit comes from the list handed in, so a three-entry array tests it with little data;
    // the message prints that 3 right-aligned in three columns.
    std::array<int32_t, 3> list{1, 1, 1};
    int32_t count = 3;
    // The local variable run does not hide the namespace here, because a name before :: is looked
    // up only among namespaces and types.
    EXPECT_EQ(check_index_list(run.io, list, count, run::part_index_mode::interval), index_list_status::too_many);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_NE(out.text().find(" error - too many reduced indices - must not exceed   3\n"), std::string::npos);
}

// The count is the caller's claim about how much of the list is filled. Here it says 4 for three
// entries, and trusting it would mean reading past the end of the array.
TEST(NormaliseIndexList, RefusesACountPastItsList) {
    typed_run run({});
    captured_output out;
    std::array<int32_t, 3> list{1, 2, 3};
    int32_t count = 4;
    int32_t full_count = 0;
    EXPECT_EQ(normalise_index_list(run.io, count, full_count, list, 1), index_list_status::too_many);
    EXPECT_EQ(list, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_NE(out.text().find(" error - too many reduced indices - must not exceed   3\n"), std::string::npos);
}

// The command holds three index lists and then three coordinate lists, each ended by a semicolon,
// except that the word n stands in for a whole list and needs none. A coordinate list has one
// number per map entry, breaks included: k has four entries, -1 0 3 5, and so four coordinates.
TEST(ReadPartIndexLists, ReadsABlockWithCoordinateListsAndWords) {
    command_run run("1 5 9; 3 7; -1 0 2 4;\n0 1 2; n -2.5 0 1 4.5; after");
    captured_output out;
    part_index_space space;
    space.reduced_index_maps[0].fill(9);  // a previous part's maps, cleared in full
    space.reduced_index_coordinates[1].fill(3.0f);
    std::array<int32_t, 3> full{};
    ASSERT_EQ(read_part_index_lists(run.io, space, 3, full, {}), index_list_status::ok);
    EXPECT_EQ(full, (std::array<int32_t, 3>{9, 5, 5}));
    EXPECT_EQ(space.reduced_index_counts, (std::array<int32_t, 3>{3, 2, 4}));
    EXPECT_EQ(map_entries(space, index_direction::i), (std::vector<int32_t>{1, 5, 9}));
    EXPECT_EQ(map_entries(space, index_direction::j), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(map_entries(space, index_direction::k), (std::vector<int32_t>{-1, 0, 3, 5}));
    for (std::size_t m = 3; m < 103; ++m) ASSERT_EQ(space.reduced_index_maps[0][m], 0) << m;
    EXPECT_EQ(space.coordinate_list_flags, (std::array<int32_t, 3>{1, 0, 1}));
    EXPECT_EQ(space.reduced_index_coordinates[0][2], 2.0f);
    // The j direction was given n, so its flag is 0 and the 3.0 left from before must be gone.
    EXPECT_EQ(space.reduced_index_coordinates[1][0], 0.0f);
    EXPECT_EQ(space.reduced_index_coordinates[2][0], -2.5f);
    EXPECT_EQ(space.reduced_index_coordinates[2][3], 4.5f);
    EXPECT_EQ(next_keyword(run.io), "after   ");
    EXPECT_EQ(out.text(), "");
}

// With two dimensions only i and j lists are read, two of indices and two of coordinates. The k
// direction is filled in without input: one index, stored as -1, with coordinate 0 and its flag
// set to 1.
TEST(ReadPartIndexLists, PlateHasOneNegativeKIndexAndAZeroKCoordinate) {
    command_run run("1 3; 1 2 4; 0 1; 0 1 2; after");
    part_index_space space;
    space.reduced_index_coordinates[2].fill(8.0f);
    std::array<int32_t, 3> full{-7, -7, -7};
    ASSERT_EQ(read_part_index_lists(run.io, space, 2, full, {}), index_list_status::ok);
    EXPECT_EQ(full, (std::array<int32_t, 3>{3, 4, -7}));  // k is not set here
    EXPECT_EQ(space.reduced_index_counts, (std::array<int32_t, 3>{2, 3, 1}));
    EXPECT_EQ(space.reduced_index_maps[2][0], -1);
    EXPECT_EQ(space.coordinate_list_flags, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(space.reduced_index_coordinates[2][0], 0.0f);
    EXPECT_EQ(next_keyword(run.io), "after   ");
}

// Intervals are turned into positions first and stretched for the element order afterwards: 3 1
// becomes 1 4 5 and then 1 7 9, as the lengths 3 and 1 double to 6 and 2.
TEST(ReadPartIndexLists, IntervalModeAndQuadraticElements) {
    command_run run("4 4; 2; 3 1; n n n after");
    part_index_space space;
    std::array<int32_t, 3> full{};
    const index_list_settings settings{.mode = run::part_index_mode::interval, .element_order = 2};
    ASSERT_EQ(read_part_index_lists(run.io, space, 3, full, settings), index_list_status::ok);
    EXPECT_EQ(map_entries(space, index_direction::i), (std::vector<int32_t>{1, 9, 17}));
    EXPECT_EQ(map_entries(space, index_direction::j), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(map_entries(space, index_direction::k), (std::vector<int32_t>{1, 7, 9}));
    EXPECT_EQ(full, (std::array<int32_t, 3>{17, 5, 9}));
    EXPECT_EQ(space.coordinate_list_flags, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(next_keyword(run.io), "after   ");
}

// The limit counts indices, not typed numbers, so 103 entries pass in standard mode but fail in
// interval mode. There the sum of 1 to 103 is only 5356, far below the index maximum, so the count
// alone causes the refusal.
TEST(ReadPartIndexLists, TakesAtMost103IndicesPerDirection) {
    {
        command_run run(numbers_text(1, 103) + "; 1 2; 1 2; n n n after");
        part_index_space space;
        std::array<int32_t, 3> full{};
        ASSERT_EQ(read_part_index_lists(run.io, space, 3, full, {}), index_list_status::ok);
        EXPECT_EQ(space.reduced_index_counts[0], 103);
        EXPECT_EQ(space.reduced_index_maps[0][102], 103);
        EXPECT_EQ(full[0], 103);
    }
    const struct {
        std::string text;
        run::part_index_mode mode;
        std::string_view message;
    } cases[] = {
        {numbers_text(1, 104) + ";", run::part_index_mode::standard,
         " error - too many i indices - must not exceed 103\n"},
        {"1 2; " + numbers_text(1, 110) + ";", run::part_index_mode::standard,
         " error - too many j indices - must not exceed 103\n"},
        // 103 intervals would make 104 indices.
        {"1; 1; " + numbers_text(1, 103) + ";",
         run::part_index_mode::interval, " error - too many k indices - must not exceed 103\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        command_run run(c.text);
        captured_output out;
        part_index_space space;
        std::array<int32_t, 3> full{};
        EXPECT_EQ(read_part_index_lists(run.io, space, 3, full, {.mode = c.mode}), index_list_status::too_many);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        // A refused command is counted as one error, even though the rest of its text is left
        // unread or unusable.
        EXPECT_EQ(run.io.messages.error_count, 1);
        // Code that walks a map up to its count relies on this limit, so it must hold after a
        // refusal too.
        for (const auto count : space.reduced_index_counts) EXPECT_LE(count, 103);
    }
}

// Each row fails at a different stage, and the lists ahead of the faulty one are valid so that the
// reader gets that far. For instance, 0 1 2 is a sound coordinate list in itself but has three
// numbers for two i indices.
TEST(ReadPartIndexLists, RefusesBadListsWithTheirMessages) {
    const struct {
        std::string_view text;
        index_list_status status;
        std::string_view message;
    } cases[] = {
        {"1 5 3;", index_list_status::bad_list, " error - reduced index list out of order\n"},
        {"1 2; 0 0;", index_list_status::empty, " error - index sequence is empty\n"},
        {"1 2; 1 2; ;", index_list_status::empty, " error - index sequence is empty\n"},
        {"1 0 4 6;", index_list_status::null_interval, " error - null interval in index progression\n"},
        {"1 2; 1 2; 1 2; 0 1 2;", index_list_status::bad_list,
         " error - number of i coordinates must equal the number of i indices\n"},
        {"1 2; 1 x;", index_list_status::input_failed, ""},
        // Not the word for no list: its numbers would fill the next list.
        {"1 2; 1 2; 1 2; 0 1; inf 1; 0 1;", index_list_status::bad_list, " error - inf is not a finite number\n"},
        {"1 2; 1 2; 1 2; nan 1; 0 1; 0 1;", index_list_status::bad_list, " error - nan is not a finite number\n"},
        {"1 2; 1 2; 1 2; 0 1; 0 1; 0 -inf;", index_list_status::input_failed, " error - -inf is not a finite number\n"},
        // Beyond the 32-bit range: told the coordinates' own limit, as 1e20 is,
        // each as typed.
        {"1 2; 1 2; 1 2; 0 1e39; 0 1; 0 1;", index_list_status::input_failed,
         " error - coordinate 1e39 must be below 3.16E+18 in magnitude\n"},
        {"1 2; 1 2; 1 2; 0 1; 0 1; 0 1e20;", index_list_status::input_failed,
         " error - coordinate 1e20 must be below 3.16E+18 in magnitude\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        captured_output out;
        part_index_space space;
        std::array<int32_t, 3> full{};
        EXPECT_EQ(read_part_index_lists(run.io, space, 3, full, {}), c.status);
        // An empty message is found in any text, so the row with 1 x checks just the status and
        // the error count.
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(run.io.messages.error_count, 1);
    }
}

// A value past the limit that was not typed (an expression's, a
// parameter's) is told in the fewest digits that read back as its real,
// never rounded to another number.
TEST(RefuseUndefinedCoordinate, ShowsTheRealInDigitsThatReadBackAsIt) {
    // The limit is exclusive and applies to the magnitude: -3.16e18 is refused itself, while
    // 3.15e18 passes further down. The first value is the largest finite float.
    const struct {
        float value;
        std::string_view message;
    } cases[] = {
        {3.4028235e38f, " error - coordinate 3.4028235E+38 must be below 3.16E+18 in magnitude\n"},
        {-3.16e18f, " error - coordinate -3.16E+18 must be below 3.16E+18 in magnitude\n"},
        {1e20f, " error - coordinate 1E+20 must be below 3.16E+18 in magnitude\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        command_run run("");
        captured_output out;
        EXPECT_TRUE(refuse_undefined_coordinate(run.io, c.value));
        EXPECT_TRUE(out.text().starts_with(c.message)) << out.text();
    }
    command_run run("");
    captured_output out;
    EXPECT_FALSE(refuse_undefined_coordinate(run.io, 3.15e18f));
    EXPECT_EQ(out.text(), "");
}

// Seven lines are typed and seven prompts expected. The i list is split over two lines to bring
// out the prompt for a following item, and the other lists fit on one line each, so they show just
// their first prompt.
TEST(ReadPartIndexLists, PromptsByDirectionAndCoordinateKind) {
    const struct {
        part_coordinate_kind kind;
        std::vector<std::string> coordinate_prompts;
    } cases[] = {
        {part_coordinate_kind::cartesian, {" x-coordinate:", " y-coordinate:", " z-coordinate:"}},
        {part_coordinate_kind::cylindrical,
         {" radial-coordinate:", " theta angular-coordinate:", " z-coordinate:"}},
        {part_coordinate_kind::spherical,
         {" radial-coordinate:", " theta angular-coordinate:", " phi angular-coordinate:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate_prompts[0]);
        typed_run run({"1", "2;", "1 2;", "1 2;", "0 1;", "0 1;", "0 1;"});
        part_index_space space;
        std::array<int32_t, 3> full{};
        ASSERT_EQ(read_part_index_lists(run.io, space, 3, full, {.coordinate_kind = c.kind}), index_list_status::ok);
        // A new line is asked for with the prompt of the item it should hold.
        std::vector<std::string> expected{" first i-index:", " ; or next i-index:", " first j-index:",
                                          " first k-index:"};
        expected.insert(expected.end(), c.coordinate_prompts.begin(), c.coordinate_prompts.end());
        // Comparing the whole vector also catches a surplus request for input, which would add a
        // prompt at the end.
        EXPECT_EQ(run.prompts, expected);
        EXPECT_EQ(space.coordinate_list_flags, (std::array<int32_t, 3>{1, 1, 1}));
    }
}

}  // namespace
}  // namespace hf::part
