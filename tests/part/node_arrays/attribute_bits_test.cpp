// Attribute bits: the section layout, the counts that the sub-blocks of
// region list 2 leave at corners, edges, faces and sub-blocks (with
// deletions, material-2 regions and flat plate sub-blocks), the accessors'
// range checks, region_is_live and the line tables of the pictures.
#include "part/node_arrays/attribute_bits.h"

#include <gtest/gtest.h>

#include "run/utilities/bit_fields.h"
#include "lattice_fixture.h"
#include "part/node_arrays/region_containment.h"

namespace hf::part {
namespace {

// Expected layout for one set of reduced index counts. Entries 0 to 7 of base and size stand for
// corners, i-, j- and k-edges, i-, j- and k-faces, then sub-blocks.
struct layout_case {
    const char* name;
    std::array<int32_t, 3> counts;
    std::array<int32_t, 8> base, size;
    int32_t total;
};
// Each base is the sum of the sizes before it. Cube: 27 corners at 4 bits make 108 bits, so 4
// words, and the i-edges start at 4; the last base 16 plus its one word gives the total 17.
constexpr layout_case layout_cases[] = {
    // 27 corners (4 words); 18 edges a direction (3 words); 12 faces a
    // direction (1 word); 8 sub-blocks (1 word).
    {"cube", {3, 3, 3}, {0, 4, 7, 10, 13, 14, 15, 16}, {4, 3, 3, 3, 1, 1, 1, 1}, 17},
    // A plate: no k-edges, i-faces, j-faces or sub-blocks, one word each all the same.
    {"plate", {3, 3, 1}, {0, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 1, 1, 1, 1, 1, 1}, 9},
    {"empty", {0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1, 1}, 8},
};

TEST(AttributeSections, BasesAreCumulativeAndEmptySectionsTakeAWord) {
    for (const layout_case& c : layout_cases) {
        SCOPED_TRACE(c.name);
        part_index_space space;
        space.reduced_index_counts = c.counts;
        attribute_section_table table;
        EXPECT_EQ(set_attribute_bases(space, table), c.total);
        EXPECT_EQ(table.base, c.base);
        EXPECT_EQ(table.size, c.size);
    }
}

using AttributeBits = PartLattice;

TEST_F(AttributeBits, CountsLiveSubBlocksAroundEachEntity) {
    set_maps({1, 3, 5});  // 2 x 2 x 2 sub-blocks
    build_sub_blocks();
    mark();
    EXPECT_EQ(corner(2, 2, 2), 8);  // interior corner
    EXPECT_EQ(corner(2, 2, 1), 4);
    EXPECT_EQ(corner(2, 1, 1), 2);
    EXPECT_EQ(corner(3, 3, 3), 1);
    // The first argument is the direction, the rest the lowest corner: this edge runs from i = 1
    // to 2 at j = k = 2, with 2 x 2 sub-blocks around it.
    EXPECT_EQ(edge(1, 1, 2, 2), 4);  // interior i-edge
    EXPECT_EQ(edge(2, 2, 1, 1), 2);
    EXPECT_EQ(edge(3, 3, 3, 2), 1);
    EXPECT_EQ(face(1, 2, 1, 1), 2);  // interior face
    EXPECT_EQ(face(1, 1, 2, 2), 1);  // boundary face
    EXPECT_EQ(face(2, 1, 3, 1), 1);
    EXPECT_EQ(face(3, 2, 2, 2), 2);
    EXPECT_EQ(reader().block_attribute_bit(2, 2, 2), 1);
    EXPECT_EQ(reader().block_attribute_bit(1, 1, 1), 1);
}

TEST_F(AttributeBits, RebuildStartsFromClearSections) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    mark();
    // Counts added to those of the first pass would give 16 at the centre instead of 8, and 4 on
    // the interior face.
    mark();
    EXPECT_EQ(corner(2, 2, 2), 8);
    EXPECT_EQ(face(1, 2, 1, 1), 2);
}

TEST_F(AttributeBits, DeletedSubBlockContributesNothing) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    // Bounds are the three lower, then the three upper reduced indices, so this deletes the one
    // sub-block whose lowest corner is (2, 2, 2).
    add_region(region_list::deleted_regions, {2, 2, 2, 3, 3, 3});
    mark();
    EXPECT_EQ(reader().block_attribute_bit(2, 2, 2), 0);
    EXPECT_EQ(reader().block_attribute_bit(1, 2, 2), 1);
    // Corner (3, 3, 3) touches just the deleted sub-block. The return value is 0 here as for a bad
    // index, so the overwritten 99 is what shows that the index was accepted.
    int32_t code = 99;
    EXPECT_EQ(reader().corner_attribute_code(3, 3, 3, code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(corner(2, 2, 2), 7);
    EXPECT_EQ(face(1, 3, 2, 2), 0);  // the deleted block's outer face
    EXPECT_EQ(face(1, 2, 2, 2), 1);  // its face against a live block
    EXPECT_EQ(edge(3, 3, 3, 2), 0);
}

TEST_F(AttributeBits, MaterialTwoRegionsAreLeftOutOnlyWithTheFlag) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    // Field 7 = 1 makes the record a material assignment and field 8 is the material number, so
    // the second record, with material 5, must leave its sub-block live under the flag.
    add_region(region_list::properties, {1, 1, 1, 2, 2, 2}, 1, 2);  // material 2
    add_region(region_list::properties, {2, 2, 2, 3, 3, 3}, 1, 5);  // another material
    mark(0);
    EXPECT_EQ(reader().block_attribute_bit(1, 1, 1), 1);
    mark(1);
    EXPECT_EQ(reader().block_attribute_bit(1, 1, 1), 0);
    EXPECT_EQ(reader().block_attribute_bit(2, 2, 2), 1);
    EXPECT_EQ(corner(1, 1, 1), 0);
    EXPECT_EQ(corner(2, 2, 2), 7);
}

TEST_F(AttributeBits, NonMaterialRecordEndsTheMaterialWalk) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    // Records are met in the order they were appended. This one has 4 in field 7 and stops the
    // walk, so the material 2 record behind it is not reached and its sub-block stays live even
    // with the flag set.
    add_region(region_list::properties, {1, 1, 1, 3, 3, 3}, 4, 0);  // not an assignment
    add_region(region_list::properties, {1, 1, 1, 2, 2, 2}, 1, 2);
    mark(1);
    EXPECT_EQ(reader().block_attribute_bit(1, 1, 1), 1);
}

TEST_F(AttributeBits, PlateSubBlocksCountCornersEdgesAndKFaces) {
    set_map(0, {1, 3, 5});
    set_map(1, {1, 3, 5});
    set_map(2, {-1});
    build_sub_blocks();
    EXPECT_EQ(table.size[3], 1);
    EXPECT_EQ(table.size[4], 1);
    EXPECT_EQ(table.size[5], 1);
    EXPECT_EQ(table.size[7], 1);
    mark();
    EXPECT_EQ(corner(2, 2, 1), 4);
    EXPECT_EQ(corner(1, 1, 1), 1);
    EXPECT_EQ(edge(1, 1, 2, 1), 2);
    EXPECT_EQ(edge(2, 3, 1, 1), 1);
    EXPECT_EQ(face(3, 1, 1, 1), 1);
    EXPECT_EQ(face(3, 2, 2, 1), 1);
    // No sub-block index exists in k, so the bit reads 0, yet the flat region is live because its
    // k-faces are.
    EXPECT_EQ(reader().block_attribute_bit(1, 1, 1), 0);
    EXPECT_EQ(reader().region_is_live(1, 1, 1, 3, 3, 1), 1);
}

struct range_case {
    const char* name;
    int kind;  // 0 corner, 1 edge, 2 face, 3 sub-block
    int32_t d, i, j, k;
};
// With three indices a direction a corner may use 1 to 3, but an entity stops at 2 in a direction
// it spans: an i-edge from i = 3 would need an index 4.
constexpr range_case range_cases[] = {
    {"corner 0", 0, 0, 0, 1, 1},         {"corner beyond", 0, 0, 4, 1, 1},
    {"i-edge at the last i", 1, 1, 3, 1, 1}, {"k-edge k 0", 1, 3, 1, 1, 0},
    {"edge direction 4", 1, 4, 1, 1, 1}, {"edge direction 0", 1, 0, 1, 1, 1},
    {"i-face at the last j", 2, 1, 1, 3, 1}, {"j-face j beyond", 2, 2, 1, 4, 1},
    {"face direction 4", 2, 4, 1, 1, 1}, {"sub-block at the last k", 3, 0, 1, 1, 3},
    {"sub-block -1", 3, 0, -1, 1, 1},
};

TEST_F(AttributeBits, IndicesOutsideTheirRangeGiveZeroAndLeaveTheCode) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    mark();
    for (const range_case& c : range_cases) {
        SCOPED_TRACE(c.name);
        int32_t code = 77;
        int32_t result = 1;
        if (c.kind == 0) result = reader().corner_attribute_code(c.i, c.j, c.k, code);
        if (c.kind == 1) result = reader().edge_attribute_set(c.d, c.i, c.j, c.k, code);
        if (c.kind == 2) result = reader().face_attribute_code(c.d, c.i, c.j, c.k, code);
        if (c.kind == 3) result = reader().block_attribute_bit(c.i, c.j, c.k);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(code, 77);
    }
}

TEST_F(AttributeBits, SlotShorterThanTheSectionsReadsNothingLive) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::index_attributes, 3));
    mark();  // must not write past the slot
    // The slot has 3 words where the sections need 17. corner() starts its code at -1, so 0 means
    // the accessor did write a code: the index is in range and counts as dead.
    EXPECT_EQ(corner(2, 2, 2), 0);
    EXPECT_EQ(reader().block_attribute_bit(1, 1, 1), 0);
}

struct live_region_case {
    const char* name;
    region_bound_block r;
    int32_t live;
};
// The number of directions in which the bounds differ picks the cells to test: none a corner, one
// edges, two faces, three sub-blocks. The i line at j = k = 3 fails on its second edge, which
// touches just the deleted sub-block. With i from 3 down to 1 there is no cell to be dead.
constexpr live_region_case live_region_cases[] = {
    {"live corner", {1, 1, 1, 1, 1, 1}, 1},      {"deleted corner", {3, 3, 3, 3, 3, 3}, 0},
    {"i line, live", {1, 1, 1, 3, 1, 1}, 1},     {"i line into deletion", {1, 3, 3, 3, 3, 3}, 0},
    {"k line at the shared edge", {2, 2, 1, 2, 2, 3}, 1},
    {"i-face live", {2, 1, 1, 2, 3, 3}, 1},      {"i-face outer of deletion", {3, 1, 1, 3, 3, 3}, 0},
    {"k-face live half", {1, 1, 3, 3, 2, 3}, 1}, {"block live", {1, 1, 1, 2, 3, 3}, 1},
    {"block with deleted cell", {1, 1, 1, 3, 3, 3}, 0}, {"no cells", {3, 1, 1, 1, 3, 3}, 1},
};

TEST_F(AttributeBits, RegionIsLiveWhenEveryCellIs) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    add_region(region_list::deleted_regions, {2, 2, 2, 3, 3, 3});
    mark();
    for (const live_region_case& c : live_region_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader().region_is_live(c.r[0], c.r[1], c.r[2], c.r[3], c.r[4], c.r[5]), c.live);
    }
}

TEST_F(AttributeBits, VisibleLinesAreTheEdgesOfUnmaskedLiveFaces) {
    set_maps({1, 3});  // one sub-block: 12 edges, 4 lines of each family
    build_sub_blocks();
    mark();
    constexpr int32_t column = 1;
    // One word per family. The lines start with every bit set, so the call must also clear the
    // bits where no edge is visible.
    std::vector<int32_t> face_mask(3 * column, 0), edge_mask(3 * column, 0), lines(3 * column, -1);
    reader().mark_visible_lines(face_mask, column, edge_mask, lines, column);
    // 2 x 2 x 2 lattice: of the 8 line bits of each family the 4 with a
    // start at index 1 in the line direction are edges.
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        int set = 0;
        for (int f = 0; f < 8; ++f) set += run::get_packed_bit(std::span<const int32_t>(lines).subspan(d, 1), f);
        EXPECT_EQ(set, 4);
    }
    EXPECT_EQ(run::get_packed_bit(lines, 0), 1);        // i-line (1, 1, 1)
    EXPECT_EQ(run::get_packed_bit(lines, 4), 0);        // i-line (2, 1, 1): no edge starts there

    // Every face masked: only edges whose edge-mask bit is 1 remain.
    std::fill(face_mask.begin(), face_mask.end(), -1);
    // In a family's word its own direction varies slowest. This k-line has offset 0 in k and 1 in
    // both i and j, giving bit (0 * 2 + 1) * 2 + 1 = 3.
    run::set_packed_bit(std::span<int32_t>(edge_mask).subspan(2, 1), 3, 1);  // k-line (2, 2, 1)
    reader().mark_visible_lines(face_mask, column, edge_mask, lines, column);
    EXPECT_EQ(lines[0], 0);
    EXPECT_EQ(lines[1], 0);
    EXPECT_EQ(run::get_packed_bit(std::span<const int32_t>(lines).subspan(2, 1), 3), 1);
    EXPECT_EQ(run::get_packed_bit(std::span<const int32_t>(lines).subspan(2, 1), 2), 0);
}

TEST_F(AttributeBits, EdgeIsMarkedByItsOwnBitOrAFaceAroundIt) {
    set_maps({1, 3, 5});
    build_sub_blocks();
    constexpr int32_t column = 1;
    // Six columns of one word. Direction d is marked at offset 2 + d here: 4 for the j-face and 5
    // for the k-line.
    std::vector<int32_t> faces(6 * column, 0), lines(6 * column, 0);
    const attribute_reader r = reader();
    EXPECT_EQ(r.edge_or_adjacent_face_marked(1, 1, 2, 2, faces, column, lines, column), 0);
    // The j-face (1, 2, 1) holds the i-edge (1, 2, 2) on its upper side.
    run::set_packed_bit(std::span<int32_t>(faces).subspan(4, 1), 4, 1);  // field ((2-1)*2 + 0)*2 + 0
    EXPECT_EQ(r.edge_or_adjacent_face_marked(1, 1, 2, 2, faces, column, lines, column), 1);
    // The marked face spans k = 1 to 2, so the i-edge at k = 3 is not on its rim.
    EXPECT_EQ(r.edge_or_adjacent_face_marked(1, 1, 2, 3, faces, column, lines, column), 0);
    // Its own bit: k-line (1, 1, 1) in column 6.
    run::set_packed_bit(std::span<int32_t>(lines).subspan(5, 1), 0, 1);
    EXPECT_EQ(r.edge_or_adjacent_face_marked(3, 1, 1, 1, faces, column, lines, column), 1);
    EXPECT_EQ(r.edge_or_adjacent_face_marked(4, 1, 1, 1, faces, column, lines, column), 0);
}

}  // namespace
}  // namespace hf::part
