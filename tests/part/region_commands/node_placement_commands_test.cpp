// Node placement commands: the nodes pa, pb, ma, mb and mbi set or move, the
// list 5 records they store, the coordinate mask, and the points that
// surface and curve point identifiers name.
#include "part/region_commands/node_placement_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "node_command_fixture.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using testing_support::bounds;

using NodePlacement = testing_support::node_command_test;

using point = std::array<float, 3>;

// A flag of 0 marks a coordinate the word names and 1 one it leaves alone, so "xz" gives 0, 1, 0.
// Letters and digits mean the same, and trailing blanks of a padded word are ignored.
TEST(CoordinateMask, WordsGiveTheirCoordinates) {
    struct mask_case {
        const char* word;
        std::array<int32_t, 3> flags;
    };
    const mask_case cases[] = {
        {"x", {0, 1, 1}},  {"1", {0, 1, 1}},  {"y", {1, 0, 1}},     {"2", {1, 0, 1}},     {"z       ", {1, 1, 0}},
        {"xy", {0, 0, 1}}, {"12", {0, 0, 1}}, {"yz", {1, 0, 0}},    {"23", {1, 0, 0}},    {"xz", {0, 1, 0}},
        {"13", {0, 1, 0}}, {"xyz", {0, 0, 0}}, {"123", {0, 0, 0}},
    };
    for (const mask_case& c : cases) {
        SCOPED_TRACE(c.word);
        coordinate_mask mask;
        ASSERT_TRUE(coordinate_mask_of(c.word, mask));
        EXPECT_EQ(mask.flags, c.flags);
    }
    // These are out of order, repeated, unknown, empty and too long. After a refusal the mask
    // still names no coordinate.
    for (const char* word : {"yx", "xx", "4", "", "xyzw"}) {
        SCOPED_TRACE(word);
        coordinate_mask mask;
        EXPECT_FALSE(coordinate_mask_of(word, mask));
        EXPECT_EQ(mask.flags, (std::array<int32_t, 3>{1, 1, 1}));
    }
}

// Only x is named, so only one value is read, and y and z keep theirs. The record repeats the one
// node as both corners.
TEST_F(NodePlacement, PaSetsOneCoordinateOfOneNode) {
    type({"1 1 1 x 2.5"});
    EXPECT_EQ(parse_point_command(ctx(), io, part, {}, "pa      "), 0);
    EXPECT_EQ(node(1, 1, 1), (point{2.5f, 1.0f, 1.0f}));
    EXPECT_EQ(node(3, 1, 1), (point{3.0f, 1.0f, 1.0f}));
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(stored[0].fields[6], 0);
    // From field 7 on, flag and value alternate for x, y and z: flags in 7, 9 and 11, values in 8,
    // 10 and 12.
    EXPECT_EQ(stored[0].fields[7], 0);
    EXPECT_EQ(stored[0].fields[8], real_word(2.5f));
    EXPECT_EQ(stored[0].fields[9], 1);
    EXPECT_EQ(stored[0].fields[11], 1);
    EXPECT_EQ(history_count(), 1);
}

// The region covers reduced i and j of 1 and 2, which are full 1 and 3. The offset 1 0 0 takes x
// from 1 to 2 and from 3 to 4, while full index 2 between them stays where it was.
TEST_F(NodePlacement, MbMovesOnlyTheReducedPositions) {
    type({"1 1 1 2 2 1 xyz 1 0 0"});
    EXPECT_EQ(parse_point_command(ctx(), io, part, {}, "mb      "), 0);
    EXPECT_EQ(node(1, 1, 1), (point{2.0f, 1.0f, 1.0f}));
    EXPECT_EQ(node(3, 3, 1), (point{4.0f, 3.0f, 1.0f}));
    EXPECT_EQ(node(2, 1, 1), (point{2.0f, 1.0f, 1.0f}));  // between reduced indices
    EXPECT_EQ(node(1, 1, 3), (point{1.0f, 1.0f, 3.0f}));  // outside the region
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    // Field 6 is 1 for this move, where pa stores 0 for setting a position.
    EXPECT_EQ(stored[0].fields[6], 1);
    EXPECT_EQ(std::vector<int32_t>(stored[0].fields.begin() + 7, stored[0].fields.begin() + 13),
              (std::vector<int32_t>{0, real_word(1.0f), 0, real_word(0.0f), 0, real_word(0.0f)}));
}

// The order matters: pb puts z at 8 along i = 2, then ma adds 0.5 to one of those nodes and gets
// 8.5. The mask yz takes just two values, 7 for y and 8 for z.
TEST_F(NodePlacement, PbSetsARegionAndMaAddsToANode) {
    type({"2 1 1 2 4 1 yz 7 8", "2 2 1 z 0.5"});
    EXPECT_EQ(parse_point_command(ctx(), io, part, {}, "pb      "), 0);
    EXPECT_EQ(parse_point_command(ctx(), io, part, {}, "ma      "), 0);
    EXPECT_EQ(node(3, 1, 1), (point{3.0f, 7.0f, 8.0f}));
    EXPECT_EQ(node(3, 7, 1), (point{3.0f, 7.0f, 8.0f}));
    EXPECT_EQ(node(3, 3, 1), (point{3.0f, 7.0f, 8.5f}));
    EXPECT_EQ(node(3, 2, 1), (point{3.0f, 2.0f, 1.0f}));
    EXPECT_EQ(records(region_list::node_positions, node_placement_record_fields).size(), 2u);
    EXPECT_EQ(history_count(), 2);
}

// One line to refuse, with the status and the text expected for it.
struct keyword_status_case {
    const char* keyword;
    const char* typed;
    int32_t status;
    const char* message;  // "" no message of its own
};

// A bad mask or index returns 1; a value that cannot be read or an illegal point identifier
// returns 2.
TEST_F(NodePlacement, RefusedCommandsChangeNothing) {
    const keyword_status_case cases[] = {
        {"pa", "1 1 1 q", 1, " error - coordinate(s) q are illegal"},
        {"pa", "1 1 1 xw", 1, " error - coordinate(s) xw are illegal"},
        {"pa", "5 1 1", 1, " error - function index is out of range"},
        {"pb", "1 1 1 9 1 1", 1, " error - function index is out of range"},
        {"pa", "1 1 1 xy 2 nonumber", 2, ""},
        {"mb", "1 1 1 2 2 2 x abc", 2, ""},
        {"pas", "1 1 1 x 7", 2, " error - illegal point identifier"},
    };
    for (const keyword_status_case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.typed);
        // The keyword is typed with the line and taken off first, so the parser starts at the
        // indices.
        type({std::string(c.keyword) + " " + c.typed});
        captured_output out;
        const std::string keyword = take_keyword();
        EXPECT_EQ(parse_point_command(ctx(), io, part, {}, keyword), c.status);
        if (*c.message != '\0') {
            EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        }
    }
    EXPECT_TRUE(records(region_list::node_positions, node_placement_record_fields).empty());
    EXPECT_EQ(lists.command_sequence_counter, 0);
    // This also covers "xy 2 nonumber": the x value was readable, but no node may change until the
    // last value has been read.
    EXPECT_EQ(node(1, 1, 1), (point{1.0f, 1.0f, 1.0f}));
}

// Reduced j of 1 and 3 are full 1 and 5, and k = 2 is full 3, so y goes from 1 to 1.5 on one edge
// and from 5 to 5.5 on the other.
TEST_F(NodePlacement, MbiMovesTheNodesOfTwoEdges) {
    // Two i-edges: i from 1 to 2 at j = 1 and j = 3, k = 2.
    type({"1 2;", "-1 0 -3;", "-2;", "y 0.5"});
    EXPECT_EQ(parse_mbi_command(ctx(), io, part), 0);
    EXPECT_EQ(node(1, 1, 3), (point{1.0f, 1.5f, 3.0f}));
    EXPECT_EQ(node(3, 1, 3), (point{3.0f, 1.5f, 3.0f}));
    EXPECT_EQ(node(3, 5, 3), (point{3.0f, 5.5f, 3.0f}));
    EXPECT_EQ(node(3, 3, 3), (point{3.0f, 3.0f, 3.0f}));  // j = 2 is no edge of the progression
    EXPECT_EQ(node(5, 1, 3), (point{5.0f, 1.0f, 3.0f}));
    EXPECT_EQ(node(2, 1, 3), (point{2.0f, 1.0f, 3.0f}));  // between reduced indices
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    // The two edges give one record and one history entry, and the first six fields are not the
    // corners of an edge.
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stored[0].fields[6], 4);
    EXPECT_EQ(stored[0].fields[9], 0);
    EXPECT_EQ(stored[0].fields[10], real_word(0.5f));
    EXPECT_EQ(history_count(), 1);
}

// The mask comes after the three progression lines, so the refusal happens with the edge already
// read. It must still leave the nodes and the history alone.
TEST_F(NodePlacement, MbiRefusesTheMaskWithoutMoving) {
    type({"1 2;", "-1;", "-1;", "w"});
    captured_output out;
    EXPECT_EQ(parse_mbi_command(ctx(), io, part), 1);
    EXPECT_NE(out.text().find(" error - coordinate(s) w are illegal"), std::string::npos);
    EXPECT_EQ(node(1, 1, 1), (point{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(history_count(), 0);
}

using PointIdentifierCommands = testing_support::geometry_table_test;

// In 1.0 the point number 0 picks the last point of curve 1. The fixture fills its words 4 to 12
// with their own numbers, so the third point is 10, 11, 12; the mask xz uses 10 and 12 and drops
// 11.
TEST_F(PointIdentifierCommands, PasShowsPaAndTheValuesInTheLine) {
    type({"pas 1 2 1 xz 1.0 next"});
    const std::string keyword = take_keyword();
    EXPECT_EQ(parse_point_command(ctx(), io, part, tables, keyword), 0);
    EXPECT_EQ(node(1, 3, 1), (point{10.0f, 3.0f, 12.0f}));
    // The line now reads as a plain pa command with the values in place of the identifier, and the
    // unread word after it is kept.
    EXPECT_EQ(input_line_text(), "pa 1 2 1 xz " + run::format_real_text(10.0f) + " " + run::format_real_text(12.0f) +
                                     "  next");
    const auto stored = records(region_list::node_positions, node_placement_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    // The record is that of a pa command with typed values; nothing in these fields refers back to
    // the curve.
    EXPECT_EQ(stored[0].fields[6], 0);
    EXPECT_EQ(stored[0].fields[8], real_word(10.0f));
    EXPECT_EQ(stored[0].fields[12], real_word(12.0f));
}

// Point 1, 2 of the 3 x 2 grid is number 1 + 3 * (2 - 1) = 4, whose y the fixture stores as 4 +
// 0.25. The region lies at k = 2, full index 3, so node (1, 1, 1) is outside it.
TEST_F(PointIdentifierCommands, PbsSetsTheRegionToThePoint) {
    type({"pbs 1 1 2 2 2 2 y 2.1.2"});
    const std::string keyword = take_keyword();
    EXPECT_EQ(parse_point_command(ctx(), io, part, tables, keyword), 0);
    EXPECT_EQ(node(3, 3, 3), (point{3.0f, 4.25f, 3.0f}));
    EXPECT_EQ(node(1, 1, 1), (point{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(input_line_text().substr(0, 3), "pb ");
}

TEST_F(PointIdentifierCommands, CylindricalAngleKeepsTheNodesTurn) {
    make_part({4, 4, 3}, part_coordinate_kind::cylindrical);
    set_node(1, 1, 1, {2.0f, 10.0f, 0.0f});
    // Curve 1, point 1 at 350 degrees on the unit circle, z = 6.
    const float c = std::cos(350.0f * 0.017453292f);
    const float s = std::sin(350.0f * 0.017453292f);
    // Elements 3 and 4 are words 4 and 5, the x and y of the first point. Word 6 keeps the
    // fixture's value 6 as z.
    ws.array(run::ws_slot::curve3d_points)[3] = real_word(c);
    ws.array(run::ws_slot::curve3d_points)[4] = real_word(s);
    type({"pas 1 1 1 xyz 1.1"});
    const std::string keyword = take_keyword();
    EXPECT_EQ(parse_point_command(ctx(), io, part, tables, keyword), 0);
    const point p = node(1, 1, 1);
    EXPECT_NEAR(p[0], 1.0f, 1e-5f);
    // The point lies at 350 degrees, but from the node's old angle of 10 the nearest equal angle
    // is -10.
    EXPECT_NEAR(p[1], -10.0f, 1e-3f);
    EXPECT_EQ(p[2], 6.0f);

    // From 370 the same point gives 350, only 20 degrees away, where -10 would be a full turn
    // further. The mask y changes the angle alone.
    set_node(1, 1, 1, {2.0f, 370.0f, 0.0f});
    type({"pas 1 1 1 y 1.1"});
    const std::string again = take_keyword();
    EXPECT_EQ(parse_point_command(ctx(), io, part, tables, again), 0);
    EXPECT_NEAR(node(1, 1, 1)[1], 350.0f, 1e-3f);
}

}  // namespace
}  // namespace hf::part
