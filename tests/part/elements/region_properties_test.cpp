// Region property look-ups: the last mt, th and tn record containing a box
// wins for its own word, and the n record of a face is found by containment.
#include "part/elements/region_properties.h"

#include <gtest/gtest.h>

#include <bit>

#include "../region_commands/region_command_fixture.h"

namespace hf::part {
namespace {

class RegionProperties : public testing_support::region_command_test {
protected:
    void add_property(region_bound_block region, property_record_kind kind, int32_t integer, float real = 0.0f) {
        std::copy(region.begin(), region.end(), space.current_region.begin());
        space.current_region[6] = static_cast<int32_t>(kind);
        space.current_region[7] = kind == property_record_kind::third_property ? 0 : integer;
        space.current_region[8] = kind == property_record_kind::third_property ? integer : 0;
        space.current_region[9] = std::bit_cast<int32_t>(real);
        ++lists.command_sequence_counter;  // records of command 0 are skipped
        ASSERT_EQ(append_region_record(ctx(), region_list::properties, 11), region_list_status::ok);
    }
    void add_normal(region_bound_block region, float mode, std::array<float, 3> point) {
        std::copy(region.begin(), region.end(), space.current_region.begin());
        space.current_region[6] = std::bit_cast<int32_t>(mode);
        for (std::size_t c = 0; c < 3; ++c) space.current_region[7 + c] = std::bit_cast<int32_t>(point[c]);
        ++lists.command_sequence_counter;  // records of command 0 are skipped
        ASSERT_EQ(append_region_record(ctx(), region_list::normal_orientations, 12), region_list_status::ok);
    }
};

constexpr region_bound_block cell{3, 3, 3, 4, 4, 4};

TEST_F(RegionProperties, LastRecordOfEachKindWins) {
    add_property({1, 1, 1, 10, 10, 10}, property_record_kind::material, 3);
    add_property({1, 1, 1, 10, 10, 10}, property_record_kind::thickness, 0, 0.5f);
    add_property({2, 2, 2, 5, 5, 5}, property_record_kind::material, 5);
    add_property({1, 1, 1, 10, 10, 10}, property_record_kind::thickness, 0, 1.25f);
    add_property({1, 1, 1, 10, 10, 10}, property_record_kind::third_property, 4);
    add_property({1, 1, 1, 10, 10, 10}, property_record_kind::heat_generation, 9, 2.0f);
    element_properties p{.material = 1, .third = 1, .thickness = 0.0f};
    lookup_region_properties(ctx(), cell, p);
    EXPECT_EQ(p.material, 5);
    EXPECT_EQ(p.thickness, 1.25f);
    EXPECT_EQ(p.third, 4);
}

TEST_F(RegionProperties, OnlyRecordsContainingTheWholeBoxCount) {
    add_property({3, 3, 3, 4, 4, 3}, property_record_kind::material, 6);  // part of the box
    add_property({4, 1, 1, 10, 10, 10}, property_record_kind::material, 7);
    element_properties p{.material = 2, .third = 8, .thickness = 0.75f};
    lookup_region_properties(ctx(), cell, p);
    EXPECT_EQ(p.material, 2);
    EXPECT_EQ(p.third, 8);
    EXPECT_EQ(p.thickness, 0.75f);
    // Bounds are inclusive: a record equal to the box contains it.
    add_property(cell, property_record_kind::material, 9);
    lookup_region_properties(ctx(), cell, p);
    EXPECT_EQ(p.material, 9);
}

// The material-2 test is decided by the first mt 2, th or tn record that
// contains the box, unlike the look-up, where the last record wins.
TEST_F(RegionProperties, MaterialTwoIsDecidedByTheFirstDecidingRecord) {
    const region_bound_block a{1, 1, 1, 2, 2, 2}, b{4, 4, 4, 5, 5, 5}, c{7, 7, 7, 8, 8, 8};
    add_property(a, property_record_kind::material, 3);  // another material: the walk goes on
    add_property(a, property_record_kind::material, 2);
    add_property(a, property_record_kind::material, 5);
    add_property(b, property_record_kind::third_property, 4);  // tn ends the walk
    add_property(b, property_record_kind::material, 2);
    add_property({1, 1, 1, 10, 10, 10}, property_record_kind::heat_generation, 9, 2.0f);
    EXPECT_TRUE(box_has_material_2(ctx(), a));
    element_properties p{.material = 1, .third = 1, .thickness = 0.0f};
    lookup_region_properties(ctx(), a, p);
    EXPECT_EQ(p.material, 5);
    EXPECT_FALSE(box_has_material_2(ctx(), b));
    EXPECT_FALSE(box_has_material_2(ctx(), c));
}

TEST_F(RegionProperties, NormalOrientationOfTheLastContainingRecord) {
    normal_orientation o{.mode = 9.0f, .point = {9.0f, 9.0f, 9.0f}};
    const region_bound_block face{3, 3, 5, 4, 4, 5};
    EXPECT_FALSE(find_normal_orientation(ctx(), face, o));
    EXPECT_EQ(o.mode, 9.0f);  // untouched when nothing contains the face
    add_normal({1, 1, 5, 10, 10, 5}, 1.0f, {0.0f, 0.0f, 10.0f});
    add_normal({1, 1, 5, 10, 10, 5}, -1.0f, {1.0f, 2.0f, 3.0f});
    add_normal({1, 1, 6, 10, 10, 6}, 2.0f, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(find_normal_orientation(ctx(), face, o));
    EXPECT_EQ(o.mode, -1.0f);
    EXPECT_EQ(o.point, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

TEST_F(RegionProperties, FullIndicesComeFromTheReducedMaps) {
    // Reduced 2 maps to full 5: a record over reduced 1..2 covers full 1..5.
    for (std::size_t d = 0; d < 3; ++d) {
        for (int32_t m = 1; m <= 10; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = 4 * m - 3;
    }
    add_property({1, 1, 1, 2, 2, 2}, property_record_kind::material, 4);
    element_properties p{.material = 1};
    lookup_region_properties(ctx(), {4, 4, 4, 5, 5, 5}, p);
    EXPECT_EQ(p.material, 4);
    p.material = 1;
    lookup_region_properties(ctx(), {5, 5, 5, 6, 6, 6}, p);
    EXPECT_EQ(p.material, 1);
}

}  // namespace
}  // namespace hf::part
