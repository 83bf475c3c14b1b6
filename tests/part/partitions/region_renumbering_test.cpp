// Renumbering after a partition insertion: the shift of stored regions and
// history records, the copies of edge commands onto the new partition line
// and the cut of curve distributions that the new index crosses.
#include "part/partitions/region_renumbering.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../region_commands/region_command_fixture.h"

namespace hf::part {
namespace {

using testing_support::bounds;
using Renumbering = testing_support::region_command_test;

class RegionRenumbering : public Renumbering {
protected:
    // One command: a history entry of kind 1 and one record of list n.
    void store(int n, const std::vector<int32_t>& fields, int nf) {
        space.current_region = {};
        std::copy(fields.begin(), fields.end(), space.current_region.begin());
        ASSERT_EQ(record_history_entry(ctx(), 1), history_status::ok);
        ASSERT_EQ(append_region_record(ctx(), n, nf), region_list_status::ok);
    }
    std::array<int32_t, 6> history_region(int32_t q) {
        std::span<const int32_t> r;
        EXPECT_TRUE(find_history_record(ws, q, r));
        std::array<int32_t, 6> out{};
        if (r.size() >= 9) std::copy(r.begin() + 3, r.begin() + 9, out.begin());
        return out;
    }
};

TEST_F(RegionRenumbering, ShiftMovesBoundsAtOrBeyondTheInsertion) {
    struct shift_case {
        int32_t code;
        std::vector<int32_t> before, after;
    };
    const shift_case cases[] = {
        {1, {2, 1, 1, 4, 2, 2}, {2, 1, 1, 5, 2, 2}},  // before 3: 2..4 becomes 2..5
        {1, {3, 1, 1, 3, 2, 2}, {4, 1, 1, 4, 2, 2}},  // 3..3 becomes 4..4
        {1, {1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}},  // 1..2 unchanged
        {2, {2, 1, 1, 4, 2, 2}, {2, 1, 1, 5, 2, 2}},  // after 3: 2..4 becomes 2..5
        {2, {3, 1, 1, 3, 2, 2}, {3, 1, 1, 3, 2, 2}},  // 3..3 stays
        {5, {1, 1, 3, 2, 2, 4}, {1, 1, 4, 2, 2, 5}},  // k before 3
        {4, {1, 3, 1, 2, 4, 2}, {1, 3, 1, 2, 5, 2}},  // j after 3
    };
    for (const shift_case& c : cases) {
        SCOPED_TRACE(c.code);
        reset_part();
        store(list_number(region_list::boundary_conditions), c.before, 10);
        shift_region_indices(ctx(), c.code, 3);
        const auto stored = records(region_list::boundary_conditions, 10);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(bounds(stored[0]), c.after);
        const std::array<int32_t, 6> h = history_region(1);
        EXPECT_EQ(std::vector<int32_t>(h.begin(), h.end()), c.after);
    }
}

TEST_F(RegionRenumbering, MbiRecordsAndProgressionSigns) {
    // An mbi record (list 5, field 7 = 4) keeps its indices; a pa record moves.
    store(list_number(region_list::node_positions), {4, 1, 1, 4, 1, 1, 4}, 26);
    store(list_number(region_list::node_positions), {4, 1, 1, 4, 1, 1, 0}, 26);
    // A progression i list 1 -3 5 becomes 1 -4 6.
    const std::array<int32_t, 3> i{1, -3, 5};
    const std::array<int32_t, 2> j{1, 2};
    const std::array<int32_t, 1> k{-1};
    ASSERT_EQ(record_history_entry(
                  ctx(), 2, {{std::span<const int32_t>(i), std::span<const int32_t>(j), std::span<const int32_t>(k)}}),
              history_status::ok);
    shift_region_indices(ctx(), 1, 3);
    const auto stored = records(region_list::node_positions, 26);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].fields[0], 4);
    EXPECT_EQ(stored[1].fields[0], 5);
    std::array<std::array<int32_t, 8>, 3> lists{};
    std::array<int32_t, 3> counts{};
    ASSERT_EQ(restore_index_progression(ws, 3, {lists[0], lists[1], lists[2]}, counts), history_status::ok);
    EXPECT_EQ(counts, (std::array<int32_t, 3>{3, 2, 1}));
    EXPECT_EQ(std::vector<int32_t>(lists[0].begin(), lists[0].begin() + 3), (std::vector<int32_t>{1, -4, 6}));
    EXPECT_EQ(std::vector<int32_t>(lists[1].begin(), lists[1].begin() + 2), (std::vector<int32_t>{1, 2}));
}

TEST_F(RegionRenumbering, EdgeCommandsReachTheNewLine) {
    // drs on the i-edges (field 11 = 1) over j 1..4 and k 1..2, already shifted
    // for an insertion in j at 3 (code 3, s = 3): j 1..5.
    store(list_number(region_list::spacing_functions), {1, 1, 1, 2, 5, 2, 0, 0, 0, 0, 1}, 12);
    space.reduced_index_maps[2][1] = 0;  // k = 2 null: no copy there
    space.reduced_index_counts[2] = 3;
    space.reduced_index_maps[2][2] = 3;
    store(list_number(region_list::spacing_functions), {1, 1, 1, 2, 5, 3, 0, 0, 0, 0, 1}, 12);
    ASSERT_EQ(renumber_regions_for_insertion(ctx(), list_number(region_list::spacing_functions), 2, 3),
              region_list_status::ok);
    const auto stored = records(region_list::spacing_functions, 12);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(bounds(stored[2]), (std::vector<int32_t>{1, 3, 1, 2, 3, 1}));
    EXPECT_EQ(stored[2].sequence, 1);
    EXPECT_EQ(bounds(stored[3]), (std::vector<int32_t>{1, 3, 1, 2, 3, 1}));
    EXPECT_EQ(stored[3].sequence, 2);
    EXPECT_EQ(bounds(stored[4]), (std::vector<int32_t>{1, 3, 3, 2, 3, 3}));
    EXPECT_EQ(stored[4].sequence, 2);
    EXPECT_EQ(stored[4].fields[10], 1);  // the command's own fields

    // An insertion in i (the edges' own direction) adds nothing.
    ASSERT_EQ(renumber_regions_for_insertion(ctx(), list_number(region_list::spacing_functions), 1, 2),
              region_list_status::ok);
    EXPECT_EQ(records(region_list::spacing_functions, 12).size(), 5u);
}

TEST_F(RegionRenumbering, CurveDistributionsAreCutAtTheNewIndex) {
    store(list_number(region_list::curve_regions), {1, 1, 1, 6, 1, 1, 7, 1}, 12);  // curve 7 over i 1..6
    store(list_number(region_list::curve_regions), {3, 2, 1, 6, 2, 1, 7, 1}, 12);  // starts at the new index
    ASSERT_EQ(renumber_regions_for_insertion(ctx(), list_number(region_list::curve_regions), 1, 3),
              region_list_status::ok);
    const auto stored = records(region_list::curve_regions, 12);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 1, 1, 3, 1, 1}));
    EXPECT_EQ(bounds(stored[1]), (std::vector<int32_t>{3, 2, 1, 6, 2, 1}));
    EXPECT_EQ(bounds(stored[2]), (std::vector<int32_t>{3, 1, 1, 6, 1, 1}));
    EXPECT_EQ(stored[2].sequence, 3);
    EXPECT_EQ(stored[2].fields[6], 7);
    EXPECT_EQ(history_region(1), (std::array<int32_t, 6>{1, 1, 1, 3, 1, 1}));
    EXPECT_EQ(history_region(3), (std::array<int32_t, 6>{3, 1, 1, 6, 1, 1}));
}

}  // namespace
}  // namespace hf::part
