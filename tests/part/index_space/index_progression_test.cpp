// Index progressions: lists read with their defaults and refusals, repeats
// with offsets and exchanges (kept inside the index space), classification,
// expansion into counted region records with one history record, and the
// membership test of points, edges, faces and blocks.
#include "part/index_space/index_progression.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/index_space/region_readers.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

constexpr std::string_view progression_out_of_range = " error - index progression out of range";

// Returns the filled part of one direction's list, where d is 0 for i, 1 for j and 2 for k. Zeros
// inside it are breaks and are kept.
std::vector<int32_t> list_of(const index_progression& p, int d) {
    const auto& l = p.lists[static_cast<std::size_t>(d)];
    return {l.begin(), l.begin() + p.counts[static_cast<std::size_t>(d)]};
}

// The list is cleared before copying so that nothing from a longer earlier list stays behind the
// new count. The entries must fit, as the copy does not check the length.
void set_list(index_progression& p, int d, const std::vector<int32_t>& entries) {
    auto& l = p.lists[static_cast<std::size_t>(d)];
    l.fill(0);
    std::copy(entries.begin(), entries.end(), l.begin());
    p.counts[static_cast<std::size_t>(d)] = static_cast<int32_t>(entries.size());
}

// Gives each test its own work space, region lists and index space, with ten indices per
// direction. Typed lines go to the reader through the same kind of hook as at the console.
class IndexProgression : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        rewind_region_list(lists, 0);
        // The history table starts with one word that belongs to no record; records follow from
        // word 1, so a size of 1 means that none was written.
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
        set_counts(10, 10, 10);
        io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
            line = typed.empty() ? std::string("end") : typed.front();
            if (!typed.empty()) typed.pop_front();
            return 0;
        };
    }
    // Builds maps in which reduced index m is full index m, a single run without breaks. Tests
    // that need a break overwrite the map afterwards, keeping the counts set here.
    void set_counts(int32_t ni, int32_t nj, int32_t nk) {
        space.reduced_index_counts = {ni, nj, nk};
        for (std::size_t d = 0; d < 3; ++d) {
            space.reduced_index_maps[d] = {};
            for (int32_t m = 1; m <= space.reduced_index_counts[d]; ++m) {
                space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
            }
        }
    }
    region_list_context ctx() { return {ws, lists, space}; }
    int32_t read(std::vector<std::string> lines) {
        // assign drops lines left over from an earlier read that was refused before using them
        // all, so they cannot leak into the next case.
        typed.assign(lines.begin(), lines.end());
        return read_index_progression(io, space);
    }
    // Stores the progression in list 5 and reads the regions back.
    std::vector<region_bound_block> stored_regions() {
        int32_t count = -1;
        // The 0 before count is the number of regions already counted. Starting from 0 makes the
        // command write its history record; starting from 1 does not.
        EXPECT_EQ(store_region_command(ctx(), io, region_list::node_positions, 8, 0, count), progression_store_status::ok);
        std::vector<region_bound_block> regions;
        // Storing and reading use the same list, so it must be put back to its start before the
        // regions can be read from the first one on.
        rewind_region_list(lists, 5);
        for (;;) {
            // The flag is set again on every pass, so a call that leaves it alone ends the loop
            // instead of repeating it without end.
            int32_t end_flag = 1;
            EXPECT_EQ(next_region(ctx(), 5, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            region_bound_block r{};
            // The first six values are the bounds, the low i, j, k and then the high i, j, k.
            // Later values belong to the command and are left out of the comparison.
            std::copy_n(space.current_region.begin(), 6, r.begin());
            regions.push_back(r);
        }
        EXPECT_EQ(count, static_cast<int32_t>(regions.size()));
        return regions;
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    run::command_io io;
    std::deque<std::string> typed;
};

// Defaults are reduced positions, not full indices: the map 1 5 0 6 9 has its break at position 3,
// which gives 1 2 0 4 5. An unbroken direction gets its first and last position, 1 4 for k, and a
// direction with one index gets -1 1. A list holding just a zero counts as empty.
TEST_F(IndexProgression, EmptyListsTakeTheWholeDirectionBrokenAtBreaks) {
    set_counts(5, 1, 4);
    space.reduced_index_maps[0] = index_map{1, 5, 0, 6, 9};
    ASSERT_EQ(read({";", "0 ;", ";"}), progression_ready);
    EXPECT_EQ(list_of(space.progression, 0), (std::vector<int32_t>{1, 2, 0, 4, 5}));
    EXPECT_EQ(list_of(space.progression, 1), (std::vector<int32_t>{-1, 1}));
    EXPECT_EQ(list_of(space.progression, 2), (std::vector<int32_t>{1, 4}));
    // A progression made of defaults is also remembered, so that a later repeat can start from it.
    EXPECT_EQ(list_of(space.last_full_progression, 0), list_of(space.progression, 0));
    EXPECT_EQ(list_of(space.last_progression, 1), list_of(space.progression, 1));
}

struct read_case {
    std::string i_list;
    std::string j_list;
    int32_t status;
    std::vector<int32_t> i_entries;  // when the status is 0
};

// The status tells both direction and fault: 1 and 2 are order faults in i and j, 5 and 6 range
// faults in i and j. Order goes by magnitude, lets equal neighbours pass and looks across breaks,
// so -2 -2 4 is accepted while 1 -4 3 and 4 0 2 are refused.
TEST_F(IndexProgression, ReadsChecksRangeAndOrder) {
    const read_case cases[] = {
        {"1 3 5;", "2;", 0, {1, 3, 5}},
        {"1 3 0 5 7;", "2;", 0, {1, 3, 0, 5, 7}},
        {"1 0;", "2;", 0, {1}},            // the trailing zero is dropped
        {"-2 -2 4;", "2;", 0, {-2, -2, 4}},
        {"3 1;", "2;", 1, {}},             // out of order
        {"1 -4 3;", "2;", 1, {}},
        {"1 11;", "2;", 5, {}},            // beyond the i count
        {"1 2;", "-11;", 6, {}},
        {"1 2;", "4 0 2;", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.i_list + " / " + c.j_list);
        captured_output out;
        const int32_t status = read({c.i_list, c.j_list, "1;"});
        const std::string text = out.text();
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(list_of(space.progression, 0), c.i_entries);
            // Only this message is ruled out on success; other output would not fail the row.
            EXPECT_EQ(text.find(progression_out_of_range), std::string::npos);
        } else {
            EXPECT_NE(text.find(progression_out_of_range), std::string::npos) << text;
        }
    }
}

// All 309 entries are 1, which passes both the order and the range check, so the length is the
// only reason left to refuse. They arrive as 15 lines of 20 and a last line of 9.
TEST_F(IndexProgression, RefusesMoreEntriesThanAListHolds) {
    std::vector<std::string> lines;
    std::string line;
    for (int v = 1; v <= 309; ++v) {
        line += "1 ";
        if (v % 20 == 0) {
            lines.push_back(line);
            line.clear();
        }
    }
    lines.push_back(line + ";");
    captured_output out;
    EXPECT_EQ(read(lines), 1);
    EXPECT_NE(out.text().find(" error - list of numbers exceeds the maximum of"), std::string::npos) << out.text();
    // The count stops at the limit, so surplus entries are never counted as stored.
    EXPECT_EQ(space.progression.counts[0], max_progression_read_entries);
}

// With prefix + a repeat starts from the last progression, itself perhaps a repeat; with +o it
// starts from the last one read in full. The prefix stays in force for later reads until it is set
// again.
TEST_F(IndexProgression, RepeatsShiftOrExchangeTheLastProgression) {
    set_region_repeat_prefix(space, "+");
    ASSERT_EQ(read({"i 3"}), progression_ready);  // nothing read yet: empty lists
    EXPECT_EQ(count_progression_regions(space), 0);

    set_region_repeat_prefix(space, " ");
    ASSERT_EQ(read({"1 3;", "-5 0 -7;", "-2;"}), progression_ready);
    set_region_repeat_prefix(space, "+");
    // The offsets are taken in i, j, k order whatever the order of the letters: i moves by 1, j by
    // 0 and k by 2. An offset changes the magnitude and keeps the sign, so -2 becomes -4, and a
    // zero stays a break.
    ASSERT_EQ(read({"kji 1 0 2"}), progression_ready);
    EXPECT_EQ(list_of(space.progression, 0), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(list_of(space.progression, 1), (std::vector<int32_t>{-5, 0, -7}));
    EXPECT_EQ(list_of(space.progression, 2), (std::vector<int32_t>{-4}));
    // The word sij exchanges the i and j lists of the shifted progression, without adding any
    // offset.
    ASSERT_EQ(read({"sij"}), progression_ready);
    EXPECT_EQ(list_of(space.progression, 0), (std::vector<int32_t>{-5, 0, -7}));
    EXPECT_EQ(list_of(space.progression, 1), (std::vector<int32_t>{2, 4}));
    set_region_repeat_prefix(space, "+o");
    ASSERT_EQ(read({"i 1"}), progression_ready);
    // The last progression had -5 0 -7 in i at this point, so 2 4 can only come from the full one,
    // 1 3 moved by 1. That full progression itself stays unchanged.
    EXPECT_EQ(list_of(space.progression, 0), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(list_of(space.last_progression, 0), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(list_of(space.last_full_progression, 0), (std::vector<int32_t>{1, 3}));
}

TEST_F(IndexProgression, RefusesRepeatsThatLeaveTheIndexSpace) {
    set_counts(6, 3, 10);
    ASSERT_EQ(read({"1 5;", "-2;", "1 2;"}), progression_ready);
    set_region_repeat_prefix(space, "+");
    // With counts 6, 3 and 10, i 2 takes 5 to 7, i -1 takes 1 to 0, and j -2 takes -2 to 0, which
    // would read as a break. The exchange puts 5 into j, where the count is 3.
    const std::pair<std::string, int32_t> repeats[] = {{"i 2", 5}, {"i -1", 5}, {"j -2", 6}, {"sij", 6}};
    for (const auto& [word, status] : repeats) {
        SCOPED_TRACE(word);
        captured_output out;
        EXPECT_EQ(read({word}), status);
        EXPECT_NE(out.text().find(progression_out_of_range), std::string::npos) << out.text();
        // A refused repeat must not replace the remembered progression; each row here starts again
        // from the same lists.
        EXPECT_EQ(list_of(space.last_progression, 0), (std::vector<int32_t>{1, 5}));
    }
}

struct expansion_case {
    std::vector<int32_t> i, j, k;
    std::vector<region_bound_block> regions;
};

// Neighbouring positive entries form intervals, so 1 3 5 gives 1 to 3 and 3 to 5, and a negative
// entry gives a single index. Every i piece is combined with each j and k piece, i running
// fastest, and a break keeps 3 and 5 from being joined in 1 3 0 5 7.
TEST_F(IndexProgression, ExpandsIntoCountedRegionRecords) {
    const expansion_case cases[] = {
        {{-2}, {1, 4}, {1, 3}, {{2, 1, 1, 2, 4, 3}}},                        // one face
        {{1, 4}, {-2}, {-3}, {{1, 2, 3, 4, 2, 3}}},                          // one edge
        {{-1, 0, -4}, {-2}, {-3}, {{1, 2, 3, 1, 2, 3}, {4, 2, 3, 4, 2, 3}}},  // two points
        {{1, 3, 5}, {1, 2}, {2, 4}, {{1, 1, 2, 3, 2, 4}, {3, 1, 2, 5, 2, 4}}},  // two blocks
        {{1, 3, 0, 5, 7}, {-1, 0, -6}, {2, 4},                                // faces normal to j
         {{1, 1, 2, 3, 1, 4}, {5, 1, 2, 7, 1, 4}, {1, 6, 2, 3, 6, 4}, {5, 6, 2, 7, 6, 4}}},
        {{-1, -4}, {-2}, {-3}, {}},                                           // a point list must alternate
    };
    int expected_history_records = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.i));
        rewind_region_list(lists, -5);
        set_list(space.progression, 0, c.i);
        set_list(space.progression, 1, c.j);
        set_list(space.progression, 2, c.k);
        space.current_region[7] = 41;  // a command value copied into every record
        EXPECT_EQ(count_progression_regions(space), static_cast<int32_t>(c.regions.size()));
        EXPECT_EQ(stored_regions(), c.regions);
        // A command that yields no region still succeeds but adds no history record, so it is left
        // out of the expected number.
        if (!c.regions.empty()) {
            ++expected_history_records;
            EXPECT_EQ(space.current_region[7], 41);
        }
        EXPECT_EQ(list_of(space.progression, 0), c.i);  // the lists are left as read
    }
    // One progression record a command: length 6 + the entry counts.
    const auto table = ws.array(run::ws_slot::part_history);
    int records = 0;
    // Each record begins with its own length, which leads to the next one. The first row has five
    // entries, so its record is 6 + 5 = 11 words long and the next starts at word 12.
    for (std::size_t w = 1; w < table.size(); w += static_cast<std::size_t>(table[w])) {
        // A length of zero would keep the walk on the same word for ever, so the test stops here
        // instead.
        ASSERT_GT(table[w], 0);
        EXPECT_EQ(table[w + 2], static_cast<int32_t>(history_kind::progression));
        ++records;
    }
    EXPECT_EQ(records, expected_history_records);
}

// The lists make one block, and the count carries on from the 1 passed in, so it comes back as 2.
TEST_F(IndexProgression, FirstRecordCountOneWritesNoHistory) {
    set_list(space.progression, 0, {1, 2});
    set_list(space.progression, 1, {1, 2});
    set_list(space.progression, 2, {1, 2});
    int32_t count = 0;
    ASSERT_EQ(store_region_command(ctx(), io, region_list::edge_loads, 7, 1, count), progression_store_status::ok);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ws.array(run::ws_slot::part_history).size(), 1U);
}

// The kind follows from how many directions have an interval: none is a point, one an edge, two a
// face, three a block. A list can be of two kinds at once: -1 1 3 holds a single index and an
// interval, hence face and block. Lone positive entries form neither, so 1, 1, 1 sets no flag.
TEST(ClassifyProgression, SetsTheFlagsOfEachShape) {
    struct classify_case {
        std::vector<int32_t> i, j, k;
        bool point, edge, face, block;
    };
    const classify_case cases[] = {
        {{-1, 0, -4}, {-2}, {-3}, true, false, false, false},
        {{1, 4}, {-2}, {-3}, false, true, false, false},
        {{-2}, {1, 4}, {1, 3}, false, false, true, false},
        {{1, 3}, {1, 4}, {1, 3}, false, false, false, true},
        {{-1, 3}, {1, 4}, {1, 3}, false, false, true, false},
        {{-1, 1, 3}, {1, 4}, {1, 3}, false, false, true, true},
        {{1}, {1}, {1}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.i));
        index_progression p;
        set_list(p, 0, c.i);
        set_list(p, 1, c.j);
        set_list(p, 2, c.k);
        const progression_kind kind = classify_progression(p);
        EXPECT_EQ(kind.point, c.point);
        EXPECT_EQ(kind.edge, c.edge);
        EXPECT_EQ(kind.face, c.face);
        EXPECT_EQ(kind.block, c.block);
    }
    EXPECT_TRUE(classify_region_dimension({2, 2, 2, 2, 2, 2}).point);
    EXPECT_TRUE(classify_region_dimension({1, 2, 2, 4, 2, 2}).edge);
    EXPECT_TRUE(classify_region_dimension({1, 1, 2, 4, 3, 2}).face);
    EXPECT_TRUE(classify_region_dimension({1, 1, 1, 4, 3, 2}).block);
}

// An entity starts at i, j, k and reaches di, dj, dk further. Against a negative entry it must lie
// on that index with no extent; against an interval both ends must fit, so a segment from 4 to 5
// falls outside 1 4. The cell from 4 to 5 passes for 1 3 0 4 6, as the second run holds it.
TEST(EntityInProgression, AnswersForPointsEdgesFacesAndBlocks) {
    struct entity_case {
        int32_t kind, i, j, k, di, dj, dk;
        std::vector<int32_t> il, jl, kl;
        int32_t expected;
    };
    const entity_case cases[] = {
        {1, 4, 2, 3, 0, 0, 0, {-1, 0, -4}, {-2}, {-3}, 1},
        {1, 2, 2, 3, 0, 0, 0, {-1, 0, -4}, {-2}, {-3}, 0},
        {1, 4, 2, 3, 1, 0, 0, {-1, 0, -4}, {-2}, {-3}, 0},  // a point has no extent
        {2, 2, 2, 3, 1, 0, 0, {1, 4}, {-2}, {-3}, 1},       // an edge segment inside 1..4
        {2, 4, 2, 3, 1, 0, 0, {1, 4}, {-2}, {-3}, 0},       // beyond the interval
        {2, 2, 2, 3, 0, 1, 0, {1, 4}, {-2}, {-3}, 0},       // extent across a single index
        {2, 2, 2, 3, 1, 0, 0, {}, {-2}, {-3}, 1},           // an empty list accepts
        {3, 2, 1, 1, 0, 1, 1, {-2, 2}, {1, 4}, {1, 3}, 1},  // a face cell on i = 2
        {3, 1, 1, 1, 1, 1, 0, {-2, 2}, {1, 4}, {1, 3}, 0},  // not on i = 2
        {3, 1, 1, 1, 1, 1, 1, {1, 3}, {1, 4}, {1, 3}, 1},   // a block cell
        {3, 3, 1, 1, 1, 1, 1, {1, 3}, {1, 4}, {1, 3}, 0},
        {3, 4, 1, 1, 1, 1, 1, {1, 3, 0, 4, 6}, {1, 4}, {1, 3}, 1},
        {3, 1, 1, 1, 1, 1, 1, {-1, 3}, {1, 4}, {1, 3}, 0},  // a negative run with extent everywhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at " << c.i << "," << c.j << "," << c.k);
        EXPECT_EQ(entity_in_progression(c.kind, c.i, c.j, c.k, c.di, c.dj, c.dk, c.il, c.jl, c.kl), c.expected);
    }
    // The two-dimensional form follows the same rules without k: the segment from 1 to 2 lies on j
    // = 2 in the first call and off it, at j = 3, in the second.
    const std::vector<int32_t> i_list{1, 4}, j_list{-2};
    EXPECT_EQ(entity_in_progression_2d(2, 1, 2, 1, 0, i_list, j_list), 1);
    EXPECT_EQ(entity_in_progression_2d(2, 1, 3, 1, 0, i_list, j_list), 0);
}

}  // namespace
}  // namespace hf::part
