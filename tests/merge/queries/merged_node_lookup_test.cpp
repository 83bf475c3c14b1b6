// Merged-node lookups: the first node of a merged number, its position, and
// the nearest merged node by either tie rule.
#include "merge/queries/merged_node_lookup.h"

#include <gtest/gtest.h>

#include "merged_nodes_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::merge {
namespace {

using testing_support::captured_output;
using testing_support::lines_of;
using testing_support::merged_nodes_run;

// Builds small node tables and checks which node each lookup picks. The first test passes a plain
// vector of merged numbers; the others go through a merged_nodes_run, where set_nodes has to come
// before nodes() or a lookup. Where a point is read as command text, that text is given to the
// constructor, and captured_output is created before the call whose printed lines are compared.
TEST(MergedNodeLookup, FirstNodeOfEachMergedNumber) {
  // Nodes 1 and 5 take no part; node 3 was merged into node 2.
  const std::vector<int32_t> merged{0, 1, 1, 2, 0, 3};
  struct lookup_case {
    int32_t k, node;
  };
  // Number 1 is on nodes 2 and 3 and gives the lower, 2. Number 4 is on no node and gives 0.
  // Numbers 0 and -1 also give 0, although nodes 1 and 5 hold a 0.
  constexpr lookup_case cases[] = {{1, 2}, {2, 4}, {3, 6}, {4, 0}, {0, 0}, {-1, 0}};
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(first_node_with_merged_number(merged, c.k), c.node);
  }
}

TEST(MergedNodeLookup, PositionOfMergedNumberOrNotFound) {
  merged_nodes_run run("");
  run.set_nodes({{9, 9, 9}, {1.5f, 0, -2}, {1.5f, 0, -2}}, {0, 1, 1});
  // The sevens match no node, so a point left untouched can be told from one that was written.
  std::array<float, 3> p{7, 7, 7};
  EXPECT_EQ(merged_node_coordinates(run.nodes(), 1, p), 0);
  EXPECT_EQ(p, (std::array<float, 3>{1.5f, 0, -2}));
  p = {7, 7, 7};
  EXPECT_EQ(merged_node_coordinates(run.nodes(), 2, p), 1);
  EXPECT_EQ(p, (std::array<float, 3>{7, 7, 7}));
  EXPECT_EQ(find_node_by_merged_number(run.rc(), 1), 2);
  EXPECT_EQ(find_node_by_merged_number(run.rc(), 2), 0);
}

TEST(MergedNodeLookup, NearestFirstNodeSkipsMergedCopiesAndKeepsTheEarlierOnTies) {
  merged_nodes_run run("");
  // Node 3 carries merged number 1 again and lies nearest, but only the
  // first node of a number is a candidate; nodes 2 and 4 tie.
  run.set_nodes({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {-2, 0, 0}}, {1, 2, 1, 3});
  // The squared distances are 0.81 to node 1, 1.21 to node 2 and 0.01 to node 3, so 1 is right
  // only because node 3 is skipped.
  EXPECT_EQ(nearest_first_node(run.nodes(), 0.9f, 0, 0), 1);
  EXPECT_EQ(nearest_first_node(run.nodes(), 0, 2, 0), 1);
  EXPECT_EQ(nearest_first_node(run.nodes(), 0, 0, 2), 1);
  run.set_nodes({{2, 0, 0}, {-2, 0, 0}});
  // Both nodes lie at distance 2, and the one with the lower number wins.
  EXPECT_EQ(nearest_first_node(run.nodes(), 0, 0, 0), 1);
  // The only node has merged number 0 and takes no part, so the result is 0 even though the table
  // is not empty.
  run.set_nodes({{2, 0, 0}}, {0});
  EXPECT_EQ(nearest_first_node(run.nodes(), 0, 0, 0), 0);
}

TEST(MergedNodeLookup, AjnpReportsTheNearestNodeLaterNumbersWinningTies) {
  merged_nodes_run run("1 0 0\n");
  run.set_nodes({{0, 0, 0}, {2, 0, 0}, {1.5f, 0, -2}}, {1, 2, 2});
  captured_output out;
  // Nodes 1 and 2 are both at distance 1 from (1, 0, 0). Here the tie goes to 2, the opposite of
  // nearest_first_node.
  EXPECT_EQ(report_nearest_merged_node(run.rc(), true), 2);
  EXPECT_EQ(lines_of(out.text()), (std::vector<std::string>{
                                      "  nearest node is          2",
                                      "  with coordinates (  2.00000E+00,  0.00000E+00,  0.00000E+00)",
                                  }));
}

TEST(MergedNodeLookup, SajnpConsumesThePointAndWritesNothing) {
  merged_nodes_run run("0 0 -5 next\n");
  run.set_nodes({{0, 0, 0}, {1.5f, 0, -2}});
  captured_output out;
  EXPECT_EQ(report_nearest_merged_node(run.rc(), false), 2);
  std::string keyword;
  // The next keyword can only be "next" if the command read exactly its three coordinates.
  EXPECT_EQ(run::read_keyword(run.rc().io, " merge>", keyword), 0);
  EXPECT_EQ(keyword, "next    ");
  EXPECT_EQ(out.text(), "");
}

TEST(MergedNodeLookup, NearestInAModelWithoutNodesFindsNothing) {
  merged_nodes_run run("1 2 3\n");
  run.set_nodes({});
  captured_output out;
  EXPECT_EQ(report_nearest_merged_node(run.rc(), true), 0);
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace hf::merge
