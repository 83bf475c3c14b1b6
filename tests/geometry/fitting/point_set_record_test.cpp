// The point-set record's resize in place and the pick buffer's pure
// operations: counts, fields, the flush into ws_slot::point_sets, corners and
// split.
#include "geometry/fitting/point_set_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/fitting/pick_buffer.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {
namespace {

// A record of n points with a tail, in a vector long enough for capacity
// points: point i at (i, 10 i, 100 i).
struct record_fixture {
  std::vector<int32_t> words;
  // Builds a new view on every call, so a test asks again after a resize instead of relying on a
  // view made before it.
  point_set_record rec() { return point_set_record{words}; }
  record_fixture(int32_t n, int32_t capacity, std::vector<int32_t> tail) {
    // The vector is sized for capacity points from the start, because the resize works in place
    // and cannot lengthen it. The fill with -1 leaves no zero word by chance, so a word that has
    // to be cleared shows up if it is not.
    words.assign(static_cast<size_t>(point_set_words(capacity) + static_cast<int64_t>(tail.size())), -1);
    // The two header words, tail length and point count, must be set before rec() is used, since
    // the start of the bit arrays and of the tail follow from them.
    words[0] = static_cast<int32_t>(tail.size());
    words[1] = n;
    point_set_record r = rec();
    for (int32_t i = 1; i <= n; ++i) {
      r.set_coordinate(0, i, static_cast<float>(i));
      r.set_coordinate(1, i, 10.0f * static_cast<float>(i));
      r.set_coordinate(2, i, 100.0f * static_cast<float>(i));
    }
    // The bit arrays start as stale ones: every bit set, also beyond n.
    for (int64_t k = r.bit_array_start(1); k < r.tail_start(); ++k) words[static_cast<size_t>(k)] = -1;
    // The tail goes right behind a record of n points, not of capacity points, so growing has to
    // move it out of the way first.
    std::copy(tail.begin(), tail.end(), words.begin() + r.tail_start());
  }
  void expect_points(int32_t n) {
    point_set_record r = rec();
    for (int32_t i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(r.coordinate(0, i), static_cast<float>(i));
      EXPECT_EQ(r.coordinate(1, i), 10.0f * static_cast<float>(i));
      EXPECT_EQ(r.coordinate(2, i), 100.0f * static_cast<float>(i));
    }
  }
  std::vector<int32_t> tail() {
    point_set_record r = rec();
    return {words.begin() + r.tail_start(), words.begin() + r.tail_start() + r.tail_length()};
  }
};

// Start count n and change m. The growing test goes from n to n + m, the shrinking test back from
// n + m to n.
struct grow_case {
  int32_t n, m;
};
// The pairs sit around the 32 bits of a word: growth from empty, 32 to 33 just over a word's end,
// 30 to 40 across it, 1 to 65 over more than one word, and 33 to 64 up to the exact end of a word.
constexpr grow_case grow_cases[] = {{0, 5}, {32, 1}, {30, 10}, {1, 64}, {33, 31}};

TEST(PointSetRecord, GrowKeepsPointsAndBitsAndClearsTheRest) {
  for (const auto& c : grow_cases) {
    SCOPED_TRACE(testing::Message() << c.n << " + " << c.m);
    record_fixture f(c.n, c.n + c.m, {7, 8, 9});
    resize_point_set(f.rec(), c.m);
    point_set_record r = f.rec();
    ASSERT_EQ(r.point_count(), c.n + c.m);
    f.expect_points(c.n);
    for (int32_t a = 1; a <= 6; ++a) {
      // The old points had all bits set and keep them; the added ones must read clear. For 30 +
      // 10, bits 31 and 32 share a word with old points and were stale ones, so clearing only the
      // added words would not pass.
      for (int32_t i = 1; i <= c.n + c.m; ++i) EXPECT_EQ(r.bit(a, i), i <= c.n) << "array " << a << " point " << i;
      // The unused bits of the last word are clear too.
      const auto bits = r.bit_array(a);
      const int64_t used = c.n + c.m, all = 32 * static_cast<int64_t>(bits.size());
      for (int64_t i = used + 1; i <= all; ++i) EXPECT_FALSE(r.bit(a, i)) << "array " << a << " bit " << i;
    }
    EXPECT_EQ(f.tail(), (std::vector<int32_t>{7, 8, 9}));
  }
}

TEST(PointSetRecord, ShrinkKeepsTheFirstPointsAndTheTail) {
  for (const auto& c : grow_cases) {
    // Here n is the larger count before the resize: the pair {1, 64} starts with 65 points and
    // ends with 1.
    const int32_t n = c.n + c.m, m = c.m;
    SCOPED_TRACE(testing::Message() << n << " - " << m);
    record_fixture f(n, n, {4, 5});
    point_set_record r0 = f.rec();
    // The pattern depends on the array number, so bits taken from a neighbouring array are
    // noticed: array 1 has points 2, 5, 8 set, array 2 has points 1, 4, 7.
    for (int32_t a = 1; a <= 6; ++a)
      for (int32_t i = 1; i <= n; ++i) r0.set_bit(a, i, (i + a) % 3 == 0);
    resize_point_set(f.rec(), -m);
    point_set_record r = f.rec();
    ASSERT_EQ(r.point_count(), n - m);
    f.expect_points(n - m);
    for (int32_t a = 1; a <= 6; ++a)
      for (int32_t i = 1; i <= n - m; ++i) EXPECT_EQ(r.bit(a, i), (i + a) % 3 == 0) << "array " << a << " point " << i;
    EXPECT_EQ(f.tail(), (std::vector<int32_t>{4, 5}));
  }
}

TEST(PointSetRecord, ResizeRefusesAShortSlotAndStopsAtEmpty) {
  record_fixture f(3, 3, {});
  resize_point_set(f.rec(), 1);  // no room for a fourth point: nothing changes
  EXPECT_EQ(f.rec().point_count(), 3);
  // Removing more points than there are stops at zero: 3 - 10 leaves 0, not -7.
  resize_point_set(f.rec(), -10);
  EXPECT_EQ(f.rec().point_count(), 0);
}

pick_buffer buffer_with(std::initializer_list<std::array<int32_t, 5>> picks) {  // in_surface, b1..b4
  pick_buffer b;
  for (const auto& p : picks) {
    // The count is raised first, so i is the 1-based pick number that set_bit takes, while the
    // coordinate arrays are indexed from 0. Pick 2 gets x = 0.52 and y = -1.48.
    const int32_t i = ++b.pick_count;
    b.x[static_cast<size_t>(i - 1)] = 0.26f * static_cast<float>(i);
    b.y[static_cast<size_t>(i - 1)] = -0.74f * static_cast<float>(i);
    b.z[static_cast<size_t>(i - 1)] = 1.0f;
    b.set_bit(point_bits::in_surface, i, p[0] != 0);
    for (int32_t k = 0; k < 4; ++k) b.set_bit(point_bits::on_boundary_1 + k, i, p[static_cast<size_t>(k + 1)] != 0);
  }
  return b;
}

TEST(PickBuffer, CountsFieldsAndDrops) {
  // Pick 1 lies in the surface and on boundary 2, pick 2 in the surface and on boundaries 1 and 2,
  // pick 3 on nothing. Pick 3 therefore counts only under -1, which takes every pick; 0 counts the
  // surface picks.
  pick_buffer b = buffer_with({{1, 0, 1, 0, 0}, {1, 1, 1, 0, 0}, {0, 0, 0, 0, 0}});
  EXPECT_EQ(count_picks(b, -1), 3);
  EXPECT_EQ(count_picks(b, 0), 2);
  EXPECT_EQ(count_picks(b, 2), 2);
  EXPECT_EQ(count_picks(b, 1), 1);
  EXPECT_EQ(count_picks(b, 4), 0);
  EXPECT_EQ(pick_field(b, 2, "x"), 0.52f);
  // The digit names are not boundary numbers: pick 2 is off boundary 3, yet field "3" reads 1.
  EXPECT_EQ(pick_field(b, 2, "3"), 1.0f);
  EXPECT_EQ(pick_field(b, 3, "1"), 0.0f);
  EXPECT_EQ(pick_field(b, 4, "x"), 0.0f);  // beyond pick_count
  // An unknown name or a digit past the last bit array gives 0, the same as a clear bit, so the
  // caller cannot tell them apart.
  EXPECT_EQ(pick_field(b, 1, "q"), 0.0f);
  EXPECT_EQ(pick_field(b, 1, "7"), 0.0f);
  // After the snapshot of object 2, field "2" is set for pick 1, which lies on boundary 2, and
  // clear for pick 3, which does not.
  snapshot_pick_object(b, 2);
  EXPECT_EQ(pick_field(b, 1, "2"), 1.0f);
  EXPECT_EQ(pick_field(b, 3, "2"), 0.0f);
  drop_last_picks(b, 0);
  EXPECT_EQ(b.pick_count, 3);
  drop_last_picks(b, 2);
  EXPECT_EQ(b.pick_count, 1);
  // Dropping 5 of the one remaining pick empties the buffer; the count does not go negative.
  drop_last_picks(b, 5);
  EXPECT_EQ(b.pick_count, 0);
}

TEST(PickBuffer, FlushAppendsPicksWithTheirBitsAfterTheSet) {
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(100'000));
  pick_buffer empty;
  ASSERT_TRUE(flush_picks_to_set(empty, ws));  // nothing to do, the slot stays as it is
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::point_sets), 0);

  // The first round creates the record in an empty slot, the second appends to it, so the picks of
  // round two become points 3 and 4.
  for (int32_t round = 0; round < 2; ++round) {
    pick_buffer b = buffer_with({{1, 1, 0, 0, 1}, {0, 0, 1, 0, 0}});
    ASSERT_TRUE(flush_picks_to_set(b, ws));
    EXPECT_EQ(b.pick_count, 0);
  }
  // The view is taken after the last flush, because each flush lengthens the slot and an earlier
  // view would still have the old extent.
  point_set_record r{ws.array(run::ws_slot::point_sets)};
  ASSERT_EQ(r.point_count(), 4);
  EXPECT_EQ(r.tail_length(), 0);
  for (int32_t i : {1, 3}) {
    EXPECT_EQ(r.coordinate(0, i), 0.26f);
    EXPECT_TRUE(r.bit(point_bits::in_surface, i));
    EXPECT_TRUE(r.bit(point_bits::on_boundary_1, i));
    EXPECT_TRUE(r.bit(point_bits::on_boundary_1 + 3, i));
    EXPECT_FALSE(r.bit(point_bits::on_boundary_1 + 1, i));
  }
  EXPECT_EQ(r.coordinate(1, 4), -1.48f);
  EXPECT_FALSE(r.bit(point_bits::in_surface, 4));
  EXPECT_TRUE(r.bit(point_bits::on_boundary_1 + 1, 4));
}

struct corner_case {
  const char* name;
  std::vector<std::array<int32_t, 5>> picks;
  // 0 if all is well, the number of a corner that is picked twice, or 5 for a pick on all four
  // boundaries. Corner 2 is where boundaries 1 and 2 meet, corner 1 where 4 and 1 meet.
  int32_t status;
  // Surface picks on boundaries 1 to 4, then those on no boundary. The pick that causes an error
  // is not counted: with corner 2 picked twice, boundaries 1 and 2 each stay at 1.
  std::array<int32_t, 5> counts;
};

TEST(PickBuffer, CornerCheck) {
  const corner_case cases[] = {
      {"corner 2 once", {{1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}}, 0, {1, 1, 0, 0, 1}},
      {"corner 2 twice", {{1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}}, 2, {1, 1, 0, 0, 0}},
      {"corner 1 is boundaries 4 and 1", {{1, 1, 0, 0, 1}, {1, 1, 0, 0, 1}}, 1, {1, 0, 0, 1, 0}},
      {"three boundaries", {{1, 1, 1, 1, 0}}, 0, {1, 1, 1, 0, 0}},
      {"four boundaries", {{1, 1, 1, 1, 1}}, 5, {0, 0, 0, 0, 0}},
      {"outside the surface", {{0, 1, 1, 0, 0}, {0, 1, 1, 0, 0}}, 0, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pick_buffer b;
    for (const auto& p : c.picks) {
      // Each pick is made alone and only its bits are copied over, so the cases differ in flags
      // and not in coordinates.
      pick_buffer one = buffer_with({p});
      const int32_t i = ++b.pick_count;
      for (int32_t a = 1; a <= 6; ++a) b.set_bit(a, i, one.bit(a, 1));
    }
    std::array<int32_t, 5> counts{};
    std::array<int32_t, 4> corners{};
    // Starts at a value no case expects, so a 0 must come from the check itself.
    int32_t status = -1;
    check_pick_corners(b, counts, corners, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(counts, c.counts);
  }
}

TEST(PickBuffer, SplitLeavesCornersOutAndSnaps) {
  // Pick 2 is a corner and pick 4 is outside the surface, so neither reaches a list. Lists 0 to 3
  // belong to boundaries 1 to 4 and list 4 to the surface picks on no boundary.
  pick_buffer b = buffer_with({{1, 0, 1, 0, 0}, {1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 0, 0, 1}});
  std::array<std::vector<float>, 5> lists;
  lists[0] = {9.0f};  // stale content is dropped
  split_picks_by_boundary(b, 0.5f, lists);
  EXPECT_TRUE(lists[0].empty());
  // Coordinates go to the nearest multiple of 0.5: 0.26 is 0.52 steps and becomes 0.5, -0.74 is
  // -1.48 steps and becomes -0.5.
  EXPECT_EQ(lists[1], (std::vector<float>{0.5f, -0.5f, 1.0f}));   // pick 1 (0.26, -0.74)
  EXPECT_TRUE(lists[2].empty());
  EXPECT_EQ(lists[3], (std::vector<float>{1.5f, -3.5f, 1.0f}));   // pick 5 (1.3, -3.7)
  EXPECT_EQ(lists[4], (std::vector<float>{1.0f, -2.0f, 1.0f}));   // pick 3 (0.78, -2.22)
}

}  // namespace
}  // namespace hf::geometry
