/*
 * Checks how picture windows keep integer data in work-space arrays, one array per window, split
 * into consecutive areas. A request only records the wanted length; growing the work space then
 * gives the array its new size, and the first offset query sets the areas out. Contexts made for
 * different windows share one set of records and one work space, so a test can change data through
 * a context and inspect the records directly.
 */
#include "ui/windows/window_data_slots.h"

#include <gtest/gtest.h>

namespace hf::ui {
namespace {

class WindowData : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ws_.allocate(400'000, 1'000'000)); }
  window_data_context at(int32_t w) { return {slots_, ws_, w}; }
  std::span<int32_t> array(int32_t w) { return ws_.array(static_cast<run::ws_slot>(window_data_slot_of(w))); }
  run::work_space ws_;
  window_data_slots slots_;
};

// The slot is 138 + window - 1, so window 3 gets 140; window 0 is served as window 1.
TEST_F(WindowData, SlotsFollowTheWindowNumber) {
  EXPECT_EQ(window_data_slot_of(0), 138);
  EXPECT_EQ(window_data_slot_of(1), 138);
  EXPECT_EQ(window_data_slot_of(8), 145);
  EXPECT_EQ(current_window_data_slot(at(0)), 138);
  EXPECT_EQ(current_window_data_slot(at(3)), 140);
}

TEST_F(WindowData, ALazyRequestIsLaidOutAtTheFirstAccess) {
  window_data_context c = at(1);
  // The odd length 7 is rounded up to 8, and the size stays 0 while the layout is pending.
  request_window_data(c, 2, 7, 1);
  const window_data_record& r = slots_.records[0][0];
  EXPECT_EQ(r.state, data_relayout_pending);
  EXPECT_EQ(r.size[1], 0);
  EXPECT_EQ(r.request[1], 8);
  ASSERT_TRUE(ws_.grow_ws_arrays());
  EXPECT_EQ(array(1).size(), 8u);
  const int32_t base = ws_.get_ws_array_offset(static_cast<run::ws_slot>(138));
  EXPECT_EQ(window_data_offset(c, 2, 1), base);
  EXPECT_EQ(r.state, data_laid_out);
  EXPECT_EQ(window_data_capacity(c, 2, 1), 8);
  for (int32_t v : array(1)) EXPECT_EQ(v, 0);
  // A request within the size changes nothing.
  request_window_data(c, 2, 6, 1);
  EXPECT_EQ(r.state, data_laid_out);
  EXPECT_EQ(r.request[1], 0);
}

TEST_F(WindowData, GrowingTheMiddlePartMovesTheLastOneUp) {
  window_data_context c = at(2);
  reserve_window_data(c, 1, 10, 1);
  reserve_window_data(c, 2, 4, 1);
  reserve_window_data(c, 3, 6, 1);
  std::span<int32_t> a = array(2);
  ASSERT_EQ(a.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) a[i] = static_cast<int32_t>(i + 1);
  // Area 2 grows from 4 to 14 words, so area 3 must shift from offset 14 to 24: its first word,
  // 15, has to turn up at index 24.
  request_window_data(c, 2, 14, 1);
  ASSERT_TRUE(ws_.grow_ws_arrays());
  const int32_t base = ws_.get_ws_array_offset(static_cast<run::ws_slot>(139));
  EXPECT_EQ(window_data_offset(c, 1, 1) - base, 0);
  EXPECT_EQ(window_data_offset(c, 2, 1) - base, 10);
  EXPECT_EQ(window_data_offset(c, 3, 1) - base, 24);
  // The earlier span still has length 20, so it is fetched again after the growth.
  a = array(2);
  ASSERT_EQ(a.size(), 30u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(a[i], static_cast<int32_t>(i + 1)) << i;  // parts 1 and 2 kept
  for (std::size_t i = 14; i < 24; ++i) EXPECT_EQ(a[i], 0) << i;                          // part 2's new tail
  for (std::size_t i = 24; i < 30; ++i) EXPECT_EQ(a[i], static_cast<int32_t>(i - 10 + 1)) << i;  // part 3 moved
}

TEST_F(WindowData, BalancingAndCopying) {
  picture_windows pw;
  pw.records[1].window_id = 11;
  pw.records[2].window_id = 12;
  window_data_context w1 = at(1), w2 = at(2);
  reserve_window_data(w1, 3, 6, 1);
  reserve_window_data(w2, 3, 12, 1);
  balance_window_data(w1, pw, 3, 100);
  // Window 2 has the longer area 3, so window 1 is asked to match it (6 to 12) and window 2 gets
  // no request.
  EXPECT_EQ(slots_.records[0][0].request[2], 12);
  EXPECT_EQ(slots_.records[0][1].request[2], 0);
  EXPECT_EQ(window_data_capacity(w1, 3, 1), 12);
  EXPECT_EQ(window_data_capacity(w1, 1, 1), 100);
  EXPECT_EQ(window_data_capacity(w2, 3, 1), 12);
  // Outside the part phase nothing is balanced.
  pw.records[3].window_id = 13;
  balance_window_data(w1, pw, 4, 100);
  // The second index is the window number less one, so this is window 3's record.
  EXPECT_EQ(slots_.records[0][2].state, 0);

  // Copying window 0 does nothing; a window's array is copied whole.
  window_data_context w3 = at(3);
  copy_window_data(w3, 0, 3);
  EXPECT_TRUE(array(3).empty());
  array(1)[0] = 77;
  copy_window_data(w3, 1, 3);
  ASSERT_EQ(array(3).size(), array(1).size());
  EXPECT_EQ(array(3)[0], 77);
  // The merge phase reserves the picture work length in group 2.
  copy_window_data(w3, 1, 4, 500);
  EXPECT_EQ(picture_data_capacity(w3), 500);
}

}  // namespace
}  // namespace hf::ui
