// Region readers and index conversions: regions typed in full, repeated with
// "+" and "+o" offsets and exchanges, index triples and reduced cells, the
// out-of-range refusals with their messages, and the lookups between reduced
// and full indices.
#include "part/index_space/region_readers.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Tests look for this text with find rather than comparing whole output, so other words printed
// around the message do not matter.
constexpr std::string_view function_index_out_of_range = " error - function index is out of range";

// Lines typed at the console, answered in turn, then "end".
class typed_lines {
public:
    // The hook holds a pointer to this object and reads the queue at each call, so lines added
    // after construction are still served. Once the queue is empty every further read gets "end",
    // which keeps a reader that asks for too much from waiting on a console.
    explicit typed_lines(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {
        io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
            line = lines_.empty() ? std::string("end") : lines_.front();
            if (!lines_.empty()) lines_.pop_front();
            return 0;
        };
    }
    // A copy would carry a hook still bound to the source object's queue, so copying is refused.
    // Declaring this also leaves the class without an implicit move.
    typed_lines(const typed_lines&) = delete;
    typed_lines& operator=(const typed_lines&) = delete;
    void add(std::string line) { lines_.push_back(std::move(line)); }

    run::command_io io;

private:
    std::deque<std::string> lines_;
};

// Builds a space whose reduced index m stands for full index 2m - 1 in each direction. With a
// count of 3 the map begins 1, 3, 5, so the even full indices fall between reduced nodes. The
// tests of the conversions and lookups rest on this spacing.
part_index_space space_with_counts(int32_t ni, int32_t nj, int32_t nk) {
    part_index_space space;
    space.reduced_index_counts = {ni, nj, nk};
    for (int d = 0; d < 3; ++d) {
        for (int32_t m = 1; m <= space.reduced_index_counts[static_cast<std::size_t>(d)]; ++m) {
            space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(m - 1)] = 2 * m - 1;
        }
    }
    return space;
}

struct region_case {
    std::string typed;
    int32_t no_sort;
    region_bound_block bounds;  // when ok
    bool ok;
};

// A zero typed for a low bound becomes 1 and a zero for a high bound becomes the count of that
// direction, here 10, 6 and 4. With no_sort at 0 each direction is put in order on its own, so i
// typed as 3 and 2 gives 2..3. The refusals come from 11 above 10, 5 above 4, and -1 below 1.
TEST(ReadRegion, AppliesDefaultsOrderAndRange) {
    const region_case cases[] = {
        {"0 0 0 0 0 0", 0, {1, 1, 1, 10, 6, 4}, true},  // the whole part
        {"3 1 1 2 4 4", 0, {2, 1, 1, 3, 4, 4}, true},  // ordered
        {"3 1 1 2 4 4", 1, {3, 1, 1, 2, 4, 4}, true},  // kept as typed
        {"11 1 1 2 4 3", 0, {}, false},
        {"1 1 1 2 4 5", 0, {}, false},
        {"-1 1 1 2 4 3", 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typed_lines run({c.typed});
        // A new space for each case keeps the remembered regions at their initial values, which
        // the refusal branch below relies on.
        part_index_space space = space_with_counts(10, 6, 4);
        captured_output out;
        const int32_t status = read_region(run.io, space, c.no_sort);
        const std::string text = out.text();
        if (c.ok) {
            ASSERT_EQ(status, 0);
            EXPECT_EQ(space.region_bounds, c.bounds);
            EXPECT_EQ(space.last_region_bounds, c.bounds);
            EXPECT_EQ(space.last_full_region_bounds, c.bounds);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(text.find(function_index_out_of_range), std::string::npos) << text;
            // A refused region must not become the base of a later repeat.
            EXPECT_EQ(space.last_region_bounds, region_bound_block{});
        }
    }
}

// The prefix stays in force over several reads. "+" offsets the last region, so two times "i 2"
// moves i from 2..4 to 4..6 and then 6..8. "+o" offsets the region typed in full, which brings i
// back to 4..6. That result is then the last region, from which the later "+" repeat starts.
TEST(ReadRegion, RepeatsTheLastRegionOrTheOneTypedInFull) {
    typed_lines run({"2 2 1 4 4 1"});
    part_index_space space = space_with_counts(10, 6, 3);
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    set_region_repeat_prefix(space, "+");
    run.add("i 2");
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{4, 2, 1, 6, 4, 1}));
    run.add("i 2");
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{6, 2, 1, 8, 4, 1}));
    set_region_repeat_prefix(space, "+o");
    run.add("i 2");
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{4, 2, 1, 6, 4, 1}));
    // Repeats leave the fully typed region alone, otherwise successive "+o" offsets would add up.
    EXPECT_EQ(space.last_full_region_bounds, (region_bound_block{2, 2, 1, 4, 4, 1}));
    // Two offsets in the order i, j; a word that names nothing repeats the base.
    set_region_repeat_prefix(space, "+");
    run.add("ji 1 -1");
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    // The first number goes to i although j was typed first: i 4..6 plus 1 gives 5..7, and j 2..4
    // minus 1 gives 1..3.
    EXPECT_EQ(space.region_bounds, (region_bound_block{5, 1, 1, 7, 3, 1}));
    run.add("xyz");
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{5, 1, 1, 7, 3, 1}));
}

// "sij" swaps both the low and the high bounds of i and j: 1..4 and 2..5 become 2..5 and 1..4,
// while k keeps 3..6. Equal counts in the three directions keep the exchanged region in range.
TEST(ReadRegion, ExchangesDirectionsInsideTheIndexSpace) {
    typed_lines run({"1 2 3 4 5 6", "sij"});
    part_index_space space = space_with_counts(10, 10, 10);
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    set_region_repeat_prefix(space, "+");
    ASSERT_EQ(read_region(run.io, space, 0), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{2, 1, 3, 5, 4, 6}));
    EXPECT_EQ(space.last_region_bounds, (region_bound_block{2, 1, 3, 5, 4, 6}));
}

// Each repeat breaks one limit of the 10 x 4 x 2 space. "i -1" takes the low i to 0, "j 3" takes
// the high j to 7, and the k offset takes the high k to 3. The exchanges move the i bound 5 into
// j, which ends at 4, or into k, which ends at 2.
TEST(ReadRegion, RefusesOffsetsAndExchangesThatLeaveTheIndexSpace) {
    const std::string repeats[] = {"i -1", "j 3", "ijk 0 0 1", "sij", "ski"};
    for (const auto& typed : repeats) {
        SCOPED_TRACE(typed);
        typed_lines run({"1 1 1 5 4 2", typed});
        part_index_space space = space_with_counts(10, 4, 2);
        ASSERT_EQ(read_region(run.io, space, 0), 0);
        set_region_repeat_prefix(space, "+");
        captured_output out;
        EXPECT_EQ(read_region(run.io, space, 0), 1);
        EXPECT_NE(out.text().find(function_index_out_of_range), std::string::npos) << out.text();
        EXPECT_EQ(space.last_region_bounds, (region_bound_block{1, 1, 1, 5, 4, 2}));
        // The current bounds also keep the base, so the refused offset or exchange does not show
        // in the space.
        EXPECT_EQ(space.region_bounds, (region_bound_block{1, 1, 1, 5, 4, 2}));
    }
}

// With no earlier region the base is still empty. Its zeros are not widened to the whole part as
// typed zeros are, so the repeat fails.
TEST(ReadRegion, RepeatBeforeAnyRegionIsRefused) {
    typed_lines run({"x"});
    part_index_space space = space_with_counts(4, 4, 4);
    set_region_repeat_prefix(space, "+");
    captured_output out;
    EXPECT_EQ(read_region(run.io, space, 0), 1);
    EXPECT_NE(out.text().find(function_index_out_of_range), std::string::npos);
}

// A nonzero index gives equal low and high bounds, while 0 gives 1 up to the count, so "2 0 3"
// covers j 1..5 at i = 2, k = 3. The second line is read against a space with only 4 indices in j,
// where 5 is refused.
TEST(ReadIndexTriple, ZeroMeansTheWholeDirection) {
    typed_lines run({"2 0 3", "1 5 1"});
    part_index_space space = space_with_counts(4, 5, 3);
    ASSERT_EQ(read_index_triple(run.io, space), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{2, 1, 3, 2, 5, 3}));
    part_index_space narrow = space_with_counts(4, 4, 3);
    captured_output out;
    EXPECT_EQ(read_index_triple(run.io, narrow), 1);
    EXPECT_NE(out.text().find(function_index_out_of_range), std::string::npos);
}

struct cell_case {
    std::string typed;
    region_bound_block bounds;  // when ok
    bool ok;
};

// A positive index n selects the interval n..n+1, and a negative one selects the single index -n.
// Hence "2 -3 1" gives i 2..3, j 3..3 and k 1..2. An interval from 4 would need index 5 of 4, zero
// names neither form, and -6 lies beyond the 5 indices of j.
TEST(ReadReducedCell, GivesIntervalsOrSingleIndices) {
    const cell_case cases[] = {
        {"2 -3 1", {2, 3, 1, 3, 3, 2}, true},
        {"-4 -5 -2", {4, 5, 2, 4, 5, 2}, true},
        {"4 1 1", {}, false},   // no interval beyond the last index
        {"0 1 1", {}, false},
        {"1 -6 1", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typed_lines run({c.typed});
        part_index_space space = space_with_counts(4, 5, 2);
        captured_output out;
        const int32_t status = read_reduced_cell(run.io, space);
        if (c.ok) {
            ASSERT_EQ(status, 0);
            EXPECT_EQ(space.region_bounds, c.bounds);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(out.text().find(function_index_out_of_range), std::string::npos);
        }
    }
}

TEST(RegionBoundsToFull, ConvertsAndWarnsAtABreak) {
    typed_lines run({});
    part_index_space space = space_with_counts(4, 3, 2);
    // The zero at reduced index 3 is a break in the i direction; the indices on both sides of it
    // still have full indices.
    space.reduced_index_maps[0] = index_map{1, 5, 0, 7};
    space.region_bounds = {1, 1, 1, 2, 3, 2};
    ASSERT_EQ(region_bounds_to_full(run.io, space), 0);
    EXPECT_EQ(space.region_bounds, (region_bound_block{1, 1, 1, 5, 5, 3}));
    space.region_bounds = {2, 1, 1, 3, 2, 2};
    captured_output out;
    EXPECT_EQ(region_bounds_to_full(run.io, space), 1);
    EXPECT_NE(out.text().find(" warning - function applied to zero index"), std::string::npos);
    // Unlike the readers' refusals, the failed conversion still writes its result: i 2..3 becomes
    // 5..0, with the zero marking the break, and the other bounds are converted as usual.
    EXPECT_EQ(space.region_bounds, (region_bound_block{5, 1, 1, 0, 3, 3}));
}

// The first six words are two i, j, k triples, each converted by the map of its own direction, so
// 4 in the second i word gives 7. The indices 200 and -1 have no reduced node and become 0. The
// seventh word is no index and must pass through unchanged.
TEST(RegionToFullIndices, ConvertsCurrentRegionAndZeroesIndicesOutsideTheSpace) {
    part_index_space space = space_with_counts(4, 3, 2);
    space.current_region = {};
    space.current_region[0] = 2;
    space.current_region[1] = 1;
    space.current_region[2] = 2;
    space.current_region[3] = 4;
    space.current_region[4] = 200;
    space.current_region[5] = -1;
    space.current_region[6] = 77;
    region_to_full_indices(space);
    EXPECT_EQ(space.current_region[0], 3);
    EXPECT_EQ(space.current_region[1], 1);
    EXPECT_EQ(space.current_region[2], 3);
    EXPECT_EQ(space.current_region[3], 7);
    EXPECT_EQ(space.current_region[4], 0);
    EXPECT_EQ(space.current_region[5], 0);
    EXPECT_EQ(space.current_region[6], 77);
}

// A full index between two nodes takes the next higher one, so 2 finds reduced node 2, at full
// index 3. Values are stored with i fastest: full (1, 2, 2) is reduced (1, 2, 2), at offset 0 + 3
// + 6 = 9, which holds 10.0. Values that are not positive, indices past the last node and offsets
// past the end of the span all read as 1.0.
TEST(ReducedIndexLookups, FindTheReducedNodeOfAFullIndex) {
    part_index_space space = space_with_counts(3, 2, 2);  // maps 1 3 5, 1 3, 1 3
    const std::vector<float> ratios{0.5F, 2.0F, -1.0F, 4.0F, 5.0F, 6.0F,
                                    7.0F, 8.0F, 9.0F, 10.0F, 11.0F, 0.0F};
    EXPECT_EQ(reduced_value_at_full_index(space, 1, 1, 1, ratios, 3, 2, 2), 0.5F);
    EXPECT_EQ(reduced_value_at_full_index(space, 2, 1, 1, ratios, 3, 2, 2), 2.0F);
    EXPECT_EQ(reduced_value_at_full_index(space, 4, 1, 1, ratios, 3, 2, 2), 1.0F);  // -1.0 reads as 1.0
    EXPECT_EQ(reduced_value_at_full_index(space, 1, 2, 2, ratios, 3, 2, 2), 10.0F);
    EXPECT_EQ(reduced_value_at_full_index(space, 5, 3, 3, ratios, 3, 2, 2), 1.0F);  // 0.0 reads as 1.0
    EXPECT_EQ(reduced_value_at_full_index(space, 9, 1, 1, ratios, 3, 2, 2), 1.0F);  // beyond the last node
    EXPECT_EQ(reduced_value_at_full_index(space, 5, 3, 3, std::span<const float>(ratios).first(4), 3, 2, 2), 1.0F);

    // The -7 is a mark that no lookup returns, so an output left untouched can be told from one
    // that was set.
    int32_t ri = -7, rj = -7, rk = -7;
    reduced_interval_of_full(space, 4, 2, 9, ri, rj, rk);
    EXPECT_EQ(ri, 3);
    EXPECT_EQ(rj, 2);
    EXPECT_EQ(rk, -7);  // no reduced index reaches 9

    // Here only exact matches in the map 1, 3, 5 count; there is no rounding up as in the interval
    // lookup.
    const std::pair<int32_t, bool> i_cases[] = {{1, true}, {2, false}, {3, true}, {5, true}, {6, false}, {0, false}};
    for (const auto& [f, expected] : i_cases) {
        SCOPED_TRACE(f);
        EXPECT_EQ(is_reduced_index_i(space, f), expected);
    }
    EXPECT_TRUE(is_reduced_index_j(space, 3));
    EXPECT_FALSE(is_reduced_index_k(space_with_counts(3, 2, 0), 1));  // an empty direction
}

}  // namespace
}  // namespace hf::part
