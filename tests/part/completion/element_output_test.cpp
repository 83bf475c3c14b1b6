// Element output: node order by orientation case, the face flag bits in
// local directions, the start flag, dropped elements, the volume re-mapping
// and 20-node elements.
#include "part/completion/element_output.h"

#include <gtest/gtest.h>

#include <bit>

#include "element_output_fixture.h"

namespace hf::part {
namespace {

// Drives write_solid_element one element position at a time on parts a few nodes wide and reads
// back the records, counters and element numbers it leaves. A test first builds a part, then calls
// orient to set the corner offsets, then calls write. The writer state lives on between calls, so
// a block start flag set before one write can still be pending at the next. The last test needs no
// part and checks two free helpers.
class WriteSolidElement : public testing_support::element_output_test {
protected:
    void orient(orientation_case c) {
        state.orientation = c;
        // The element order is read at the time of this call, so the part must already be set up
        // with its order; a later change would leave stale offsets.
        fill_element_corner_offsets({1, 1, 1, 3, 3, 3}, c, rc->settings.element_order, state.offsets);
    }
    element_write_result write(int32_t i, int32_t j, int32_t k, element_face_words faces, int32_t material = 3) {
        element_output_context ctx = context();
        return write_solid_element(ctx, state, i, j, k, faces, material);
    }
};

// Six flagged faces give bits 1 + 2 + 4 + 8 + 16 + 32 = 63; with the start bit 64 a record holds
// 127.
constexpr element_face_words all_faces{1, 1, 1, 1, 1, 1};

TEST_F(WriteSolidElement, FirstElementOfABoxWithEveryFaceFlagged) {
    struct node_case {
        orientation_case c;
        std::array<int32_t, 8> nodes;
    };
    // Numbers run i fastest in the 2 x 2 x 2 part, so a step along i adds 1, j adds 2 and k adds
    // 4. In case ki node 2 lies along k (1 + 4 = 5), node 4 along i (2) and node 5 along j (3).
    const node_case cases[] = {
        {orientation_case::ij, {1, 2, 4, 3, 5, 6, 8, 7}},
        {orientation_case::ji, {1, 3, 4, 2, 5, 7, 8, 6}},
        {orientation_case::ki, {1, 5, 6, 2, 3, 7, 8, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        // Each case expects exactly one record and a count of 1, so it needs a fresh part.
        make_part(2, 2, 2);
        orient(c.c);
        state.block_start_flag = 1;
        EXPECT_EQ(write(1, 1, 1, all_faces, 3), element_write_result::written);
        const auto records = brick_records();
        ASSERT_EQ(records.size(), 1u);
        for (std::size_t m = 0; m < 8; ++m) EXPECT_EQ(records[0][m], c.nodes[m]) << m + 1;
        EXPECT_EQ(records[0][8], 3);
        EXPECT_EQ(records[0][9], 127);
        EXPECT_EQ(rc->counts.brick_count, 1);
        EXPECT_EQ(rc->counts.face_count, 6);
        EXPECT_EQ(a[0], 1);
        // The written element uses up the start flag, so the next one does not carry bit 64.
        EXPECT_EQ(state.block_start_flag, 0);
    }
}

TEST_F(WriteSolidElement, FaceFlagsAreMappedOntoTheLocalAxes) {
    struct flag_case {
        orientation_case c;
        element_face_words faces;  // kmin, kmax, jmin, jmax, imin, imax
        int32_t flags;
    };
    // Maximum faces take bits 1, 4 and 16 for r, s and t, minimum faces 2, 8 and 32. Under jk, r
    // is j, s is k and t is i, so i-min gives 32.
    const flag_case cases[] = {
        {orientation_case::ij, {0, 0, 0, 0, 0, 1}, 1},   // i-max is r-max
        {orientation_case::ij, {1, 0, 0, 0, 0, 0}, 32},  // k-min is t-min
        {orientation_case::ji, {0, 0, 0, 1, 0, 0}, 1},   // j-max is r-max
        {orientation_case::ji, {0, 0, 0, 0, 0, 1}, 4},   // i-max is s-max
        {orientation_case::jk, {0, 0, 0, 1, 0, 0}, 1},
        {orientation_case::jk, {0, 0, 1, 0, 0, 0}, 2},
        {orientation_case::jk, {0, 1, 0, 0, 0, 0}, 4},
        {orientation_case::jk, {1, 0, 0, 0, 0, 0}, 8},
        {orientation_case::jk, {0, 0, 0, 0, 0, 1}, 16},
        {orientation_case::jk, {0, 0, 0, 0, 1, 0}, 32},
        {orientation_case::kj, {0, 1, 0, 0, 1, 0}, 1 + 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c) * 100 + c.flags);
        make_part(2, 2, 2);
        orient(c.c);
        ASSERT_EQ(write(1, 1, 1, c.faces), element_write_result::written);
        EXPECT_EQ(brick_records().at(0)[9], c.flags);
        // The bit count equals the face count only because no start flag is set here; bit 64 would
        // add one.
        EXPECT_EQ(rc->counts.face_count, std::popcount(static_cast<uint32_t>(c.flags)));
    }
}

TEST_F(WriteSolidElement, DroppedElementLeavesCountsAndPassesTheStartFlagOn) {
    for (const int32_t dropped_status : {0, -4}) {
        SCOPED_TRACE(dropped_status);
        make_part(3, 2, 2);
        orient(orientation_case::ij);
        state.block_start_flag = 1;
        // Node (1, 1, 1) belongs to the first element only, so the element at i = 2 stays
        // complete. Zero and negative statuses both mean no number.
        status_at(1, 1, 1) = dropped_status;
        EXPECT_EQ(write(1, 1, 1, {}), element_write_result::unnumbered_node);
        EXPECT_EQ(rc->counts.brick_count, 0);
        EXPECT_EQ(rc->scratch.bricks.size(), 0);
        EXPECT_EQ(state.block_start_flag, 1);
        EXPECT_EQ(write(2, 1, 1, {}), element_write_result::written);
        // No face is flagged, so 64 is the start bit alone, handed on by the dropped element.
        EXPECT_EQ(brick_records().at(0)[9], 64);
        EXPECT_EQ(a[0], 0);
        // Numbers count written elements, not positions: the second position gets number 1 and the
        // dropped one keeps 0.
        EXPECT_EQ(a[1], 1);
    }
}

TEST_F(WriteSolidElement, ElementReachingOutsideThePartIsDropped) {
    make_part(2, 2, 2);
    orient(orientation_case::ij);
    // Starting at i = 2 needs nodes at i = 3, past the last; starting at i = 0 needs nodes before
    // the first.
    EXPECT_EQ(write(2, 1, 1, all_faces), element_write_result::unnumbered_node);
    EXPECT_EQ(write(0, 1, 1, all_faces), element_write_result::unnumbered_node);
    EXPECT_EQ(rc->scratch.bricks.size(), 0);
}

TEST_F(WriteSolidElement, VolumeRemappingChangesOrDropsTheMaterial) {
    make_part(3, 2, 2);
    orient(orientation_case::ij);
    mtv_flag = 1;
    std::vector<float> first_corner_x;
    services.remap_material_by_volume = [&](const element_corner_points& corners, int32_t i, int32_t, int32_t,
                                            int32_t flat, int32_t& material) {
        EXPECT_EQ(flat, 0);
        EXPECT_EQ(material, 3);
        first_corner_x.push_back(corners.x[0]);
        EXPECT_EQ(corners.x[1], corners.x[0] + 1.0f);  // node 2 one step along i
        EXPECT_EQ(corners.z[4], 2.0f);                 // node 5 one step along k
        // Material 0 drops the element at i = 1, and any other value replaces the one passed in.
        material = i == 1 ? 0 : 7;
    };
    state.block_start_flag = 1;
    EXPECT_EQ(write(1, 1, 1, all_faces), element_write_result::no_material);
    EXPECT_EQ(state.block_start_flag, 1);
    EXPECT_EQ(write(2, 1, 1, all_faces), element_write_result::written);
    // The callback runs once for each element, including the one it drops.
    EXPECT_EQ(first_corner_x, (std::vector<float>{1.0f, 2.0f}));
    const auto records = brick_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][8], 7);
    EXPECT_EQ(records[0][9], 127);
}

TEST_F(WriteSolidElement, TwentyNodeElementNeedsEveryNode) {
    make_part(3, 3, 3, 2);
    orient(orientation_case::ij);
    state.block_start_flag = 1;
    ASSERT_EQ(write(1, 1, 1, all_faces, 4), element_write_result::written);
    const auto records = quadratic_brick_records();
    ASSERT_EQ(records.size(), 1u);
    // After the eight corners come the mid-edge nodes: four around t-min, four around t-max, then
    // the four edges along t.
    const std::array<int32_t, 20> expected{
        number(1, 1, 1), number(3, 1, 1), number(3, 3, 1), number(1, 3, 1), number(1, 1, 3),
        number(3, 1, 3), number(3, 3, 3), number(1, 3, 3), number(2, 1, 1), number(3, 2, 1),
        number(2, 3, 1), number(1, 2, 1), number(2, 1, 3), number(3, 2, 3), number(2, 3, 3),
        number(1, 2, 3), number(1, 1, 2), number(3, 1, 2), number(3, 3, 2), number(1, 3, 2)};
    for (std::size_t m = 0; m < 20; ++m) EXPECT_EQ(records[0][m], expected[m]) << m + 1;
    EXPECT_EQ(records[0][20], 4);
    EXPECT_EQ(records[0][21], 127);
    EXPECT_EQ(rc->counts.quadratic_brick_count, 1);
    EXPECT_EQ(counters.quadratic_face_count, 6);
    EXPECT_EQ(rc->counts.brick_count, 0);
    EXPECT_EQ(a[0], 1);

    // This is node 14; all eight corners keep their numbers, so the drop comes from the mid-side
    // node alone.
    status_at(3, 2, 3) = 0;  // a mid-side node of the t-max face
    EXPECT_EQ(write(1, 1, 1, all_faces, 4), element_write_result::unnumbered_node);
    EXPECT_EQ(rc->counts.quadratic_brick_count, 1);
}

TEST(ElementOutput, ElementBoundsStopOneElementShortExceptWhereFlat) {
    // With order 1 the i range 1 to 5 ends at 4 and k at 8, while flat j stays at 2. Order 2 stops
    // two nodes short, at 3 and 7.
    EXPECT_EQ(element_bounds_end({1, 2, 3, 5, 2, 9}, 1), (std::array<int32_t, 3>{4, 2, 8}));
    EXPECT_EQ(element_bounds_end({1, 2, 3, 5, 2, 9}, 2), (std::array<int32_t, 3>{3, 2, 7}));
    for (int32_t f : {2, 24, 29, 38, 40, 43}) EXPECT_TRUE(is_super_block_output_format(f)) << f;
    for (int32_t f : {0, 1, 35, 36, 39}) EXPECT_FALSE(is_super_block_output_format(f)) << f;
}

}  // namespace
}  // namespace hf::part
