// Element orientation: the default axes of bricks and shells, the or records
// that replace them, the correction of axes lying in a shell's flat
// direction, and the node offset tables of linear and quadratic elements.
#include "part/elements/element_orientation.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../region_commands/region_command_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Turns a box of node indices into local axes r, s and t and, for each element node, its index
// offsets from the low corner. Tests store r and s with add_or, call apply_element_orientation
// with element order 1 or 2, then compare the returned case and the tables in offsets. Records
// pile up in the shared lists until reset_part, so loops over cases call it before adding the next
// one.
class ElementOrientation : public testing_support::region_command_test {
protected:
    // An or record over the region (reduced = full indices here).
    void add_or(region_bound_block region, int32_t r, int32_t s) {
        std::copy(region.begin(), region.end(), space.current_region.begin());
        space.current_region[6] = r;
        space.current_region[7] = s;
        ++lists.command_sequence_counter;  // records of command 0 are skipped
        ASSERT_EQ(append_region_record(ctx(), region_list::element_orientations, 10), region_list_status::ok);
    }
    std::array<int32_t, 3> node(int m) const {
        const auto u = static_cast<std::size_t>(m - 1);
        return {offsets.di[u], offsets.dj[u], offsets.dk[u]};
    }
    element_corner_offsets offsets;
};

using node_offset = std::array<int32_t, 3>;

// Nodes 1 to 4 go round the face at low k and nodes 5 to 8 repeat them one step up in k.
TEST_F(ElementOrientation, BrickWithoutRecordTakesTheNaturalOrder) {
    EXPECT_EQ(apply_element_orientation(ctx(), io, {2, 2, 2, 3, 3, 3}, 1, offsets), orientation_case::ij);
    const node_offset expected[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int m = 1; m <= 8; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(node(m), expected[m - 1]);
    }
}

// Node 2 lies one step along r, node 4 along s and node 5 along t, the axis the record does not
// name, so these three identify the case. Node 7 steps along all three and is the same in every
// case.
TEST_F(ElementOrientation, RecordsGiveEveryCase) {
    struct axis_case {
        int32_t r, s;
        orientation_case code;
        node_offset node2, node4, node5;
    };
    const axis_case cases[] = {
        {1, 2, orientation_case::ij, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {1, 3, orientation_case::ik, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {2, 1, orientation_case::ji, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {2, 3, orientation_case::jk, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {3, 1, orientation_case::ki, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {3, 2, orientation_case::kj, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r * 10 + c.s);
        reset_part();
        add_or({1, 1, 1, 10, 10, 10}, c.r, c.s);
        EXPECT_EQ(apply_element_orientation(ctx(), io, {2, 2, 2, 3, 3, 3}, 1, offsets), c.code);
        EXPECT_EQ(node(2), c.node2);
        EXPECT_EQ(node(4), c.node4);
        EXPECT_EQ(node(5), c.node5);
        EXPECT_EQ(node(7), (node_offset{1, 1, 1}));
    }
}

// The box spans i 2 to 3 and the newest record starts at i = 3, so it does not contain the box and
// is passed over. Of the other two the later, r = 3 and s = 1, decides.
TEST_F(ElementOrientation, LastContainingRecordWinsAndPartialCoverDoesNot) {
    add_or({1, 1, 1, 10, 10, 10}, 2, 3);
    add_or({1, 1, 1, 10, 10, 10}, 3, 1);
    add_or({3, 1, 1, 10, 10, 10}, 1, 3);  // covers only part of the box
    EXPECT_EQ(apply_element_orientation(ctx(), io, {2, 2, 2, 3, 3, 3}, 1, offsets), orientation_case::ki);
}

// A box with equal low and high index in one direction is a shell. If r or s names that direction,
// the result is the shell's default: i-flat with 1, 2 gives jk. Axes in the plane are kept even
// against the default order, as 3, 2 gives kj.
TEST_F(ElementOrientation, ShellAxesInTheFlatDirectionAreCorrectedWithAWarning) {
    struct shell_case {
        region_bound_block box;
        int32_t r, s;
        orientation_case code;
        bool warned;
    };
    const shell_case cases[] = {
        {{4, 2, 3, 4, 5, 6}, 1, 2, orientation_case::jk, true},   // i-flat, names i
        {{4, 2, 3, 4, 5, 6}, 3, 2, orientation_case::kj, false},  // i-flat, in plane
        {{2, 4, 3, 5, 4, 6}, 2, 1, orientation_case::ki, true},   // j-flat, names j
        {{2, 3, 4, 5, 6, 4}, 1, 3, orientation_case::ij, true},   // k-flat, names k
        {{2, 3, 4, 5, 6, 4}, 2, 1, orientation_case::ji, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        reset_part();
        add_or({1, 1, 1, 10, 10, 10}, c.r, c.s);
        captured_output out;
        EXPECT_EQ(apply_element_orientation(ctx(), io, c.box, 1, offsets), c.code);
        EXPECT_EQ(out.text().find(" illegal orientation") != std::string::npos, c.warned);
    }
    // The text is compared whole here: the six bounds of the box, each right-justified in four
    // columns.
    reset_part();
    add_or({1, 1, 1, 10, 10, 10}, 1, 2);
    captured_output out;
    (void)apply_element_orientation(ctx(), io, {4, 2, 3, 4, 5, 6}, 1, offsets);
    EXPECT_EQ(out.text(), " warning - region   4   2   3   4   5   6 illegal orientation\n");
}

// The defaults are cyclic, so the unnamed axis t is the flat one.
TEST_F(ElementOrientation, ShellDefaultsFollowTheFlatDirection) {
    EXPECT_EQ(apply_element_orientation(ctx(), io, {4, 2, 3, 4, 5, 6}, 1, offsets), orientation_case::jk);
    EXPECT_EQ(apply_element_orientation(ctx(), io, {2, 4, 3, 5, 4, 6}, 1, offsets), orientation_case::ki);
    EXPECT_EQ(apply_element_orientation(ctx(), io, {2, 3, 4, 5, 6, 4}, 1, offsets), orientation_case::ij);
    // The shell's corners 1-4 lie in its plane: node 3 is r + s.
    EXPECT_EQ(node(3), (node_offset{1, 1, 0}));
}

// The 7 marks entries that were not written. Entry 7 belongs to node 8 at (0, 1, 1), hence the 0;
// entries 8 and 19 are the first and last that a linear element leaves alone.
TEST_F(ElementOrientation, LinearFillLeavesTheQuadraticEntries) {
    offsets.di.fill(7);
    (void)apply_element_orientation(ctx(), io, {2, 2, 2, 3, 3, 3}, 1, offsets);
    EXPECT_EQ(offsets.di[7], 0);
    EXPECT_EQ(offsets.di[8], 7);
    EXPECT_EQ(offsets.di[19], 7);
}

// A quadratic element spans two index steps, so corners sit at 0 and 2 and mid-side nodes at 1:
// node 5, with p = 1 and q = 0, lies between nodes 1 and 2. The record gives case kj, yet dj takes
// p and dk takes q; following the record would swap them.
TEST_F(ElementOrientation, QuadraticShellOffsetsIgnoreTheRecordButTheCaseDoesNot) {
    add_or({1, 1, 1, 10, 10, 10}, 3, 2);
    const std::array<int32_t, 8> p{0, 2, 2, 0, 1, 2, 1, 0};
    const std::array<int32_t, 8> q{0, 0, 2, 2, 0, 1, 2, 1};
    EXPECT_EQ(apply_element_orientation(ctx(), io, {4, 1, 1, 4, 5, 5}, 2, offsets), orientation_case::kj);
    for (std::size_t m = 0; m < 8; ++m) {
        SCOPED_TRACE(m + 1);
        EXPECT_EQ(offsets.di[m], 0);
        EXPECT_EQ(offsets.dj[m], p[m]);
        EXPECT_EQ(offsets.dk[m], q[m]);
    }
    (void)apply_element_orientation(ctx(), io, {1, 1, 4, 5, 5, 4}, 2, offsets);
    for (std::size_t m = 0; m < 8; ++m) {
        EXPECT_EQ(offsets.di[m], p[m]);
        EXPECT_EQ(offsets.dj[m], q[m]);
        EXPECT_EQ(offsets.dk[m], 0);
    }
}

// Each row holds one local coordinate of the 20 nodes: corners 1 to 8, then mid-side nodes 9 to 12
// at low t, 13 to 16 at high t and 17 to 20 halfway up. Node 10 reads 2, 1, 0, midway between
// nodes 2 and 3.
TEST_F(ElementOrientation, QuadraticBrickCopiesTheRowOfEachLocalAxis) {
    const std::array<int32_t, 20> tr{0, 2, 2, 0, 0, 2, 2, 0, 1, 2, 1, 0, 1, 2, 1, 0, 0, 2, 2, 0};
    const std::array<int32_t, 20> ts{0, 0, 2, 2, 0, 0, 2, 2, 0, 1, 2, 1, 0, 1, 2, 1, 0, 0, 2, 2};
    const std::array<int32_t, 20> tt{0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1};
    EXPECT_EQ(apply_element_orientation(ctx(), io, {1, 1, 1, 3, 3, 3}, 2, offsets), orientation_case::ij);
    EXPECT_EQ(offsets.di, tr);
    EXPECT_EQ(offsets.dj, ts);
    EXPECT_EQ(offsets.dk, tt);
    // Case 4 (r = j, s = k): the i table takes the row of local s, j of t, k of r.
    add_or({1, 1, 1, 10, 10, 10}, 2, 3);
    EXPECT_EQ(apply_element_orientation(ctx(), io, {1, 1, 1, 3, 3, 3}, 2, offsets), orientation_case::jk);
    EXPECT_EQ(offsets.di, ts);
    EXPECT_EQ(offsets.dj, tt);
    EXPECT_EQ(offsets.dk, tr);
}

// All three records contain the box. The pair 2, 2 is passed over as well, although both values
// are in range, because it names one axis twice; the search falls back to 3, 1.
TEST_F(ElementOrientation, StoredAxesOutsideOneToThreeArePassedOver) {
    add_or({1, 1, 1, 10, 10, 10}, 3, 1);
    add_or({1, 1, 1, 10, 10, 10}, 4, 1);
    add_or({1, 1, 1, 10, 10, 10}, 2, 2);
    EXPECT_EQ(apply_element_orientation(ctx(), io, {2, 2, 2, 3, 3, 3}, 1, offsets), orientation_case::ki);
}

}  // namespace
}  // namespace hf::part
