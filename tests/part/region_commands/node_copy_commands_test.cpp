// Node copy and transformation commands: the list 5 records of q, tr and tri
// and the nodes tri moves at once.
#include "part/region_commands/node_copy_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "node_command_fixture.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

using run::testing_support::captured_output;
using testing_support::bounds;

using NodeCopy = testing_support::node_command_test;

using point = std::array<float, 3>;

// Cuts out fields 13 to 24, twelve real words: nine of a 3 x 3 matrix, then the x, y and z
// translation. With mx 1.5 my -2 they read as the identity followed by 1.5, -2, 0.
std::vector<int32_t> transformation_fields(const testing_support::stored_record& r) {
    return std::vector<int32_t>(r.fields.begin() + 13, r.fields.begin() + 25);
}

std::vector<int32_t> words_of(std::vector<float> reals) {
    std::vector<int32_t> out;
    for (const float v : reals) out.push_back(real_bits(v));
    return out;
}

// A 0 takes its default by position: 1 among the first three indices, the last index of the
// direction among the other three. In this 4 x 4 x 3 part "2 0 0 0 0 0" therefore becomes 2 1 1
// and 4 4 3.
TEST_F(NodeCopy, QStoresTargetAndSourceWithTheirDefaults) {
    type({"2 0 0 0 0 0", "4 3 2 1 1 1"});
    EXPECT_EQ(parse_q_command(ctx(), io), 0);
    EXPECT_EQ(parse_q_command(ctx(), io), 0);
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{2, 1, 1, 4, 4, 3}));
    EXPECT_EQ(bounds(stored[1]), (std::vector<int32_t>{4, 3, 2, 1, 1, 1}));  // not ordered as a region
    EXPECT_EQ(stored[0].fields[6], 2);
    EXPECT_EQ(history_count(), 2);
    // Full index 3 is reduced index 2, the target of the first command, and it still has its
    // starting coordinates.
    EXPECT_EQ(node(3, 1, 1), (point{3.0f, 1.0f, 1.0f}));  // stored only
}

// The lines try i = 5 where 4 is the last, k = 4 where 3 is the last, a negative index, and a
// number too large for an index.
TEST_F(NodeCopy, QRefusesIndicesOutsideTheirDirection) {
    // 1e9 reads as the integer 0, the default index: it is refused all the same.
    for (const char* typed : {"1 1 1 5 1 1", "1 1 4 1 1 1", "-1 1 1 1 1 1", "1 1 1 1e9 1 1"}) {
        SCOPED_TRACE(typed);
        type({typed});
        captured_output out;
        EXPECT_EQ(parse_q_command(ctx(), io), 1);
        EXPECT_NE(out.text().find(" error - function index is out of range"), std::string::npos);
    }
    EXPECT_TRUE(records(region_list::node_positions, node_placement_record_fields).empty());
    // A refused command must not use up a sequence number, or later records would show a gap.
    EXPECT_EQ(lists.command_sequence_counter, 0);
}

// The words up to the semicolon make one transformation. No rotation is typed, so the matrix part
// stays the identity, and node (1, 1, 1) keeps its place because tr only records.
TEST_F(NodeCopy, TrStoresTheTransformationOnly) {
    type({"1 1 1 2 2 2 mx 1.5 my -2 ;"});
    EXPECT_EQ(parse_tr_command(ctx(), io, {}), 0);
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(stored[0].fields[6], 3);
    EXPECT_EQ(transformation_fields(stored[0]), words_of({1, 0, 0, 0, 1, 0, 0, 0, 1, 1.5f, -2, 0}));
    EXPECT_EQ(node(1, 1, 1), (point{1.0f, 1.0f, 1.0f}));
}

// One line fails in the transformation, the other at index 9 of a direction with 4. Both return 1
// and leave neither a record nor a used sequence number.
TEST_F(NodeCopy, TrAbandonedOrRefusedStoresNothing) {
    for (const char* typed : {"1 1 1 2 2 2 nonsense", "1 1 1 9 2 2"}) {
        SCOPED_TRACE(typed);
        type({typed});
        captured_output out;
        EXPECT_EQ(parse_tr_command(ctx(), io, {}), 1);
    }
    EXPECT_TRUE(records(region_list::node_positions, node_placement_record_fields).empty());
    EXPECT_EQ(lists.command_sequence_counter, 0);
}

// Three lines give the index progression and the fourth the transformation. Reduced 1, 2, 3 are
// full 1, 3, 5, so the faces hold full i and j of 1 and 3 at full k of 1 and 5.
TEST_F(NodeCopy, TriTranslatesTheLiveNodesOfFaces) {
    // The faces k = 1 and k = 3 over i 1..2, j 1..2.
    set_status(3, 3, 1, -15);  // dead: x set only
    set_status(1, 3, 5, -113);  // deleted: not dead, moved in a Cartesian part
    type({"1 2;", "1 2;", "-1 0 -3;", "mx 1 ;"});
    EXPECT_EQ(parse_tri_command(ctx(), io, {}, part), 0);
    EXPECT_EQ(node(1, 1, 1), (point{2.0f, 1.0f, 1.0f}));
    EXPECT_EQ(node(3, 1, 1), (point{4.0f, 1.0f, 1.0f}));
    EXPECT_EQ(node(3, 3, 1), (point{3.0f, 3.0f, 1.0f}));  // dead
    EXPECT_EQ(node(1, 3, 5), (point{2.0f, 3.0f, 5.0f}));
    EXPECT_EQ(node(2, 1, 1), (point{2.0f, 1.0f, 1.0f}));  // between reduced indices
    EXPECT_EQ(node(1, 1, 3), (point{1.0f, 1.0f, 3.0f}));  // k = 2 is no face of the progression
    EXPECT_EQ(node(5, 1, 1), (point{5.0f, 1.0f, 1.0f}));
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    // Both faces share one record and one history entry; the first six fields do not hold the
    // corners of either face.
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{3, 0, 0, 0, 0, 0}));
    // Field 6 tells the commands apart: q stores 2, tr 3 and tri 5.
    EXPECT_EQ(stored[0].fields[6], 5);
    EXPECT_EQ(transformation_fields(stored[0]), words_of({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(history_count(), 1);
}

TEST_F(NodeCopy, TriRotatesCylindricalNodesOnTheirTurn) {
    // make_part writes every node again, so it has to run before the nodes are set by hand.
    make_part({4, 4, 3}, part_coordinate_kind::cylindrical);
    // Radius 2 at 350 degrees turned by 20 must give 370, not 10: the new angle stays on the turn
    // of the old one. At radius 0 a rotation about z has no angle to change, so 725 is expected
    // back exactly.
    set_node(1, 1, 1, {2.0f, 350.0f, 4.0f});
    set_node(3, 1, 1, {0.0f, 725.0f, 4.0f});  // on the axis: keeps its angle
    type({"1 2;", "-1;", "-1;", "rz 20 ;"});
    EXPECT_EQ(parse_tri_command(ctx(), io, {}, part), 0);
    const point p = node(1, 1, 1);
    EXPECT_NEAR(p[0], 2.0f, 1e-5f);
    EXPECT_NEAR(p[1], 370.0f, 1e-3f);
    EXPECT_NEAR(p[2], 4.0f, 1e-6f);
    EXPECT_EQ(node(3, 1, 1)[1], 725.0f);
}

// The transformation is read to its end before a node moves or a record is stored, so a bad word
// leaves the part as it was.
TEST_F(NodeCopy, TriAbandonedTransformationStoresNothing) {
    type({"1 2;", "-1;", "-1;", "bogus"});
    captured_output out;
    EXPECT_EQ(parse_tri_command(ctx(), io, {}, part), 1);
    EXPECT_TRUE(records(region_list::node_positions, node_placement_record_fields).empty());
    EXPECT_EQ(node(1, 1, 1), (point{1.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace hf::part
