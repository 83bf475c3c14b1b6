// Element locators: the k-th live element of each kind, passing over the
// records that are not live without counting them.
#include "merge/queries/element_locators.h"

#include <gtest/gtest.h>

#include <functional>

#include "merged_nodes_fixture.h"

namespace hf::merge {
namespace {

using testing_support::merged_nodes_run;

// Node n at (n, 10 n, 100 n).
void set_numbered_nodes(merged_nodes_run& run, int32_t count) {
  std::vector<testing_support::point3> points;
  for (int32_t n = 1; n <= count; ++n) {
    const float v = static_cast<float>(n);
    // The x value is the node number itself, so a point read back names its node; the factors 10
    // and 100 make a mix-up of the axes show.
    points.push_back({v, 10 * v, 100 * v});
  }
  run.set_nodes(points);
}

// The node numbers whose coordinates the first `count` points hold.
std::vector<int32_t> located_nodes(const element_node_points& p, int count) {
  std::vector<int32_t> nodes;
  // Points lie as x, y, z triples, so entry 3 * i is the x of point i, a small whole number that a
  // float holds exactly.
  for (int i = 0; i < count; ++i) nodes.push_back(static_cast<int32_t>(p[static_cast<std::size_t>(3 * i)]));
  return nodes;
}

TEST(ElementLocators, BricksCountOnlyLiveRecordsWithEightNodes) {
  merged_nodes_run run("");
  set_numbered_nodes(run, 12);
  run::run_context& rc = run.rc();
  const auto add = [&](std::array<int32_t, 8> nodes, int32_t material) {
    run::element_record r{};
    std::copy(nodes.begin(), nodes.end(), r.begin());
    // The word after the eight nodes is the material, and 0 there marks the record as deleted.
    r[8] = material;
    ASSERT_EQ(rc.scratch.bricks.append(r), run::io_ok);
  };
  add({1, 2, 3, 4, 5, 6, 7, 8}, 0);    // deleted
  add({1, 2, 3, 0, 5, 6, 7, 8}, 1);    // a collapsed corner: passed over
  add({2, 3, 4, 5, 6, 7, 8, 9}, 1);    // brick 1
  add({3, 4, 5, 6, 7, 8, 9, 10}, 2);   // brick 2
  // The count covers the two live bricks, not the four records appended, so brick 2 is the fourth
  // record.
  rc.counts.brick_count = 2;
  element_node_points p{};
  ASSERT_EQ(brick_node_coordinates(rc, run.nodes(), 2, p), element_found);
  EXPECT_EQ(located_nodes(p, 8), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(p[1], 30.0f);
  EXPECT_EQ(p[2], 300.0f);
  ASSERT_EQ(brick_node_coordinates(rc, run.nodes(), 1, p), element_found);
  EXPECT_EQ(located_nodes(p, 1), (std::vector<int32_t>{2}));
  // No node has a negative coordinate, so a -1 still in place shows that a failed search left the
  // first value alone.
  p.fill(-1.0f);
  // Numbers start at 1 and end at the live count: 0 and 3 are the first ones outside on either
  // side.
  for (const int32_t k : {0, 3}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(brick_node_coordinates(rc, run.nodes(), k, p), element_not_found);
    EXPECT_EQ(p[0], -1.0f);
  }
}

TEST(ElementLocators, ShellsAndQuadraticElementsSkipDeletedRecords) {
  merged_nodes_run run("");
  set_numbered_nodes(run, 20);
  run::run_context& rc = run.rc();
  // The deleted record comes first, so element 1 has to be the second record, the one of material
  // 3.
  for (const int32_t material : {-20000, 3, 4}) {
    run::shell_record s{};
    s[0] = material == 3 ? 5 : 6;
    s[1] = 7;
    s[2] = 8;
    s[3] = 9;
    s[4] = material;
    ASSERT_EQ(rc.scratch.shells.append(s), run::io_ok);
    run::quadratic_shell_fields q{};
    q.nodes = {material == 3 ? 11 : 12, 2, 3, 4, 5, 6, 7, 8};
    q.material = material;
    ASSERT_EQ(rc.scratch.quadratic_shells.append(q), run::io_ok);
    run::quadratic_element_record b{};
    // Material 3 gets nodes 1 to 20 in order and the others get them reversed, so taking the wrong
    // record changes every node.
    for (int i = 0; i < 20; ++i) b[static_cast<std::size_t>(i)] = material == 3 ? i + 1 : 20 - i;
    b[20] = material;
    ASSERT_EQ(rc.scratch.quadratic_bricks.append(b), run::io_ok);
  }
  rc.counts.shell_count = 2;
  rc.counts.quadratic_shell_count = 2;
  rc.counts.quadratic_brick_count = 2;

  // One signature for the three locators, so the same checks run on 4, 8 and 20 nodes.
  struct locate_case {
    const char* kind;
    std::function<int(int32_t, element_node_points&)> locate;
    int nodes;
    std::vector<int32_t> first_element;
  };
  const node_table_view nodes = run.nodes();
  const locate_case cases[] = {
      {"shell", [&](int32_t k, element_node_points& p) { return shell_node_coordinates(rc, nodes, k, p); }, 4,
       {5, 7, 8, 9}},
      {"quadratic shell",
       [&](int32_t k, element_node_points& p) { return quadratic_shell_node_coordinates(rc, nodes, k, p); }, 8,
       {11, 2, 3, 4, 5, 6, 7, 8}},
      {"quadratic brick",
       [&](int32_t k, element_node_points& p) { return quadratic_brick_node_coordinates(rc, nodes, k, p); }, 20,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const locate_case& c : cases) {
    SCOPED_TRACE(c.kind);
    element_node_points p{};
    ASSERT_EQ(c.locate(1, p), element_found);
    EXPECT_EQ(located_nodes(p, c.nodes), c.first_element);
    EXPECT_EQ(c.locate(2, p), element_found);
    EXPECT_EQ(c.locate(3, p), element_not_found);
  }
}

// Beam records of the test, read as the beam file's reader reads them.
struct beam_list {
  std::vector<std::array<int32_t, 4>> records;
  std::size_t next = 0;
  // Both callbacks hold a pointer to this list and share its cursor, so the list must stay in
  // place while the reader is in use.
  beam_record_reader reader() {
    return {[this] { next = 0; },
            [this](std::array<int32_t, 4>& r) {
              if (next >= records.size()) return false;
              r = records[next++];
              return true;
            }};
  }
};

TEST(ElementLocators, BeamsAreReadPartByPartOverTheirRanges) {
  merged_nodes_run run("");
  set_numbered_nodes(run, 9);
  run.set_parts({{1, 4}, {5, 9}});
  run.part_word(1, 3) = 1;  // part 1: beams 1-2
  run.part_word(1, 4) = 2;
  run.part_word(2, 3) = 3;  // part 2: beam 3
  run.part_word(2, 4) = 3;
  beam_list beams;
  beams.records = {
      {1, 2, 0, 1},  // beam 1
      {2, 3, 0, 0},  // deleted: not counted against part 1's range
      {0, 4, 0, 1},  // in the range, but no node 1: not a beam
      {6, 7, 0, 1},  // part 2: beam 2
      {8, 9, 0, 1},  // beyond every range
  };
  // Ranges count live records, while the number asked for counts beams found. Records 1 and 3 fill
  // part 1's range 1-2, though record 3 is no beam; record 4 is then the third live one, in part
  // 2's range, and is found as beam 2.
  run.rc().counts.beam_count = 3;
  const beam_record_reader reader = beams.reader();
  element_node_points p{};
  ASSERT_EQ(beam_node_coordinates(run.rc(), reader, run.nodes(), 2, p), element_found);
  EXPECT_EQ(located_nodes(p, 2), (std::vector<int32_t>{6, 7}));
  // Asking for beam 1 after beam 2 works only if the search rewinds, as the cursor already stands
  // past the first record.
  ASSERT_EQ(beam_node_coordinates(run.rc(), reader, run.nodes(), 1, p), element_found);
  EXPECT_EQ(located_nodes(p, 2), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(beam_node_coordinates(run.rc(), reader, run.nodes(), 3, p), element_not_found);
  // A reader without callbacks gives not found, even for the beam located above.
  EXPECT_EQ(beam_node_coordinates(run.rc(), beam_record_reader{}, run.nodes(), 1, p), element_not_found);
}

TEST(ElementLocators, RecordWithANodeOutsideTheTableIsNotLocated) {
  merged_nodes_run run("");
  set_numbered_nodes(run, 4);
  run::shell_record s{};
  s = {1, 2, 3, 99, 1};
  ASSERT_EQ(run.rc().scratch.shells.append(s), run::io_ok);
  run.rc().counts.shell_count = 1;
  element_node_points p{};
  p.fill(-1.0f);
  // Only the last corner, 99, is beyond the four nodes; the first value staying -1 shows that
  // valid node 1 was not written before the record was refused.
  EXPECT_EQ(shell_node_coordinates(run.rc(), run.nodes(), 1, p), element_not_found);
  EXPECT_EQ(p[0], -1.0f);
}

}  // namespace
}  // namespace hf::merge
