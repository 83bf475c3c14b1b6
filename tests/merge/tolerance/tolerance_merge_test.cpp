// Tolerance merge: merged numbers and representatives under the global,
// part and part-pair tolerances, the per-part report, the moved nodes and
// their restoring, and the limits.
#include "merge/tolerance/tolerance_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "tolerance_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::add_two_touching_blocks;
using testing_support::output_lines;
using testing_support::point3;
using testing_support::tolerance_model;

// Marks a coordinate as undefined. Two nodes at (u, u, u) coincide exactly, yet the merge must
// give them separate numbers.
constexpr float u = 3.16e18f;

TEST(ToleranceMerge, TwoBlocksSharingAFace) {
  tolerance_model m;
  add_two_touching_blocks(m);
  m.build();
  // The transcript is compared as a whole, so a line for merging inside part 1 or part 2 would
  // fail the test. Neighbouring nodes of a block are 0.5 apart, far above the 0.001 tolerance.
  EXPECT_EQ(output_lines(m.merge("tp", 0.001f)),
            (std::vector<std::string>{"    9 nodes merged between parts   1 and   2",
                                      "    9 nodes were deleted by tolerancing"}));
  const std::vector<int32_t> numbers = m.merged_numbers();
  // Part 2's face nodes (i = 0) take the numbers of part 1's face (i = 2).
  for (int k = 0; k < 9; ++k) EXPECT_EQ(numbers[27 + 3 * k], numbers[2 + 3 * k]) << "face node " << k;
  // Each block has 27 nodes, so 54 nodes less the 9 shared ones leave 45 classes. A highest number
  // of 45 shows that the numbering has no gaps.
  EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 45);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::merged_node_count), 45);
  // The live count is taken over active nodes, not over classes, so it stays at 54 after the
  // merge.
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::live_node_count), 54);
  EXPECT_EQ(m.phase().moved_node_count, 0);  // every class is represented by its lowest node
}

TEST(ToleranceMerge, OnlyTpAndStpPrintThePartLines) {
  // The fixture pads each keyword to eight characters before the call, so abbreviations of
  // different lengths arrive in the same form.
  for (const char* keyword : {"t", "tole", "toleranc", "st", "stol", "stoleran", "tp", "stp"}) {
    SCOPED_TRACE(keyword);
    tolerance_model m;
    add_two_touching_blocks(m);
    m.build();
    const std::string out = m.merge(keyword, 0.001f);
    const bool reports = std::string(keyword) == "tp" || std::string(keyword) == "stp";
    EXPECT_EQ(out.find("nodes merged between parts") != std::string::npos, reports);
    EXPECT_NE(out.find("nodes were deleted by tolerancing"), std::string::npos);
  }
}

TEST(ToleranceMerge, ComparisonsAreStrictAndUseTheRepresentative) {
  struct merge_case {
    const char* name;
    std::vector<point3> points;
    float tolerance;
    // One entry per node in node order. Equal entries mean merged nodes, and new classes are
    // numbered from 1 in the order of their first node.
    std::vector<int32_t> numbers;
  };
  // The distance must be below the tolerance, so a distance of 0 fails against 0 and 0.5 fails
  // against 0.5. In the third row nodes 2 and 3 are 0.6 apart but each is 0.3 from node 1, so both
  // join it. In the fourth row node 3 is 0.4 from node 2 but 0.8 from node 1, which represents the
  // class, so it starts class 2.
  const merge_case cases[] = {
      {"tolerance 0 merges nothing", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.0f, {1, 2, 3}},
      {"exactly at the tolerance stays apart", {{0, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}}, 0.5f, {1, 2, 3}},
      {"within all join the first", {{0, 0, 0}, {0.3f, 0, 0}, {-0.3f, 0, 0}, {0, 0.3f, 0}}, 0.5f, {1, 1, 1, 1}},
      {"measured to the representative", {{0, 0, 0}, {0.4f, 0, 0}, {0.8f, 0, 0}}, 0.5f, {1, 1, 2}},
      {"undefined nodes stand alone", {{0, 0, 0}, {u, u, u}, {u, u, u}, {0, 0, 0}}, 0.5f, {1, 2, 3, 1}},
  };
  for (const merge_case& c : cases) {
    SCOPED_TRACE(c.name);
    tolerance_model m;
    m.add_part(c.points);
    m.build();
    (void)m.merge("t", c.tolerance);
    EXPECT_EQ(m.merged_numbers(), c.numbers);
  }
}

TEST(ToleranceMerge, PartAndPairTolerancesChooseWhoMerges) {
  // Each part holds two nodes 0.001 apart; parts 1 and 3 lie at the origin,
  // part 2 at x = 10.
  auto pair_at = [](float x) { return std::vector<point3>{{x, 0, 0}, {x + 0.001f, 0, 0}}; };
  struct setting_case {
    const char* name;
    float global;
    // Part numbers are kept as floats so that they fit in one array with the tolerance; they are
    // cast back to integers when the settings are applied.
    std::vector<std::array<float, 2>> part_tolerances;  // part, tolerance
    std::vector<std::array<float, 3>> pairs;            // first, second, tolerance
    std::vector<int32_t> numbers;
  };
  // Nodes 1-2, 3-4 and 5-6 belong to parts 1, 2 and 3. A negative value turns merging off for the
  // part or pair it names: with part 2 at -1, nodes 3 and 4 stay apart while parts 1 and 3 still
  // join. The entry {1, 3, -1} separates those two parts but leaves merging inside each of them.
  // An entry naming part 2 twice stops merging inside part 2, even though 0.001 is below its 0.5.
  const setting_case cases[] = {
      {"global only", 0.01f, {}, {}, {1, 1, 2, 2, 1, 1}},
      {"negative global, part 3 merges its own", -1.0f, {{3, 0.01f}}, {}, {1, 2, 3, 4, 5, 5}},
      {"part 2 never merges its own nodes", 0.01f, {{2, -1.0f}}, {}, {1, 1, 2, 3, 1, 1}},
      {"a pair entry keeps two parts apart", 0.01f, {}, {{1, 3, -1.0f}}, {1, 1, 2, 2, 3, 3}},
      {"a pair naming one part twice", 0.01f, {}, {{2, 2, 0.5f}}, {1, 1, 2, 3, 1, 1}},
      {"a pair outside the parts is ignored", -1.0f, {}, {{1, 9, 0.5f}}, {1, 2, 3, 4, 5, 6}},
  };
  for (const setting_case& c : cases) {
    SCOPED_TRACE(c.name);
    tolerance_model m;
    for (float x : {0.0f, 10.0f, 0.0f}) m.add_part(pair_at(x));
    // Part tolerances must be set before build(), which writes them into the part records. Pair
    // entries go straight into the run settings.
    for (const auto& t : c.part_tolerances) m.set_part_tolerance(static_cast<int32_t>(t[0]), t[1]);
    for (const auto& e : c.pairs) m.add_pair(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), e[2]);
    m.build();
    (void)m.merge("t", c.global);
    // merge() also checks for the merged status, so the last row expects a merge that ran although
    // no two nodes joined.
    EXPECT_EQ(m.merged_numbers(), c.numbers);
  }
}

TEST(ToleranceMerge, PairEntryPutsTheClassOnItsFirstPart) {
  // bptol 2 1: the merged nodes take the positions of part 2's nodes; the
  // part-1 nodes before them are moved and kept for restoring.
  tolerance_model m;
  m.add_part({{0, 0, 0}, {5, 0, 0}});
  m.add_part({{0.004f, 0, 0}, {5.004f, 0, 0}});
  // The order of the parts matters: the first one named supplies the positions. The global
  // tolerance of -1 below leaves this entry as the one that lets the 0.004 gaps close.
  m.add_pair(2, 1, 0.05f);
  m.build();
  const std::string out = m.merge("tp", -1.0f);
  EXPECT_EQ(output_lines(out)[0], "    2 nodes merged between parts   2 and   1");
  // Numbers still follow node order, so the classes are 1 and 2 although nodes 3 and 4 represent
  // them.
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1, 2, 1, 2}));
  EXPECT_EQ(m.position(1), (point3{0.004f, 0, 0}));
  EXPECT_EQ(m.position(2), (point3{5.004f, 0, 0}));
  EXPECT_EQ(m.phase().moved_node_count, 2);
  // The arguments after the work space are the node count of the merge and the number of moved
  // nodes; both are needed to find the runs.
  const moved_node_runs runs = moved_node_areas(m.rc().ws, 4, 2);
  EXPECT_EQ(std::vector<int32_t>(runs.nodes.begin(), runs.nodes.end()), (std::vector<int32_t>{1, 2}));

  // Restoring also sets the moved count back to zero.
  restore_moved_nodes(m.ctx());
  EXPECT_EQ(m.position(1), (point3{0, 0, 0}));
  EXPECT_EQ(m.position(2), (point3{5, 0, 0}));
  EXPECT_EQ(m.phase().moved_node_count, 0);
}

TEST(ToleranceMerge, RestoringAfterNodesWereAppended) {
  // The moved runs keep the layout of the merge's N while the node table
  // has taken a seventh node (blocks moved to the stride of 7).
  tolerance_model m;
  // The third point of each part matches nothing. It brings the merge's node count to 6, so that
  // the old and new strides differ by one.
  m.add_part({{0, 0, 0}, {5, 0, 0}, {9, 9, 9}});
  m.add_part({{0.004f, 0, 0}, {5.004f, 0, 0}, {7, 7, 7}});
  m.add_pair(2, 1, 0.05f);
  m.build();
  (void)m.merge("t", -1.0f);
  ASSERT_EQ(m.phase().moved_node_count, 2);
  run::work_space& ws = m.rc().ws;
  // A copy is taken first because the same slot is then resized and rewritten with another layout.
  std::vector<int32_t> old(ws.array(run::ws_slot::global_nodes).begin(), ws.array(run::ws_slot::global_nodes).end());
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::global_nodes, 35));
  std::span<int32_t> table = ws.array(run::ws_slot::global_nodes);
  // The table is five blocks of one word per node. Word 6 * b + n moves to 7 * b + n, so block 1
  // starts at word 7 instead of 6, and the new node's word in each block is zero.
  for (std::size_t b = 0; b < 5; ++b) {
    for (std::size_t n = 0; n < 7; ++n) table[7 * b + n] = n < 6 ? old[6 * b + n] : 0;
  }
  m.rc().counts.node_count = 7;
  // The present stride of 7 addresses the node table, while the merge's 6 finds the saved runs.
  // Using one count for both would read or write the wrong words.
  restore_moved_nodes(ws, 7, 6, m.phase().moved_node_count);
  EXPECT_EQ(m.position(1), (point3{0, 0, 0}));
  EXPECT_EQ(m.position(2), (point3{5, 0, 0}));
  // Node 4 represented its class and was never moved, so restoring must leave it alone.
  EXPECT_EQ(m.position(4), (point3{0.004f, 0, 0}));
  EXPECT_EQ(m.phase().moved_node_count, 0);
}

TEST(ToleranceMerge, InactiveNodesKeepNumberZeroAndStay) {
  tolerance_model m;
  m.add_part({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  m.deactivate(1);
  m.build();
  (void)m.merge("t", 0.1f);
  // Node 1 lies at the same point as the others but neither joins them nor uses up a number, so
  // the class of nodes 2 and 3 gets number 1.
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::live_node_count), 2);
}

TEST(ToleranceMerge, NodesOutsideThePartBoxesStillMerge) {
  // Part boxes that cover none of the nodes: the nodes are clamped into the
  // grid, and every coincident pair is still found.
  tolerance_model m;
  std::vector<point3> a, b;
  // x runs from -40 to 107 in steps of 3, with y at 7 and z at -2, so the points lie outside the
  // unit boxes set below. Each node can match just its twin in the other part.
  for (int i = 0; i < 50; ++i) {
    a.push_back({static_cast<float>(i) * 3.0f - 40.0f, 7.0f, -2.0f});
    b.push_back({static_cast<float>(i) * 3.0f - 40.0f, 7.0f, -2.0f});
  }
  m.add_part(a);
  m.add_part(b);
  m.set_part_box(1, {0, 0, 0}, {1, 1, 1});
  m.set_part_box(2, {0, 0, 0}, {1, 1, 1});
  m.build();
  EXPECT_EQ(output_lines(m.merge("t", 0.01f))[0], "   50 nodes were deleted by tolerancing");
}

TEST(ToleranceMerge, OneNodeModel) {
  tolerance_model m;
  m.add_part({{1, 2, 3}});
  m.build();
  // The closing line is printed even when the count is zero, and "tp" adds no part line when
  // nothing merged.
  EXPECT_EQ(output_lines(m.merge("tp", 0.5f))[0], "    0 nodes were deleted by tolerancing");
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1}));
}

TEST(ToleranceMerge, LimitsOfPartsAndSpecialParts) {
  {
    tolerance_model m;
    m.add_part({{0, 0, 0}, {0, 0, 0}});
    m.build();
    // The count is overwritten after build(), which avoids setting up 501 parts to reach the
    // limit.
    m.rc().state.set_state_word(run::state_word::parts_started, 501);
    EXPECT_EQ(output_lines(m.merge("t", 0.1f, merge_mode::all_active, merge_status::refused)),
              (std::vector<std::string>{" error - 501 parts exceeds max. of 500 parts for tolerancing.",
                                        "no action taken."}));
  }
  {
    tolerance_model m;
    // 301 parts stay below the limit of 500, so the limit of 300 special tolerances is the one
    // that refuses.
    for (int p = 0; p < 301; ++p) m.add_part({{static_cast<float>(p), 0, 0}});
    for (int p = 1; p <= 301; ++p) m.set_part_tolerance(p, 0.1f);
    m.build();
    const std::vector<int32_t> before = m.merged_numbers();
    EXPECT_EQ(output_lines(m.merge("t", 0.1f, merge_mode::all_active, merge_status::refused)),
              (std::vector<std::string>{" error - 301 parts with special tolerances exceeds max. of      300",
                                        "no action taken."}));
    // A refused merge must leave the numbers as they were.
    EXPECT_EQ(m.merged_numbers(), before);
  }
}

TEST(ToleranceMerge, NegativeLargestToleranceDoesNothing) {
  // A part tolerance of 0 counts as a tolerance: only negative settings
  // everywhere make the largest one negative.
  tolerance_model m;
  m.add_part({{0, 0, 0}, {0, 0, 0}});
  m.set_part_tolerance(1, -1.0f);
  m.build();
  EXPECT_EQ(m.merge("tp", -0.5f, merge_mode::all_active, merge_status::nothing_done), "");
  // The nodes coincide, but the merge stops before numbering, so their numbers are still 0 rather
  // than 1.
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{0, 0}));
}

TEST(ToleranceMerge, ZeroCoordinateToleranceCountsSmallCoordinatesAsZero) {
  tolerance_model m;
  m.add_part({{0.2f, 5, 0}, {-0.2f, 5, 0}});
  m.build();
  // Both x values are smaller in size than 0.25 and count as 0, so the nodes coincide. Their real
  // distance of 0.4 is far above the merge tolerance of 0.01.
  m.rc().settings.zero_tolerance = 0.25f;
  (void)m.merge("t", 0.01f);
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1, 1}));
}

}  // namespace
}  // namespace hf::merge
