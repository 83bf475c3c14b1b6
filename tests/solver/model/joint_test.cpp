// Joints: jd's options and refusals, the pairing rules by type (the scan and
// the index of joints by node agree), the marks and the compaction of shared
// constraints, and the jtinfo lines with and without a node map.
#include "solver/model/joints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_run_fixture.h"

namespace hf::solver::joint_test {
namespace {

using testing_support::definition_run;
using testing_support::text_input;

struct defined_joint {
  std::string text;  // what follows "jd"
  int32_t joint;
  int32_t type;
  int32_t translational;  // word 19
  int32_t rotational;     // word 18
  float penalty;
  int32_t highest;
};

const defined_joint definition_cases[] = {
    {"5 sj ;", 5, 1, 0, 0, 0.0f, 5},
    {"3 sw dx dz rx ;", 3, 10, 5, 4, 0.0f, 3},
    {"3 dx dx ry ry ;", 3, 10, 4, 2, 0.0f, 3},           // a component is added once
    {"2 rj pnlt 2.5 cj ;", 2, 3, 0, 0, 2.5f, 2},         // a later type replaces an earlier one
    {"4 dy rz sj ;", 4, 1, 2, 1, 0.0f, 4},               // a type keeps the components ...
    {"4 dy rz sj sw ;", 4, 10, 0, 0, 0.0f, 4},           // ... until sw clears them
    {"99 tj repe 2 ;", 100, 6, 0, 0, 0.0f, 100},         // the last joint is a copy
};

TEST(DefineJoint, StoresTypeComponentsPenaltyAndHighest) {
  for (const defined_joint& c : definition_cases) {
    SCOPED_TRACE(c.text);
    definition_run run(c.text);
    joint_table joints;
    define_joint(run.rc(), joints);
    EXPECT_EQ(joints.entry(c.joint)[joint_type_index], c.type);
    EXPECT_EQ(joints.entry(c.joint)[translational_components_index], c.translational);
    EXPECT_EQ(joints.entry(c.joint)[rotational_components_index], c.rotational);
    EXPECT_FLOAT_EQ(joints.penalty(c.joint)[0], c.penalty);
    EXPECT_EQ(joints.highest_joint, c.highest);
    for (int32_t j = 1; j < c.joint - 1; ++j) EXPECT_EQ(joints.type(j), joint_type::undefined) << j;
    EXPECT_FALSE(run.run_ended());
  }
}

TEST(DefineJoint, RepeatCopiesTheWholeJointAndKeepsAHigherHighest) {
  definition_run run("7 pnlt 3.0 sw dx rz repe 3 ;");
  joint_table joints;
  joints.highest_joint = 20;
  joints.entry(7)[first_joint_node_index] = 41;  // a node jt gave earlier travels with the copy
  joints.penalty(7)[1] = 0.5f;
  define_joint(run.rc(), joints);
  for (int32_t j = 8; j <= 9; ++j) {
    EXPECT_EQ(joints.entry(j), joints.entry(7)) << j;
    EXPECT_EQ(joints.penalty(j), joints.penalty(7)) << j;
  }
  EXPECT_EQ(joints.type(10), joint_type::undefined);
  EXPECT_EQ(joints.highest_joint, 20);
}

struct refused_joint {
  std::string typed;
  std::string message;
  int32_t highest;  // after the command
};

// Typed, so that a refusal drops the rest of its line and the command goes on
// with the next one.
const refused_joint refusal_cases[] = {
    {"0 sj ;", " error - joint number must be between 1 and   100", 0},
    {"101 sj ;", " error - joint number must be between 1 and   100", 0},
    {"99 sj repe 3\n;", " error - joint number must be between 1 and   100", 99},
    {"4 sj repe 0\n;", " error - number of duplications must be positive        0", 4},
    {"4 sj repe -2\n;", " error - number of duplications must be positive       -2", 4},
    {"4 sj xyz\n;", " error - illegal joint definition option xyz", 4},
};

TEST(DefineJoint, RefusesBadNumbersCountsAndOptions) {
  for (const refused_joint& c : refusal_cases) {
    SCOPED_TRACE(c.typed);
    definition_run run(c.typed, text_input::typed);
    joint_table joints;
    const std::string out = run.captured([&](run::run_context& rc) { define_joint(rc, joints); });
    EXPECT_NE(out.find(c.message + "\n"), std::string::npos) << out;
    EXPECT_EQ(joints.highest_joint, c.highest);
    // A refused count is not taken: nothing is copied.
    EXPECT_EQ(joints.type(100), joint_type::undefined);
    EXPECT_EQ(joints.type(5), joint_type::undefined);
  }
}

TEST(DefineJoint, CancelledReadKeepsTheOptionsButCopiesNothing) {
  definition_run run("6 tj repe 2 escape", text_input::typed);
  joint_table joints;
  define_joint(run.rc(), joints);
  EXPECT_EQ(joints.type(6), joint_type::translational);
  EXPECT_EQ(joints.type(7), joint_type::undefined);
  EXPECT_EQ(joints.highest_joint, 0);
  EXPECT_FALSE(joints.is_defined(6));  // jt and the merge see only completed joints
}

// A table of joints, each with its type and its nodes from local node 1.
joint_table table_of(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& rows) {
  joint_table t;
  for (const auto& [type, nodes] : rows) {
    ++t.highest_joint;
    joint_record& r = t.entry(t.highest_joint);
    r[joint_type_index] = type;
    for (std::size_t m = 0; m < nodes.size(); ++m) r[first_joint_node_index + m] = nodes[m];
  }
  return t;
}

struct pair_case {
  int32_t type;
  std::vector<int32_t> nodes;
  int32_t a, b;
  bool joined;
};

const pair_case pair_cases[] = {
    {2, {7, 8, 9, 10}, 7, 8, true},  {2, {7, 8, 9, 10}, 10, 9, true},  // revolute: pairs 1-2 and 3-4
    {2, {7, 8, 9, 10}, 7, 9, false}, {3, {7, 8, 9, 10}, 8, 9, false},  // cylindrical
    {4, {7, 8, 9, 10}, 9, 10, true},                                    // planar
    {6, {1, 2, 3, 4, 5, 6}, 1, 4, true}, {6, {1, 2, 3, 4, 5, 6}, 3, 2, true},  // translational
    {6, {1, 2, 3, 4, 5, 6}, 1, 3, false}, {6, {1, 2, 3, 4, 5, 6}, 5, 6, false},
    {1, {20, 21}, 21, 20, true},                                         // spherical
    {5, {0, 0, 0, 0, 30, 31}, 30, 31, true},                             // universal: any two of 16
    {10, {5, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}, 12, 5, true},  // shared constraint
    {10, {5, 0, 7}, 5, 8, false},
    {11, {40, 41}, 40, 41, true},                                        // other codes: any two
    {0, {7, 8}, 7, 8, false}, {8, {7, 8}, 7, 8, false},                  // 0, 7, 8, 9 skipped
};

TEST(JointPairing, FollowsTheRuleOfEachTypeInTheScanAndTheIndex) {
  for (const pair_case& c : pair_cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " pair " << c.a << "," << c.b);
    // The joint sits behind an unrelated one, as a later joint in the table.
    const joint_table t = table_of({{1, {90, 91}}, {c.type, c.nodes}});
    EXPECT_EQ(nodes_joined_by_joint(t, c.a, c.b), c.joined);
    EXPECT_EQ(joint_node_index(t).joins(c.a, c.b), c.joined);
  }
}

TEST(JointPairing, SeesOnlyJointsUpToTheHighest) {
  joint_table t = table_of({{1, {1, 2}}, {1, {3, 4}}});
  t.highest_joint = 1;
  EXPECT_FALSE(nodes_joined_by_joint(t, 3, 4));
  EXPECT_FALSE(joint_node_index(t).joins(3, 4));
  EXPECT_FALSE(joint_node_index().joins(1, 2));  // an index of no table joins nothing
  int32_t marks[5] = {0, 0, 0, 0, 0};
  mark_joint_nodes(t, marks);
  EXPECT_EQ(std::vector<int32_t>(marks, marks + 5), (std::vector<int32_t>{1, 1, 0, 0, 0}));
}

TEST(MarkJointNodes, MarksEveryNodeOfEveryJointWithinTheMask) {
  // An undefined joint below the highest still has its nodes marked; a node
  // beyond the mask is left out.
  const joint_table t = table_of({{0, {2}}, {2, {3, 0, 9, 4}}, {10, {12, 1}}});
  std::vector<int32_t> mask(10, 0);
  mask[5] = 7;
  mark_joint_nodes(t, mask);
  EXPECT_EQ(mask, (std::vector<int32_t>{1, 1, 1, 1, 0, 7, 0, 0, 1, 0}));
}

TEST(CompactSharedConstraints, MovesTheNodesOfSharedConstraintsForward) {
  joint_table t = table_of({{10, {5, 0, 7}}, {2, {0, 8, 0, 9}}, {10, {0, 0, 3, -4, 0, 6}}});
  compact_shared_constraints(t);
  const joint_record& first = t.entry(1);
  EXPECT_EQ(std::vector<int32_t>(first.begin() + 1, first.begin() + 4), (std::vector<int32_t>{5, 7, 7}));
  EXPECT_EQ(first[shared_node_count_index], 2);
  const joint_record& third = t.entry(3);
  EXPECT_EQ(std::vector<int32_t>(third.begin() + 1, third.begin() + 7), (std::vector<int32_t>{3, 6, 3, -4, 0, 6}));
  EXPECT_EQ(third[shared_node_count_index], 2);
  const joint_record& revolute = t.entry(2);  // not a shared constraint: left alone
  EXPECT_EQ(std::vector<int32_t>(revolute.begin() + 1, revolute.begin() + 5), (std::vector<int32_t>{0, 8, 0, 9}));
  EXPECT_EQ(revolute[shared_node_count_index], 0);
}

TEST(ListJointDefinitions, WritesEveryDefinedJoint) {
  definition_run run("");
  joint_table none;
  EXPECT_EQ(run.captured([&](run::run_context& rc) { list_joint_definitions(rc.io, none, {}); }),
            " There Are No Joint Definitions\n");

  joint_table t = table_of({{0, {1}}, {10, {5, 0, 7}}, {7, {1, 2}}, {2, {11, 12, 13, 14}}});
  t.entry(2)[translational_components_index] = 5;  // dx dz
  t.entry(2)[rotational_components_index] = 4;     // rx
  for (int m = 1; m <= 16; ++m) t.entry(2)[m] = m == 2 ? 0 : 100 + m;
  t.penalty(4)[0] = 2.0f;
  const std::string shared =
      " joint number   2 is a  shared constraint\n"
      "   translational constraints are     in x, not in y, and     in z\n"
      "   rotational    constraints are     in x, not in y, and not in z\n";
  EXPECT_EQ(run.captured([&](run::run_context& rc) { list_joint_definitions(rc.io, t, {}); }),
            " JOINT DEFINTIONS\n" + shared +
                "   nodes     101       0     103     104     105     106     107     108\n"
                "             109     110     111     112     113     114     115     116\n"
                " joint number   4 is a  revolute joint\n"
                "   relative penalty stiffness =   2.00000E+00\n"
                "   nodes      11      12      13      14\n");

  // The merge phase's numbers: a node within the map is shown by its entry.
  std::vector<int32_t> merged(112);
  for (std::size_t n = 0; n < merged.size(); ++n) merged[n] = static_cast<int32_t>(n + 1) / 2;
  EXPECT_EQ(run.captured([&](run::run_context& rc) { list_joint_definitions(rc.io, t, merged); }),
            " JOINT DEFINTIONS\n" + shared +
                "   nodes      50       0      51      52      52      53      53      54\n"
                "              54      55      55      56     113     114     115     116\n"
                " joint number   4 is a  revolute joint\n"
                "   relative penalty stiffness =   2.00000E+00\n"
                "   nodes       5       6       6       7\n");
}

}  // namespace
}  // namespace hf::solver::joint_test
