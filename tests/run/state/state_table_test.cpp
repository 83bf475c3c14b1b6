/*
 * Checks a table of 32-bit words numbered from 1 to 31: which words a run's set-up resets, and
 * that a name and its number reach one word. Reals are kept in the same words as raw bits. Numbers
 * outside the table read as 0 and write nothing.
 */
#include "run/state/state_table.h"

#include <gtest/gtest.h>

#include <bit>

namespace hf::run {
namespace {

TEST(StateTable, RunSetUpSetsItsWordsAndKeepsTheOthers) {
  state_table state;
  for (int k = 1; k <= state_word_count; ++k) EXPECT_EQ(state.get_state_word(k), 0);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    // The fill of 101 to 131 differs from each reset value, so a kept word shows: word 11 must
    // still read 111.
    for (int k = 1; k <= state_word_count; ++k) state.set_state_word(k, 100 + k);
    state.set_up_for_run();
    struct word_case { int k; int32_t value; };  // value -1: kept from before
    constexpr word_case cases[] = {
        {1, 0},  {2, 0},  {3, 0},  {4, 1},  {5, 2},  {6, 3},  {7, 0},  {8, 0},
        {9, 0},  {10, 0}, {11, -1}, {12, 0}, {13, -1}, {14, 0}, {15, -1}, {16, 0},
        {17, -1}, {18, -1}, {19, -1}, {20, -1}, {21, -1}, {22, -1}, {23, 1'000'000},
        {24, 0}, {25, -1}, {26, -1}, {27, -1}, {28, -1}, {29, -1}, {30, 0}, {31, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.k);
      EXPECT_EQ(state.get_state_word(c.k), c.value == -1 ? 100 + c.k : c.value);
    }
  }
}

TEST(StateTable, NamedAndNumberedAccessReachTheSameWord) {
  state_table state;
  state.set_state_word(state_word::solver_code, 8);
  EXPECT_EQ(state.get_state_word(17), 8);
  state.set_state_word(16, 3);
  EXPECT_EQ(state.get_state_word(state_word::parts_started), 3);
  state.set_state_real(state_word::projected_y, -2.5f);
  EXPECT_EQ(state.get_state_real(27), -2.5f);
  EXPECT_EQ(state.get_state_word(27), std::bit_cast<int32_t>(-2.5f));
}

TEST(StateTable, NumbersOutsideTheTableAreRefused) {
  state_table state;
  state.set_state_word(31, 7);
  for (int k : {0, 32, -1}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(state.get_state_word(k), 0);
    // A debug build must die here with this message. With NDEBUG the call is simply run, and the
    // reads below show that words 31 and 1 kept 7 and 0.
    EXPECT_DEBUG_DEATH(state.set_state_word(k, 5), "outside 1 to 31");
  }
  EXPECT_EQ(state.get_state_word(31), 7);
  EXPECT_EQ(state.get_state_word(1), 0);
}

}  // namespace
}  // namespace hf::run
