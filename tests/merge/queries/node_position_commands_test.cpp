// Node position commands: pn with its records and part boxes, the nearest
// merged node into the parameter "node", and the inertia reference point.
#include "merge/queries/node_position_commands.h"

#include <gtest/gtest.h>

#include "merged_nodes_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::merge {
namespace {

using testing_support::captured_output;
using testing_support::merged_nodes_run;
using testing_support::real_bits;
using testing_support::text_input;

// Runs the position commands on small prepared models and checks everything they write: node
// coordinates, move records, part boxes, the picked-node state word and the inertia reference
// point. The tables must be filled before a command is called, since the command takes its numbers
// from the text given to the constructor and applies them at once. The reference point is a plain
// struct held by the test and passed in, not part of the run.
TEST(NodePositionCommands, PnMovesEveryNodeOfTheMergedNumberAndRecordsEachMove) {
  merged_nodes_run run("2 5 6 -7\n");
  // Merged node 2 joins node 2 of part 1 and nodes 3 and 4 of part 2.
  run.set_nodes({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {1, 2, 2, 2, 3});
  run.set_parts({{1, 2}, {3, 5}});
  for (int32_t p = 1; p <= 2; ++p) {
    for (int d = 1; d <= 3; ++d) {
      run.set_box_word(p, d, 0.0f);
      run.set_box_word(p, d + 3, 3.0f);
    }
  }
  ASSERT_EQ(move_merged_node(run.rc()), node_position_status::done);
  const node_table_view nodes = run.nodes();
  for (const int32_t n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(nodes.x(n), 5.0f);
    EXPECT_EQ(nodes.y(n), 6.0f);
    EXPECT_EQ(nodes.z(n), -7.0f);
  }
  // Node 5 is in part 2 as well but has merged number 3, so it stays where it was.
  EXPECT_EQ(nodes.x(5), 3.0f);
  const std::span<const int32_t> records = run.rc().ws.array(run::ws_slot::merge_node_positions);
  // Three moved nodes give three records of seven words: the node number, the old x, y, z and the
  // new x, y, z.
  ASSERT_EQ(records.size(), 21u);
  const std::vector<int32_t> first(records.begin(), records.begin() + 7);
  // The old y and z are written as plain 0 because the bit pattern of 0.0f is zero.
  EXPECT_EQ(first, (std::vector<int32_t>{2, real_bits(1), 0, 0, real_bits(5), real_bits(6), real_bits(-7)}));
  EXPECT_EQ(records[7], 3);
  EXPECT_EQ(records[14], 4);
  // Both boxes ran from 0 to 3 on each axis. The new point (5, 6, -7) raises the x and y maxima to
  // 5 and 6 and lowers the z minimum to -7; the z maximum stays 3. Both parts change because each
  // holds a moved node.
  for (int32_t p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(run.box_word(p, 1), 0.0f);   // inside: unchanged
    EXPECT_EQ(run.box_word(p, 4), 5.0f);   // widened
    EXPECT_EQ(run.box_word(p, 5), 6.0f);
    EXPECT_EQ(run.box_word(p, 3), -7.0f);
    EXPECT_EQ(run.box_word(p, 6), 3.0f);
  }
}

TEST(NodePositionCommands, PnInsideTheBoxLeavesItUnchanged) {
  merged_nodes_run run("1 1 1 1\n");
  run.set_nodes({{0, 0, 0}});
  run.set_parts({{1, 1}});
  for (int d = 1; d <= 3; ++d) {
    run.set_box_word(1, d, -2.0f);
    run.set_box_word(1, d + 3, 2.0f);
  }
  ASSERT_EQ(move_merged_node(run.rc()), node_position_status::done);
  for (int w = 1; w <= 6; ++w) EXPECT_EQ(run.box_word(1, w), w <= 3 ? -2.0f : 2.0f);
}

TEST(NodePositionCommands, PnOfANumberThatDoesNotExistChangesNothing) {
  struct refusal_case {
    const char* number;
    const char* next_keyword;  // what the loop reads next
  };
  const refusal_case cases[] = {
      {"7", "1       "},     // beyond N: refused before the coordinates are asked for
      {"3", "next    "},     // within 1..N but freed by a merge: refused after them
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.number);
    merged_nodes_run run("pn " + std::string(c.number) + "\n1 2 3\nnext\n", text_input::typed);
    run.set_nodes({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {1, 2, 2});
    std::string keyword;
    // Takes "pn" off the input first, as the command expects to start at its number.
    ASSERT_EQ(run::read_keyword(run.rc().io, " merge>", keyword), 0);
    captured_output out;
    EXPECT_EQ(move_merged_node(run.rc()), node_position_status::refused);
    EXPECT_NE(out.text().find(" error - node        " + std::string(c.number) + " does not exist"),
              std::string::npos)
        << out.text();
    // A refused move leaves no record, and the length of the slot stays 0.
    EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::merge_node_positions), 0);
    EXPECT_EQ(run.nodes().x(2), 1.0f);
    // Shows how much input the refusal used up. For 7 the line "1 2 3" is still waiting, so its
    // "1" is read as a keyword; for 3 the coordinates are gone and "next" follows.
    ASSERT_EQ(run::read_keyword(run.rc().io, " merge>", keyword), 0);
    EXPECT_EQ(keyword, c.next_keyword);
  }
}

TEST(NodePositionCommands, NearestMergedNodeBecomesTheNodeParameter) {
  merged_nodes_run run("0 0 -5\n1 2\n");
  run.set_nodes({{0, 0, 0}, {1.5f, 0, -2}});
  // A value that is not the answer, so the 2 below must come from the command. From (0, 0, -5) the
  // squared distances are 25 to node 1 and 11.25 to node 2.
  run.rc().state.set_state_word(run::state_word::picked_node, 9);
  captured_output out;
  find_nearest_merged_node(run.rc(), false);
  EXPECT_EQ(run.rc().state.get_state_word(run::state_word::picked_node), 2);
  EXPECT_EQ(out.text(), "");
}

TEST(NodePositionCommands, ReferencePointKeepsWhatWasReadBeforeAnAbandonedRead) {
  // The escape character abandons the read after the first of three numbers.
  merged_nodes_run run("4 \x1b\n", text_input::typed);
  inertia_reference_point reference;
  reference.point = {1, 1, 1};
  captured_output out;
  EXPECT_EQ(set_inertia_reference_point(run.rc(), reference), node_position_status::abandoned);
  // Each coordinate is stored as it is read: x is already 4, while y and z keep their 1. The flag
  // is not set, because the read never finished.
  EXPECT_EQ(reference.point, (std::array<float, 3>{4, 1, 1}));
  EXPECT_EQ(reference.flag, 0);
}

TEST(NodePositionCommands, CenrefClearsTheFlagAndRefeSetsANewPoint) {
  merged_nodes_run run("1 2 3\n");
  inertia_reference_point reference{{9, 9, 9}, 1};
  // Clearing resets the flag only and leaves the old coordinates in place, so the flag, not the
  // point, tells whether a reference is set.
  clear_inertia_reference_point(reference);
  EXPECT_EQ(reference.flag, 0);
  EXPECT_EQ(reference.point, (std::array<float, 3>{9, 9, 9}));
  EXPECT_EQ(set_inertia_reference_point(run.rc(), reference), node_position_status::done);
  EXPECT_EQ(reference.point, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(reference.flag, 1);
}

}  // namespace
}  // namespace hf::merge
