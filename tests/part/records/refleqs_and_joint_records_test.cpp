// REFLEQS region and source records (unit 8) and joint nodes (unit 18 and the
// joint table), read back word by word.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../completion/element_output_fixture.h"
#include "part/records/joint_nodes.h"
#include "part/records/refleqs_records.h"
#include "part/region_commands/cfd_region_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

// Two families of records share this fixture. Region and source records go to the shell records of
// unit 8, and joint nodes go to the joint table and, when they are new nodes, to unit 18 as well.
// In both, the tests append raw fields, run one writer, and compare whole records, counters and
// printed warnings.
class CfdAndJointRecords : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_values, 25));
    }
    // The fields start at word 1 and include the box where there is one, because joint records
    // begin with the joint and local node numbers instead.
    void add(region_list l, int nf, std::vector<int32_t> fields) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(fields.begin(), fields.end(), fs.begin());
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, l, nf), region_list_status::ok);
    }
    std::vector<run::boundary_record> written() { return records_of(rc->scratch.boundary_records); }
    // The test framework builds a new fixture for each test, so no joint entries carry over from
    // one test to the next.
    joint_table joints;
};

TEST_F(CfdAndJointRecords, RegionRecordsKeepCommandOrderAndVcWidensItsBoxes) {
    make(4, 4, 4);
    constexpr int nf = refleqs_region_record_fields;
    add(region_list::refleqs_regions, nf, {1, 1, 1, 1, 3, 3, 1, 4, 2, 0, 0, 0, 0, 0, 0});  // reg west pressure
    // Field 7 selects the record kind, 1 giving -30 and 2 giving -31. This one command writes four
    // records: the box as given with 0.5, then one for each of the three values in fields 12 to
    // 14.
    add(region_list::refleqs_regions, nf,
        {1, 1, 1, 2, 2, 2, 2, 7, 0, real_bits(0.5f), 0, real_bits(0.1f), real_bits(0.2f), real_bits(0.3f), 3});  // named vc
    add(region_list::refleqs_regions, nf, {1, 1, 1, 2, 2, 1, 2, 3, 0, real_bits(0.4f), real_bits(300.0f), 0, 0, 0, 0});  // vt
    refleqs_counts counts;
    ASSERT_TRUE(write_refleqs_region_records(*rc, {rc->ws, lists, space}, counts));
    const auto w = shell_records();
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0], (run::shell_record{4, 2, 0, 0, -30, 1, 1, 1, 1, 3, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w[1], (run::shell_record{1, 0, real_bits(0.5f), 0, -31, 1, 1, 1, 2, 2, 2, 0, 0, 0, 3, 0, 0}));
    // Each directional record moves the upper end of its own direction up by one: i from 2 to 3
    // here, then j, then k. The codes 4, 5 and 6 tell the three apart, and field 15 is repeated in
    // all four.
    EXPECT_EQ(w[2], (run::shell_record{4, 0, real_bits(0.1f), 0, -31, 1, 1, 1, 3, 2, 2, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(w[3], (run::shell_record{5, 0, real_bits(0.2f), 0, -31, 1, 1, 1, 2, 3, 2, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(w[4], (run::shell_record{6, 0, real_bits(0.3f), 0, -31, 1, 1, 1, 2, 2, 3, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(w[5], (run::shell_record{3, 0, real_bits(0.4f), real_bits(300.0f), -31, 1, 1, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(counts.boundaries, 1);
    // The count is of records, not commands: four from the vc command and one from vt.
    EXPECT_EQ(counts.porosities, 5);
    EXPECT_EQ(rc->counts.shell_record_count, 6);
}

TEST_F(CfdAndJointRecords, SourceAndInitialZoneRecords) {
    make(3, 3, 3);
    constexpr int nf = source_record_fields;
    // Field 10 picks the kind. Kind 1 writes -32 with both reals, kind 2 writes -33 with field 11
    // in word 3 instead, and any other value, such as the 9 below, writes nothing.
    add(region_list::source_terms, nf, {1, 1, 1, 3, 3, 3, 5, real_bits(2.0f), real_bits(7.0f), 1, 0});  // setsor nvk1
    add(region_list::source_terms, nf, {1, 1, 1, 2, 2, 2, 3, 0, 0, 2, 7});              // inizone nvw vu
    add(region_list::source_terms, nf, {1, 1, 1, 2, 2, 2, 3, 0, 0, 9, 7});              // no such kind
    ASSERT_TRUE(write_source_records(*rc, {rc->ws, lists, space}));
    const auto w = shell_records();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], (run::shell_record{0, 5, real_bits(2.0f), real_bits(7.0f), -32, 1, 1, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w[1], (run::shell_record{0, 3, 7, 0, -33, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CfdAndJointRecords, JointNumbersFollowTheCopy) {
    make(2, 2, 2);
    constexpr int nf = joint_record_fields;
    // joint 5, local node 2, node (2, 1, 1), increment 10
    add(region_list::joint_nodes, nf, {5, 2, 0, 0, 0, 0, 1, 1, 2, 1, 1, 10, 0});
    // joint 1, local node 1: a new node at (1, 2, 3) of material 4
    add(region_list::joint_nodes, nf, {1, 1, 1, real_bits(1.0f), real_bits(2.0f), real_bits(3.0f), 4, 0, 0, 0, 0, 50, 0});
    // joint 91 + 2 x 5 = 101
    add(region_list::joint_nodes, nf, {91, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 5, 0});
    // The part has 2 x 2 x 2 = 8 nodes; a new joint node would take the number after this count.
    rc->counts.node_count = 8;
    run::testing_support::captured_output out;
    int32_t joint_nodes = 0;
    ASSERT_TRUE(create_joint_nodes(*rc, {rc->ws, lists, space}, nodes, joints, 2, joint_nodes));
    // On copy 2 the first record goes to joint 5 + 2 x 10 = 25. Local node 2 sits at index 2 of
    // the entry, because index 0 marks whether the joint is defined.
    EXPECT_EQ(joints.entry(25)[2], number(2, 1, 1));
    EXPECT_EQ(joints.entry(101 - 100)[1], 0);  // joint 1 + 2 x 50 = 101: refused too
    EXPECT_NE(out.text().find(" warning - joint       25 used but not defined"), std::string::npos);
    EXPECT_NE(out.text().find(" warning - cannot assign nodes to joint      101"), std::string::npos);
    // The new node belonged to a refused joint, so it is not created either: there is no record,
    // and the count stays 0.
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(joint_nodes, 0);
}

TEST_F(CfdAndJointRecords, NewJointNodeAndUnnumberedPartNode) {
    make(2, 2, 2);
    constexpr int nf = joint_record_fields;
    // On copy 0 the increment has no effect, so both records belong to joint 3, one with a new
    // node and one with a part node.
    add(region_list::joint_nodes, nf, {3, 1, 1, real_bits(1.0f), real_bits(2.0f), real_bits(3.0f), 4, 0, 0, 0, 0, 1, 0});
    add(region_list::joint_nodes, nf, {3, 2, 0, 0, 0, 0, 1, 1, 1, 2, 1, 1, 0});
    status_at(1, 2, 1) = 100'000'000;
    // The mark is set by hand, as no joint definition is read here; with it the warning about an
    // undefined joint must stay away.
    joints.entry(3)[0] = 1;  // a defined joint
    joints.highest_joint = 3;
    rc->counts.node_count = 8;
    run::testing_support::captured_output out;
    int32_t joint_nodes = 0;
    ASSERT_TRUE(create_joint_nodes(*rc, {rc->ws, lists, space}, nodes, joints, 0, joint_nodes));
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    // The new node is number 8 + 1 = 9; word 2 holds its material 4 and word 7 the kind 6. The
    // coordinates are not in this record.
    EXPECT_EQ(w[0], (run::boundary_record{9, 4, 0, 0, 0, 0, 6, 0, 0, 0}));
    EXPECT_EQ(joints.entry(3)[1], 9);
    EXPECT_EQ(joints.entry(3)[2], 0);  // the unnumbered node is not entered
    EXPECT_NE(out.text().find(" warning - joint        3 node    1    2    1 is not a node of the mesh"),
              std::string::npos);
    EXPECT_EQ(out.text().find("used but not defined"), std::string::npos);
    EXPECT_EQ(rc->points.point_count, 1);
    EXPECT_EQ(joint_nodes, 1);
}

}  // namespace
}  // namespace hf::part
