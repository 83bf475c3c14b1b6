// The mtv element pass and the inside tests of the volume kinds, on volume
// tables written straight into the work space.
#include "part/records/material_by_volume.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../completion/element_output_fixture.h"

namespace hf::part {
namespace {

class MaterialByVolume : public testing_support::element_output_test {
protected:
    void SetUp() override { make_part(4, 4, 4); }
    void volume(int32_t v, volume_type type, std::vector<float> values) {
        if (rc->ws.get_ws_array_length(run::ws_slot::volume_types) < v) {
            ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::volume_types, v));
            ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::volume_parameters, 10 * int64_t{v}));
        }
        rc->ws.array(run::ws_slot::volume_types)[static_cast<std::size_t>(v - 1)] = static_cast<int32_t>(type);
        const std::span<int32_t> p = rc->ws.array(run::ws_slot::volume_parameters);
        for (std::size_t n = 0; n < values.size(); ++n) {
            p[static_cast<std::size_t>(10 * (v - 1)) + n] = std::bit_cast<int32_t>(values[n]);
        }
    }
    // An mtv record (full = reduced indices) with its pairs appended to the pair table.
    void mtv(const region_bound_block& box, int32_t v, int32_t mode, int32_t material,
             std::vector<std::array<int32_t, 2>> pairs = {}) {
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        fs[6] = v;
        fs[7] = mode;
        fs[8] = material;
        if (!pairs.empty()) {
            const int64_t length = rc->ws.get_ws_array_length(run::ws_slot::mtv_material_pairs);
            ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::mtv_material_pairs,
                                               length + 2 * static_cast<int64_t>(pairs.size())));
            const std::span<int32_t> t = rc->ws.array(run::ws_slot::mtv_material_pairs);
            for (std::size_t p = 0; p < pairs.size(); ++p) {
                t[static_cast<std::size_t>(length) + 2 * p] = pairs[p][0];
                t[static_cast<std::size_t>(length) + 2 * p + 1] = pairs[p][1];
            }
            fs[9] = static_cast<int32_t>(length / 2 + 1);
            fs[10] = static_cast<int32_t>(length / 2 + static_cast<int64_t>(pairs.size()));
        }
        lists.command_sequence_counter += 1;
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::material_volumes, 12),
                  region_list_status::ok);
    }
    // The unit cube of low corner (x, y, z); a shell takes its first four corners.
    static element_corner_points cube(float x, float y, float z) {
        element_corner_points c;
        for (std::size_t n = 0; n < 8; ++n) {
            c.x[n] = x + static_cast<float>((n & 1) ^ ((n >> 1) & 1));
            c.y[n] = y + static_cast<float>((n >> 1) & 1);
            c.z[n] = z + static_cast<float>((n >> 2) & 1);
        }
        return c;
    }
    int32_t remapped(const element_corner_points& c, int32_t i, int32_t j, int32_t k, int32_t flat, int32_t m) {
        const material_volume_remap remap(*rc, {rc->ws, lists, space}, part_coordinate_kind::cartesian);
        remap.apply(c, i, j, k, flat, m);
        return m;
    }
};

TEST_F(MaterialByVolume, RevolvedCurveHoldsPointsWithinTheSegmentRadius) {
    const std::vector<float> curve{1.0F, 0.0F, 1.0F, 10.0F};
    const std::array<float, 3> o{0, 0, 0}, axis{0, 0, 1};
    EXPECT_TRUE(point_in_revolved_curve({0.5F, 0, 5}, o, axis, curve));
    EXPECT_FALSE(point_in_revolved_curve({2.0F, 0, 5}, o, axis, curve));
    EXPECT_FALSE(point_in_revolved_curve({0.5F, 0, 11}, o, axis, curve));
    const std::vector<float> flat{1.0F, 5.0F, 2.0F, 5.0F};  // z1 = z2 = t: every radius
    EXPECT_TRUE(point_in_revolved_curve({50.0F, 0, 5}, o, axis, flat));
}

TEST_F(MaterialByVolume, InsideTestsOfTheKinds) {
    volume(1, volume_type::sphere, {0, 0, 0, 2});
    volume(2, volume_type::cylinder, {0, 0, 0, 0, 0, 1, 1});
    volume(3, volume_type::finite_cylinder, {0, 0, 0, 0, 0, 1, 1, 0, 2});
    volume(4, volume_type::finite_cylinder, {0, 0, 0, 0, 0, 1, 1, 2, 0});  // min above max: empty
    volume(5, volume_type::revolved_curve, {0, 0, 0, 0, 0, 1, 7});        // curve 7 is not in the table
    volume(6, volume_type::surface_neighbourhood, {0, 0, 0, 3, 1});       // surface 3 is not in the table
    struct inside_case { int32_t v; std::array<float, 3> p; bool inside; };
    const inside_case cases[] = {
        {1, {0, 0, 2}, true}, {1, {0, 1.5F, 1.5F}, false},
        {2, {0.5F, 0.5F, 100}, true}, {2, {1, 1, 0}, false},
        {3, {0, 0.5F, 1}, true}, {3, {0, 0, 2.5F}, false},
        {4, {0, 0, 1}, false}, {5, {0, 0, 0}, false}, {6, {0, 0, 0}, false},
        {7, {0, 0, 0}, false},  // beyond the table
    };
    for (const inside_case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(point_in_volume(*rc, c.v, c.p), c.inside);
    }
}

TEST_F(MaterialByVolume, RecordsApplyInOrderAndPairsSeeTheEarlierMaterial) {
    volume(1, volume_type::sphere, {0, 0, 0, 10});
    mtv({1, 1, 1, 4, 4, 4}, 1, 5, 3);
    mtv({1, 1, 1, 4, 4, 4}, 1, 5, 8, {{1, 6}, {3, 7}, {3, 9}});  // the last matching pair wins
    EXPECT_EQ(remapped(cube(0, 0, 0), 1, 1, 1, 0, 1), 9);
}

TEST_F(MaterialByVolume, WithoutAMatchingPairTheRecordMaterialHolds) {
    volume(1, volume_type::sphere, {0, 0, 0, 10});
    mtv({1, 1, 1, 4, 4, 4}, 1, 3, 8, {{5, 6}});
    EXPECT_EQ(remapped(cube(0, 0, 0), 1, 1, 1, 0, 1), 8);
}

TEST_F(MaterialByVolume, ModesCountTheNodesInside) {
    volume(1, volume_type::cylinder, {2.0F, 0, 0, 0, 1, 0, 0.5F});  // axis along y through x = 2, z = 0
    struct mode_case { int32_t mode; float x; int32_t expected; };
    const mode_case cases[] = {
        {2, 1.0F, 1},  // the centre (1.5, ., 0.5) lies outside: distance sqrt(0.5)
        {3, 1.0F, 5},  // the two nodes (2, ., 0) inside
        {4, 1.0F, 1},  // only two nodes inside
        {4, 1.5F, 5},  // four of eight: enough
        {5, 1.5F, 1},  // not all
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.mode);
        lists = {};
        rewind_region_list(lists, 0);
        mtv({1, 1, 1, 4, 4, 4}, 1, c.mode, 5);
        EXPECT_EQ(remapped(cube(c.x, 0, 0), 1, 1, 1, 0, 1), c.expected);
    }
}

TEST_F(MaterialByVolume, CellTestsOfBricksAndShells) {
    volume(1, volume_type::sphere, {0, 0, 0, 100});
    mtv({2, 1, 1, 3, 4, 4}, 1, 3, 0);
    EXPECT_EQ(remapped(cube(0, 0, 0), 2, 1, 1, 0, 1), 0);  // removed
    EXPECT_EQ(remapped(cube(0, 0, 0), 3, 1, 1, 0, 1), 1);  // a brick at i = r.imax is outside
    EXPECT_EQ(remapped(cube(0, 0, 0), 2, 1, 1, 1, 1), 0);  // a shell flat in i at r.imin
    EXPECT_EQ(remapped(cube(0, 0, 0), 3, 1, 1, 1, 1), 1);  // flat in i elsewhere
}

TEST_F(MaterialByVolume, UndefinedOrMissingVolumesChangeNothing) {
    volume(2, volume_type::sphere, {0, 0, 0, 100});  // volume 1 stays undefined
    mtv({1, 1, 1, 4, 4, 4}, 1, 3, 7);
    mtv({1, 1, 1, 4, 4, 4}, 9, 3, 7);
    EXPECT_EQ(remapped(cube(0, 0, 0), 1, 1, 1, 0, 2), 2);
}

}  // namespace
}  // namespace hf::part
