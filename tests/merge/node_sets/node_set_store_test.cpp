// Tests of the node set store: lookups by name, walks, insertion positions,
// removal, clearing with cell reuse, chain moves, bit marks and filters, and
// the guards against misuse (cursors on freed cells, damaged chains).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/work_space.h"

namespace hf::merge {
namespace {

using nodes = std::vector<int32_t>;

// A work space with the node-set arrays as the run set-up creates them.
std::unique_ptr<run::work_space> make_store() {
  auto ws = std::make_unique<run::work_space>();
  EXPECT_TRUE(ws->allocate(200'000, 400'000));
  ws->set_claim_limit(ws->length());
  EXPECT_TRUE(ws->resize_ws_array(run::ws_slot::node_set_descriptions, 1));
  EXPECT_TRUE(ws->resize_ws_array(run::ws_slot::node_set_descriptions, 0));
  EXPECT_TRUE(ws->resize_ws_array(run::ws_slot::node_set_headers, 4));
  const std::span<int32_t> h = ws->array(run::ws_slot::node_set_headers);
  h[0] = 0;
  h[1] = 0;
  h[2] = -1;
  h[3] = 0;
  EXPECT_TRUE(ws->resize_ws_array(run::ws_slot::node_set_cells, 1));
  EXPECT_TRUE(ws->resize_ws_array(run::ws_slot::node_set_cells, 0));
  return ws;
}

int32_t set_of(run::work_space& ws, std::string_view name, const nodes& list = {}) {
  int32_t set = 0;
  int32_t first = 0;
  EXPECT_TRUE(find_or_add_node_set(ws, name, set, first));
  rewind_node_set(ws, set);
  for (int32_t n : list) EXPECT_TRUE(append_node_to_set(ws, set, n));
  return set;
}

nodes walk(run::work_space& ws, int32_t set) {
  nodes seen;
  rewind_node_set(ws, set);
  int32_t n = 0;
  while (next_node_in_set(ws, set, n)) seen.push_back(n);
  return seen;
}

int32_t cell_words(const run::work_space& ws) { return ws.get_ws_array_length(run::ws_slot::node_set_cells); }

TEST(NodeSetStore, LookupCreatesOnceAndComparesNamesExactly) {
  auto ws = make_store();
  EXPECT_EQ(node_set_count(*ws), 1);
  int32_t set = 0;
  int32_t first = 0;
  ASSERT_TRUE(find_or_add_node_set(*ws, "walls", set, first));
  EXPECT_EQ(set, 2);
  EXPECT_EQ(first, -1);
  EXPECT_TRUE(walk(*ws, set).empty());
  int32_t again = 0;
  ASSERT_TRUE(find_or_add_node_set(*ws, "walls   ", again, first));
  EXPECT_EQ(again, 2);
  EXPECT_EQ(set_of(*ws, "Walls"), 3);                // case counts
  EXPECT_EQ(set_of(*ws, "longnamex"), 4);            // cut to 8
  EXPECT_EQ(set_of(*ws, "longnameyz"), 4);
  EXPECT_EQ(node_set_name(*ws, 4), "longname");
  EXPECT_EQ(find_node_set(*ws, " walls"), 0);        // a leading blank counts
  EXPECT_EQ(node_set_count(*ws), 4);
  // first cell of an existing set comes back with it
  ASSERT_TRUE(append_node_to_set(*ws, 2, 9));
  ASSERT_TRUE(find_or_add_node_set(*ws, "walls", again, first));
  EXPECT_GE(first, 0);
}

TEST(NodeSetStore, AppendsThroughTheCursorAndWalksInOrder) {
  auto ws = make_store();
  const int32_t s = set_of(*ws, "a", {4, 8, 15});
  rewind_node_set(*ws, s);
  int32_t n = -7;
  for (int32_t expected : {4, 8, 15}) {
    ASSERT_TRUE(next_node_in_set(*ws, s, n));
    EXPECT_EQ(n, expected);
  }
  EXPECT_FALSE(next_node_in_set(*ws, s, n));
  EXPECT_EQ(n, 15);  // unchanged at the end
  EXPECT_EQ(count_nodes_in_set(*ws, s), 3);
  // A walk left at its end: the next append still goes after the last node.
  ASSERT_TRUE(append_node_to_set(*ws, s, 16));
  EXPECT_EQ(walk(*ws, s), (nodes{4, 8, 15, 16}));
  // add_node_at_end leaves the cursor where it is.
  rewind_node_set(*ws, s);
  ASSERT_TRUE(add_node_at_end(*ws, s, 23));
  ASSERT_TRUE(next_node_in_set(*ws, s, n));
  EXPECT_EQ(n, 4);
}

struct insert_case {
  int32_t position;
  int32_t after;
  nodes expected;
};

TEST(NodeSetStore, InsertsByPositionAndSide) {
  const insert_case cases[] = {
      {0, 1, {10, 20, 30, 99}},  // after the last
      {0, 0, {10, 20, 99, 30}},  // before the last
      {1, 0, {99, 10, 20, 30}},  // the front
      {1, 1, {10, 99, 20, 30}},
      {2, 1, {10, 20, 99, 30}},
      {3, 0, {10, 20, 99, 30}},
      {7, 1, {10, 20, 30, 99}},  // beyond the length: as position 0
      {7, 0, {10, 20, 99, 30}},
  };
  for (const insert_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << " after " << c.after);
    auto ws = make_store();
    const int32_t s = set_of(*ws, "a", {10, 20, 30});
    ASSERT_TRUE(insert_node_in_set(*ws, s, c.position, c.after, 99));
    EXPECT_EQ(walk(*ws, s), c.expected);
  }
  auto ws = make_store();
  const int32_t empty = set_of(*ws, "e");
  ASSERT_TRUE(insert_node_in_set(*ws, empty, 0, 0, 5));
  EXPECT_EQ(walk(*ws, empty), (nodes{5}));
  ASSERT_TRUE(add_node_at_front(*ws, empty, 4));
  EXPECT_EQ(walk(*ws, empty), (nodes{4, 5}));
}

TEST(NodeSetStore, RemovesTheFirstOccurrenceOnly) {
  auto ws = make_store();
  const int32_t s = set_of(*ws, "a", {5, 7, 5});
  remove_node_from_set(*ws, s, 5);
  EXPECT_EQ(walk(*ws, s), (nodes{7, 5}));
  remove_node_from_set(*ws, s, 9);
  EXPECT_EQ(walk(*ws, s), (nodes{7, 5}));
  EXPECT_EQ(count_nodes_in_set(*ws, free_list_set), 1);
  // A cursor on the removed cell moves on, so the walk stays in the set.
  rewind_node_set(*ws, s);
  remove_node_from_set(*ws, s, 7);
  int32_t n = 0;
  ASSERT_TRUE(next_node_in_set(*ws, s, n));
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(next_node_in_set(*ws, s, n));
}

TEST(NodeSetStore, ClearingAndRefillingReusesFreedCells) {
  auto ws = make_store();
  const int32_t s = set_of(*ws, "a", {1, 2, 3});
  const int32_t t = set_of(*ws, "b", {4});
  const int32_t words = cell_words(*ws);
  clear_node_set(*ws, s);
  EXPECT_TRUE(walk(*ws, s).empty());
  EXPECT_EQ(count_nodes_in_set(*ws, free_list_set), 3);
  int32_t n = 0;
  EXPECT_FALSE(next_node_in_set(*ws, s, n));  // no walk into the free list
  rewind_node_set(*ws, s);
  for (int32_t v : {7, 8, 9}) ASSERT_TRUE(append_node_to_set(*ws, s, v));
  EXPECT_EQ(cell_words(*ws), words);
  EXPECT_EQ(walk(*ws, s), (nodes{7, 8, 9}));
  EXPECT_EQ(walk(*ws, t), (nodes{4}));
  ASSERT_TRUE(append_node_to_set(*ws, s, 10));
  EXPECT_EQ(cell_words(*ws), words + 2);
}

TEST(NodeSetStore, MovesAndConcatenatesChains) {
  auto ws = make_store();
  const int32_t a = set_of(*ws, "a", {1, 2});
  const int32_t b = set_of(*ws, "b", {3, 4});
  const int32_t e = set_of(*ws, "e");
  concatenate_node_sets(*ws, e, a);
  EXPECT_EQ(walk(*ws, e), (nodes{1, 2}));
  EXPECT_TRUE(walk(*ws, a).empty());
  concatenate_node_sets(*ws, e, b);
  EXPECT_EQ(walk(*ws, e), (nodes{1, 2, 3, 4}));
  EXPECT_TRUE(walk(*ws, b).empty());
  move_node_set_cells(*ws, a, e);
  EXPECT_EQ(walk(*ws, a), (nodes{1, 2, 3, 4}));
  EXPECT_TRUE(walk(*ws, e).empty());
  // The moved set can be appended to at once.
  ASSERT_TRUE(append_node_to_set(*ws, a, 5));
  EXPECT_EQ(walk(*ws, a), (nodes{1, 2, 3, 4, 5}));
}

TEST(NodeSetStore, MarksAndFiltersByBits) {
  auto ws = make_store();
  const int32_t s = set_of(*ws, "a", {3, 40, 0, 70, 3});
  std::array<int32_t, 2> bits{};  // nodes 1 to 64
  for_each_node_in_set(*ws, bits, s, 1);
  EXPECT_EQ(run::get_packed_bit(bits, 2), 1);
  EXPECT_EQ(run::get_packed_bit(bits, 39), 1);
  EXPECT_EQ(run::get_packed_bit(bits, 0), 0);
  int32_t n = 0;
  EXPECT_FALSE(next_node_in_set(*ws, s, n));  // the cursor ends at the end

  filter_node_set(*ws, s, bits, 1);  // 0 and 70 lie outside the bits: dropped
  EXPECT_EQ(walk(*ws, s), (nodes{3, 40, 3}));
  EXPECT_EQ(count_nodes_in_set(*ws, free_list_set), 2);
  filter_node_set(*ws, s, bits, 1);  // keeping all changes nothing
  EXPECT_EQ(walk(*ws, s), (nodes{3, 40, 3}));
  run::set_packed_bit(bits, 2, 0);
  filter_node_set(*ws, s, bits, 0);  // keep the cleared ones
  EXPECT_EQ(walk(*ws, s), (nodes{3, 3}));
  const int32_t e = set_of(*ws, "e");
  filter_node_set(*ws, e, bits, 1);
  EXPECT_TRUE(walk(*ws, e).empty());
}

TEST(NodeSetStore, DropsNodesThatLeftTheModel) {
  auto ws = make_store();
  const int32_t a = set_of(*ws, "a", {1, 2, 3});
  const int32_t b = set_of(*ws, "b", {3, 4});
  ASSERT_TRUE(ws->resize_ws_array(run::ws_slot::node_active_bits, 1));
  std::span<int32_t> active = ws->array(run::ws_slot::node_active_bits);
  run::set_packed_bit(active, 0, 1);
  run::set_packed_bit(active, 2, 1);
  drop_absent_nodes_from_sets(*ws);
  EXPECT_EQ(walk(*ws, a), (nodes{1, 3}));
  EXPECT_EQ(walk(*ws, b), (nodes{3}));
}

TEST(NodeSetStore, DeletesByRenamingAndClearsScratchSets) {
  auto ws = make_store();
  const int32_t named = set_of(*ws, "keep", {1});
  const int32_t scratch = set_of(*ws, "       1", {2, 3});
  const int32_t gone = set_of(*ws, "gone", {4});
  delete_node_set(*ws, "gone");
  EXPECT_EQ(node_set_name(*ws, gone), " deleted");
  EXPECT_TRUE(walk(*ws, gone).empty());
  delete_node_set(*ws, "absent");
  EXPECT_EQ(node_set_count(*ws), 4);
  EXPECT_EQ(set_of(*ws, "gone"), 5);  // a new header; the old one stays deleted

  clear_unnamed_node_sets(*ws);
  EXPECT_TRUE(walk(*ws, scratch).empty());
  EXPECT_EQ(walk(*ws, named), (nodes{1}));
}

TEST(NodeSetStore, RefusesBadSetsAndSurvivesDamagedChains) {
  auto ws = make_store();
  const int32_t s = set_of(*ws, "a", {1, 2});
  EXPECT_FALSE(append_node_to_set(*ws, free_list_set, 5));
  EXPECT_FALSE(append_node_to_set(*ws, 9, 5));
  int32_t n = 0;
  EXPECT_FALSE(next_node_in_set(*ws, 0, n));
  EXPECT_EQ(count_nodes_in_set(*ws, 9), 0);
  // A chain that loops back on itself is walked at most once round.
  std::span<int32_t> cells = ws->array(run::ws_slot::node_set_cells);
  cells[3] = 0;  // the second cell points back at the first
  EXPECT_LE(count_nodes_in_set(*ws, s), 3);
  clear_node_set(*ws, s);
  EXPECT_TRUE(walk(*ws, s).empty());
}

TEST(NodeSetStore, CreatesTheFreeListWhenTheStoreIsEmpty) {
  auto ws = std::make_unique<run::work_space>();
  ASSERT_TRUE(ws->allocate(100'000, 200'000));
  ws->set_claim_limit(ws->length());
  EXPECT_EQ(node_set_count(*ws), 0);
  EXPECT_EQ(set_of(*ws, "first", {6}), 2);
  EXPECT_EQ(walk(*ws, 2), (nodes{6}));
}

}  // namespace
}  // namespace hf::merge
