// Named work arrays: first fit, growth by copying, freeing with joins.
#include "io/tasclib/work_arrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::io::tasclib {
namespace {

TEST(WorkArrays, AllocatesFirstFitAndJoinsFreedBlocks) {
  work_array_directory d;
  // No room for reals and 100 words for integers. Type -2 draws on the integer room and type 101
  // on the real room, so X fails although 100 words are free.
  reset_work_arrays(d, 0, 100);
  int32_t pos = 0;
  EXPECT_EQ(allocate_work_array(d, pos, {0, 1, 1, 1, 1}, "A", -2), empty_extent);
  EXPECT_EQ(allocate_work_array(d, pos, {4, 1, 1, 1, 1}, "X", 101), no_real_room);
  int32_t a = 0, b = 0, c = 0;
  ASSERT_EQ(allocate_work_array(d, a, {10, 1, 1, 1, 1}, "A", -2), 0);
  ASSERT_EQ(allocate_work_array(d, b, {20, 1, 1, 1, 1}, "B", -2), 0);
  ASSERT_EQ(allocate_work_array(d, c, {30, 1, 1, 1, 1}, "C", -2), 0);
  // Positions count from 1, and each array starts right behind the one before: 1, 1 + 10 = 11, 11
  // + 20 = 31.
  EXPECT_EQ(std::vector<int32_t>({a, b, c}), std::vector<int32_t>({1, 11, 31}));
  // Asking again for an existing name with the same extents returns its position instead of taking
  // a second block.
  ASSERT_EQ(allocate_work_array(d, pos, {10, 1, 1, 1, 1}, "A", -2), 0);
  EXPECT_EQ(pos, 1);
  ASSERT_EQ(free_work_array(d, "B", 0), 0);
  ASSERT_EQ(free_work_array(d, "A", 0), 0);
  // D needs 30 words, which the freed blocks of 10 and 20 supply only once joined. Without the
  // join it would land in the free tail at 61.
  ASSERT_EQ(allocate_work_array(d, pos, {30, 1, 1, 1, 1}, "D", -2), 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(free_work_array(d, "B", 0), 1);
}

TEST(WorkArrays, GrowthKeepsEveryElementAtItsIndex) {
  work_array_directory d;
  reset_work_arrays(d, 0, 100);
  std::vector<int32_t> iw(100, 0);
  int32_t pos = 0;
  ASSERT_EQ(allocate_work_array(d, pos, {3, 4, 1, 1, 1}, "M", -2), 0);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) iw[static_cast<std::size_t>(pos - 1 + i + 3 * j)] = 10 * i + j;
  // The first extent sets the column stride, so a plain copy of the words would misplace them.
  // Element (2, 1), value 21, moves from offset 2 + 3 = 5 to 2 + 5 = 7.
  ASSERT_EQ(grow_work_array(d, pos, {5, 4, 1, 1, 1}, "M", -2, {{}, iw}), 0);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(iw[static_cast<std::size_t>(pos - 1 + i + 5 * j)], 10 * i + j);
  EXPECT_EQ(find_work_array(d, "M")->extents[0], 5);
  EXPECT_EQ(find_work_array(d, "_GALLOC_TMP"), nullptr);
  // A growth that doesn't fit must leave the old array registered with its old extents.
  EXPECT_EQ(grow_work_array(d, pos, {500, 1, 1, 1, 1}, "M", -2, {{}, iw}), no_integer_room);
  EXPECT_EQ(find_work_array(d, "M")->extents[0], 5);
}

// The directory is a fixed table: once its entries are used up an
// allocation that must split a block is refused, never written past.
TEST(WorkArrays, FullDirectoryRefusesASplit) {
  work_array_directory d;
  // Far more words than the one-word arrays use, so the loop ends for lack of entries and not for
  // lack of room.
  reset_work_arrays(d, 0, 10'000);
  int32_t pos = 0, status = 0;
  int n = 0;
  while ((status = allocate_work_array(d, pos, {1, 1, 1, 1, 1}, "A" + std::to_string(n), -2)) == 0) ++n;
  EXPECT_EQ(status, directory_full);
  EXPECT_EQ(n, max_work_arrays - 3);
}

}  // namespace
}  // namespace hf::io::tasclib
