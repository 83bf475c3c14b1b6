// Mean element size: the weighted geometric mean over the live reduced edges,
// the default when nothing contributes, the edges passed over (null
// partitions, cleared attributes, dead ends), the chord of a cylindrical
// part and the plate form.
#include "part/completion/mean_element_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "../interpolation/interpolation_fixture.h"
#include "part/index_space/partition_regions.h"

namespace hf::part {
namespace {

using testing::point;
using testing::test_nodes;
using testing::test_regions;

class MeanElementSize : public ::testing::Test {
 protected:
    // The maps of the part (reduced index m of direction d at full maps[d][m - 1]).
    void build(std::vector<int32_t> i, std::vector<int32_t> j, std::vector<int32_t> k, bool planar = false) {
        regions.set_map(0, i);
        regions.set_map(1, j);
        regions.set_map(2, k);
        const auto last = [](const std::vector<int32_t>& m) { return std::abs(m.back()); };
        nodes = std::make_unique<test_nodes>(last(i), last(j), last(k), planar);
    }
    // The attribute bits from the sub-blocks of list 2 (rebuilt from the maps
    // unless given by the test).
    void mark_attributes(bool rebuild = true) {
        if (rebuild) {
            ASSERT_EQ(rebuild_partition_regions(regions.ctx()), partition_status::ok);
        }
        const int32_t total = set_attribute_bases(regions.space, table);
        ASSERT_TRUE(regions.ws.resize_ws_array(run::ws_slot::index_attributes, total));
        mark_partition_attributes(regions.ctx(), table, 0);
    }
    void add_sub_block(const region_bound_block& reduced) { regions.append(region_list::sub_blocks, reduced, 7); }
    float measure(part_coordinate_kind kind = part_coordinate_kind::cartesian) {
        const attribute_reader reader(regions.ws, regions.space, table);
        return mean_element_size(nodes->nodes, regions.space, reader, kind);
    }

    test_regions regions;
    attribute_section_table table;
    std::unique_ptr<test_nodes> nodes;
};

TEST_F(MeanElementSize, EqualEdgesGiveTheirElementLength) {
    build({1, 2}, {1, 2}, {1, 2});
    nodes->fill([](int32_t i, int32_t j, int32_t k) {
        return point{2.0F * float(i), 2.0F * float(j), 2.0F * float(k)};
    });
    mark_attributes();
    EXPECT_FLOAT_EQ(measure(), 2.0F);
}

TEST_F(MeanElementSize, WeighsEachSegmentByItsElements) {
    // Along i only: 10 elements over 10.0, then 1 element over 4.0.
    build({1, 11, 12}, {1}, {1});
    nodes->fill([](int32_t i, int32_t, int32_t) { return point{i <= 11 ? float(i - 1) : 14.0F, 0.0F, 0.0F}; });
    add_sub_block({1, 1, 1, 2, 1, 1});
    add_sub_block({2, 1, 1, 3, 1, 1});
    mark_attributes(false);
    EXPECT_FLOAT_EQ(measure(), std::exp(std::log(4.0F) / 11.0F));
    EXPECT_NEAR(measure(), 1.134F, 0.001F);
}

TEST_F(MeanElementSize, PassesOverEdgesThatDoNotCount) {
    struct skip_case {
        const char* name;
        std::vector<int32_t> i_map;
        std::vector<region_bound_block> sub_blocks;
        float expected;
    };
    // Nodes at x = 3 (I - 1); a segment of n elements has length 3 n unless
    // node 3 is moved to x = 10 (the segments that touch it then differ).
    const skip_case cases[] = {
        {"both segments", {1, 2, 3}, {{1, 1, 1, 2, 1, 1}, {2, 1, 1, 3, 1, 1}}, std::sqrt(3.0F * 4.0F)},
        {"a cleared attribute", {1, 2, 3}, {{1, 1, 1, 2, 1, 1}}, 3.0F},
        {"a null partition on both sides", {1, 2, 0, 3}, {{1, 1, 1, 2, 1, 1}}, 3.0F},
    };
    for (const skip_case& c : cases) {
        SCOPED_TRACE(c.name);
        regions.lists = {};
        rewind_region_list(regions.lists, 0);
        regions.lists.command_sequence_counter = 1;
        build(c.i_map, {1}, {1});
        nodes->fill([](int32_t i, int32_t, int32_t) { return point{i == 3 ? 7.0F : 3.0F * float(i - 1), 0.0F, 0.0F}; });
        for (const region_bound_block& b : c.sub_blocks) add_sub_block(b);
        mark_attributes(false);
        EXPECT_FLOAT_EQ(measure(), c.expected);
    }
}

TEST_F(MeanElementSize, DefaultWhenNothingContributes) {
    build({1, 2}, {1, 2}, {1, 2});
    mark_attributes();
    nodes->fill([](int32_t i, int32_t j, int32_t k) { return point{float(i), float(j), float(k)}; });
    for (int32_t k = 1; k <= 2; ++k) {
        for (int32_t j = 1; j <= 2; ++j) nodes->code(1, j, k) = -16;  // one end of every i edge ...
    }
    nodes->code(2, 1, 1) = -13;
    nodes->code(2, 2, 2) = -19;  // ... and of every j and k edge
    EXPECT_EQ(measure(), default_mean_element_size);

    nodes->fill([](int32_t, int32_t, int32_t) { return point{1.0F, 1.0F, 1.0F}; });
    for (int32_t& code : nodes->nodes.status) code = -1;
    EXPECT_EQ(measure(), default_mean_element_size);
}

TEST_F(MeanElementSize, MeasuresTheChordOfACylindricalPart) {
    // One element from theta 10 to theta 100 at r = 2: chord 2 r sin(45 degrees).
    build({1, 2}, {1}, {1});
    nodes->set(1, 1, 1, {2.0F, 10.0F, 5.0F});
    nodes->set(2, 1, 1, {2.0F, 100.0F, 5.0F});
    add_sub_block({1, 1, 1, 2, 1, 1});
    mark_attributes(false);
    EXPECT_NEAR(measure(part_coordinate_kind::cylindrical), 4.0 * std::sin(std::numbers::pi / 4.0), 1e-5);
    EXPECT_FLOAT_EQ(measure(part_coordinate_kind::cartesian), 90.0F);
}

TEST_F(MeanElementSize, PlateFormUsesIAndJOfItsOneLayer) {
    // A disk of 3 x 2 nodes: i along r (elements of 1.5), j one element of 90 degrees.
    build({1, 3}, {1, 2}, {-1}, true);
    nodes->fill([](int32_t i, int32_t j, int32_t) { return point{1.5F * float(i + 1), 90.0F * float(j - 1), 0.0F}; });
    add_sub_block({1, 1, 1, 2, 2, 1});
    mark_attributes(false);
    const attribute_reader reader(regions.ws, regions.space, table);
    // i: two segments of 2 elements, each 3.0 long; j: chords r sqrt(2) at r = 3 and 6.
    const float expected = std::exp((2.0F * std::log(1.5F) + 2.0F * std::log(1.5F) + std::log(3.0F * std::sqrt(2.0F)) +
                                     std::log(6.0F * std::sqrt(2.0F))) /
                                    6.0F);
    EXPECT_NEAR(mean_element_size_2d(nodes->nodes, regions.space, reader, part_coordinate_kind::cylindrical), expected,
                1e-5);
}

}  // namespace
}  // namespace hf::part
