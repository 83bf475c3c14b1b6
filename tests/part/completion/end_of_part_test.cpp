// The end of a block part from its command text to the point and element
// files: node coordinates and numbering under every numbering rule, 8- and
// 20-node connectivity, region materials, the missing-coordinate warning and
// the renumbering of a copy.
#include "part/completion/end_of_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "part_end_fixture.h"

namespace hf::part {
namespace {

using testing::block_part_run;
using testing::read_point;

constexpr const char* unit_cube_part = " 1 5; 1 5; 1 5; 0 1; 0 1; 0 1;\nendpart\n";

// Corner offsets of nodes 1 to 8 of a hexahedron in the default orientation
// (i, j, k), and of the twelve mid-edge nodes 9 to 20 of a 20-node one, in
// element steps.
constexpr std::array<std::array<int, 3>, 20> hexahedron_nodes = {{
    {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2},
    {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 0, 2}, {2, 1, 2}, {1, 2, 2}, {0, 1, 2},
    {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1},
}};

// Checks that nodes 1..count of an element sit at their corner offsets from
// node 1, an element edge being `edge` long.
void expect_hexahedron(const std::vector<read_point>& points, std::span<const int32_t> nodes, int count, float edge) {
    ASSERT_GE(nodes[0], 1);
    ASSERT_LE(nodes[0], static_cast<int32_t>(points.size()));
    const read_point& base = points[static_cast<std::size_t>(nodes[0] - 1)];
    for (int c = 0; c < count; ++c) {
        SCOPED_TRACE(c + 1);
        const int32_t n = nodes[static_cast<std::size_t>(c)];
        ASSERT_GE(n, 1);
        ASSERT_LE(n, static_cast<int32_t>(points.size()));
        const read_point& p = points[static_cast<std::size_t>(n - 1)];
        const auto& o = hexahedron_nodes[static_cast<std::size_t>(c)];
        EXPECT_NEAR(p.x - base.x, 0.5F * edge * static_cast<float>(o[0]), 1e-5F);
        EXPECT_NEAR(p.y - base.y, 0.5F * edge * static_cast<float>(o[1]), 1e-5F);
        EXPECT_NEAR(p.z - base.z, 0.5F * edge * static_cast<float>(o[2]), 1e-5F);
    }
}

TEST(EndOfPart, UnitCubeBlockMakesItsNodesAndBricksUnderEveryRule) {
    // rule, then the (x, y, z) of nodes 1 and 2.
    struct row {
        int32_t rule;
        std::array<float, 3> first, second;
    };
    const row rows[] = {
        {0, {0, 0, 0}, {0, 0, 0.25F}},      {1, {0, 0, 0}, {0, 0, 0.25F}},
        {2, {0, 0, 0}, {0.25F, 0, 0}},      {3, {0, 0, 0}, {0, 0.25F, 0}},
        {-1, {1, 0, 0}, {1, 0.25F, 0}},     {-2, {0, 1, 0}, {0, 1, 0.25F}},
        {-3, {0, 0, 1}, {0.25F, 0, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.rule);
        block_part_run part(unit_cube_part);
        part.rc().state.set_state_word(run::state_word::numbering_rule, r.rule);
        ASSERT_TRUE(part.read_part());
        ASSERT_TRUE(part.end_copy(0)) << part.transcript();
        const std::vector<read_point> points = part.points();
        ASSERT_EQ(points.size(), 125U);
        EXPECT_EQ(part.rc().counts.node_count, 125);
        // Every position of the lattice once.
        std::vector<int> seen(125, 0);
        for (const read_point& p : points) {
            const int i = static_cast<int>(std::lround(p.x * 4)), j = static_cast<int>(std::lround(p.y * 4));
            const int k = static_cast<int>(std::lround(p.z * 4));
            ASSERT_TRUE(i >= 0 && i <= 4 && j >= 0 && j <= 4 && k >= 0 && k <= 4);
            ++seen[static_cast<std::size_t>(i + 5 * (j + 5 * k))];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 125);
        EXPECT_EQ(points[0].x, r.first[0]);
        EXPECT_EQ(points[0].y, r.first[1]);
        EXPECT_EQ(points[0].z, r.first[2]);
        EXPECT_EQ(points[1].x, r.second[0]);
        EXPECT_EQ(points[1].y, r.second[1]);
        EXPECT_EQ(points[1].z, r.second[2]);

        const std::vector<run::element_record> bricks = part.elements();
        ASSERT_EQ(bricks.size(), 64U);
        EXPECT_EQ(part.rc().counts.brick_count, 64);
        for (const run::element_record& e : bricks) {
            expect_hexahedron(points, std::span<const int32_t>(e).first(8), 8, 0.25F);
            EXPECT_EQ(e[8], 1);  // the default material
        }
        EXPECT_EQ(part.transcript().find("warning"), std::string::npos) << part.transcript();
        // One element box: its record in slot 100, its eight vertices in slot 73.
        const std::span<const int32_t> boxes = std::as_const(part.rc().ws).array(run::ws_slot::element_boxes);
        ASSERT_EQ(boxes.size(), 8U);
        EXPECT_EQ(std::vector<int32_t>(boxes.begin(), boxes.end()), (std::vector<int32_t>{1, 1, 1, 1, 5, 5, 5, 1}));
        EXPECT_EQ(part.rc().ws.array(run::ws_slot::part_node_records)[0], 8);
    }
}

TEST(EndOfPart, QuadraticBlockWritesTwentyNodeBricks) {
    // Under a non-zero rule the sweeps step by the element order as rule 0 does.
    for (int32_t rule : {0, 1, -2}) {
        SCOPED_TRACE(rule);
        block_part_run part(" 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nendpart\n");
        part.rc().settings.element_order = 2;
        part.rc().state.set_state_word(run::state_word::numbering_rule, rule);
        ASSERT_TRUE(part.read_part());
        ASSERT_TRUE(part.end_copy(0)) << part.transcript();
        const std::vector<read_point> points = part.points();
        EXPECT_EQ(points.size(), 27U + 54U);  // vertices and mid-edge nodes of 5 x 5 x 5
        const std::vector<run::quadratic_element_record> bricks = part.quadratic_elements();
        ASSERT_EQ(bricks.size(), 8U);
        EXPECT_TRUE(part.elements().empty());
        for (const run::quadratic_element_record& e : bricks) {
            expect_hexahedron(points, std::span<const int32_t>(e).first(20), 20, 0.5F);
            EXPECT_EQ(e[20], 1);
        }
    }
}

TEST(EndOfPart, RegionMaterialsReachTheBricksUnderEveryRule) {
    // Two sub-blocks along i; material 7 on the second (a list-7 record as
    // the mt command stores it). The part's own material is 1.
    for (int32_t rule : {0, 1, -2}) {
        SCOPED_TRACE(rule);
        block_part_run part(" 1 3 5; 1 3; 1 2; 0 1 2; 0 1; 0 1;\nendpart\n");
        part.rc().state.set_state_word(run::state_word::numbering_rule, rule);
        ASSERT_TRUE(part.read_part());
        part_index_space& space = part.st().space;
        space.current_region = {};
        const std::array<int32_t, 8> mt{2, 1, 1, 3, 2, 2, 1, 7};
        std::copy(mt.begin(), mt.end(), space.current_region.begin());
        ASSERT_EQ(append_region_record(part.lists(), 7, 11), region_list_status::ok);
        ASSERT_TRUE(part.end_copy(0)) << part.transcript();
        const std::vector<read_point> points = part.points();
        const std::vector<run::element_record> bricks = part.elements();
        ASSERT_EQ(bricks.size(), 8U);
        for (const run::element_record& e : bricks) {
            const float x = points[static_cast<std::size_t>(e[0] - 1)].x;
            EXPECT_EQ(e[8], x < 0.99F ? 1 : 7) << "element at x " << x;
        }
        EXPECT_EQ(part.rc().counts.highest_material, 7);
    }
}

TEST(EndOfPart, NullPartitionSplitsTheSweepsAsItSplitsTheBoxes) {
    // Two blocks along i with a break between them (full indices 1-3 and
    // 5-7), material 7 on the second. A sweep finds the second block's
    // bounding planes, orientation and material again after the break.
    for (int32_t rule : {0, 1}) {
        SCOPED_TRACE(rule);
        block_part_run part(" 1 3 0 4 6; 1 2; 1 2; 0 1 0 2 3; 0 1; 0 1;\nendpart\n");
        part.rc().state.set_state_word(run::state_word::numbering_rule, rule);
        ASSERT_TRUE(part.read_part());
        part_index_space& space = part.st().space;
        space.current_region = {};
        const std::array<int32_t, 8> mt{4, 1, 1, 5, 2, 2, 1, 7};
        std::copy(mt.begin(), mt.end(), space.current_region.begin());
        ASSERT_EQ(append_region_record(part.lists(), 7, 11), region_list_status::ok);
        ASSERT_TRUE(part.end_copy(0)) << part.transcript();
        const std::vector<read_point> points = part.points();
        EXPECT_EQ(points.size(), 24U);  // the break's nodes are not written
        std::vector<std::array<int32_t, 3>> bricks;  // 2 x of node 1, material, face flags
        for (const run::element_record& e : part.elements()) {
            const float x = points[static_cast<std::size_t>(e[0] - 1)].x;
            bricks.push_back({static_cast<int32_t>(std::lround(2.0F * x)), e[8], e[9]});
        }
        std::sort(bricks.begin(), bricks.end());
        // Each block: its first brick holds the block start (64) and the
        // i-minimum face, its second the i-maximum face.
        const std::vector<std::array<int32_t, 3>> want = {
            {0, 1, 64 + 62}, {1, 1, 61}, {4, 7, 64 + 62}, {5, 7, 61}};
        EXPECT_EQ(bricks, want);
    }
}

TEST(EndOfPart, NodeWithoutCoordinatesDropsItsElementsWithOneWarning) {
    // Two sub-blocks along i; the corner (1, 1, 1) has only its x given, so
    // the first sub-block is not filled and none of its bricks is written.
    block_part_run part(" 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nendpart\n");
    part.rc().state.set_state_word(run::state_word::parts_started, 3);
    ASSERT_TRUE(part.rc().ws.resize_ws_array(run::ws_slot::part_values, 3 * 25));
    ASSERT_TRUE(part.read_part());
    part_node_arrays n = node_arrays_of(part.rc().ws, 5, 3, 3);
    n.status[n.node_position(1, 1, 1)] = -14;
    ASSERT_TRUE(part.end_copy(0));
    EXPECT_EQ(part.rc().counts.brick_count, 8);  // the 2 x 2 x 2 of the second
    const int32_t nodes = part.rc().counts.node_count;
    EXPECT_EQ(nodes, 37);  // the second sub-block's 27, the first one's faces away from the corner
    const std::string want = " warning - part    3 missing elements due to unassigned coordinates";
    EXPECT_EQ(want.size(), 67U);
    EXPECT_NE(part.transcript().find(want), std::string::npos) << part.transcript();

    // The copy is renumbered and written again, and warns no more.
    ASSERT_TRUE(part.end_copy(1));
    EXPECT_EQ(part.rc().counts.node_count, 2 * nodes);
    EXPECT_EQ(part.rc().counts.brick_count, 16);
    EXPECT_EQ(part.transcript().find(want), part.transcript().rfind(want));
}

TEST(EndOfPart, CopyIsRenumberedWithoutNewVertexRecords) {
    block_part_run part(unit_cube_part);
    ASSERT_TRUE(part.read_part());
    ASSERT_TRUE(part.end_copy(0));
    EXPECT_EQ(part.node_word(5, 5, 5), 125);
    ASSERT_TRUE(part.end_copy(1));
    EXPECT_EQ(part.rc().counts.node_count, 250);
    EXPECT_EQ(part.node_word(5, 5, 5), 250);
    EXPECT_EQ(part.node_word(1, 1, 1), 126);
    const std::vector<read_point> points = part.points();
    ASSERT_EQ(points.size(), 250U);
    EXPECT_EQ(points[125].x, points[0].x);  // the same coordinates
    const std::vector<run::element_record> bricks = part.elements();
    ASSERT_EQ(bricks.size(), 128U);
    EXPECT_GT(bricks[64][0], 125);
    EXPECT_EQ(part.rc().ws.array(run::ws_slot::part_node_records)[0], 8);
    // Each copy starts a new record of the point file.
    EXPECT_EQ(part.rc().points.point_record_number, 2);
}

TEST(EndOfPart, DeletedSubBlockHasNoNodesOrBricksUnderAnyRule) {
    for (int32_t rule : {0, 1, -3}) {
        SCOPED_TRACE(rule);
        block_part_run part(" 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nde 2 1 1 3 2 2\nendpart\n");
        part.rc().state.set_state_word(run::state_word::numbering_rule, rule);
        ASSERT_TRUE(part.read_part());
        ASSERT_TRUE(part.end_copy(0)) << part.transcript();
        EXPECT_EQ(part.rc().counts.node_count, 3 * 3 * 3);
        const std::vector<read_point> points = part.points();
        const std::vector<run::element_record> bricks = part.elements();
        ASSERT_EQ(bricks.size(), 8U);
        for (const run::element_record& e : bricks)
            expect_hexahedron(points, std::span<const int32_t>(e).first(8), 8, 0.5F);
    }
}

TEST(EndOfPart, BlockStructuredFormatsNumberWholeBlocks) {
    // Two sub-blocks of 3 x 3 x 3 along i sharing the face i = 3.
    struct row {
        int32_t format;
        std::size_t points;
    };
    const row rows[] = {
        {39, 45},  // refleqs: the part as one block
        {36, 45},  // fluent
        {35, 54},  // gridgen3 without super blocks: each sub-block whole
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.format);
        block_part_run part(" 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nendpart\n");
        part.rc().state.set_state_word(run::state_word::output_format, r.format);
        ASSERT_TRUE(part.read_part());
        ASSERT_TRUE(part.end_copy(0)) << part.transcript();
        const std::vector<read_point> points = part.points();
        ASSERT_EQ(points.size(), r.points);
        EXPECT_EQ(points[1].x, 0.5F);  // i fastest
        const std::vector<run::element_record> bricks = part.elements();
        ASSERT_EQ(bricks.size(), 16U);
        for (const run::element_record& e : bricks) {
            expect_hexahedron(points, std::span<const int32_t>(e).first(8), 8, 0.5F);
        }
    }
}

TEST(EndOfPart, SmallHelpersPackAndFill) {
    std::array<int32_t, 8> record{};
    pack_box_record(record, 4, 1, 2, 3, 5, 6, 7, 2);
    EXPECT_EQ(record, (std::array<int32_t, 8>{4, 1, 2, 3, 5, 6, 7, 2}));

    std::vector<int32_t> extents(2 * 25, 0);
    extents[25 + 6] = std::bit_cast<int32_t>(293.0F);
    std::vector<int32_t> t(5, -1);
    fill_part_temperatures(t, extents, 2, 4);
    EXPECT_EQ(std::bit_cast<float>(t[3]), 293.0F);
    EXPECT_EQ(t[4], -1);
    fill_part_temperatures(t, extents, 3, 5);  // no such part: unchanged
    EXPECT_EQ(t[4], -1);
}

}  // namespace
}  // namespace hf::part
