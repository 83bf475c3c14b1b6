// Loads on transition nodes: list-9 records matched against the node
// records of unit 89 and read back from unit 18.
#include "part/transitions/transition_node_loads.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "../completion/element_output_fixture.h"
#include "part/region_commands/nodal_load_commands.h"
#include "part/transitions/transition_records.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

// Runs the nodal-load pass on hand-made transition nodes and checks the boundary records it
// writes. add_node puts records on the unit and counts them, add_load appends a load to the region
// list, and run_pass hands both to the pass and returns what it wrote. The tests cover which node
// keys a region reaches and how a cylindrical load turns into cartesian components.
class TransitionNodeLoads : public testing_support::element_output_test {
protected:
    void SetUp() override {
        make_part(5, 5, 5);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
        ASSERT_EQ(rc->io.units.open_scratch(89, run::unit_form::unformatted, run::unit_access::sequential),
                  run::io_ok);
    }
    void add_load(const region_bound_block& box, std::array<float, 3> d, int32_t code) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        // These fill fields 7 to 12 behind the box: the three components of d go to fields 9 to 11
        // as float bits and the code to field 12.
        const std::array<int32_t, 6> rest{0, real_bits(1.0F), real_bits(d[0]), real_bits(d[1]), real_bits(d[2]), code};
        std::copy(rest.begin(), rest.end(), fs.begin() + 6);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::nodal_loads, nodal_load_record_fields),
                  region_list_status::ok);
    }
    void add_node(const transition_key& key, int32_t number, std::array<float, 3> xyz) {
        ASSERT_EQ(write_transition_record(rc->io, transition_node_record{key, number, xyz, {}}), 0);
        ++node_count;
    }
    std::vector<run::boundary_record> run_pass() {
        EXPECT_TRUE(apply_loads_to_transition_nodes(*rc, {rc->ws, lists, space}, part_coordinate_kind::cartesian,
                                                    node_count));
        return records_of(rc->scratch.boundary_records);
    }
    int32_t node_count = 0;
};

TEST_F(TransitionNodeLoads, FlatRegionMatchesKeysOnItsPlaneTouchingIsEnough) {
    add_node({1, 4, 1, 3, 4, 3}, 101, {0, 0, 0});  // on j = 4, i and k touch the region at 3
    add_node({1, 3, 1, 3, 4, 3}, 102, {0, 0, 0});  // spans j 3..4: not on the plane
    add_node({1, 4, 1, 2, 4, 2}, 103, {0, 0, 0});  // on the plane, short of the region
    // This key equals that of node 101 and would match, so the number 0 alone keeps the node out.
    add_node({1, 4, 1, 3, 4, 3}, 0, {0, 0, 0});    // no node number
    add_load({3, 4, 3, 5, 4, 5}, {1, 0, 0}, 0);
    const auto w = run_pass();
    ASSERT_EQ(w.size(), 1U);
    EXPECT_EQ(w[0][0], 101);
    EXPECT_EQ(w[0][6], 0);
}

TEST_F(TransitionNodeLoads, CylindricalVelocityBecomesCartesian) {
    add_node({1, 1, 1, 5, 5, 1}, 7, {2, 0, 0});
    add_node({1, 1, 1, 5, 5, 1}, 8, {2, 0, 0});
    // Put in order, the box is i 1 to 5 and j 1 to 5 at k = 1, the same as both node keys.
    add_load({5, 5, 1, 1, 1, 1}, {0, 10, 0}, 102);  // bounds reversed
    const auto w = run_pass();
    ASSERT_EQ(w.size(), 2U);  // every matching node, not only the first
    for (const run::boundary_record& b : w) {
        EXPECT_EQ(b[6], 2);
        // The node at radius 2 turns by 10 degrees, from (2, 0) to about (1.9696, 0.3473), and the
        // load is the straight difference (-0.0304, 0.3473), not the arc length of 0.3491.
        EXPECT_NEAR(as_real(b[2]), 2.0 * (std::cos(10.0 * M_PI / 180.0) - 1.0), 1e-5);
        EXPECT_NEAR(as_real(b[3]), 2.0 * std::sin(10.0 * M_PI / 180.0), 1e-5);
        EXPECT_EQ(as_real(b[4]), 0.0F);
    }
}

}  // namespace
}  // namespace hf::part
