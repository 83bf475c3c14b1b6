// The data areas of a picture window: re-creating one area at a new length
// (larger, smaller, released) keeps the others' words and places; the area
// itself reads 0; an area out of range is refused.
#include "ui/windows/window_data_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace hf::ui {
namespace {

class WindowDataAreas : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ws_.allocate(400'000, 1'000'000)); }
  window_data_context at(int32_t w) { return {slots_, ws_, w}; }
  run::work_space ws_;
  window_data_slots slots_;
};

TEST_F(WindowDataAreas, RecreatingOneAreaKeepsTheOthers) {
  window_data_context c = at(2);
  reserve_window_data(c, 1, 6, 1);
  reserve_window_data(c, 2, 4, 1);
  reserve_window_data(c, 3, 10, 1);
  for (int32_t n = 1; n <= 3; ++n) {
    std::span<int32_t> w = window_data_words(c, n, 1);
    std::iota(w.begin(), w.end(), 100 * n);
  }
  struct row {
    const char* what;
    int32_t length, expected;
  };
  const row rows[] = {{"grown, rounded up to even", 9, 10}, {"shrunk", 2, 2}, {"released", 0, 0}, {"again", 5, 6}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(restore_window_data(c, 2, r.length, 1));
    EXPECT_EQ(select_window_data(c, 2, 1), r.expected);
    EXPECT_EQ(save_window_data(c, 3, 1), save_window_data(c, 1, 1) + 6 + r.expected);
    const std::span<int32_t> one = window_data_words(c, 1, 1), two = window_data_words(c, 2, 1),
                             three = window_data_words(c, 3, 1);
    ASSERT_EQ(one.size(), 6u);
    ASSERT_EQ(three.size(), 10u);
    EXPECT_EQ(one[5], 105);
    EXPECT_EQ(three[0], 300);
    EXPECT_EQ(three[9], 309);
    for (int32_t v : two) EXPECT_EQ(v, 0);
  }
  // The positions are work-space offsets: the words at them are the area's.
  EXPECT_EQ(ws_.word_range(save_window_data(c, 3, 1), 1)[0], 300);
}

TEST_F(WindowDataAreas, GrowingPastTheCapacityMovesTheArraysBehind) {
  // An array behind the window's slot, and stale words in the slot's spare
  // capacity: area 2 grows from them and past the capacity, and reads 0.
  window_data_context c = at(1);
  reserve_window_data(c, 1, 4, 1);
  reserve_window_data(c, 2, 8, 1);
  reserve_window_data(c, 3, 6, 1);
  ASSERT_TRUE(ws_.resize_ws_array(run::ws_slot::part_x, 5));
  std::iota(ws_.array(run::ws_slot::part_x).begin(), ws_.array(run::ws_slot::part_x).end(), 50);
  for (int32_t n = 1; n <= 3; ++n) {
    std::span<int32_t> w = window_data_words(c, n, 1);
    std::iota(w.begin(), w.end(), 100 * n);
  }
  struct row {
    const char* what;
    int32_t length;
  };
  const row rows[] = {{"shrunk", 2}, {"within the capacity", 8}, {"past it", 3000}, {"shrunk again", 10}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(restore_window_data(c, 2, r.length, 1));
    const std::span<int32_t> one = window_data_words(c, 1, 1), two = window_data_words(c, 2, 1),
                             three = window_data_words(c, 3, 1);
    ASSERT_EQ(two.size(), static_cast<std::size_t>(r.length + r.length % 2));
    ASSERT_EQ(three.size(), 6u);
    EXPECT_EQ(one[0], 100);
    EXPECT_EQ(one[3], 103);
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(three[static_cast<std::size_t>(k)], 300 + k);
    EXPECT_EQ(std::count(two.begin(), two.end(), 0), std::ssize(two));
    const std::span<const int32_t> x = ws_.array(run::ws_slot::part_x);
    ASSERT_EQ(x.size(), 5u);
    EXPECT_EQ(x[0], 50);
    EXPECT_EQ(x[4], 54);
  }
}

TEST_F(WindowDataAreas, OutOfRangeIsRefused) {
  window_data_context c = at(1);
  EXPECT_FALSE(restore_window_data(c, 4, 10, 1));
  EXPECT_FALSE(restore_window_data(c, 1, 10, 3));
  EXPECT_FALSE(restore_window_data(c, 1, std::numeric_limits<int32_t>::max(), 1));
  EXPECT_EQ(select_window_data(c, 0, 1), 0);
  EXPECT_TRUE(window_data_words(c, 2, 1).empty());
  // A window that never had data: the area is created.
  ASSERT_TRUE(restore_window_data(c, 2, 3, 1));
  EXPECT_EQ(select_window_data(c, 2, 1), 4);
  EXPECT_EQ(window_data_words(c, 2, 1).size(), 4u);
}

}  // namespace
}  // namespace hf::ui
