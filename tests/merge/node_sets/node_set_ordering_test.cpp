// Tests of the node set ordering operations: the path ordering, moving,
// removing and inserting runs by position, the sort along a curve, and the
// folding of constraint codes onto merged numbers.
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <vector>

#include "../interfaces/run_text_fixture.h"
#include "merge/node_sets/node_set_ordering.h"
#include "merge/node_sets/node_set_selection.h"
#include "merge/node_sets/node_set_store.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge::node_set_ordering_test {
namespace {

using nodes = std::vector<int32_t>;

// Repeated calls find the same set "a" again, so it is cleared first; otherwise the new nodes
// would follow those of the previous call.
int32_t make_set(run::work_space& ws, const nodes& list) {
  int32_t set = 0, first = 0;
  EXPECT_TRUE(find_or_add_node_set(ws, "a", set, first));
  clear_node_set(ws, set);
  rewind_node_set(ws, set);
  for (int32_t n : list) EXPECT_TRUE(append_node_to_set(ws, set, n));
  return set;
}

// Coordinates of nodes 1..n as words.
struct coordinate_words {
  // Each word holds the bits of a float, not a converted integer.
  std::vector<int32_t> x, y, z;
  explicit coordinate_words(const std::vector<std::array<float, 3>>& points) {
    for (const auto& p : points) {
      x.push_back(std::bit_cast<int32_t>(p[0]));
      y.push_back(std::bit_cast<int32_t>(p[1]));
      z.push_back(std::bit_cast<int32_t>(p[2]));
    }
  }
  node_coordinates view() const { return {x, y, z}; }
};

TEST(NodeSetOrdering, OnsetGrowsAPathFromBothEnds) {
  testing::text_run run;
  run::work_space& ws = run.rc().ws;
  // A skewed line: node k sits at parameter t(k) along (1, 2, -0.5).
  const float t[] = {0.0f, 1.0f, 0.15f, 0.8f, 0.4f, 0.6f, 2.0f};
  std::vector<std::array<float, 3>> points;
  for (float s : t) points.push_back({s, 2 * s, -0.5f * s});
  const coordinate_words xyz(points);
  // Positions 2 to 7 are ordered, so node 7 in front stays although its parameter is 2. The run's
  // ends, nodes 1 and 2, stay as well, and the interior goes by parameter: 3 (0.15), 5 (0.4), 6
  // (0.6), 4 (0.8).
  const int32_t set = make_set(ws, {7, 1, 3, 4, 5, 6, 2});
  order_node_set_between(ws, set, 2, 7, xyz.view());
  EXPECT_EQ(node_set_nodes(ws, set), (nodes{7, 1, 3, 5, 6, 4, 2}));

  const int32_t again = make_set(ws, {1, 2, 3});
  order_node_set_between(ws, again, 1, 2, xyz.view());  // last = first + 1: no interior
  EXPECT_EQ(node_set_nodes(ws, again), (nodes{1, 2, 3}));
}

// Positions count from 1 in the list as it was before the move. The run first to last goes behind
// the anchor position when after is 1 and in front of it when 0; first above last also reverses
// the run. In the first case nodes 2 and 3 go behind node 5, giving 1, 4, 5, 2, 3, 6.
struct move_case {
  int32_t first, last, position, after;
  std::optional<nodes> result;  // nullopt: refused
};

TEST(NodeSetOrdering, MovesRunsBeforeOrAfterAnAnchor) {
  const move_case cases[] = {
      {2, 3, 5, 1, nodes{1, 4, 5, 2, 3, 6}},
      {2, 3, 5, 0, nodes{1, 4, 2, 3, 5, 6}},
      {3, 2, 1, 0, nodes{3, 2, 1, 4, 5, 6}},  // reversed
      {4, 5, 3, 1, nodes{1, 2, 3, 4, 5, 6}},  // after its neighbour: in place
      {1, 2, 0, 1, nodes{3, 4, 5, 6, 1, 2}},  // 0: the last node
      {2, 3, 3, 1, std::nullopt},  // position inside the run
      {5, 6, 0, 1, std::nullopt},  // already ends the set
      {0, 2, 5, 1, std::nullopt},
      {5, 7, 1, 1, std::nullopt},  // beyond the set
      {1, 2, 7, 1, std::nullopt},
  };
  testing::text_run run;
  run::work_space& ws = run.rc().ws;
  for (const move_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " " << c.last << " " << c.position << " " << c.after);
    // The list is rebuilt for each case, so no case depends on the move before it.
    const int32_t set = make_set(ws, {1, 2, 3, 4, 5, 6});
    const ordering_status s = move_node_set_block(ws, set, c.first, c.last, c.position, c.after);
    EXPECT_EQ(s == ordering_status::done, c.result.has_value());
    // A refused move has to leave the list as it was.
    EXPECT_EQ(node_set_nodes(ws, set), c.result.value_or(nodes{1, 2, 3, 4, 5, 6}));
  }
}

TEST(NodeSetOrdering, RemovesRunsAndReturnsTheirCells) {
  testing::text_run run;
  run::work_space& ws = run.rc().ws;
  const int32_t set = make_set(ws, {1, 2, 3, 4, 5});
  const int64_t cells = ws.get_ws_array_length(run::ws_slot::node_set_cells);
  EXPECT_EQ(remove_node_set_block(ws, set, 2, 4), ordering_status::done);
  EXPECT_EQ(node_set_nodes(ws, set), (nodes{1, 5}));
  // The three refusals: a position below 1, first above last (which a move accepts as a reversal),
  // and a last position beyond the two nodes left.
  EXPECT_EQ(remove_node_set_block(ws, set, 0, 1), ordering_status::refused);
  EXPECT_EQ(remove_node_set_block(ws, set, 2, 1), ordering_status::refused);
  EXPECT_EQ(remove_node_set_block(ws, set, 1, 3), ordering_status::refused);
  EXPECT_EQ(remove_node_set_block(ws, set, 1, 2), ordering_status::done);
  EXPECT_TRUE(node_set_nodes(ws, set).empty());
  // Refilling takes the freed cells.
  (void)make_set(ws, {9, 8, 7, 6, 5});
  // The removals freed 3 + 2 = 5 cells, just enough for the five new nodes, so the array does not
  // grow.
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::node_set_cells), cells);
}

TEST(NodeSetOrdering, InsertsListsAroundAPosition) {
  // Position and after work as in a move, with 0 for the last node: position 0 with after 0 puts 7
  // before node 3. An empty set accepts position 0 but not position 1.
  struct insert_case {
    nodes start;
    int32_t position, after;
    nodes list;
    std::optional<nodes> result;
  };
  const insert_case cases[] = {
      {{1, 2, 3}, 2, 1, {7, 0, 8}, nodes{1, 2, 7, 8, 3}},  // 0 entries are passed over
      {{1, 2, 3}, 1, 0, {7}, nodes{7, 1, 2, 3}},
      {{1, 2, 3}, 0, 1, {7, 8}, nodes{1, 2, 3, 7, 8}},
      {{1, 2, 3}, 0, 0, {7}, nodes{1, 2, 7, 3}},
      {{}, 0, 1, {4, 5}, nodes{4, 5}},
      {{1, 2, 3}, 2, 1, {0, 0}, nodes{1, 2, 3}},
      {{1, 2, 3}, 4, 1, {7}, std::nullopt},
      {{}, 1, 1, {7}, std::nullopt},
  };
  testing::text_run run;
  run::work_space& ws = run.rc().ws;
  for (const insert_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << " " << c.after);
    const int32_t set = make_set(ws, c.start);
    // Starts as true so that the check below shows the call itself resets it, in the refused cases
    // too.
    bool exhausted = true;
    const ordering_status s = insert_nodes_in_set(ws, set, c.position, c.after, c.list, exhausted);
    EXPECT_FALSE(exhausted);
    EXPECT_EQ(s == ordering_status::done, c.result.has_value());
    EXPECT_EQ(node_set_nodes(ws, set), c.result.value_or(c.start));
  }
}

TEST(NodeSetOrdering, SortsRunsByArclengthAlongACurve) {
  testing::text_run run;
  run::work_space& ws = run.rc().ws;
  // An L-shaped curve; the nodes lie beside it at arclengths 2.5, 0.5, 1.5, 1.2.
  const std::vector<float> curve{0, 0, 0, 1, 0, 0, 1, 2, 0};
  // The curve has legs of length 1 and 2. Node 1 lies beside the second leg at height 1.5, so its
  // arclength is 1 + 1.5 = 2.5; node 2 lies beside the first leg at 0.5.
  const coordinate_words xyz({{1.2f, 1.5f, 0.1f}, {0.5f, 0.1f, 0.0f}, {1.1f, 0.5f, 0.0f}, {1.0f, 0.2f, -0.1f}});
  const int32_t set = make_set(ws, {1, 2, 3, 4});
  // With first and last both 0 the whole set is sorted by increasing arclength: 0.5, 1.2, 1.5,
  // 2.5.
  EXPECT_EQ(order_node_set_along_curve(ws, set, 0, 0, xyz.view(), curve), ordering_status::done);
  EXPECT_EQ(node_set_nodes(ws, set), (nodes{2, 4, 3, 1}));
  // first 0, last 1: the run after the first node, in decreasing order.
  EXPECT_EQ(order_node_set_along_curve(ws, set, 0, 1, xyz.view(), curve), ordering_status::done);
  // Node 2 keeps its place; the others follow at 2.5, 1.5 and 1.2.
  EXPECT_EQ(node_set_nodes(ws, set), (nodes{2, 1, 3, 4}));
  // Position 5 is beyond the four nodes.
  EXPECT_EQ(order_node_set_along_curve(ws, set, 5, 0, xyz.view(), curve), ordering_status::refused);
}

TEST(NodeSetSelection, FoldsCodesFieldByFieldOntoMergedNumbers) {
  // One entry for each of the six fields of a constraint code; 0 leaves the field free of a
  // constraint.
  const std::array<int32_t, 6> dx{1, 0, 0, 0, 0, 0}, dy_rz{0, 1, 0, 0, 0, 3}, dx3{3, 0, 0, 0, 0, 0};
  // Nodes 1 and 3 merge into 1, nodes 2 and 4 into 2, node 5 takes no part.
  const std::vector<int32_t> merged{1, 2, 1, 2, 0};
  std::vector<int32_t> codes{run::pack_dof_code(dx), run::pack_dof_code(dy_rz), run::pack_dof_code(dy_rz),
                             run::pack_dof_code(dx3), 777};
  merge_node_dof_codes(merged, codes);
  // Node 1 brings the first field, node 3 the second and sixth. The packed codes are combined by
  // field, and the result is stored at the merged number.
  EXPECT_EQ(run::unpack_dof_code(codes[0]), (std::array<int32_t, 6>{1, 1, 0, 0, 0, 3}));
  // Here the first field, 3, comes from node 4 and the others from node 2.
  EXPECT_EQ(run::unpack_dof_code(codes[1]), (std::array<int32_t, 6>{3, 1, 0, 0, 0, 3}));
}

}  // namespace
}  // namespace hf::merge::node_set_ordering_test
