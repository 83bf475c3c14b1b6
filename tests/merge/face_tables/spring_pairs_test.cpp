// Spring and damper pairing: masters grouped by definition, each slave joined
// to the nearest free master of its definition, options carried over.
#include "merge/face_tables/spring_pairs.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "merged_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::merged_model;

// Nodes 1..12 on the x axis at x = n.
void set_line_nodes(merged_model& m) {
  // With node n at x = n, the distance between two nodes is the difference of their numbers, so
  // the expected pairs can be worked out by hand.
  std::vector<testing_support::model_point> p;
  for (int n = 1; n <= 12; ++n) p.push_back({static_cast<float>(n), 0, 0});
  m.set_nodes(p);
}

// Kind 17 marks a master record and 18 a slave; option words stay zero.
run::boundary_record side(int32_t node, int32_t definition, int32_t kind) {
  return {node, definition, 0, 0, 0, 0, kind, 0, 0, 0};
}

// Element records have 13 words, with elements and words counted from 1. Word 1 holds the slave
// node, 0 if the master found none, and word 3 the master node.
int32_t element_word(merged_model& m, int32_t element, int word) {
  return m.rc().ws.array(run::ws_slot::spring_elements)[static_cast<std::size_t>(13 * (element - 1) + word - 1)];
}
// Definition records have 25 words. Word 8 counts the masters of the definition, and word 9 the
// masters grouped ahead of them.
int32_t definition_word(merged_model& m, int32_t definition, int word) {
  return m.rc().ws.array(run::ws_slot::spring_definitions)[static_cast<std::size_t>(25 * (definition - 1) + word - 1)];
}

TEST(SpringPairs, EachSlaveJoinsTheNearestFreeMasterOfItsDefinition) {
  struct pairing_case {
    const char* name;
    std::vector<run::boundary_record> records;
    int32_t definitions;
    std::vector<std::pair<int32_t, int32_t>> master_slave;  // by element
  };
  // In the second case slave 2 takes master 1 at distance 1; slave 3 is nearest to master 1 too,
  // but finds it taken and joins master 10, 7 away. In the third, masters 1 and 3 both lie 1 from
  // slave 2 and the later one wins.
  const pairing_case cases[] = {
      {"each to its nearest", {side(1, 1, 17), side(5, 1, 17), side(6, 1, 18), side(2, 1, 18)}, 1, {{1, 2}, {5, 6}}},
      {"the second takes the other master", {side(1, 1, 17), side(10, 1, 17), side(2, 1, 18), side(3, 1, 18)}, 1,
       {{1, 2}, {10, 3}}},
      {"equal distances: the later master", {side(1, 1, 17), side(3, 1, 17), side(2, 1, 18)}, 1, {{1, 0}, {3, 2}}},
      {"a slave of a definition without masters is dropped", {side(1, 1, 17), side(2, 2, 18)}, 2, {{1, 0}}},
      {"a slave of an unknown definition is dropped", {side(1, 1, 17), side(2, 9, 18)}, 1, {{1, 0}}},
  };
  for (const pairing_case& c : cases) {
    SCOPED_TRACE(c.name);
    merged_model m;
    set_line_nodes(m);
    int32_t masters = 0;
    int32_t slaves = 0;
    for (const run::boundary_record& r : c.records) {
      // The call is told how many master and slave records to expect, so both are counted here,
      // including slaves that will be dropped. The element count follows the masters alone.
      m.add_boundary_record(r);
      masters += r[6] == 17;
      slaves += r[6] == 18;
    }
    // Starts at a value no run can give, so a call that leaves it unwritten fails the check.
    int32_t elements = -1;
    ASSERT_EQ(collect_condition_tables(m.rc(), {c.definitions, masters, slaves}, m.node_count(), elements),
              spring_pairing_status::done);
    ASSERT_EQ(elements, static_cast<int32_t>(c.master_slave.size()));
    for (int32_t e = 1; e <= elements; ++e) {
      SCOPED_TRACE(e);
      EXPECT_EQ(element_word(m, e, 3), c.master_slave[static_cast<std::size_t>(e - 1)].first);
      EXPECT_EQ(element_word(m, e, 1), c.master_slave[static_cast<std::size_t>(e - 1)].second);
    }
  }
}

TEST(SpringPairs, MastersOfSeveralPartsAreGatheredByDefinition) {
  merged_model m;
  set_line_nodes(m);
  for (const auto& r : {side(1, 2, 17), side(2, 1, 17), side(3, 2, 17), side(12, 7, 17), side(4, 1, 17)}) {
    m.add_boundary_record(r);
  }
  int32_t elements = 0;
  ASSERT_EQ(collect_condition_tables(m.rc(), {2, 5, 0}, m.node_count(), elements), spring_pairing_status::done);
  EXPECT_EQ(elements, 5);
  EXPECT_EQ(definition_word(m, 1, 8), 2);
  EXPECT_EQ(definition_word(m, 1, 9), 0);
  EXPECT_EQ(definition_word(m, 2, 8), 2);
  EXPECT_EQ(definition_word(m, 2, 9), 2);
  // Definition 7 does not exist: its master takes no place.
  std::vector<int32_t> master_nodes;
  for (int32_t e = 1; e <= elements; ++e) master_nodes.push_back(element_word(m, e, 3));
  // Definition 1 has masters 2 and 4, definition 2 has 1 and 3, each group in record order. The
  // fifth element, counted for the master of definition 7, keeps master node 0.
  EXPECT_EQ(master_nodes, (std::vector<int32_t>{2, 4, 1, 3, 0}));
}

TEST(SpringPairs, OptionsComeFromTheMasterAndTheSlavesNonZeroValues) {
  merged_model m;
  set_line_nodes(m);
  const auto real = [](float v) { return std::bit_cast<int32_t>(v); };
  m.add_boundary_record({1, 1, 31, 41, 51, real(6.5f), 17, 2 + 16 * 3, 91, real(1.5f)});
  // The slave's zeros must not displace the master's 6.5 and 1.5. Negative zero has a non-zero bit
  // pattern, so the test for zero has to be made on the float and not on the stored word.
  m.add_boundary_record({2, 1, 32, 42, 52, real(0.0f), 18, 1, 92, real(-0.0f)});
  int32_t elements = 0;
  ASSERT_EQ(collect_condition_tables(m.rc(), {1, 1, 1}, m.node_count(), elements), spring_pairing_status::done);
  ASSERT_EQ(elements, 1);
  std::vector<int32_t> words;
  for (int w = 1; w <= 13; ++w) words.push_back(element_word(m, 1, w));
  // The slave's 92, 42 and 52 replace 91, 41 and 51. The master's eighth word is 2 + 16 * 3: its 3
  // arrives in word 9, while word 8 shows the slave's 1 instead of the 2.
  EXPECT_EQ(words, (std::vector<int32_t>{2, 31, 1, real(6.5f), real(6.5f), 32, 31, 1, 3, real(1.5f), 92, 42, 52}));
}

TEST(SpringPairs, NothingWithoutMasterOrSlaveRecords) {
  merged_model m;
  set_line_nodes(m);
  m.add_boundary_record(side(1, 1, 17));  // not counted by the part ends
  int32_t elements = -1;
  // The counts decide, not the file: with zero masters the record present is not turned into an
  // element.
  ASSERT_EQ(collect_condition_tables(m.rc(), {1, 0, 0}, m.node_count(), elements), spring_pairing_status::done);
  EXPECT_EQ(elements, 0);
  EXPECT_EQ(m.rc().ws.get_ws_array_length(run::ws_slot::spring_elements), 0);
}

}  // namespace
}  // namespace hf::merge
