// Live tests and the marking of deleted nodes: the dead band, the reduced
// nodes each test looks at, and the idempotence of the marking.
#include "part/node_arrays/live_tests.h"

#include <gtest/gtest.h>

#include "lattice_fixture.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {
namespace {

class LiveTests : public PartLattice {
protected:
    // Reduced 1, 3, 5 -> full 1, 3, 5 in every direction; full counts 5.
    void SetUp() override {
        PartLattice::SetUp();
        set_maps({1, 3, 5});
        fill_status(5, 5, 5, node_status::plain);
    }
    live_test_context live() const { return {status, full[0], full[1], full[2], space}; }
};

struct code_case {
    int32_t code;
    int32_t live;
};
constexpr code_case code_cases[] = {
    {-13, 0}, {-14, 0}, {-15, 0}, {-16, 0}, {-17, 0}, {-18, 0}, {-19, 0},  // the dead band
    {-12, 1}, {-20, 1}, {-113, 1}, {-1004, 1}, {0, 1}, {-1, 1}, {100'000'000, 1},
};

TEST_F(LiveTests, OnlyTheDeadBandIsDead) {
    for (const code_case& c : code_cases) {
        SCOPED_TRACE(c.code);
        status_at(3, 3, 3) = c.code;
        EXPECT_EQ(node_is_live(live(), 2, 2, 2), c.live);
        EXPECT_EQ(i_edge_is_live(live(), 2, 3, 2, 2), c.live);
        EXPECT_EQ(j_edge_is_live(live(), 2, 1, 2, 2), c.live);
        EXPECT_EQ(k_face_is_live(live(), 2, 1, 1, 2, 2), c.live);
        EXPECT_EQ(block_is_live(live(), 1, 1, 1, 2, 2, 2), c.live);
    }
}

TEST_F(LiveTests, EdgesLookOnlyAtTheirEndNodes) {
    status_at(2, 1, 1) = -13;  // a full node between reduced 1 and 2
    status_at(3, 3, 1) = -13;  // reduced (2, 2, 1), off the edges tested
    EXPECT_EQ(i_edge_is_live(live(), 1, 2, 1, 1), 1);
    EXPECT_EQ(j_edge_is_live(live(), 1, 1, 3, 1), 1);
    EXPECT_EQ(k_edge_is_live(live(), 2, 2, 2, 3), 1);
    EXPECT_EQ(k_edge_is_live(live(), 2, 2, 1, 2), 0);
    EXPECT_EQ(j_edge_is_live(live(), 2, 1, 2, 1), 0);
}

TEST_F(LiveTests, FacesLookAtTheirBorderAndBlocksAtTheirFaces) {
    status_at(3, 3, 3) = -16;  // reduced (2, 2, 2): inside every face and block below
    EXPECT_EQ(i_face_is_live(live(), 1, 1, 1, 3, 3), 1);
    EXPECT_EQ(block_is_live(live(), 1, 1, 1, 3, 3, 3), 1);
    EXPECT_EQ(i_face_is_live(live(), 2, 1, 1, 3, 3), 1);  // (2, 2, 2) is the face's centre
    EXPECT_EQ(i_face_is_live(live(), 2, 2, 1, 3, 3), 0);  // now on its border
    EXPECT_EQ(j_face_is_live(live(), 2, 1, 2, 2, 3), 0);
    EXPECT_EQ(k_face_is_live(live(), 2, 2, 2, 3, 3), 0);
    status_at(3, 3, 3) = node_status::plain;
    status_at(5, 3, 5) = -13;  // reduced (3, 2, 3): on the top face, an edge of the i = 3 face
    EXPECT_EQ(block_is_live(live(), 1, 1, 1, 3, 3, 3), 0);
    EXPECT_EQ(block_is_live(live(), 1, 1, 1, 2, 3, 3), 1);
    EXPECT_EQ(i_face_is_live(live(), 3, 1, 1, 3, 3), 0);
}

TEST_F(LiveTests, NodeAtABreakOrOutsideTheMapIsNotLive) {
    set_map(0, {1, 3, 0, 5, 7});
    fill_status(7, 5, 5, node_status::plain);
    EXPECT_EQ(node_is_live(live(), 2, 1, 1), 1);
    EXPECT_EQ(node_is_live(live(), 3, 1, 1), 0);
    EXPECT_EQ(node_is_live(live(), 6, 1, 1), 0);
    EXPECT_EQ(node_is_live(live(), 0, 1, 1), 0);
    // Arrays shorter than the counts claim: the node beyond them is not read.
    const live_test_context short_arrays{std::span<const int32_t>(status).first(10), 7, 5, 5, space};
    EXPECT_EQ(node_is_live(short_arrays, 5, 3, 3), 0);
}

class DeletedNodes : public LiveTests {
protected:
    void SetUp() override {
        LiveTests::SetUp();
        build_sub_blocks();
        add_region(region_list::deleted_regions, {2, 2, 2, 3, 3, 3});
        mark();
    }
    void mark_deleted(int32_t element_order = 1) {
        mark_deleted_nodes(status, full[0], full[1], full[2], space, reader(), element_order);
    }
};

TEST_F(DeletedNodes, MarksTheNodesOfTheDeletedSubBlockOnly) {
    status_at(4, 4, 4) = node_status::interpolated;
    mark_deleted();
    for (int32_t K = 1; K <= 5; ++K) {
        for (int32_t J = 1; J <= 5; ++J) {
            for (int32_t I = 1; I <= 5; ++I) {
                // The deleted sub-block spans full 3..5; its faces, edges and
                // corner against live sub-blocks stay.
                const bool deleted = I >= 4 && J >= 4 && K >= 4;
                const int32_t base = I == 4 && J == 4 && K == 4 ? node_status::interpolated : node_status::plain;
                SCOPED_TRACE(::testing::Message() << I << ' ' << J << ' ' << K);
                EXPECT_EQ(status_at(I, J, K), deleted ? base - 100 : base);
            }
        }
    }
}

TEST_F(DeletedNodes, SecondRunLeavesTheSameCodes) {
    for (int32_t element_order : {1, 2}) {
        SCOPED_TRACE(element_order);
        fill_status(5, 5, 5, node_status::plain);
        status_at(4, 5, 4) = -13;  // dead and deleted
        mark_deleted(element_order);
        const std::vector<int32_t> once = status;
        mark_deleted(element_order);
        EXPECT_EQ(status, once);
        EXPECT_EQ(status_at(4, 5, 4), -113);
        EXPECT_EQ(status_at(4, 4, 4), -100);  // an even (mid-side) node of a quadratic mesh too
    }
}

TEST_F(DeletedNodes, RestoresEarlierMarksAndLeavesRelaxationMarks) {
    status_at(1, 1, 1) = -110;   // deleted by an earlier run, live now
    status_at(2, 2, 2) = -1004;  // marked by a relaxation pass
    status_at(5, 5, 5) = -1011;
    mark_deleted();
    EXPECT_EQ(status_at(1, 1, 1), -10);
    EXPECT_EQ(status_at(2, 2, 2), -1004);
    EXPECT_EQ(status_at(5, 5, 5), -1011);
}

TEST(PartNodeArrays, ViewsCoverTheFullIndexSpaceOrNothing) {
    run::work_space ws;
    ASSERT_TRUE(ws.allocate(10'000));
    for (run::ws_slot slot : {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_status}) ASSERT_TRUE(ws.resize_ws_array(slot, 24));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_boundary, 10));
    part_node_arrays nodes = node_arrays_of(ws, 2, 3, 4);
    EXPECT_EQ(nodes.x.size(), 24U);
    EXPECT_EQ(nodes.status.size(), 24U);
    EXPECT_TRUE(nodes.boundary.empty());  // slot 5 too short
    EXPECT_EQ(nodes.node_position(2, 3, 4), 23U);
    nodes.z.set(23, 1.5F);
    EXPECT_EQ(ws.real_word(ws.get_ws_array_offset(run::ws_slot::part_z) + 23), 1.5F);
    EXPECT_TRUE(node_arrays_of(ws, 0, 3, 4).x.words().empty());
}

}  // namespace
}  // namespace hf::part
