// Tolerance merge of nodes kept apart and of surfaces only: joint pairs,
// the sides of a sliding interface, and the surface merge of flagged faces.
#include "merge/tolerance/tolerance_merge.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/node_sets/node_set_store.h"
#include "run/scratch/scratch_record_files.h"
#include "tolerance_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::block_points;
using testing_support::output_lines;
using testing_support::point3;
using testing_support::tolerance_model;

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
