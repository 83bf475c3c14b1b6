// Partition regions: the block and face cells that the index maps give in
// region list 2, their shared sequence number, and the release of a part's
// work arrays.
#include "part/index_space/partition_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "part/index_space/part_history.h"

namespace hf::part {
namespace {

// Checks how rebuild_partition_regions turns the signed index maps of the three directions into
// cells, and how release_part_work_arrays empties a part's slots. A test fills the maps with
// set_map, runs the rebuild and reads the result back through cells(), which walks the sub-block
// list from its head. Cell bounds are positions in the maps, not the values stored there. The sign
// of an entry decides between block and face, and a zero leaves a gap.
class PartitionRegions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
    }
    void set_map(std::size_t d, std::initializer_list<int32_t> entries) {
        // The whole map is cleared first so that entries of an earlier, longer map cannot remain
        // behind the new ones. Zeros and negative entries count towards the length set below.
        space.reduced_index_maps[d] = {};
        std::copy(entries.begin(), entries.end(), space.reduced_index_maps[d].begin());
        space.reduced_index_counts[d] = static_cast<int32_t>(entries.size());
    }
    region_list_context ctx() { return {ws, lists, space}; }
    // The records of list 2 with their sequence numbers.
    std::vector<region_bound_block> cells(std::vector<int32_t>* sequences = nullptr) {
        std::vector<region_bound_block> out;
        // Rewinding this one list just moves its cursor back to the head; number 0 would empty
        // every list.
        rewind_region_list(lists, region_list::sub_blocks);
        for (;;) {
            // EXPECT_EQ does not stop the loop. With the flag starting at 1, a failed fetch that
            // leaves it untouched still ends the walk.
            int32_t end_flag = 1, sequence = 0;
            EXPECT_EQ(next_region_with_sequence(ctx(), region_list::sub_blocks, sequence, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            region_bound_block r{};
            // The next fetch overwrites current_region, so the bounds are copied out now.
            std::copy_n(space.current_region.begin(), 6, r.begin());
            EXPECT_EQ(space.current_region[6], 0);
            out.push_back(r);
            if (sequences) sequences->push_back(sequence);
        }
        return out;
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
};

TEST_F(PartitionRegions, PositiveMapsGiveBlockCellsWithOneSequence) {
    set_map(0, {1, 5, 9});
    set_map(1, {1, 4});
    set_map(2, {1, 3});
    ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
    std::vector<int32_t> sequences;
    // Three i entries give two intervals, 1 to 2 and 2 to 3. The values 5 and 9 do not appear in
    // the bounds.
    const std::vector<region_bound_block> expected = {{1, 1, 1, 2, 2, 2}, {2, 1, 1, 3, 2, 2}};
    EXPECT_EQ(cells(&sequences), expected);
    // The counter rises once per rebuild, not per cell, so both records share number 1.
    EXPECT_EQ(sequences, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(lists.command_sequence_counter, 1);
    EXPECT_EQ(space.signed_index_maps[0][2], 9);
}

TEST_F(PartitionRegions, NegativeLastEntryGivesFaceCell) {
    set_map(0, {1, 5, -9});
    set_map(1, {1, 4});
    set_map(2, {1, 3});
    space.reduced_index_maps[0][3] = 77;  // left over from an earlier part
    ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
    // Position 2 has the negative entry above it and gives no block. Position 3 is negative itself
    // and gives a face with equal i bounds, 3 and 3.
    const std::vector<region_bound_block> expected = {{1, 1, 1, 2, 2, 2}, {3, 1, 1, 3, 2, 2}};
    EXPECT_EQ(cells(), expected);
    // The rebuild clears what lies past the count of 3; the 77 would otherwise look like a fourth
    // entry.
    EXPECT_EQ(space.reduced_index_maps[0][3], 0);
    EXPECT_EQ(space.signed_index_maps[0][2], -9);
}

TEST_F(PartitionRegions, ZeroEntrySplitsTheMap) {
    set_map(0, {1, 5, 0, 7, 9});
    set_map(1, {1, 4});
    set_map(2, {1, 3});
    ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
    // n = 2 has upper entry 0, n = 3 is the zero itself.
    const std::vector<region_bound_block> expected = {{1, 1, 1, 2, 2, 2}, {4, 1, 1, 5, 2, 2}};
    EXPECT_EQ(cells(), expected);
}

TEST_F(PartitionRegions, PlatePartGivesOneFacePerCell) {
    set_map(0, {1, 11, -21});
    set_map(1, {-1, 6});
    set_map(2, {-1});
    ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
    // The i loop runs to 3 with I(4) = 0, so the third cell has no face.
    const std::vector<region_bound_block> expected = {{1, 1, 1, 2, 2, 1}, {2, 1, 1, 3, 2, 1}};
    EXPECT_EQ(cells(), expected);
}

TEST_F(PartitionRegions, NoCellLeavesCounterAndRefusesBadCounts) {
    set_map(0, {1});
    set_map(1, {1, 4});
    set_map(2, {1, 3});
    ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
    EXPECT_TRUE(cells().empty());
    // A rebuild that stores no cell uses up no sequence number.
    EXPECT_EQ(lists.command_sequence_counter, 0);

    // The next test accepts 103 entries, so 104 is the first count above the range.
    space.reduced_index_counts[1] = 104;
    EXPECT_EQ(rebuild_partition_regions(ctx()), partition_status::bad_counts);
    space.reduced_index_counts[1] = -1;
    EXPECT_EQ(rebuild_partition_regions(ctx()), partition_status::bad_counts);
    EXPECT_EQ(lists.command_sequence_counter, 0);
}

TEST_F(PartitionRegions, FullLengthNegativeMapStaysInBounds) {
    set_map(0, {1, 2});
    set_map(1, {1, 2});
    // Equal neighbouring values still give blocks, since position and sign matter and not the
    // distance between entries.
    space.reduced_index_maps[2].fill(1);
    space.reduced_index_maps[2][102] = -103;
    space.reduced_index_counts[2] = 103;
    ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
    const std::vector<region_bound_block> got = cells();
    ASSERT_EQ(got.size(), 102u);  // 101 blocks (none below the negative entry) and one k-face
    // Blocks start at k positions 1 to 101, and 102 has the negative entry above it. Position 103
    // gives the face without needing an entry beyond the map.
    EXPECT_EQ(got.back(), (region_bound_block{1, 1, 103, 2, 2, 103}));
}

TEST_F(PartitionRegions, ReleaseTwiceLeavesSameLengths) {
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_x, 40));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::index_attributes, 12));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 30));
    // The second pass runs on slots that are already empty and must succeed with the same lengths.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(release_part_work_arrays(ws));
        for (run::ws_slot slot :
             {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_status,
              run::ws_slot::part_boundary, run::ws_slot::region_store, run::ws_slot::part_face_lines,
              run::ws_slot::line_work, run::ws_slot::edge_ratios, run::ws_slot::node_value_pairs,
              run::ws_slot::picture_points, run::ws_slot::index_attributes})
            EXPECT_EQ(ws.get_ws_array_length(slot), 0);
        // The history slot goes back to its one starting word, not to 0, the same length SetUp
        // gives it before anything is recorded.
        EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::part_history), 1);
    }
}

}  // namespace
}  // namespace hf::part
