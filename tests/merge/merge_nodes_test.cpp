// The nodes of the merged model: appending nodes in the merge phase, the part
// boxes, and the numbering of the live nodes.
#include "merge/merge_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "merge/picture_modes.h"
#include "merge_run_fixture.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

using testing::merge_run;
using testing::part_point;

// Parts are numbered from 1, so part p starts at word 31 * (p - 1): part 2 at index 31. The
// returned span counts from 0, one below the word numbers used in the tests.
std::span<int32_t> part_record(run::run_context& rc, int p) {
  return rc.ws.array(run::ws_slot::part_ranges).subspan(static_cast<std::size_t>(31 * (p - 1)), 31);
}
// A box record has 25 words. run::real_word counts from 1: words 1 to 3 hold the least x, y and z,
// words 4 to 6 the greatest.
std::span<int32_t> part_box(run::run_context& rc, int p) {
  return rc.ws.array(run::ws_slot::part_values).subspan(static_cast<std::size_t>(25 * (p - 1)), 25);
}

TEST(MergeNodes, AppendWithoutPartsCreatesPartOneAfterTheCounts) {
  merge_run m;
  run::run_context& rc = m.rc();
  rc.counts.node_count = 5;
  rc.counts.beam_count = 2;
  rc.counts.shell_record_count = 4;
  rc.counts.brick_count = 9;
  rc.counts.boundary_record_count = 1;
  // Goes in as 0 because no part has been started; the append starts one and hands its number back
  // through this argument.
  int32_t part = 0;
  const std::vector<float> x{1, 2, 3}, y{0, -4, 0}, z{7, 7, 8};
  ASSERT_EQ(append_nodes_to_part(rc, x, y, z, 64, part), 0);
  EXPECT_EQ(part, 1);
  EXPECT_EQ(rc.state.get_state_word(run::state_word::parts_started), 1);
  const std::span<int32_t> r = part_record(rc, 1);
  // Pairs of a word number, counted from 1, and the first index due there, which is the count
  // before the append plus one: 5 nodes give 6, 2 beams 3, 4 shell records 5, 9 bricks 10 and 1
  // boundary record 2.
  const int32_t expected[][2] = {{1, 6}, {3, 3}, {5, 5}, {7, 10}, {13, 2}};
  for (const auto& [word, first] : expected) {
    SCOPED_TRACE(word);
    EXPECT_EQ(r[static_cast<std::size_t>(word - 1)], first);
  }
  EXPECT_EQ(r[1], 8);  // the node range is exactly the appended nodes
  EXPECT_EQ(r[10], 1);
  EXPECT_EQ(rc.counts.node_count, 8);
  const std::span<int32_t> box = part_box(rc, 1);
  // Least x is 1 and least y is -4, from the second node; word 6 is the greatest z, 8.
  EXPECT_EQ(run::real_word(box, 1), 1.0f);
  EXPECT_EQ(run::real_word(box, 2), -4.0f);
  EXPECT_EQ(run::real_word(box, 6), 8.0f);
  // Three points do not fill the buffer, so they are still in it. Each takes four words, the
  // fourth being the code, so index 3 is the code of the first point.
  EXPECT_EQ(rc.points.point_count, 3);
  EXPECT_EQ(rc.points.entries[3], 64);
}

TEST(MergeNodes, AppendingNothingStillGivesAModelItsFirstPart) {
  merge_run m;
  int32_t part = 0;
  ASSERT_EQ(append_nodes_to_part(m.rc(), {}, {}, {}, 0, part), 0);
  EXPECT_EQ(part, 1);
  // An empty node range is written as first 1, last 0: the last node is one below the first.
  EXPECT_EQ(part_record(m.rc(), 1)[0], 1);
  EXPECT_EQ(part_record(m.rc(), 1)[1], 0);
  EXPECT_EQ(m.rc().counts.node_count, 0);
  EXPECT_EQ(m.rc().points.point_record_number, 0);
}

TEST(MergeNodes, A130PointAppendWritesOneFullRecord) {
  merge_run m;
  m.add_part({{0, 0, 0}});
  // add_part flushes its point, so the buffer is empty here and only the record number has to be
  // remembered.
  const int32_t records_before = m.rc().points.point_record_number;
  std::vector<float> x(130), y(130, 1.0f), z(130, 2.0f);
  for (int i = 0; i < 130; ++i) x[static_cast<std::size_t>(i)] = static_cast<float>(i);
  int32_t part = 1;
  ASSERT_EQ(append_nodes_to_part(m.rc(), x, y, z, 3, part), 0);
  // The first 128 points fill the buffer and go out as one record; the other 130 - 128 = 2 wait in
  // it.
  EXPECT_EQ(m.rc().points.point_record_number, records_before + 1);
  EXPECT_EQ(m.rc().points.point_count, 2);
  // The one node of add_part and the 130 new ones make 131: the append extends the range of the
  // existing part instead of starting another.
  EXPECT_EQ(part_record(m.rc(), 1)[1], 131);
  EXPECT_EQ(m.rc().counts.node_count, 131);
  EXPECT_EQ(run::real_word(part_box(m.rc(), 1), 4), 129.0f);
}

TEST(MergeNodes, AppendRefusesBadArgumentsAndChangesNothing) {
  merge_run m;
  m.add_part({{0, 0, 0}});
  const std::vector<float> two{1, 2}, one{1};
  int32_t part = 1;
  // y has one value where x and z have two.
  EXPECT_EQ(append_nodes_to_part(m.rc(), two, one, two, 0, part), append_refused);
  // Only part 1 has been started, so part 2 cannot be appended to.
  part = 2;
  EXPECT_EQ(append_nodes_to_part(m.rc(), one, one, one, 0, part), append_refused);
  // The one node is that of add_part, whose flush left the buffer empty; neither refused call
  // counted a node or buffered a point.
  EXPECT_EQ(m.rc().counts.node_count, 1);
  EXPECT_EQ(m.rc().points.point_count, 0);
}

TEST(MergeNodes, UnsetBoxesWidenOverDefinedNodesOnly) {
  merge_run m;
  // The x of 4e18 makes the second node undefined, so its y of 0 must not lower the least y, which
  // stays 2.
  m.add_part({{1, 2, 3}, {4e18f, 0, 0}, {-1, 5, 0}});
  m.add_part({{50, 50, 50}});
  // Part 2's box was set already: it is kept.
  std::span<int32_t> box2 = part_box(m.rc(), 2);
  // The values 1 to 6 have nothing to do with the part's node at 50, so a box computed again would
  // show.
  for (int w = 1; w <= 6; ++w) run::set_real_word(box2, w, static_cast<float>(w));
  // Lengths are set first, then the arrays are grown to them, and only then is the node table
  // loaded, since it needs its five words per node.
  m.size_merge_arrays();
  ASSERT_TRUE(m.rc().ws.grow_ws_arrays());
  ASSERT_EQ(load_node_table(m.rc()), 0);
  set_unset_part_boxes(m.rc());
  const std::span<int32_t> box1 = part_box(m.rc(), 1);
  const float expected1[] = {-1, 2, 0, 1, 5, 3};
  for (int w = 1; w <= 6; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(run::real_word(box1, w), expected1[w - 1]);
    EXPECT_EQ(run::real_word(part_box(m.rc(), 2), w), static_cast<float>(w));
  }
}

TEST(MergeNodes, LiveNodesAreNumberedInIndexOrder) {
  merge_run m;
  m.add_part({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  m.size_merge_arrays();
  // One word of 32 bits is enough for five nodes.
  ASSERT_TRUE(m.rc().ws.set_ws_array_length(run::ws_slot::node_active_bits, 1));
  ASSERT_TRUE(m.rc().ws.grow_ws_arrays());
  activate_new_nodes(m.rc());
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::active_node_count), 5);
  std::span<int32_t> bits = m.rc().ws.array(run::ws_slot::node_active_bits);
  // Bit k belongs to node k + 1, so these two calls take out nodes 1 and 4.
  run::set_packed_bit(bits, 0, 0);
  run::set_packed_bit(bits, 3, 0);
  EXPECT_EQ(number_live_nodes(m.rc()), 3);
  // Dead nodes get 0 and the live ones 2, 3 and 5 get 1, 2 and 3 without gaps.
  const int32_t expected[] = {0, 1, 2, 0, 3};
  for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(m.nodes().merged_number(n), expected[n - 1]);
  // Bits of nodes already present are not set again.
  activate_new_nodes(m.rc());
  EXPECT_EQ(run::get_packed_bit(bits, 0), 0);
}

// Nodes over three blocks of the worker passes: the numbering and the model
// extent with one and with three workers, against a plain pass in node order.
TEST(MergeNodes, NumberingAndExtentDoNotDependOnTheWorkers) {
  merge_run m;
  // Two full blocks and 4000 nodes of a third, so the last block is a partial one.
  constexpr int32_t count = 2 * node_block_size + 4000;
  std::vector<part_point> points(count);
  for (int32_t n = 0; n < count; ++n) {
    const float t = static_cast<float>(n);
    points[static_cast<std::size_t>(n)] = {0.37f * t - 0.011f * static_cast<float>(n % 977),
                                           0.25f * static_cast<float>(n % 5), std::sin(0.001f * t) * 5.0f};
  }
  // The least y, 0, first as +0 in block 0, then as -0 at the start of block 1:
  // of equal bounds the first holds, as in one pass in node order.
  points[node_block_size][1] = -0.0f;
  points[count - 7] = {2.0e30f, 1, 1};  // undefined: left out of the extent
  m.add_part(points);
  m.size_merge_arrays();
  // Rounded up to whole words, so that the nodes of a partly used last word have bits too.
  ASSERT_TRUE(m.rc().ws.set_ws_array_length(run::ws_slot::node_active_bits, (count + 31) / 32));
  ASSERT_TRUE(m.rc().ws.grow_ws_arrays());
  ASSERT_EQ(load_node_table(m.rc()), 0);
  // Nodes 1 .. 45 are active already; the rest are set from node 46 on.
  m.rc().state.set_state_word(run::state_word::active_node_count, 45);
  std::span<int32_t> bits = m.rc().ws.array(run::ws_slot::node_active_bits);
  activate_new_nodes(m.rc());
  for (int64_t k : {int64_t{0}, int64_t{44}}) EXPECT_EQ(run::get_packed_bit(bits, k), 0) << k;
  // Bit 45 is the first new node; 63 and 64 lie on either side of a word boundary, and the last
  // bit ends the range.
  for (int64_t k : {int64_t{45}, int64_t{63}, int64_t{64}, int64_t{count} - 1}) EXPECT_EQ(run::get_packed_bit(bits, k), 1) << k;
  // The spare bits of the last word belong to no node and have to stay 0.
  for (int64_t k = count; k < 32 * static_cast<int64_t>(bits.size()); ++k) EXPECT_EQ(run::get_packed_bit(bits, k), 0) << k;
  // Dead nodes: a whole word, a block's first and last node, a scatter.
  for (int64_t k = 96; k < 128; ++k) run::set_packed_bit(bits, k, 0);
  for (int64_t k : {int64_t{node_block_size} - 1, int64_t{node_block_size}, int64_t{count} - 1}) run::set_packed_bit(bits, k, 0);
  for (int64_t k = 500; k < count; k += 7919) run::set_packed_bit(bits, k, 0);

  std::vector<int32_t> expected(count);
  int32_t live = 0;
  run::extent_box box;
  for (int32_t n = 1; n <= count; ++n) {
    // The reference numbering: a live node takes the next number, a dead one 0.
    expected[static_cast<std::size_t>(n - 1)] = run::get_packed_bit(bits, n - 1) != 0 ? ++live : 0;
    const part_point& q = points[static_cast<std::size_t>(n - 1)];
    // Dead nodes and the undefined point, with its x of 2e30, do not widen the reference box.
    if (expected[static_cast<std::size_t>(n - 1)] == 0 || q[0] > 1e29f) continue;
    for (std::size_t d = 0; d < 3; ++d) {
      box.min[d] = std::min(box.min[d], q[d]);
      box.max[d] = std::max(box.max[d], q[d]);
    }
  }
  for (int32_t threads : {1, 3}) {
    SCOPED_TRACE(threads);
    m.rc().thread_count = threads;
    // No numbering yields -5, so numbers left by the run with one worker cannot pass for those of
    // the run with three.
    std::fill(m.nodes().block(3).begin(), m.nodes().block(3).end(), -5);
    EXPECT_EQ(number_live_nodes(m.rc()), live);
    const std::span<int32_t> numbers = m.nodes().block(3);
    EXPECT_TRUE(std::equal(numbers.begin(), numbers.end(), expected.begin()));
    merge_context mc = m.context();
    compute_model_extent(mc);
    for (std::size_t d = 0; d < 3; ++d) {
      // Compared as bit patterns, because == would take +0 and -0 as equal.
      EXPECT_EQ(std::bit_cast<uint32_t>(m.rc().model_extent.min[d]), std::bit_cast<uint32_t>(box.min[d])) << d;
      EXPECT_EQ(std::bit_cast<uint32_t>(m.rc().model_extent.max[d]), std::bit_cast<uint32_t>(box.max[d])) << d;
    }
  }
}

}  // namespace
}  // namespace hf::merge
