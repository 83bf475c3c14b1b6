// Tolerance merge: merged numbers and representatives under the global,
// part and part-pair tolerances, the per-part report and summary, the moved
// nodes and their restoring, the surface merge, the nodes kept apart, and
// the limits.
#include "merge/tolerance/tolerance_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/node_sets/node_set_store.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/scratch/scratch_record_files.h"
#include "run/text/number_text.h"
#include "tolerance_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::add_two_touching_blocks;

using testing_support::block_points;
using testing_support::output_lines;
using testing_support::point3;
using testing_support::tolerance_model;

constexpr float u = 3.16e18f;

TEST(ToleranceMerge, TwoBlocksSharingAFace) {
  tolerance_model m;
  add_two_touching_blocks(m);
  m.build();
  EXPECT_EQ(output_lines(m.merge("tp", 0.001f)),
            (std::vector<std::string>{"    9 nodes merged between parts   1 and   2",
                                      "    9 nodes were deleted by tolerancing"}));
  const std::vector<int32_t> numbers = m.merged_numbers();
  // Part 2's face nodes (i = 0) take the numbers of part 1's face (i = 2).
  for (int k = 0; k < 9; ++k) EXPECT_EQ(numbers[27 + 3 * k], numbers[2 + 3 * k]) << "face node " << k;
  EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 45);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::merged_node_count), 45);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::live_node_count), 54);
  EXPECT_EQ(m.phase().moved_node_count, 0);  // every class is represented by its lowest node
}

// Tolerances whose squares are not normal 32-bit reals, down to the
// smallest positive one, still join the 9 coincident nodes of the shared
// face and nothing else; 0 joins none (the test is strictly less).
TEST(ToleranceMerge, TinyTolerancesJoinCoincidentNodesOnly) {
  const std::pair<float, int> cases[] = {{1e-25f, 9}, {2e-38f, 9}, {std::numeric_limits<float>::denorm_min(), 9},
                                         {0.0f, 0}};
  for (const auto& [tolerance, joined] : cases) {
    SCOPED_TRACE(tolerance);
    tolerance_model m;
    add_two_touching_blocks(m);
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("t", tolerance));
    // Each positive one is finer than the coordinates hold at 2: said first.
    ASSERT_EQ(lines.size(), tolerance > 0.0f ? 4u : 1u);
    EXPECT_EQ(lines.back(), run::format_integer(joined, 5) + " nodes were deleted by tolerancing");
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 54 - joined);
  }
}

// Two skewed unit cubes 0.02 apart at x = 1e6, where 32-bit reals lie
// 0.0625 apart: the gap rounds away and any tolerance joins the face. A
// tolerance below the spacing at the largest coordinate is said to be finer
// than the coordinates hold, once a merge, with both numbers; moving the
// model is offered only where it lies farther off than its size. One above
// the spacing, or 0, is not said.
TEST(ToleranceMerge, ToleranceFinerThanTheCoordinatesHoldIsSaid) {
  const auto cube = [](float x0) {
    std::vector<point3> p = block_points(1, 1.0f, {0, 0, 0});
    for (point3& q : p) q = {x0 + q[0] + 0.25f * q[1], q[1] + 0.125f * q[2], q[2] - 0.5f * q[1]};
    return p;
  };
  const std::vector<std::string> far_off{
      " warning - tolerance  1.00000E-02 is finer than the coordinates hold",
      "           (32-bit reals at  1.00000E+06 lie  6.25000E-02 apart): move",
      "           the model near the origin or give a larger tolerance"};
  const std::vector<std::string> near{
      " warning - tolerance  1.00000E-08 is finer than the coordinates hold",
      "           (32-bit reals at  2.27000E+00 lie  2.38419E-07 apart): give",
      "           a larger tolerance"};
  struct said_case {
    float x0, tolerance;
    const std::vector<std::string>* said;  // null: nothing said
    int32_t joined;
  };
  const said_case cases[] = {
      {1e6f, 0.01f, &far_off, 4},  // joined across a gap twice the tolerance
      {1e6f, 0.1f, nullptr, 4},
      {1e6f, 0.0f, nullptr, 0},
      {0.0f, 0.01f, nullptr, 0},   // near the origin the gap holds
      {0.0f, 1e-8f, &near, 0},
  };
  for (const said_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << " " << c.tolerance);
    tolerance_model m;
    m.add_part(cube(c.x0));
    m.add_part(cube(c.x0 + 1.02f));
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("tp", c.tolerance));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), run::format_integer(c.joined, 5) + " nodes were deleted by tolerancing");
    const std::vector<std::string> first(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));
    if (c.said != nullptr) {
      EXPECT_EQ(first, *c.said);
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with(" warning"); }),
              c.said != nullptr ? 1 : 0);
  }
}

// The largest coordinate is taken over x, y and z: the same two skewed
// cubes 0.02 apart, turned so that they lie far off along each axis in
// turn, are joined and told alike.
TEST(ToleranceMerge, FinerThanTheCoordinatesHoldOnEveryAxis) {
  const auto cube = [](int axis, float offset) {
    std::vector<point3> p = block_points(1, 1.0f, {0, 0, 0});
    for (point3& q : p) {
      const point3 skewed{offset + q[0] + 0.25f * q[1], q[1] + 0.125f * q[2], q[2] - 0.5f * q[1]};
      // A cyclic turn of the axes: x goes to the axis, y and z follow it.
      for (int k = 0; k < 3; ++k) q[static_cast<std::size_t>((axis + k) % 3)] = skewed[static_cast<std::size_t>(k)];
    }
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(testing::Message() << "axis " << axis);
    tolerance_model m;
    m.add_part(cube(axis, 1e6f));
    m.add_part(cube(axis, 1e6f + 1.02f));
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("tp", 0.01f));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], " warning - tolerance  1.00000E-02 is finer than the coordinates hold");
    EXPECT_EQ(lines[1], "           (32-bit reals at  1.00000E+06 lie  6.25000E-02 apart): move");
    EXPECT_EQ(lines.back(), "    4 nodes were deleted by tolerancing");
  }
}

TEST(ToleranceMerge, OnlyTpAndStpPrintThePartLines) {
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
    std::vector<int32_t> numbers;
  };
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
    std::vector<std::array<float, 2>> part_tolerances;  // part, tolerance
    std::vector<std::array<float, 3>> pairs;            // first, second, tolerance
    std::vector<int32_t> numbers;
  };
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
    for (const auto& t : c.part_tolerances) m.set_part_tolerance(static_cast<int32_t>(t[0]), t[1]);
    for (const auto& e : c.pairs) m.add_pair(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), e[2]);
    m.build();
    (void)m.merge("t", c.global);
    EXPECT_EQ(m.merged_numbers(), c.numbers);
  }
}

TEST(ToleranceMerge, PairEntryPutsTheClassOnItsFirstPart) {
  // bptol 2 1: the merged nodes take the positions of part 2's nodes; the
  // part-1 nodes before them are moved and kept for restoring.
  tolerance_model m;
  m.add_part({{0, 0, 0}, {5, 0, 0}});
  m.add_part({{0.004f, 0, 0}, {5.004f, 0, 0}});
  m.add_pair(2, 1, 0.05f);
  m.build();
  const std::string out = m.merge("tp", -1.0f);
  EXPECT_EQ(output_lines(out)[0], "    2 nodes merged between parts   2 and   1");
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1, 2, 1, 2}));
  EXPECT_EQ(m.position(1), (point3{0.004f, 0, 0}));
  EXPECT_EQ(m.position(2), (point3{5.004f, 0, 0}));
  EXPECT_EQ(m.phase().moved_node_count, 2);
  const moved_node_runs runs = moved_node_areas(m.rc().ws, 4, 2);
  EXPECT_EQ(std::vector<int32_t>(runs.nodes.begin(), runs.nodes.end()), (std::vector<int32_t>{1, 2}));

  restore_moved_nodes(m.ctx());
  EXPECT_EQ(m.position(1), (point3{0, 0, 0}));
  EXPECT_EQ(m.position(2), (point3{5, 0, 0}));
  EXPECT_EQ(m.phase().moved_node_count, 0);
}

TEST(ToleranceMerge, RestoringAfterNodesWereAppended) {
  // The moved runs keep the layout of the merge's N while the node table
  // has taken a seventh node (blocks moved to the stride of 7).
  tolerance_model m;
  m.add_part({{0, 0, 0}, {5, 0, 0}, {9, 9, 9}});
  m.add_part({{0.004f, 0, 0}, {5.004f, 0, 0}, {7, 7, 7}});
  m.add_pair(2, 1, 0.05f);
  m.build();
  (void)m.merge("t", -1.0f);
  ASSERT_EQ(m.phase().moved_node_count, 2);
  run::work_space& ws = m.rc().ws;
  std::vector<int32_t> old(ws.array(run::ws_slot::global_nodes).begin(), ws.array(run::ws_slot::global_nodes).end());
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::global_nodes, 35));
  std::span<int32_t> table = ws.array(run::ws_slot::global_nodes);
  for (std::size_t b = 0; b < 5; ++b) {
    for (std::size_t n = 0; n < 7; ++n) table[7 * b + n] = n < 6 ? old[6 * b + n] : 0;
  }
  m.rc().counts.node_count = 7;
  restore_moved_nodes(ws, 7, 6, m.phase().moved_node_count);
  EXPECT_EQ(m.position(1), (point3{0, 0, 0}));
  EXPECT_EQ(m.position(2), (point3{5, 0, 0}));
  EXPECT_EQ(m.position(4), (point3{0.004f, 0, 0}));
  EXPECT_EQ(m.phase().moved_node_count, 0);
}

TEST(ToleranceMerge, InactiveNodesKeepNumberZeroAndStay) {
  tolerance_model m;
  m.add_part({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  m.deactivate(1);
  m.build();
  (void)m.merge("t", 0.1f);
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::live_node_count), 2);
}

TEST(ToleranceMerge, NodesOutsideThePartBoxesStillMerge) {
  // Part boxes that cover none of the nodes: the nodes are clamped into the
  // grid, and every coincident pair is still found.
  tolerance_model m;
  std::vector<point3> a, b;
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
  EXPECT_EQ(output_lines(m.merge("tp", 0.5f))[0], "    0 nodes were deleted by tolerancing");
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1}));
}

TEST(ToleranceMerge, LimitsOfPartsAndSpecialParts) {
  {
    tolerance_model m;
    m.add_part({{0, 0, 0}, {0, 0, 0}});
    m.build();
    m.rc().state.set_state_word(run::state_word::parts_started, 501);
    EXPECT_EQ(output_lines(m.merge("t", 0.1f, merge_mode::all_active, merge_status::refused)),
              (std::vector<std::string>{" error - 501 parts exceeds max. of 500 parts for tolerancing.",
                                        "no action taken."}));
  }
  {
    tolerance_model m;
    for (int p = 0; p < 301; ++p) m.add_part({{static_cast<float>(p), 0, 0}});
    for (int p = 1; p <= 301; ++p) m.set_part_tolerance(p, 0.1f);
    m.build();
    const std::vector<int32_t> before = m.merged_numbers();
    EXPECT_EQ(output_lines(m.merge("t", 0.1f, merge_mode::all_active, merge_status::refused)),
              (std::vector<std::string>{" error - 301 parts with special tolerances exceeds max. of      300",
                                        "no action taken."}));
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
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{0, 0}));
}

TEST(ToleranceMerge, ZeroCoordinateToleranceCountsSmallCoordinatesAsZero) {
  tolerance_model m;
  m.add_part({{0.2f, 5, 0}, {-0.2f, 5, 0}});
  m.build();
  m.rc().settings.zero_tolerance = 0.25f;
  (void)m.merge("t", 0.01f);
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1, 1}));
}

TEST(ToleranceMerge, JointPairsStayApart) {
  tolerance_model m;
  m.add_part({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  m.build();
  m.links.mark_joint_nodes = [](std::span<int32_t> flags) { flags[0] = flags[1] = 1; };
  m.links.joint_forbids_merge = [](int32_t a, int32_t b) { return (a == 1 && b == 2) || (a == 2 && b == 1); };
  (void)m.merge("t", 0.1f);
  // Node 2 may not join node 1; node 3 joins node 1's class.
  EXPECT_EQ(m.merged_numbers(), (std::vector<int32_t>{1, 2, 1}));
}

TEST(ToleranceMerge, SurfaceMergeTakesFlaggedFacesOnly) {
  // Two unit bricks touching at x = 1, each flagging the shared face; one
  // loose node in each part at the same point is no candidate.
  for (merge_mode mode : {merge_mode::surface, merge_mode::all_active}) {
    SCOPED_TRACE(mode == merge_mode::surface ? "st" : "t");
    tolerance_model m;
    auto brick = [](float x0) {
      std::vector<point3> p;
      for (float z : {0.0f, 1.0f}) {
        for (point3 c : {point3{0, 0, 0}, point3{1, 0, 0}, point3{1, 1, 0}, point3{0, 1, 0}}) {
          p.push_back({x0 + c[0], c[1], z});
        }
      }
      p.push_back({0.5f, 0.5f, 5.0f});
      return p;
    };
    m.add_part(brick(0));
    m.add_part(brick(1));
    m.build();
    ASSERT_EQ(m.rc().io.units.open_scratch(9, run::unit_form::unformatted, run::unit_access::direct, 40), run::io_ok);
    run::element_record first{1, 2, 3, 4, 5, 6, 7, 8, 1, 1};          // face 1: x = 1
    run::element_record second{10, 11, 12, 13, 14, 15, 16, 17, 1, 2};  // face 2: x = 1
    ASSERT_EQ(m.rc().scratch.bricks.append(first), 0);
    ASSERT_EQ(m.rc().scratch.bricks.append(second), 0);
    std::span<int32_t> parts = m.rc().ws.array(run::ws_slot::part_ranges);
    parts[6] = 1, parts[7] = 1;            // part 1: brick 1
    parts[31 + 6] = 2, parts[31 + 7] = 2;  // part 2: brick 2
    (void)m.merge("st", 0.01f, mode);
    const std::vector<int32_t> n = m.merged_numbers();
    EXPECT_EQ(n[9], n[1]);    // the shared face
    EXPECT_EQ(n[12], n[2]);
    EXPECT_EQ(n[13], n[5]);
    EXPECT_EQ(n[16], n[6]);
    EXPECT_EQ(n[17] == n[8], mode == merge_mode::all_active);  // the loose nodes
  }
}

// The rule of the merge with every earlier class tried, for a model with
// global, part and part-pair tolerances and no nodes kept apart.
std::vector<int32_t> reference_merge(const std::vector<point3>& p, const std::vector<int32_t>& part_of,
                                     int32_t parts, float global, const std::vector<float>& part_tolerance,
                                     const std::vector<std::array<float, 3>>& pairs) {
  std::vector<int32_t> group(static_cast<std::size_t>(parts + 1), 0);
  int32_t g = 0;
  for (const auto& e : pairs) {
    for (int32_t q : {static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1])}) {
      if (group[static_cast<std::size_t>(q)] == 0) group[static_cast<std::size_t>(q)] = ++g;
    }
  }
  for (int32_t q = 1; q <= parts; ++q) {
    if (part_tolerance[static_cast<std::size_t>(q)] != 0 && group[static_cast<std::size_t>(q)] == 0) {
      group[static_cast<std::size_t>(q)] = ++g;
    }
  }
  // Squares and distances in double, as a model of any size needs.
  auto sq = [](float t) { return t < 0 ? -1.0 : static_cast<double>(t) * t; };
  std::vector<std::vector<double>> e(static_cast<std::size_t>(g + 1),
                                     std::vector<double>(static_cast<std::size_t>(g + 1), sq(global)));
  for (int32_t q = 1; q <= parts; ++q) {
    const float t = part_tolerance[static_cast<std::size_t>(q)];
    const auto gq = static_cast<std::size_t>(group[static_cast<std::size_t>(q)]);
    if (t != 0) e[gq][gq] = sq(t);
  }
  for (const auto& pr : pairs) {
    const auto ga = static_cast<std::size_t>(group[static_cast<std::size_t>(pr[0])]);
    const auto gb = static_cast<std::size_t>(group[static_cast<std::size_t>(pr[1])]);
    e[gb][ga] = sq(pr[2]);
    e[ga][gb] = -1.0;
  }
  std::vector<int32_t> number(p.size(), 0), rep;
  for (std::size_t n = 0; n < p.size(); ++n) {
    const auto gp = static_cast<std::size_t>(group[static_cast<std::size_t>(part_of[n])]);
    double best = std::numeric_limits<double>::infinity();
    std::size_t won = 0;
    for (std::size_t k = 0; k < rep.size(); ++k) {
      const auto r = static_cast<std::size_t>(rep[k]);
      const auto gq = static_cast<std::size_t>(group[static_cast<std::size_t>(part_of[r])]);
      const double dx = static_cast<double>(p[r][0]) - p[n][0];
      const double dy = static_cast<double>(p[r][1]) - p[n][1];
      const double dz = static_cast<double>(p[r][2]) - p[n][2];
      const double d2 = dx * dx + dy * dy + dz * dz;
      if ((d2 < e[gq][gp] || d2 < e[gp][gq]) && d2 < best) {
        best = d2;
        won = k + 1;
      }
    }
    if (won == 0) {
      rep.push_back(static_cast<int32_t>(n));
      number[n] = static_cast<int32_t>(rep.size());
      continue;
    }
    number[n] = static_cast<int32_t>(won);
    const auto gq = static_cast<std::size_t>(group[static_cast<std::size_t>(part_of[static_cast<std::size_t>(rep[won - 1])])]);
    if (!(best < e[gp][gq])) rep[won - 1] = static_cast<int32_t>(n);
  }
  return number;
}

TEST(ToleranceMerge, AgreesWithTryingEveryEarlierClass) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  tolerance_model m;
  std::vector<point3> all;
  std::vector<int32_t> part_of;
  const int32_t parts = 6;
  for (int32_t p = 1; p <= parts; ++p) {
    std::vector<point3> points;
    for (int i = 0; i < 300; ++i) {
      // Points on a coarse lattice, jittered: the parts overlap at many sites.
      points.push_back({std::floor(unit(random) * 12.0f) + 0.02f * unit(random),
                        std::floor(unit(random) * 8.0f) + 0.02f * unit(random), 0.02f * unit(random)});
    }
    m.add_part(points);
    all.insert(all.end(), points.begin(), points.end());
    part_of.insert(part_of.end(), points.size(), p);
  }
  std::vector<float> part_tolerance(parts + 1, 0.0f);
  part_tolerance[3] = 0.03f;
  part_tolerance[5] = -1.0f;
  const std::vector<std::array<float, 3>> pairs{{2, 1, 0.04f}, {4, 6, -1.0f}, {6, 2, 0.025f}};
  for (int32_t p = 1; p <= parts; ++p) m.set_part_tolerance(p, part_tolerance[static_cast<std::size_t>(p)]);
  for (const auto& e : pairs) m.add_pair(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), e[2]);
  m.build();
  (void)m.merge("t", 0.02f);
  const std::vector<int32_t> numbers = m.merged_numbers();
  EXPECT_EQ(numbers, reference_merge(all, part_of, parts, 0.02f, part_tolerance, pairs));
  // The model exercises the rule: many nodes merge, many do not.
  const int32_t merged = *std::max_element(numbers.begin(), numbers.end());
  EXPECT_LT(merged, 1500);
  EXPECT_GT(merged, 96);  // more than one class at some of the 96 sites
}

// The merge does not depend on the size of the model: two skewed blocks
// sharing a face, merged with a tolerance wider than a cell, join the same
// nodes at every power-of-two scale (exact in single precision), however far
// apart the joined nodes lie, and agree with trying every earlier class.
TEST(ToleranceMerge, JoinsTheSameNodesAtEveryScale) {
  const auto skewed_block = [](float scale, float x0) {
    std::vector<point3> p = block_points(2, 0.5f, {x0, 0, 0});
    for (point3& q : p) {
      q = {scale * (q[0] + 0.25f * q[1]), scale * (q[1] + 0.125f * q[2]), scale * q[2]};
    }
    return p;
  };
  std::vector<int32_t> at_unit_scale;
  for (const float scale : {1.0f, 0x1p30f, 0x1p57f, 0x1p-60f}) {
    SCOPED_TRACE(scale);
    tolerance_model m;
    std::vector<point3> all = skewed_block(scale, 0.0f);
    const std::vector<point3> second = skewed_block(scale, 1.0f);
    m.add_part(all);
    m.add_part(second);
    all.insert(all.end(), second.begin(), second.end());
    std::vector<int32_t> part_of(27, 1);
    part_of.insert(part_of.end(), 27, 2);
    m.build();
    (void)m.merge("t", 0.75f * scale);
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(all, part_of, 2, 0.75f * scale, {0.0f, 0.0f, 0.0f}, {}));
    if (at_unit_scale.empty()) at_unit_scale = numbers;
    EXPECT_EQ(numbers, at_unit_scale);
    EXPECT_LT(*std::max_element(numbers.begin(), numbers.end()), 20);  // far more than the 9 face pairs join
  }
}

// Two skewed blocks of 5 x 5 x 5 nodes touching at x = 1, the second one's
// nodes moved off their places by 0 to 1.5 times the tolerance: from a side
// of 2^-100 to 2^60 the merge joins the same 16 nodes as trying every
// earlier class in double does. Squared in 32 bits, distances below about
// 2^-63 lose their digits and below 2^-75 vanish, joining nearly every node.
TEST(ToleranceMerge, JoinsTheNodesWithinTheToleranceAtEveryScale) {
  const auto skewed = [](point3 q) { return point3{q[0] + 0.25f * q[1], q[1] + 0.125f * q[2], q[2] + 0.0625f * q[0]}; };
  const float tolerance = 0.1f;
  std::vector<point3> first = block_points(4, 0.25f, {0, 0, 0});
  std::vector<point3> second = block_points(4, 0.25f, {1, 0, 0});
  for (point3& q : first) q = skewed(q);
  for (std::size_t k = 0; k < second.size(); ++k) {
    second[k] = skewed(second[k]);
    second[k][k % 3] += 0.25f * static_cast<float>(k % 7) * tolerance;
  }
  std::vector<int32_t> part_of(first.size(), 1);
  part_of.insert(part_of.end(), second.size(), 2);
  std::vector<int32_t> at_unit_scale;
  for (const int exponent : {0, -100, -90, -80, -76, -75, -70, -66, -65, -64, -63, -60, -30, 30, 60}) {
    SCOPED_TRACE(testing::Message() << "side 2^" << exponent);
    const float scale = std::ldexp(1.0f, exponent);
    const auto scaled = [scale](std::vector<point3> points) {
      for (point3& q : points) q = {scale * q[0], scale * q[1], scale * q[2]};
      return points;
    };
    tolerance_model m;
    std::vector<point3> all = scaled(first);
    const std::vector<point3> moved = scaled(second);
    m.add_part(all);
    m.add_part(moved);
    all.insert(all.end(), moved.begin(), moved.end());
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge("tp", scale * tolerance));
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(all, part_of, 2, scale * tolerance, {0.0f, 0.0f, 0.0f}, {}));
    EXPECT_EQ(lines, (std::vector<std::string>{"   16 nodes merged between parts   1 and   2",
                                               "   16 nodes were deleted by tolerancing"}));
    if (at_unit_scale.empty()) at_unit_scale = numbers;
    EXPECT_EQ(numbers, at_unit_scale);
  }
}


// Many nodes within the tolerance of one another, as along a finely divided
// long edge: nodes a fraction of the tolerance apart on a skewed line, in a
// shuffled order so that a class gains members in one cell, then in another,
// then in the first again. The merge must find every class near a node, the
// same classes every earlier node of the cells would lead to.
TEST(ToleranceMerge, CrowdedClassesAgreeWithTryingEveryEarlierClass) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<point3> line;
  for (int i = 0; i < 4000; ++i) {
    const float t = unit(random);
    line.push_back({t, 0.3f * t + 0.0005f * unit(random), 0.1f * t + 0.0005f * unit(random)});
  }
  // The pair entry lets part 1 join the classes of part 2 and not the other
  // way, so that a joining node becomes the representative: classes move.
  const std::pair<float, bool> cases[] = {{0.004f, false}, {0.0125f, false}, {0.004f, true}};
  for (const auto& [tolerance, with_pair] : cases) {
    SCOPED_TRACE(testing::Message() << tolerance << (with_pair ? " with a pair entry" : ""));
    tolerance_model m;
    const std::vector<point3> first(line.begin(), line.begin() + 2500);
    const std::vector<point3> second(line.begin() + 2500, line.end());
    m.add_part(first);
    m.add_part(second);
    std::vector<float> part_tolerance(3, 0.0f);
    part_tolerance[2] = 0.75f * tolerance;
    m.set_part_tolerance(2, part_tolerance[2]);
    std::vector<std::array<float, 3>> pairs;
    if (with_pair) pairs.push_back({2, 1, 1.5f * tolerance});
    for (const auto& e : pairs) m.add_pair(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), e[2]);
    m.build();
    (void)m.merge("t", tolerance);
    std::vector<int32_t> part_of(first.size(), 1);
    part_of.insert(part_of.end(), second.size(), 2);
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(line, part_of, 2, tolerance, part_tolerance, pairs));
    const int32_t merged = *std::max_element(numbers.begin(), numbers.end());
    EXPECT_LT(merged, 1000);  // classes of many nodes
    EXPECT_GT(merged, 40);
  }
}

// Two blocks of 6 x 6 nodes a layer graded along z (each layer 1.1 times
// as thick as the one below, 90 layers), touching at the coarse end of one and jittered, so
// that cubic cells pack the fine layers of many rows together: the merge
// takes cells graded along the axes and must still find every class near a
// node, at a tolerance below the finest layer and at one above it (the fine
// layers then merge among themselves).
TEST(ToleranceMerge, GradedBlocksAgreeWithTryingEveryEarlierClass) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
  std::vector<float> z{0.0f};
  for (int k = 0; k < 90; ++k) z.push_back(z.back() + 2.0e-4f * std::pow(1.1f, static_cast<float>(k)));
  const float top = z.back();
  std::vector<point3> lower, upper;
  for (std::size_t k = 0; k < z.size(); ++k) {
    for (int j = 0; j <= 5; ++j) {
      for (int i = 0; i <= 5; ++i) {
        lower.push_back({0.2f * static_cast<float>(i) + 1.0e-6f * jitter(random),
                         0.2f * static_cast<float>(j) + 1.0e-6f * jitter(random), z[k]});
        upper.push_back({0.2f * static_cast<float>(i), 0.2f * static_cast<float>(j), 2.0f * top - z[k]});
      }
    }
  }
  std::vector<point3> all = lower;
  all.insert(all.end(), upper.begin(), upper.end());
  // The fixture crowds cubic cells, and graded ones relieve them.
  bucket_box box;
  for (const point3& q : all) box.add(q[0], q[1], q[2]);
  std::array<float, 3> origin{}, extents{};
  box.enlarged(origin, extents);
  const auto n = static_cast<int64_t>(all.size());
  const auto load_of = [&](const bucket_grid& g) {
    std::vector<int32_t> counts(static_cast<std::size_t>(g.cell_count()) + 1, 0);
    for (const point3& q : all) ++counts[static_cast<std::size_t>(g.cell_of(q[0], q[1], q[2]))];
    return mean_cell_load(counts, n);
  };
  axis_level_counter levels(origin, extents, n, 1.0e-4f);
  for (const point3& q : all) levels.add(q[0], q[1], q[2]);
  const double cubic_load = load_of(fit_bucket_grid(origin, extents, n, 1.0e-4f));
  ASSERT_GT(cubic_load, 8.0);
  ASSERT_LT(load_of(levels.graded_grid()), cubic_load / 2.0);

  for (const float tolerance : {1.0e-4f, 5.0e-4f}) {
    SCOPED_TRACE(tolerance);
    tolerance_model m;
    m.add_part(lower);
    m.add_part(upper);
    m.build();
    (void)m.merge("t", tolerance);
    std::vector<int32_t> part_of(lower.size(), 1);
    part_of.insert(part_of.end(), upper.size(), 2);
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(all, part_of, 2, tolerance, {0.0f, 0.0f, 0.0f}, {}));
    const int32_t merged = *std::max_element(numbers.begin(), numbers.end());
    EXPECT_LE(merged, static_cast<int32_t>(all.size()) - 36);  // the touching layer at least
  }
}

// Pairs of nodes placed across the borders of the merge's bucket cells:
// across a face of a cell along x, y and z, across an edge and across each
// of the four diagonals of a cell corner, at 0.98 and 1.02 times the
// tolerance, with the earlier node (part 2) on the lower and on the upper
// side. A filler lattice of nodes farther apart than the tolerance fixes the
// box (10 x 8 x 10, so that the cells along x and y differ in number) and the
// node count, and so the grid, before the pairs are placed.
TEST(ToleranceMerge, PairsAcrossBucketCellBordersAgreeWithTryingEveryEarlierClass) {
  const float tolerance = 0.25f;
  std::vector<point3> filler;
  for (int j = 0; j <= 12; ++j) {
    for (int i = 0; i <= 15; ++i) {
      for (float z : {8.5f, 10.0f}) filler.push_back({0.66667f * static_cast<float>(i), 0.66667f * static_cast<float>(j), z});
    }
  }
  filler.push_back({0, 0, 0});
  struct straddle {
    const char* name;
    point3 direction;       // from the first node of the pair to the second
    std::array<bool, 3> across;  // the axes whose cell border lies between them
  };
  const straddle kinds[] = {
      {"x face", {1.0f, 0.15f, -0.1f}, {true, false, false}},
      {"y face", {-0.1f, 1.0f, 0.2f}, {false, true, false}},
      {"z face", {0.2f, 0.1f, 1.0f}, {false, false, true}},
      {"xz edge", {1.0f, 0.1f, -0.8f}, {true, false, true}},
      {"corner +++", {1.0f, 0.9f, 1.1f}, {true, true, true}},
      {"corner -++", {-1.0f, 1.1f, 0.9f}, {true, true, true}},
      {"corner +-+", {0.9f, -1.0f, 1.1f}, {true, true, true}},
      {"corner ++-", {1.1f, 0.9f, -1.0f}, {true, true, true}},
  };
  struct pair_case {
    const straddle* kind;
    float distance;  // in tolerances
    bool first_below;
  };
  std::vector<pair_case> cases;
  for (const straddle& k : kinds) {
    for (float distance : {0.98f, 1.02f}) {
      for (bool first_below : {true, false}) cases.push_back({&k, distance, first_below});
    }
  }
  const auto node_count = static_cast<int64_t>(filler.size() + 2 * cases.size());
  // The grid the merge fits to the part boxes: they span the filler.
  bucket_box box;
  for (const point3& q : filler) box.add(q[0], q[1], q[2]);
  std::array<float, 3> origin{}, extents{};
  box.enlarged(origin, extents);
  const bucket_grid grid = fit_bucket_grid(origin, extents, node_count, tolerance);
  ASSERT_GE(grid.cells[0], 6);
  ASSERT_GE(grid.cells[1], 6);
  ASSERT_NE(grid.cells[0], grid.cells[1]);
  ASSERT_LT(origin[2] + 4.0f * grid.edge, 8.0f);  // the pairs stay clear of the filler

  // Each pair around its own cell corner (cells 1..4 along x, y and z), the
  // borders not crossed taken at the cell middle.
  std::vector<point3> first, second;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const pair_case& pc = cases[c];
    const std::array<int32_t, 3> corner{static_cast<int32_t>(1 + c % 4), static_cast<int32_t>(1 + (c / 4) % 4),
                                        static_cast<int32_t>(1 + c / 16)};
    point3 centre{}, step{};
    float length = 0.0f;
    for (std::size_t a = 0; a < 3; ++a) length += pc.kind->direction[a] * pc.kind->direction[a];
    length = std::sqrt(length);
    for (std::size_t a = 0; a < 3; ++a) {
      centre[a] = origin[a] + grid.edge * (static_cast<float>(corner[a]) + (pc.kind->across[a] ? 0.0f : 0.5f));
      step[a] = 0.5f * pc.distance * tolerance * pc.kind->direction[a] / length * (pc.first_below ? 1.0f : -1.0f);
    }
    first.push_back({centre[0] - step[0], centre[1] - step[1], centre[2] - step[2]});
    second.push_back({centre[0] + step[0], centre[1] + step[1], centre[2] + step[2]});
    SCOPED_TRACE(testing::Message() << pc.kind->name << " at " << pc.distance);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(grid.cell_index(a, first.back()[static_cast<std::size_t>(a)]) !=
                    grid.cell_index(a, second.back()[static_cast<std::size_t>(a)]),
                pc.kind->across[static_cast<std::size_t>(a)])
          << "axis " << a;
    }
  }
  for (const std::string keyword : {"t", "tp"}) {
    SCOPED_TRACE(keyword);
    tolerance_model m;
    m.add_part(filler);
    m.add_part(first);
    m.add_part(second);
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge(keyword, tolerance));
    std::vector<point3> all = filler;
    all.insert(all.end(), first.begin(), first.end());
    all.insert(all.end(), second.begin(), second.end());
    std::vector<int32_t> part_of(filler.size(), 1);
    part_of.insert(part_of.end(), first.size(), 2);
    part_of.insert(part_of.end(), second.size(), 3);
    EXPECT_EQ(m.merged_numbers(), reference_merge(all, part_of, 3, tolerance, {0, 0, 0, 0}, {}));
    const std::string summary = "   16 nodes were deleted by tolerancing";
    std::vector<std::string> want{summary};
    if (keyword == "tp") want.insert(want.begin(), "   16 nodes merged between parts   2 and   3");
    EXPECT_EQ(lines, want);
  }
}

// Two unit blocks of 8 nodes touching at x = 1 with a sliding interface
// between the touching faces: slave nodes 2 4 6 8, master nodes 9 11 13 15.
struct interface_case {
  const char* name;
  float merge_flag;
  bool node_set_pair;
  int32_t deleted;
};

TEST(ToleranceMerge, SlidingInterfaceSidesStayApart) {
  const interface_case cases[] = {
      {"the sides stay apart", 0.0f, false, 0},
      {"an interface with the merge flag merges", 1.0f, false, 4},
      {"an mns pair lets the sides merge", 0.0f, true, 4},
  };
  for (const interface_case& c : cases) {
    SCOPED_TRACE(c.name);
    tolerance_model m;
    m.add_part(block_points(1, 1.0f, {0, 0, 0}));
    m.add_part(block_points(1, 1.0f, {1, 0, 0}));
    m.build();
    run::run_context& rc = m.rc();
    ASSERT_EQ(rc.io.units.open_scratch(8, run::unit_form::unformatted, run::unit_access::direct, 68), run::io_ok);
    ASSERT_TRUE(raise_slide_interface_count(rc.ws, 1));
    rc.ws.array(run::ws_slot::sliding_interfaces)[slide_merge_flag_word - 1] = std::bit_cast<int32_t>(c.merge_flag);
    for (const auto& [side, corners] : {std::pair{0, std::array<int32_t, 4>{2, 4, 8, 6}},
                                        std::pair{1, std::array<int32_t, 4>{9, 11, 15, 13}}}) {
      run::shell_record r{};
      std::copy(corners.begin(), corners.end(), r.begin());
      r[4] = -2;
      r[7] = 1;
      r[8] = side;
      ASSERT_EQ(rc.scratch.shells.append(r), 0);
    }
    std::vector<node_set_pair_names> pairs;
    if (c.node_set_pair) {
      for (const auto& [name, members] : {std::pair{"slave", std::vector<int32_t>{2, 4, 6, 8}},
                                          std::pair{"master", std::vector<int32_t>{9, 11, 13, 15}}}) {
        int32_t set = 0;
        int32_t first = 0;
        ASSERT_TRUE(find_or_add_node_set(rc.ws, name, set, first));
        rewind_node_set(rc.ws, set);
        for (int32_t node : members) ASSERT_TRUE(append_node_to_set(rc.ws, set, node));
      }
      pairs.push_back({run::pad_right("slave", 8), run::pad_right("master", 8)});
      m.links.node_set_pairs = [&pairs] { return std::span<const node_set_pair_names>(pairs); };
    }
    run::testing_support::captured_output summary;
    ASSERT_TRUE(ensure_slide_node_lists(m.ctx()));
    (void)summary.text();
    const std::vector<std::string> out = output_lines(m.merge("t", 0.01f));
    EXPECT_EQ(out.back(), "    " + std::to_string(c.deleted) + " nodes were deleted by tolerancing");
  }
}

}  // namespace
}  // namespace hf::merge
