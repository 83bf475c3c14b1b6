// The reserves of a block copy: the boundary-face words of the edges of the
// reduced grid, the surface work of the block interfaces and the copy scratch.
#include "part/completion/block_copy.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "part/completion/end_of_part.h"

namespace hf::part {
namespace {

part_index_space space_with(std::array<std::vector<int32_t>, 3> maps) {
    part_index_space s;
    for (std::size_t d = 0; d < 3; ++d) {
        s.reduced_index_counts[d] = static_cast<int32_t>(maps[d].size());
        for (std::size_t m = 0; m < maps[d].size(); ++m) s.reduced_index_maps[d][m] = maps[d][m];
    }
    return s;
}

TEST(BlockCopy, EdgeNodeWordsCountEveryEdgeOfTheReducedGrid) {
    // One sub-block 1..5 x 1..3 x 1..2: four edges in each direction.
    EXPECT_EQ(count_edge_node_words(space_with({{{1, 5}, {1, 3}, {1, 2}}})),
              4 * ((5 - 1 + 2) * 4 + (3 - 1 + 2) * 4 + (2 - 1 + 2) * 4));
    // A break (0) between two blocks counts no edge across it.
    EXPECT_EQ(count_edge_node_words(space_with({{{1, 0, 4}, {1}, {1}}})), 0);
    EXPECT_EQ(count_edge_node_words(space_with({{{1, -3, 6}, {1}, {1}}})), 4 * ((3 - 1 + 2) + (6 - 3 + 2)));
}

TEST(BlockCopy, InterfaceWorkCoversTheLargestFace) {
    run::work_space ws;
    ASSERT_TRUE(ws.allocate(10'000));
    EXPECT_EQ(size_interface_work(ws, 0, 5, 5, 3), 540);  // median 5, largest 5
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::block_interfaces, 2 * block_interface_record_words));
    std::span<int32_t> records = ws.array(run::ws_slot::block_interfaces);
    records[13] = std::bit_cast<int32_t>(9.6f);   // 10 by 20 nodes: 10 (24 20 - 12)
    records[14] = std::bit_cast<int32_t>(20.2f);
    records[27 + 13] = std::bit_cast<int32_t>(3.0f);
    records[27 + 14] = std::bit_cast<int32_t>(4.0f);
    EXPECT_EQ(size_interface_work(ws, 2, 5, 5, 3), 10 * (24 * 20 - 12));
    // An interface count beyond the table reads only the records it holds.
    EXPECT_EQ(size_interface_work(ws, 9, 5, 5, 3), 10 * (24 * 20 - 12));
}

TEST(BlockCopy, GridFormatsAreTheStructuredOnes) {
    for (int32_t f : {24, 38, 29, 35, 40, 43, 2}) EXPECT_TRUE(is_grid_output_format(f)) << f;
    for (int32_t f : {0, 1, 3, 36, 39}) EXPECT_FALSE(is_grid_output_format(f)) << f;
}

// The copy scratch in a window's data area: grown to one word more than
// asked (the first may be skipped for alignment), the copy's arrays taken
// from it, given back at the end of the part; without the hooks it is the
// part state's own array.
TEST(BlockCopy, ScratchLivesInTheWindowDataArea) {
    part_phase_state st;
    EXPECT_TRUE(reserve_copy_scratch(st, 9));
    EXPECT_EQ(st.copy_scratch.size(), 9u);
    EXPECT_EQ(copy_scratch_words(st).data(), st.copy_scratch.data());
    release_copy_scratch(st);
    EXPECT_TRUE(st.copy_scratch.empty());

    std::vector<int32_t> area;
    std::vector<int64_t> asked;
    st.window_data.length = [&area](int32_t a) { return a == 2 ? static_cast<int32_t>(area.size()) : 0; };
    st.window_data.recreate = [&](int32_t a, int64_t words) {
        if (a != 2) return false;
        asked.push_back(words);
        area.assign(static_cast<std::size_t>(words + words % 2), 0);
        return true;
    };
    st.window_data.words = [&area](int32_t) { return std::span<int32_t>(area); };
    EXPECT_TRUE(reserve_copy_scratch(st, 9));
    EXPECT_TRUE(reserve_copy_scratch(st, 9));  // held already
    EXPECT_TRUE(reserve_copy_scratch(st, 12));
    EXPECT_EQ(asked, (std::vector<int64_t>{10, 13}));
    EXPECT_TRUE(st.copy_scratch.empty());
    run::work_space ws;
    ASSERT_TRUE(ws.allocate(10'000));
    const finish_part_arrays a = current_copy_arrays(ws, st);
    EXPECT_EQ(a.scratch1.data(), area.data());
    EXPECT_EQ(a.scratch3.size(), area.size() / 3);
    release_copy_scratch(st);
    EXPECT_EQ(asked.back(), 0);
    EXPECT_TRUE(area.empty());
}

}  // namespace
}  // namespace hf::part
