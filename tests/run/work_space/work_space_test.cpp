/*
 * Checks the work space, one block of 32-bit words from which numbered arrays are cut back to
 * back, with word numbers counted from 1. The tests create, lengthen, shrink and release arrays
 * and then compare offsets, capacities and contents, because a change to one array can move those
 * behind it. Lengths change at once, or set_ws_array_length records them until grow_ws_arrays
 * grants them in one pass. Other tests cover claims on the block, its enlargement up to a ceiling,
 * the exhaustion hook and the reset between runs. One compares many mixed operations with a simple
 * model.
 */
#include "run/work_space/work_space.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace hf::run {
namespace {

// A work space with a recording exhaustion hook.
class WorkSpaceTest : public ::testing::Test {
 protected:
  // One call of the hook. requested is the number of words the refused operation wanted to claim,
  // and in_use already includes them: with 24,999 claimed and 30,000 more wanted, in_use is
  // 54,999.
  struct exhaustion {
    int64_t in_use;
    int64_t requested;
  };

  // 200,000 words are usable at once and 1,000,000 are reserved, so the block can be enlarged
  // without being moved.
  void SetUp() override { open(200'000, 1'000'000); }

  void open(int64_t words, int64_t reserve) {
    ASSERT_TRUE(ws.allocate(words, reserve));
    ws.on_exhausted = [this](int64_t in_use, int64_t requested) {
      exhaustions.push_back({in_use, requested});
    };
  }

  // Fills an array with words base + 1, base + 2, ...
  void fill(int slot, int32_t base) {
    std::span<int32_t> a = ws.array(ws_slot{slot});
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = base + static_cast<int32_t>(i) + 1;
  }
  // count is passed because an array may have grown since fill, and only the words it had then
  // carry the pattern. The size check comes first so that the loop cannot index past a short
  // array.
  void expect_filled(int slot, int32_t base, std::size_t count) {
    std::span<const int32_t> a = ws.array(ws_slot{slot});
    ASSERT_GE(a.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(a[i], base + static_cast<int32_t>(i) + 1) << "slot " << slot << " word " << i + 1;
    }
  }
  void expect_zero(int64_t first, int64_t count) {
    for (int64_t n = first; n < first + count; ++n) EXPECT_EQ(ws.word(n), 0) << "word " << n;
  }

  work_space ws;
  std::vector<exhaustion> exhaustions;
};

TEST_F(WorkSpaceTest, CreatesSlotsWithEvenCapacityInOrder) {
  // Arrays lie in order of creation, not by slot number, and odd lengths are rounded up to an even
  // capacity: lengths 1, 3, 4, 7 take 2, 4, 4, 8 words, so the offsets are 1, 3, 7, 11 and the
  // used end is 18.
  struct create_case { int slot; int64_t length; int32_t offset, capacity; };
  constexpr create_case cases[] = {
      {5, 1, 1, 2}, {6, 3, 3, 4}, {9, 4, 7, 4}, {2, 7, 11, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    ASSERT_TRUE(ws.resize_ws_array(ws_slot{c.slot}, c.length));
    EXPECT_EQ(ws.get_ws_array_offset(ws_slot{c.slot}), c.offset);
    EXPECT_EQ(ws.get_ws_array_length(ws_slot{c.slot}), c.length);
    EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{c.slot}), c.capacity);
  }
  EXPECT_EQ(ws.ws_used_end(), 18);
  const std::vector<ws_slot> layout(ws.ws_layout().begin(), ws.ws_layout().end());
  EXPECT_EQ(layout, (std::vector<ws_slot>{ws_slot{5}, ws_slot{6}, ws_slot{9}, ws_slot{2}}));
  // A zero or negative first request creates nothing.
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot{40}, 0));
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{41}, -3));
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{40}) + ws.get_ws_array_capacity(ws_slot{41}), 0);
  EXPECT_EQ(ws.ws_layout().size(), 4u);
}

TEST_F(WorkSpaceTest, QueriesAnswerOffsetOneAndLengthZeroOutsideTheTable) {
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{3}, 10));
  // The table runs from 1 to 150. Offset 1 is also the true offset of slot 3 here, the first
  // array, so a caller cannot tell from the offset alone whether a slot has storage.
  for (int slot : {0, -1, 151, 1000}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(ws.get_ws_array_offset(ws_slot{slot}), 1);
    EXPECT_EQ(ws.get_ws_array_length(ws_slot{slot}), 0);
    EXPECT_TRUE(ws.array(ws_slot{slot}).empty());
  }
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{4}), 1);  // no storage
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{4}), 0);
}

// Debug builds stop at the assertion; release builds refuse the call.
TEST_F(WorkSpaceTest, ChangingOperationsRefuseSlotsOutsideTheTable) {
  // All start as true, so only a real refusal turns them false. In debug builds the calls run in a
  // child process that dies, and this copy stays unchanged, which is why the values are compared
  // only under NDEBUG.
  std::array<bool, 3> ok{true, true, true};
  EXPECT_DEBUG_DEATH(ok[0] = ws.resize_ws_array(ws_slot{0}, 5), "slot outside");
  EXPECT_DEBUG_DEATH(ok[1] = ws.change_ws_array_length(ws_slot{151}, 5), "slot outside");
  EXPECT_DEBUG_DEATH(ok[2] = ws.set_ws_array_length(ws_slot{-2}, 5), "slot outside");
#ifdef NDEBUG
  EXPECT_EQ(ok, (std::array<bool, 3>{false, false, false}));
#endif
  EXPECT_EQ(ws.ws_used_end(), 0);
  EXPECT_TRUE(ws.ws_layout().empty());
}

// Slot 10 has capacity 4. A request for 9 reads as length 4 with excess 5, and the later request
// for 12 makes the excess 8 instead of adding to it. Slot 11 moves only in grow_ws_arrays, from
// word 5 to 13.
TEST_F(WorkSpaceTest, DeferredGrowthReadsCapacityUntilGrow) {
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{10}, 4));  // no storage yet: created at once
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{11}, 6));
  fill(10, 100);
  fill(11, 200);
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{10}, 9));
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{10}), 4);
  EXPECT_EQ(ws.get_ws_array_excess(ws_slot{10}), 5);
  // This counts slots with a pending request, not requests, so it is still 1 after the second one.
  EXPECT_EQ(ws.slots_over_capacity(), 1);
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{10}, 12));  // a second request replaces the first
  EXPECT_EQ(ws.slots_over_capacity(), 1);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{11}), 5);  // nothing moved yet

  ASSERT_TRUE(ws.grow_ws_arrays());
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{10}), 12);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{10}), 12);
  EXPECT_EQ(ws.get_ws_array_excess(ws_slot{10}), 0);
  EXPECT_EQ(ws.slots_over_capacity(), 0);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{11}), 13);
  expect_filled(10, 100, 4);
  expect_zero(5, 8);  // the new tail of slot 10
  expect_filled(11, 200, 6);

  // A request within the capacity takes effect at once and cancels a pending one.
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{11}, 20));
  // 3 fits the capacity of 6, so the pending 20 is dropped and the grow pass below leaves the
  // capacity alone.
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{11}, 3));
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{11}), 3);
  EXPECT_EQ(ws.slots_over_capacity(), 0);
  ASSERT_TRUE(ws.grow_ws_arrays());
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{11}), 6);
}

// The three arrays fill their capacity of 4, so slot 1 needs 9 new words, rounded up to 10. Slots
// 2 and 3 move up by 10, from words 5 and 9 to 15 and 19.
TEST_F(WorkSpaceTest, GrowMovesLaterArraysWithTheirContents) {
  for (int slot : {1, 2, 3}) {
    ASSERT_TRUE(ws.resize_ws_array(ws_slot{slot}, 4));
    fill(slot, slot * 100);
  }
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot{1}, 9));  // 9 beyond capacity: 10 more words
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{1}), 13);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{1}), 14);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{2}), 15);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{3}), 19);
  EXPECT_EQ(ws.ws_used_end(), 22);
  expect_filled(1, 100, 4);
  expect_zero(5, 10);
  expect_filled(2, 200, 4);
  expect_filled(3, 300, 4);

  // Free capacity is used first; only the rest grows the slot.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{2}, 2));
  // Slot 2 holds 2 of 4 words, so 5 more use the 2 free ones and lack 3, rounded up to 4. Its
  // capacity becomes 8, and slot 3 moves from word 19 to 23.
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot{2}, 5));
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{2}), 7);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{2}), 8);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{3}), 23);
  expect_filled(3, 300, 4);
}

TEST_F(WorkSpaceTest, OneGrowPassMovesEveryArrayOnce) {
  // Slots 1 and 3 grow; slots 2 and 4 only move.
  for (int slot : {1, 2, 3, 4}) {
    ASSERT_TRUE(ws.resize_ws_array(ws_slot{slot}, 4));
    fill(slot, slot * 100);
  }
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{1}, 7));   // excess 3: 4 more words
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{3}, 10));  // excess 6: 6 more words
  EXPECT_EQ(ws.slots_over_capacity(), 2);
  // One pass has to place each array by the sum of the growth before it: slots 2 and 3 move up by
  // 4, slot 4 by 4 + 6 = 10, from word 13 to 23. The contents checked below survive only if no
  // array is written over one that has still to move.
  ASSERT_TRUE(ws.grow_ws_arrays());
  struct layout_case { int slot; int32_t offset, length, capacity; };
  constexpr layout_case expected[] = {
      {1, 1, 7, 8}, {2, 9, 4, 4}, {3, 13, 10, 10}, {4, 23, 4, 4},
  };
  for (const auto& c : expected) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(ws.get_ws_array_offset(ws_slot{c.slot}), c.offset);
    EXPECT_EQ(ws.get_ws_array_length(ws_slot{c.slot}), c.length);
    EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{c.slot}), c.capacity);
    expect_filled(c.slot, c.slot * 100, 4);
  }
  // The new tails: words 5 to 8 belong to slot 1 and words 17 to 22 to slot 3, which now starts at
  // 13. Words 5 to 8 held slot 2 before the move, so they must be cleared.
  expect_zero(5, 4);
  expect_zero(17, 6);
  EXPECT_EQ(ws.ws_used_end(), 26);
  EXPECT_EQ(ws.slots_over_capacity(), 0);
}

TEST_F(WorkSpaceTest, GrowthFollowsThePerSlotMinimum) {
  // Some slots gain a minimum even when less is asked, so that later small requests need no move.
  // Each case fills a slot to its capacity, lengthens it and measures the capacity gained.
  struct growth_case {
    ws_slot slot;
    int32_t capacity;    // created with this length
    int64_t difference;  // then lengthened by this much
    // For some slots the way of asking matters: region_store gains 1000 either way, while
    // surface_index gains 200 at once but only 102 when deferred, which is 101 made even.
    bool deferred;       // through set_ws_array_length and grow_ws_arrays
    int32_t growth;      // expected capacity gained
  };
  constexpr growth_case cases[] = {
      {ws_slot::part_boundary, 2, 1, false, 2},  // no minimum: the request made even
      {ws_slot::region_store, 2, 1, false, 1000},
      {ws_slot::region_store, 2, 1, true, 1000},
      {ws_slot::part_history, 2, 1500, false, 1500},  // beyond the minimum: the request itself
      {ws_slot::nurbs_scratch, 2, 1, false, 1200},
      {ws_slot::discrete_springs, 2, 1, false, 1200},
      {ws_slot::curve3d_records, 2, 1, false, 1400},
      {ws_slot::curve3d_points, 2, 1, false, 10'000},
      {ws_slot::local_systems, 2, 1, false, 1300},
      {ws_slot::merge_node_positions, 2, 1, false, 700},
      {ws_slot::point_masses, 2, 1, false, 20},
      {ws_slot::node_set_headers, 2, 1, false, 30},
      {ws_slot::node_set_cells, 2, 1, false, 200},
      {ws_slot::constraint_records, 2, 1, false, 100},
      {ws_slot::iges_entities, 4000, 10, false, 2000},
      {ws_slot::iges_parameters, 4000, 10, true, 2000},
      {ws_slot::iges_entities, 4000, 2500, false, 2500},
      {ws_slot::surface_index, 100, 101, false, 200},   // min(8 x 101, 2 x 100)
      {ws_slot::iges_cache_index, 100, 4, false, 32},   // min(8 x 4, 2 x 100)
      {ws_slot::surface_index, 100, 101, true, 102},    // no minimum when deferred
      {ws_slot::composite_surface_members, 2, 3, false, 12'000},   // 2000 x ((4 mod 1000) + 2)
      {ws_slot::composite_surface_members, 2, 2000, false, 4000},  // 2000 x (0 + 2)
      {ws_slot::composite_surface_members, 2, 5000, false, 5000},  // never less than the request
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << slot_number(c.slot) << " by " << c.difference
                                    << (c.deferred ? " deferred" : " immediate"));
    // Starting each case from an empty work space puts the slot under test at word 1, which the
    // offset check below counts on.
    ws.reset_for_next_run();
    ASSERT_TRUE(ws.resize_ws_array(c.slot, c.capacity));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::grid_gluing_records, 2));  // an array behind it
    // A mark that has to arrive at the new offset together with its array.
    ws.array(ws_slot::grid_gluing_records)[0] = 77;
    if (c.deferred) {
      ASSERT_TRUE(ws.set_ws_array_length(c.slot, c.capacity + c.difference));
      ASSERT_TRUE(ws.grow_ws_arrays());
    } else {
      ASSERT_TRUE(ws.change_ws_array_length(c.slot, c.difference));
    }
    EXPECT_EQ(ws.get_ws_array_length(c.slot), c.capacity + c.difference);
    EXPECT_EQ(ws.get_ws_array_capacity(c.slot), c.capacity + c.growth);
    EXPECT_EQ(ws.get_ws_array_offset(ws_slot::grid_gluing_records), 1 + c.capacity + c.growth);
    EXPECT_EQ(ws.array(ws_slot::grid_gluing_records)[0], 77);
  }
}

TEST_F(WorkSpaceTest, ShrinkStopsAtZeroAndKeepsCapacity) {
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{7}, 10));
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot{7}, -4));
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{7}), 6);
  // Only 6 words are left, so -100 ends at 0, not below. The storage stays, and the length of 10
  // asked for at the end fits without a move.
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot{7}, -100));
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{7}), 0);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{7}), 10);
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{7}, -1));
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{7}), 0);
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{7}, 10));  // back within the capacity: nothing moves
  EXPECT_EQ(ws.ws_used_end(), 10);
}

// Slots 3, 1, 8 and 9 start at words 1, 7, 107 and 117. A release takes effect only for a slot
// with length 0 and no pending request, and it leaves 2 words, so that the slot keeps its place in
// the layout. Slot 8 then starts at 9 and slot 9 at 19.
TEST_F(WorkSpaceTest, ReleasedCapacityLetsTheArraysAboveMoveDown) {
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{3}, 6));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 100));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{8}, 10));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{9}, 4));
  fill(3, 100);
  fill(8, 800);
  fill(9, 900);
  // Held words or a pending request keep the storage.
  ws.release_ws_array_capacity(ws_slot{1});
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{8}, 0));
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{9}, 40));
  ws.release_ws_array_capacity(ws_slot{9});
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{1}), 100);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{9}), 4);
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{9}, 4));

  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 0));
  ws.release_ws_array_capacity(ws_slot{1});
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{1}), 2);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{8}), 9);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{9}), 19);
  EXPECT_EQ(ws.ws_used_end(), 22);
  expect_filled(3, 100, 6);
  expect_filled(9, 900, 4);
  // Growth over the words the move left behind hands them out cleared.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{9}, 30));
  expect_filled(9, 900, 4);
  for (std::size_t i = 4; i < 30; ++i) EXPECT_EQ(ws.array(ws_slot{9})[i], 0) << i;
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 2));
  EXPECT_EQ(ws.ws_layout().size(), 4u);
}

TEST_F(WorkSpaceTest, ReleasingSeveralSlotsMovesEachArrayOnce) {
  // Layout 3, 1, 8, 2, 9: slots 1 and 2 are emptied, slot 8 keeps its words
  // and slot 9 has a request pending.
  const std::pair<int, int64_t> arrays[] = {{3, 6}, {1, 100}, {8, 10}, {2, 50}, {9, 4}, {4, 8}};
  for (const auto& [slot, length] : arrays) ASSERT_TRUE(ws.resize_ws_array(ws_slot{slot}, length));
  for (const auto& [slot, length] : arrays) fill(slot, 100 * slot);
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 0));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{2}, 0));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{9}, 0));
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{9}, 40));
  // Only slots 2 and 1 are released: 8 holds words, 9 has a request pending and 7 was not created.
  // The list is not in layout order, and the result must not depend on that.
  const ws_slot released[] = {ws_slot{2}, ws_slot{8}, ws_slot{1}, ws_slot{9}, ws_slot{7}};
  ws.release_ws_array_capacities(released);
  struct place { int slot; int32_t offset, capacity; };
  // Slot 1 gives up 98 words and slot 2 gives up 48, so slot 4 moves down by 146, from word 171 to
  // 25.
  constexpr place places[] = {{3, 1, 6}, {1, 7, 2}, {8, 9, 10}, {2, 19, 2}, {9, 21, 4}, {4, 25, 8}};
  for (const place& p : places) {
    SCOPED_TRACE(p.slot);
    EXPECT_EQ(ws.get_ws_array_offset(ws_slot{p.slot}), p.offset);
    EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{p.slot}), p.capacity);
  }
  EXPECT_EQ(ws.ws_used_end(), 32);
  expect_filled(3, 300, 6);
  expect_filled(8, 800, 10);
  expect_filled(4, 400, 8);
  // The pending request is still granted, over words handed out cleared.
  ASSERT_TRUE(ws.grow_ws_arrays());
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{9}), 40);
  for (std::size_t i = 4; i < 40; ++i) EXPECT_EQ(ws.array(ws_slot{9})[i], 0) << i;
  expect_filled(4, 400, 8);
  // One slot at a time gives the same layout.
  work_space one;
  ASSERT_TRUE(one.allocate(200'000, 1'000'000));
  for (const auto& [slot, length] : arrays) ASSERT_TRUE(one.resize_ws_array(ws_slot{slot}, length));
  ASSERT_TRUE(one.resize_ws_array(ws_slot{1}, 0));
  ASSERT_TRUE(one.resize_ws_array(ws_slot{2}, 0));
  one.release_ws_array_capacity(ws_slot{2});
  one.release_ws_array_capacity(ws_slot{1});
  for (const place& p : places) EXPECT_EQ(one.get_ws_array_offset(ws_slot{p.slot}), p.offset) << p.slot;
}

// Resident pages among words first to last of the block (mincore).
int64_t resident_pages(work_space& w, int64_t first, int64_t last) {
  // mincore wants a start on a page boundary, so the first word is rounded down to the start of
  // its page and the last one up to the end of its page. Pages shared with neighbouring words are
  // therefore counted too.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<uintptr_t>(w.word_range(first, 1).data()) / page * page;
  const auto to = reinterpret_cast<uintptr_t>(w.word_range(last, 1).data()) / page * page + page;
  std::vector<unsigned char> in((to - from) / page);
  // A failed call gives -1, which fails both kinds of check below, the one for 0 and the one for
  // more than 0.
  if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return -1;
  // mincore writes one byte for each page, and only its lowest bit has a defined meaning: set when
  // the page is in memory.
  return std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; });
}

TEST_F(WorkSpaceTest, ReleaseGivesThePagesAboveTheUsedEndBack) {
  work_space big;
  ASSERT_TRUE(big.allocate(4'000'000, 8'000'000));
  // A short array, a large one of the last phase, and one above it that stays.
  ASSERT_TRUE(big.resize_ws_array(ws_slot{3}, 7));
  ASSERT_TRUE(big.resize_ws_array(ws_slot{1}, 3'000'000));
  ASSERT_TRUE(big.resize_ws_array(ws_slot{8}, 1'001));
  for (const int slot : {3, 1, 8}) {
    std::span<int32_t> a = big.array(ws_slot{slot});
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = 1000 * slot + static_cast<int32_t>(i) + 1;
  }
  // The large array has been written, so some of its pages are in memory before the release;
  // without this, the zero count further down would show nothing.
  EXPECT_GT(resident_pages(big, 1'000'000, 2'999'999), 0);
  ASSERT_TRUE(big.resize_ws_array(ws_slot{1}, 0));
  big.release_ws_array_capacity(ws_slot{1});
  const int64_t used = big.ws_used_end();
  EXPECT_EQ(used, 8 + 2 + 1'002);
  // Nothing of the 12 MB the large array held stays resident past the page of
  // the used end, and the arrays below keep their words.
  EXPECT_EQ(resident_pages(big, used + 2'048, 3'000'000), 0);
  for (const int slot : {3, 8}) {
    const std::span<const int32_t> a = std::as_const(big).array(ws_slot{slot});
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], 1000 * slot + static_cast<int32_t>(i) + 1) << slot;
  }
  // Growth over the words left behind, in the page of the used end and in
  // the pages given back, hands them out cleared.
  ASSERT_TRUE(big.resize_ws_array(ws_slot{8}, 2'500'000));
  const std::span<const int32_t> grown = std::as_const(big).array(ws_slot{8});
  EXPECT_EQ(grown[1'000], 8 * 1000 + 1'001);
  EXPECT_TRUE(std::all_of(grown.begin() + 1'001, grown.end(), [](int32_t w) { return w == 0; }));
  ASSERT_TRUE(big.resize_ws_array(ws_slot{9}, 100'000));
  const std::span<const int32_t> fresh = std::as_const(big).array(ws_slot{9});
  EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](int32_t w) { return w == 0; }));
}

TEST_F(WorkSpaceTest, NewSlotsGoBeforeTheNodeSetArrays) {
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{10}, 3));
  fill(10, 1000);
  // The node-set arrays as the run set-up creates them.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_descriptions, 1));
  // Emptying the array keeps its 2 words, so it still holds its place as the first node-set array.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_descriptions, 0));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_headers, 4));
  ws.array(ws_slot::node_set_headers)[2] = -1;
  ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_cells, 1));
  ws.array(ws_slot::node_set_cells)[0] = 55;

  // The node-set arrays already stand at the end, so slot 20 is put in before them at word 5, and
  // they move up by its 6 words. Words 5 to 10 held their contents until then and must be cleared
  // for slot 20.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{20}, 5));
  ws.array(ws_slot{20})[0] = 9;
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{21}, 2));
  const std::vector<ws_slot> layout(ws.ws_layout().begin(), ws.ws_layout().end());
  EXPECT_EQ(layout, (std::vector<ws_slot>{ws_slot{10}, ws_slot{20}, ws_slot{21}, ws_slot::node_set_descriptions,
                                          ws_slot::node_set_headers, ws_slot::node_set_cells}));
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{20}), 5);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{21}), 11);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot::node_set_descriptions), 13);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot::node_set_headers), 15);
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot::node_set_cells), 19);
  EXPECT_EQ(ws.ws_used_end(), 20);
  expect_filled(10, 1000, 3);
  EXPECT_EQ(ws.array(ws_slot{20})[0], 9);
  EXPECT_EQ(ws.array(ws_slot{20})[1], 0);
  const std::span<const int32_t> headers = ws.array(ws_slot::node_set_headers);
  EXPECT_EQ(std::vector<int32_t>(headers.begin(), headers.end()),
            (std::vector<int32_t>{0, 0, -1, 0}));
  EXPECT_EQ(ws.array(ws_slot::node_set_cells)[0], 55);

  // Growing a node-set array keeps the order; so does growing an earlier one.
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot::node_set_headers, 1));
  ASSERT_TRUE(ws.change_ws_array_length(ws_slot{20}, 10));
  // One word was asked for, but this slot gains at least 30: 4 + 30.
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot::node_set_headers), 34);
  EXPECT_GT(ws.get_ws_array_offset(ws_slot::node_set_cells), ws.get_ws_array_offset(ws_slot::node_set_headers));
  EXPECT_GT(ws.get_ws_array_offset(ws_slot::node_set_headers), ws.get_ws_array_offset(ws_slot{21}));
  EXPECT_EQ(ws.array(ws_slot::node_set_headers)[2], -1);
  EXPECT_EQ(ws.array(ws_slot::node_set_cells)[0], 55);
}

// The claimed mark runs ahead of the arrays: when the used end reaches it, it moves to the used
// end plus 20,000. The first array ends at 10, so the mark goes to 20,010 and the total grows by
// 20,009, one less than the mark. The next step adds the difference between the marks, 20,000.
TEST_F(WorkSpaceTest, ClaimsAdvanceInStepsOf20000Words) {
  ASSERT_TRUE(ws.claim_work_space_words(1, 200));
  EXPECT_EQ(ws.ws_claimed_total(), 200);
  EXPECT_EQ(ws.ws_claimed_mark(), 0);
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 10));
  EXPECT_EQ(ws.ws_claimed_mark(), 20'010);
  EXPECT_EQ(ws.ws_claimed_total(), 200 + 20'009);
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{2}, 19'990));  // used end 20,000: below the mark
  EXPECT_EQ(ws.ws_claimed_mark(), 20'010);
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{3}, 10));      // used end 20,010 reaches it
  EXPECT_EQ(ws.ws_claimed_mark(), 40'010);
  EXPECT_EQ(ws.ws_claimed_total(), 200 + 20'009 + 20'000);
}

TEST_F(WorkSpaceTest, ClaimsClearTheWordsTheyTake) {
  ws.word(5) = 1;
  ws.word(300) = 2;
  // Word 5 lies inside the claim, which starts at word 4, and word 300 lies beyond it.
  ASSERT_TRUE(ws.claim_work_space_words(4, 100));
  EXPECT_EQ(ws.word(5), 0);
  EXPECT_EQ(ws.word(300), 2);
}

TEST(WorkSpace, EnlargesInPlaceWhenAClaimExceedsTheLength) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(30'000, 1'000'000));
  int calls = 0;
  ws.on_exhausted = [&](int64_t, int64_t) { ++calls; };
  // The address must be the same after the enlargement, since the block grows within its
  // reservation and pointers into it stay valid.
  const int32_t* base = &ws.word(1);
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 20'000));  // claims to word 40,000: 39,999 words
  EXPECT_EQ(ws.length(), 59'999);               // 1.5 x 39,999, to the nearest word
  EXPECT_EQ(ws.claim_limit(), 59'999);
  EXPECT_EQ(&ws.word(1), base);
  ws.word(59'999) = 7;
  EXPECT_EQ(ws.word(59'999), 7);
  EXPECT_EQ(calls, 0);
}

TEST(WorkSpace, CeilingBoundsTheEnlargement) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(30'000, 1'000'000));
  // The first array claims 39,999 words and would enlarge the block to 59,999; the ceiling cuts
  // that to 50,000, which is enough. The second would bring the used end to 40,000 and the claims
  // to 59,999, which is not.
  ws.set_memory_ceiling(50'000);
  std::vector<std::array<int64_t, 2>> calls;
  ws.on_exhausted = [&](int64_t in_use, int64_t requested) { calls.push_back({in_use, requested}); };
  // 39,999 words claimed: 1.5 x that passes the ceiling, which still holds them.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 20'000));
  EXPECT_EQ(ws.length(), 50'000);
  EXPECT_TRUE(calls.empty());
  // Beyond the ceiling: the six-line refusal's hook, nothing changed.
  EXPECT_FALSE(ws.resize_ws_array(ws_slot{2}, 20'000));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(ws.length(), 50'000);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{2}), 0);
  // A ceiling below 1 is no ceiling.
  ws.set_memory_ceiling(0);
  EXPECT_EQ(ws.memory_ceiling(), max_work_space_words);
  EXPECT_TRUE(ws.resize_ws_array(ws_slot{2}, 20'000));
}

TEST(WorkSpace, EstimatesAreJudgedAgainstTheCeilingBeforeAnyClaim) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(30'000, 1'000'000));
  ws.set_memory_ceiling(100'000);
  std::vector<std::array<int64_t, 2>> calls;
  ws.on_exhausted = [&](int64_t in_use, int64_t requested) { calls.push_back({in_use, requested}); };
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 10'000));
  const int64_t total = ws.ws_claimed_total();
  // The estimate is added to the 10,000 words the arrays use, not to the 29,999 claimed: 10,000 +
  // 90,000 meets the ceiling exactly, and one word more fails.
  EXPECT_TRUE(ws.check_memory_ceiling(90'000));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(ws.check_memory_ceiling(90'001));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][1], 90'001);
  EXPECT_EQ(calls[0][0], total + 90'001);
  EXPECT_EQ(ws.ws_claimed_total(), total);
  EXPECT_EQ(ws.length(), 30'000);
  // A block longer than the ceiling (a large len=) may be used whole.
  work_space big;
  ASSERT_TRUE(big.allocate(200'000, 1'000'000));
  big.set_memory_ceiling(100'000);
  EXPECT_TRUE(big.check_memory_ceiling(150'000));
  EXPECT_TRUE(big.resize_ws_array(ws_slot{1}, 150'000));
}

TEST(WorkSpace, ExhaustionCallsTheHookAndChangesNothing) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(30'000, 30'000));  // no room to enlarge
  std::vector<std::array<int64_t, 2>> calls;
  ws.on_exhausted = [&](int64_t in_use, int64_t requested) { calls.push_back({in_use, requested}); };
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{1}, 5000));
  ws.array(ws_slot{1})[4999] = 42;
  const int64_t used_end = ws.ws_used_end();
  const int64_t mark = ws.ws_claimed_mark();
  const int64_t total = ws.ws_claimed_total();

  // The arrays would end at 5,000 + 30,000, and the mark would go 20,000 past that, to 55,000.
  // From 25,000 that is a claim of 30,000 words, and the reservation leaves nothing to enlarge.
  EXPECT_FALSE(ws.resize_ws_array(ws_slot{2}, 30'000));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][1], 35'000 + 20'000 - mark);
  EXPECT_EQ(calls[0][0], total + calls[0][1]);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{2}), 0);

  // Recording takes no words, so it succeeds although 60,000 exceeds the block. The refusal comes
  // from grow_ws_arrays, which leaves the request pending.
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{1}, 60'000));  // recorded only
  EXPECT_FALSE(ws.grow_ws_arrays());
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{1}), 5000);
  EXPECT_EQ(ws.get_ws_array_excess(ws_slot{1}), 55'000);
  EXPECT_EQ(ws.slots_over_capacity(), 1);

  EXPECT_FALSE(ws.change_ws_array_length(ws_slot{1}, 40'000));
  EXPECT_EQ(calls.size(), 3u);

  // After three refusals the state must equal the values saved before the first, so that a caller
  // can go on using the work space.
  EXPECT_EQ(ws.length(), 30'000);
  EXPECT_EQ(ws.ws_used_end(), used_end);
  EXPECT_EQ(ws.ws_claimed_mark(), mark);
  EXPECT_EQ(ws.ws_claimed_total(), total);
  EXPECT_EQ(ws.ws_layout().size(), 1u);
  EXPECT_EQ(ws.array(ws_slot{1})[4999], 42);
  // A request that fits still succeeds afterwards.
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{1}, 5000));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{3}, 1000));
}

TEST(WorkSpace, LengthsBeyondWordNumbersAreRefused) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(30'000, 30'000));
  int calls = 0;
  ws.on_exhausted = [&](int64_t, int64_t) { ++calls; };
  EXPECT_FALSE(ws.resize_ws_array(ws_slot{1}, max_work_space_words + 1));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{2}, 4));
  // A length this large is refused at once, even though the request would only be recorded. 2^40
  // cut to 32 bits would read 0, so the test has to come before any narrowing.
  EXPECT_FALSE(ws.set_ws_array_length(ws_slot{2}, int64_t{1} << 40));
  EXPECT_FALSE(ws.change_ws_array_length(ws_slot{2}, int64_t{1} << 40));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{2}), 4);
  EXPECT_EQ(ws.slots_over_capacity(), 0);
}

TEST(WorkSpace, AllocationRefusesBadSizesAndSecondCalls) {
  work_space ws;
  EXPECT_FALSE(ws.allocate(0));
  EXPECT_FALSE(ws.allocate(max_work_space_words + 1));
  // A refused size leaves the object unallocated, so the next call can still succeed. Once one has
  // succeeded, a further call changes nothing.
  EXPECT_FALSE(ws.is_allocated());
  ASSERT_TRUE(ws.allocate(5'000'000));  // the default size, with the full reservation
  EXPECT_GE(ws.reserved_length(), ws.length());
  EXPECT_FALSE(ws.allocate(100));
  EXPECT_EQ(ws.length(), 5'000'000);
}

TEST(WorkSpace, UnallocatedWorkSpaceRefusesClaims) {
  work_space ws;
  int calls = 0;
  ws.on_exhausted = [&](int64_t, int64_t) { ++calls; };
  EXPECT_FALSE(ws.resize_ws_array(ws_slot{1}, 4));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ws.array(ws_slot{1}).empty());
}

TEST_F(WorkSpaceTest, WordsReadAsIntegersAndReals) {
  ws.set_real_word(10, -1.0f);
  EXPECT_EQ(ws.real_word(10), -1.0f);
  EXPECT_EQ(ws.word(10), static_cast<int32_t>(0xBF80'0000u));
  // Three words from 199,999 would pass the last word, 200,000; the range comes back empty, not
  // cut to 2 words.
  EXPECT_TRUE(ws.word_range(199'999, 3).empty());
  EXPECT_EQ(ws.word_range(199'999, 2).size(), 2u);
  int32_t value = 0;
  // In a debug build the assignment is tried in the child process, so value is still 0 here.
  EXPECT_DEBUG_DEATH(value = ws.word(200'001), "outside the work space");
  EXPECT_EQ(value, 0);  // release builds read the spare word
}

TEST_F(WorkSpaceTest, RecordViewsReadRealsByWordNumber) {
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{12}, 20));
  // The view covers the first 5 words of slot 12, which starts at word 1, so word 5 is the same in
  // the view and in the block. Word 6 belongs to the slot but not to the view.
  std::span<int32_t> record = ws.array(ws_slot{12}).subspan(0, 5);
  set_real_word(record, 5, 0.25f);
  EXPECT_EQ(real_word(record, 5), 0.25f);
  EXPECT_EQ(ws.real_word(5), 0.25f);
  EXPECT_DEBUG_DEATH(set_real_word(record, 6, 1.0f), "outside the view");
  EXPECT_EQ(ws.word(6), 0);
}

TEST_F(WorkSpaceTest, ResetForNextRunRestoresTheStartState) {
  ASSERT_TRUE(ws.claim_work_space_words(1, 200));
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{4}, 10));
  fill(4, 500);
  // Leaves a request pending, so the reset has more to undo than lengths. fill has left 501 to 510
  // in words 1 to 10, which the next array takes over and must find cleared.
  ASSERT_TRUE(ws.set_ws_array_length(ws_slot{4}, 30));
  ws.reset_for_next_run();
  EXPECT_EQ(ws.get_ws_array_length(ws_slot{4}), 0);
  EXPECT_EQ(ws.get_ws_array_capacity(ws_slot{4}), 0);
  EXPECT_EQ(ws.get_ws_array_excess(ws_slot{4}), 0);
  EXPECT_EQ(ws.slots_over_capacity(), 0);
  EXPECT_TRUE(ws.ws_layout().empty());
  EXPECT_EQ(ws.ws_used_end(), 0);
  EXPECT_EQ(ws.ws_claimed_mark(), 0);
  EXPECT_EQ(ws.ws_claimed_total(), 0);
  EXPECT_EQ(ws.length(), 200'000);
  // The next run's arrays read 0, word 1 included.
  ASSERT_TRUE(ws.resize_ws_array(ws_slot{9}, 10));
  EXPECT_EQ(ws.get_ws_array_offset(ws_slot{9}), 1);
  expect_zero(1, 10);
}

// Random operations against a model of every slot's words: after each step
// the arrays lie back to back in layout order, the node sets last, and every
// word of every capacity holds what the model says.
TEST(WorkSpace, RandomOperationsKeepContentsAndLayout) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(2'000'000));
  // length is what the array reports, excess the words still pending. words covers the whole
  // capacity, so words kept beyond the length are checked too.
  struct slot_model {
    int64_t length = 0, excess = 0;
    std::vector<int32_t> words;  // the whole capacity
  };
  std::map<int, slot_model> model;
  constexpr int slots[] = {1, 2, 5, 14, 46, 64, 94, 118, 119, 123, 150};
  // The fixed seed gives the same operations on each run, so the step number in a failure message
  // can be reached again.
  uint32_t seed = 2024;
  auto next = [&](uint32_t range) {
    seed = seed * 1'664'525u + 1'013'904'223u;
    return static_cast<int32_t>((seed >> 8) % range);
  };
  // Capacity gained: adopted from the work space, new words 0.
  auto adopt_capacity = [&](int slot) {
    // The capacity is copied from the work space, so the model need not repeat the growth rules.
    // What it predicts is that old words stay and new ones read 0.
    model[slot].words.resize(static_cast<std::size_t>(ws.get_ws_array_capacity(ws_slot{slot})), 0);
  };
  // A failed ASSERT in this lambda ends only the lambda, so the loop asks HasFatalFailure after
  // the call before it goes on.
  auto check = [&](int step, bool words_too) {
    SCOPED_TRACE(step);
    int64_t next_offset = 1;
    for (const ws_slot s : ws.ws_layout()) {
      const int slot = slot_number(s);
      const slot_model& m = model[slot];
      ASSERT_EQ(ws.get_ws_array_offset(ws_slot{slot}), next_offset) << "slot " << slot;
      ASSERT_EQ(ws.get_ws_array_capacity(ws_slot{slot}), static_cast<int32_t>(m.words.size()));
      ASSERT_EQ(ws.get_ws_array_length(ws_slot{slot}), m.length) << "slot " << slot;
      ASSERT_EQ(ws.get_ws_array_excess(ws_slot{slot}), m.excess) << "slot " << slot;
      ASSERT_EQ(ws.get_ws_array_capacity(ws_slot{slot}) % 2, 0);
      if (words_too) {
        const std::span<int32_t> stored =
            ws.word_range(next_offset, ws.get_ws_array_capacity(ws_slot{slot}));
        ASSERT_TRUE(std::equal(stored.begin(), stored.end(), m.words.begin())) << "slot " << slot;
      }
      next_offset += ws.get_ws_array_capacity(ws_slot{slot});
    }
    ASSERT_EQ(ws.ws_used_end(), next_offset - 1);
    const std::span<const ws_slot> layout = ws.ws_layout();
    // After node_set_descriptions only the other two node-set arrays may follow. If it has no
    // storage yet, the search gives the end and the loop checks nothing.
    const auto cells = std::find(layout.begin(), layout.end(), ws_slot::node_set_descriptions);
    for (auto it = cells; it != layout.end(); ++it) {
      ASSERT_TRUE(*it == ws_slot::node_set_descriptions || *it == ws_slot::node_set_headers ||
                  *it == ws_slot::node_set_cells);
    }
  };

  for (int step = 0; step < 600; ++step) {
    const int slot = slots[next(std::size(slots))];
    // std::map keeps references valid when entries are added, which the lambdas may do through
    // model[slot].
    slot_model& m = model[slot];
    // Deferred requests outnumber grows, so that several wait for one pass.
    constexpr int operations[] = {0, 0, 0, 1, 2, 3, 4, 4};
    switch (operations[next(std::size(operations))]) {
      case 0: {  // deferred, mostly beyond the capacity
        // Lengths run from 60 below the capacity to 339 above it, so most requests on an existing
        // array wait for a grow, and some shorten it or cancel a pending request.
        const int64_t length = static_cast<int64_t>(m.words.size()) + next(400) - 60;
        ASSERT_TRUE(ws.set_ws_array_length(ws_slot{slot}, length));
        if (m.words.empty()) {
          m.length = std::max<int64_t>(length, 0);
          adopt_capacity(slot);
        } else if (length <= static_cast<int64_t>(m.words.size())) {
          m.length = std::max<int64_t>(length, 0);
          m.excess = 0;
        } else {
          m.length = static_cast<int64_t>(m.words.size());
          m.excess = length - m.length;
        }
        break;
      }
      case 1:  // grant the pending requests
        ASSERT_TRUE(ws.grow_ws_arrays());
        for (auto& [s, sm] : model) {
          // The excess is added to the length the array has now. An immediate change leaves a
          // pending excess as it is, so an array cut from 10 to 4 with 15 words pending ends at
          // 19.
          sm.length += sm.excess;
          sm.excess = 0;
          adopt_capacity(s);
        }
        break;
      case 2: {  // immediate, signed
        const int64_t difference = next(300) - 100;
        ASSERT_TRUE(ws.change_ws_array_length(ws_slot{slot}, difference));
        if (!m.words.empty() || difference > 0) m.length = std::max<int64_t>(0, m.length + difference);
        adopt_capacity(slot);
        break;
      }
      case 3: {  // immediate, new length
        const int64_t length = next(300);
        ASSERT_TRUE(ws.resize_ws_array(ws_slot{slot}, length));
        if (!m.words.empty() || length > 0) m.length = length;
        adopt_capacity(slot);
        break;
      }
      default: {  // write into the array
        std::span<int32_t> a = ws.array(ws_slot{slot});
        // Steps of 1 to 5 leave gaps, and the values start at 1, so a written word cannot be
        // mistaken for a cleared one.
        for (std::size_t i = 0; i < a.size(); i += 1 + static_cast<std::size_t>(next(5))) {
          a[i] = next(1'000'000) + 1;
          m.words[i] = a[i];
        }
        break;
      }
    }
    // Offsets, lengths and capacities are compared after each step, but the words only after each
    // fifth, as that reads the arrays in full.
    check(step, step % 5 == 0);
    if (::testing::Test::HasFatalFailure()) return;
  }
  check(600, true);
  // Guards against a sequence that touched little and would pass for that reason.
  EXPECT_GT(ws.ws_layout().size(), 8u);
  EXPECT_GT(ws.ws_used_end(), 5000);
}

// The start arrays of a run as the run set-up creates them, twice.
TEST(WorkSpace, RunSetUpSequenceLeavesNodeSetsLastInEveryRun) {
  work_space ws;
  ASSERT_TRUE(ws.allocate(5'000'000));
  std::vector<int32_t> first_offsets;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ws.set_claim_limit(ws.length());
    // These slots have no storage yet, so the requests create them at once and grow_ws_arrays
    // finds nothing pending.
    ASSERT_TRUE(ws.set_ws_array_length(ws_slot{25}, 163'845));
    ASSERT_TRUE(ws.set_ws_array_length(ws_slot{7}, 155'653));
    ASSERT_TRUE(ws.set_ws_array_length(ws_slot{111}, 155'649));
    ASSERT_TRUE(ws.grow_ws_arrays());
    ASSERT_TRUE(ws.claim_work_space_words(1, 200));
    struct start_array { int slot; int64_t length; };
    // Slots 94 and 128 appear twice: length 1 creates them and length 0 empties them, which leaves
    // their 2 words of storage in the layout.
    constexpr start_array start_arrays[] = {
        {10, 3}, {11, 1}, {29, 1}, {30, 1}, {31, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 1},
        {36, 1}, {37, 1}, {20, 1}, {21, 1}, {42, 1}, {44, 1}, {45, 1}, {47, 1}, {69, 1},
        {70, 1}, {72, 1}, {73, 1}, {78, 1}, {99, 1}, {46, 1}, {65, 2}, {64, 1}, {80, 1},
        {81, 1}, {83, 1}, {84, 1}, {85, 1}, {86, 1}, {87, 1}, {88, 1}, {94, 1}, {102, 1},
        {77, 1}, {133, 100}, {137, 1}, {94, 0}, {138, 13}, {139, 13}, {140, 13}, {141, 13},
        {142, 13}, {143, 13}, {144, 13}, {145, 13}, {128, 1}, {128, 0},
    };
    for (const auto& a : start_arrays) ASSERT_TRUE(ws.resize_ws_array(ws_slot{a.slot}, a.length));
    EXPECT_EQ(ws.array(ws_slot{10})[0], 0);
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_descriptions, 1));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_descriptions, 0));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_headers, 4));
    ws.array(ws_slot::node_set_headers)[2] = -1;
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_cells, 1));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot::node_set_cells, 0));
    ASSERT_TRUE(ws.resize_ws_array(ws_slot{133}, 0));
    // Later arrays still go before the node sets.
    ASSERT_TRUE(ws.resize_ws_array(ws_slot{13}, 5));

    int32_t highest_other = 0;
    std::vector<int32_t> offsets;
    for (int slot = 1; slot <= ws_slot_count; ++slot) {
      offsets.push_back(ws.get_ws_array_offset(ws_slot{slot}));
      if (slot == slot_number(ws_slot::node_set_descriptions) || slot == slot_number(ws_slot::node_set_headers) || slot == slot_number(ws_slot::node_set_cells)) {
        continue;
      }
      // A slot without storage answers 1, which cannot raise the maximum above the offset of a
      // real array.
      highest_other = std::max(highest_other, ws.get_ws_array_offset(ws_slot{slot}));
    }
    EXPECT_GT(ws.get_ws_array_offset(ws_slot::node_set_descriptions), highest_other);
    EXPECT_GT(ws.get_ws_array_offset(ws_slot::node_set_headers), ws.get_ws_array_offset(ws_slot::node_set_descriptions));
    EXPECT_GT(ws.get_ws_array_offset(ws_slot::node_set_cells), ws.get_ws_array_offset(ws_slot::node_set_headers));
    const std::span<const int32_t> headers = ws.array(ws_slot::node_set_headers);
    EXPECT_EQ(std::vector<int32_t>(headers.begin(), headers.end()),
              (std::vector<int32_t>{0, 0, -1, 0}));
    EXPECT_EQ(ws.get_ws_array_length(ws_slot{25}), 163'845);
    if (run == 1) {
      first_offsets = offsets;
    } else {
      EXPECT_EQ(offsets, first_offsets);
    }
    ws.array(ws_slot{10})[0] = 99;  // left behind for the next run to clear
    ws.reset_for_next_run();
  }
}

TEST_F(WorkSpaceTest, PartTablesGrowGeometricallyAndKeepTheArraysBehind) {
  constexpr ws_slot part_table{29}, part_extents{30}, behind{40};
  ASSERT_TRUE(ws.resize_ws_array(part_table, 31));
  ASSERT_TRUE(ws.resize_ws_array(part_extents, 25));
  ASSERT_TRUE(ws.resize_ws_array(behind, 5'000));
  fill(40, 700);
  int moves = 0;
  int32_t offset = ws.get_ws_array_offset(behind);
  // Adding one record at a time is the costly pattern: 999 steps, each asking for 31 and 25 words
  // more. If the tables grew only by what is asked, slot 40 with its 5,000 words would move at
  // nearly each step; growth in proportion to the size keeps the moves few.
  for (int64_t parts = 2; parts <= 1'000; ++parts) {
    ASSERT_TRUE(ws.set_ws_array_length(part_table, 31 * parts));
    ASSERT_TRUE(ws.set_ws_array_length(part_extents, 25 * parts));
    ASSERT_TRUE(ws.grow_ws_arrays());
    ASSERT_EQ(ws.get_ws_array_length(part_table), 31 * parts);
    ASSERT_EQ(ws.get_ws_array_length(part_extents), 25 * parts);
    if (ws.get_ws_array_offset(behind) != offset) ++moves;
    offset = ws.get_ws_array_offset(behind);
  }
  EXPECT_LE(moves, 22);  // each table doubles about ten times from 1 to 1,000 records
  EXPECT_GE(ws.get_ws_array_capacity(part_table), 31 * 1'000);
  expect_filled(40, 700, 5'000);
  // The words a table gains read 0.
  const std::span<const int32_t> table = std::as_const(ws).array(part_table);
  EXPECT_TRUE(std::all_of(table.begin() + 31, table.end(), [](int32_t w) { return w == 0; }));
}

}  // namespace
}  // namespace hf::run
