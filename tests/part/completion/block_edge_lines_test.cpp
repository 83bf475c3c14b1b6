// Block edge lines: the lines gathered for boxes of each shape, unusable
// nodes, dropped lines, the reserved room and refused boxes; and the
// interior marks of the regions of one list by their dimension.
#include "part/completion/block_edge_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../interpolation/interpolation_fixture.h"
#include "part/completion/block_copy.h"
#include "part/region_commands/linear_interpolation_commands.h"

namespace hf::part {
namespace {

using testing::test_nodes;
using testing::test_regions;

constexpr int32_t existing_words = 3;
constexpr int32_t unset_status = 0;

// Node (i, j, k) of the 3 x 3 x 3 part is numbered 100 + its position.
int32_t node_number(int32_t i, int32_t j, int32_t k) { return 100 + (i - 1) + 3 * ((j - 1) + 3 * (k - 1)); }

class BlockEdgeLines : public ::testing::Test {
 protected:
    void SetUp() override {
        nodes = std::make_unique<test_nodes>(3, 3, 3);
        for (int32_t k = 1; k <= 3; ++k) {
            for (int32_t j = 1; j <= 3; ++j) {
                for (int32_t i = 1; i <= 3; ++i) nodes->code(i, j, k) = node_number(i, j, k);
            }
        }
    }
    // Slot 102 holds three words of earlier parts and (when it is first sized
    // here) `room` words of room beyond them; room is never given back.
    void reserve(int32_t room) {
        run::work_space& ws = regions.ws;
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::boundary_face_nodes, existing_words + room));
        ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::boundary_face_nodes, existing_words));
        for (int32_t w = 0; w < existing_words; ++w) ws.array(run::ws_slot::boundary_face_nodes)[static_cast<std::size_t>(w)] = -w;
    }
    std::vector<int32_t> appended() {
        const std::span<const int32_t> slot = regions.ws.array(run::ws_slot::boundary_face_nodes);
        return {slot.begin() + existing_words, slot.end()};
    }

    test_regions regions;
    std::unique_ptr<test_nodes> nodes;
};

TEST_F(BlockEdgeLines, GathersTheEdgeLinesOfEachBoxShape) {
    struct box_case {
        std::string name;
        region_bound_block box;  // i1 j1 k1 i2 j2 k2
        int32_t added;
    };
    const box_case cases[] = {
        {"a block: its 12 edges of 3 nodes", {1, 1, 1, 3, 3, 3}, 48},
        {"a face flat in k: its four edges", {1, 1, 2, 3, 3, 2}, 16},
        {"a face flat in i: its four edges", {2, 1, 1, 2, 3, 3}, 16},
        {"a line: its one line twice", {1, 2, 2, 3, 2, 2}, 8},
        {"a single node: no line", {2, 2, 2, 2, 2, 2}, 0},
        {"a block of 2 x 2 x 2 nodes", {2, 2, 2, 3, 3, 3}, 36},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        reserve(200);
        int32_t added = -1;
        const auto& b = c.box;
        ASSERT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, b[0], b[1], b[2], b[3], b[4], b[5], added),
                  edge_line_status::done);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(regions.ws.get_ws_array_length(run::ws_slot::boundary_face_nodes), existing_words + c.added);
        EXPECT_EQ(regions.ws.array(run::ws_slot::boundary_face_nodes)[2], -2);  // earlier words kept
    }
}

TEST_F(BlockEdgeLines, WritesLinesInOrderWithTheirCounts) {
    reserve(200);
    int32_t added = 0;
    ASSERT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, 1, 1, 2, 3, 3, 2, added), edge_line_status::done);
    const std::vector<int32_t> expected = {
        3, node_number(1, 1, 2), node_number(2, 1, 2), node_number(3, 1, 2),  // along i at j1
        3, node_number(1, 3, 2), node_number(2, 3, 2), node_number(3, 3, 2),  // along i at j2
        3, node_number(1, 1, 2), node_number(1, 2, 2), node_number(1, 3, 2),  // along j at i1
        3, node_number(3, 1, 2), node_number(3, 2, 2), node_number(3, 3, 2),  // along j at i2
    };
    EXPECT_EQ(appended(), expected);
}

TEST_F(BlockEdgeLines, LeavesOutNodesThatAreNotNumberedOrPlaced) {
    // The corner (1, 1, 1) without coordinates: its three lines keep 2 nodes.
    reserve(200);
    nodes->set(1, 1, 1, {3.16e18F, 0.0F, 0.0F});
    int32_t added = 0;
    ASSERT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, 1, 1, 1, 3, 3, 3, added), edge_line_status::done);
    EXPECT_EQ(added, 45);
    const std::vector<int32_t> lines = appended();
    EXPECT_EQ(std::vector<int32_t>(lines.begin(), lines.begin() + 3),
              (std::vector<int32_t>{2, node_number(2, 1, 1), node_number(3, 1, 1)}));

    // Taken out by the transitions, or never numbered: the first line of the
    // face keeps one usable node and is dropped; the next starts in its place.
    reserve(200);
    nodes->set(1, 1, 1, {0.0F, 0.0F, 0.0F});
    nodes->code(2, 1, 1) = node_status::interpolation_marker;
    nodes->code(3, 1, 1) = unset_status;
    ASSERT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, 1, 1, 1, 3, 3, 1, added), edge_line_status::done);
    const std::vector<int32_t> expected = {
        3, node_number(1, 3, 1), node_number(2, 3, 1), node_number(3, 3, 1),  // along i at j2
        3, node_number(1, 1, 1), node_number(1, 2, 1), node_number(1, 3, 1),  // along j at i1
        2, node_number(3, 2, 1), node_number(3, 3, 1),                        // along j at i2
    };
    EXPECT_EQ(appended(), expected);
    EXPECT_EQ(added, 11);
}

TEST_F(BlockEdgeLines, StaysInsideTheReservedRoom) {
    // Room for two lines of 3 nodes and a little more, and an array behind slot 102.
    reserve(9);
    constexpr run::ws_slot after_slot = run::ws_slot::grid_gluing_records;
    ASSERT_TRUE(regions.ws.resize_ws_array(after_slot, 4));
    for (int32_t& w : regions.ws.array(after_slot)) w = 77;
    int32_t added = 0;
    EXPECT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, 1, 1, 1, 3, 3, 3, added),
              edge_line_status::no_room);
    EXPECT_EQ(added, 8);
    EXPECT_LE(regions.ws.get_ws_array_length(run::ws_slot::boundary_face_nodes),
              regions.ws.get_ws_array_capacity(run::ws_slot::boundary_face_nodes));
    for (const int32_t w : regions.ws.array(after_slot)) EXPECT_EQ(w, 77);

    // A box outside the part, or upside down, appends nothing.
    reserve(200);
    EXPECT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, 1, 1, 1, 4, 3, 3, added),
              edge_line_status::bad_box);
    EXPECT_EQ(collect_boundary_face_nodes(regions.ws, nodes->nodes, 3, 1, 1, 1, 3, 3, added),
              edge_line_status::bad_box);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(regions.ws.get_ws_array_length(run::ws_slot::boundary_face_nodes), existing_words);
}

class RegionInteriorMarks : public ::testing::Test {
 protected:
    // A part of 5 x 5 x 5 nodes; reduced indices 1 3 5 in every direction,
    // and in j also a null partition: j map 1 3 0 5.
    void SetUp() override {
        regions.set_map(0, {1, 3, 5});
        regions.set_map(1, {1, 3, 0, 5});
        regions.set_map(2, {1, 3, 5});
        nodes = std::make_unique<test_nodes>(5, 5, 5);
    }
    void add(const region_bound_block& reduced) {
        regions.append(region_list::linear_interpolation, reduced, linear_interpolation_record_fields);
    }
    // The full nodes whose status is -4.
    std::vector<std::array<int32_t, 3>> marked() {
        std::vector<std::array<int32_t, 3>> found;
        for (int32_t k = 1; k <= 5; ++k) {
            for (int32_t j = 1; j <= 5; ++j) {
                for (int32_t i = 1; i <= 5; ++i) {
                    if (nodes->code(i, j, k) == node_status::interpolated) found.push_back({i, j, k});
                }
            }
        }
        return found;
    }
    region_list_status mark(int32_t dimension) {
        return mark_region_interior_nodes(regions.ctx(), nodes->nodes.status, 5, 5, 5, region_list::linear_interpolation,
                                          dimension);
    }

    test_regions regions;
    std::unique_ptr<test_nodes> nodes;
};

TEST_F(RegionInteriorMarks, MarksTheUnassignedNodesInsideAnEdge) {
    add({1, 2, 3, 3, 2, 3});  // full i 1..5 at j = 3, k = 5
    nodes->code(3, 3, 5) = node_status::fixed;
    ASSERT_EQ(mark(1), region_list_status::ok);
    EXPECT_EQ(marked(), (std::vector<std::array<int32_t, 3>>{{2, 3, 5}, {4, 3, 5}}));
    EXPECT_EQ(nodes->code(3, 3, 5), node_status::fixed);
    EXPECT_EQ(nodes->code(1, 3, 5), 0);
    EXPECT_EQ(nodes->code(5, 3, 5), 0);
}

TEST_F(RegionInteriorMarks, TakesOnlyTheRegionsOfTheGivenDimension) {
    add({1, 1, 1, 3, 1, 1});  // an edge
    add({1, 1, 2, 2, 2, 2});  // a face: full 1..3 x 1..3 at k = 3
    add({2, 1, 1, 3, 2, 2});  // a block: full 3..5 x 1..3 x 1..3
    ASSERT_EQ(mark(2), region_list_status::ok);
    EXPECT_EQ(marked(), (std::vector<std::array<int32_t, 3>>{{2, 2, 3}}));
    ASSERT_EQ(mark(3), region_list_status::ok);
    EXPECT_EQ(marked(), (std::vector<std::array<int32_t, 3>>{{4, 2, 2}, {2, 2, 3}}));
}

TEST_F(RegionInteriorMarks, PassesOverRegionsOnANullPartition) {
    add({1, 2, 1, 1, 3, 1});  // from j = 3 to the null partition
    add({1, 3, 1, 1, 4, 1});
    ASSERT_EQ(mark(1), region_list_status::ok);
    EXPECT_TRUE(marked().empty());
}

}  // namespace
}  // namespace hf::part
