/*
 * Checks how 1-, 2- and 4-bit fields sit in 32-bit words, the mask tables, and the code that packs
 * six three-bit values into one integer. One table of cases drives the field test through two
 * helpers that pick the accessor by width: a field is written into zero words, read back, then
 * cleared in all-ones words. Separate tests cover values too wide for their field and field
 * numbers outside the array.
 */
#include "run/utilities/bit_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace hf::run {
namespace {

// A braced int32_t initializer rejects an unsigned constant above INT32_MAX as narrowing, so words
// with the top bit set need this cast.
constexpr int32_t w(uint32_t bits) { return static_cast<int32_t>(bits); }

struct field_case {
  int width;
  int64_t n;
  int32_t value;
  std::array<int32_t, 2> words;  // the words after setting field n in zero words
};
constexpr field_case field_cases[] = {
    {1, 0, 1, {w(0x8000'0000u), 0}},  // the top bit of word 1
    {1, 31, 1, {1, 0}},               // the bottom bit of word 1
    {1, 32, 1, {0, w(0x8000'0000u)}}, // the top bit of word 2
    {1, 33, 5, {0, 0x4000'0000}},     // any non-zero flag sets the bit
    {2, 0, 2, {w(0x8000'0000u), 0}},
    {2, 15, 3, {3, 0}},
    {2, 17, 3, {0, 0x3000'0000}},     // bits 28-29 of word 2
    {4, 0, 9, {w(0x9000'0000u), 0}},
    {4, 7, 15, {15, 0}},
    {4, 8, 10, {0, w(0xA000'0000u)}},
    {4, 13, 6, {0, 0x0000'0600}},
};

void set_field(int width, std::span<int32_t> words, int64_t n, int32_t value) {
  if (width == 1) set_packed_bit(words, n, value);
  if (width == 2) set_packed_2bit(words, n, value);
  if (width == 4) set_packed_4bit(words, n, value);
}
int32_t get_field(int width, std::span<const int32_t> words, int64_t n) {
  if (width == 1) return get_packed_bit(words, n);
  if (width == 2) return get_packed_2bit(words, n);
  return get_packed_4bit(words, n);
}

TEST(PackedFields, FillEachWordFromItsMostSignificantEnd) {
  for (const auto& c : field_cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "-bit field " << c.n);
    std::array<int32_t, 2> words{};
    set_field(c.width, words, c.n, c.value);
    EXPECT_EQ(words, c.words);
    // A 1-bit field keeps just whether the value was non-zero: the case that writes 5 reads back
    // 1.
    const int32_t stored = c.width == 1 ? 1 : c.value;
    EXPECT_EQ(get_field(c.width, words, c.n), stored);

    // Clearing the field in all-ones words clears exactly those bits.
    std::array<int32_t, 2> ones{-1, -1};
    set_field(c.width, ones, c.n, 0);
    for (std::size_t i = 0; i < 2; ++i) {
      // The mask covers the whole field, not just the bits set in the expected word. For width 4
      // and n = 13 the shift is 4 * (8 - 1 - 5) = 8 and the mask 0xF00, though the value 6 gives
      // 0x600. A zero expected word marks the word without the field, so a new case must store a
      // non-zero value.
      const uint32_t mask = static_cast<uint32_t>(c.words[i]) == 0 ? 0u : [&] {
        const unsigned width = static_cast<unsigned>(c.width);
        const unsigned shift = static_cast<unsigned>(width * ((32 / width) - 1 - c.n % (32 / width)));
        return ((1u << width) - 1) << shift;
      }();
      EXPECT_EQ(static_cast<uint32_t>(ones[i]), ~mask) << "word " << i + 1;
    }
  }
}

TEST(PackedFields, ValuesOutOfRangeDoNotSpillIntoNeighbours) {
  std::array<int32_t, 1> words{};
  // Only the low two bits of 7 fit, so 3 lands in bits 28-29.
  set_packed_2bit(words, 1, 7);
  EXPECT_EQ(static_cast<uint32_t>(words[0]), 0x3000'0000u);
  set_packed_4bit(words, 7, -1);
  EXPECT_EQ(static_cast<uint32_t>(words[0]), 0x3000'000Fu);
  EXPECT_EQ(get_packed_4bit(words, 0), 3);
}

TEST(PackedFields, FieldsBeyondTheArrayAreRefused) {
  std::array<int32_t, 1> words{};
  [[maybe_unused]] int32_t value = 0;
  // A debug build runs the statement in a child process, so value changes here only under NDEBUG;
  // the added 1 tells a read of 0 from the initial 0.
  EXPECT_DEBUG_DEATH(value = get_packed_bit(words, 32) + 1, "beyond the array");
#ifdef NDEBUG
  EXPECT_EQ(value, 1);  // the refused read gives 0
#endif
  EXPECT_DEBUG_DEATH(set_packed_4bit(words, -1, 3), "beyond the array");
  EXPECT_DEBUG_DEATH(set_packed_2bit(std::span<int32_t>{}, 0, 3), "beyond the array");
  EXPECT_EQ(words[0], 0);
}

TEST(BitMasks, TablesHoldTheSetAndClearMasks) {
  // These tables count from the lowest bit, opposite to the packed fields: 2-bit field 0 of a word
  // lies under clear_2bit[15].
  EXPECT_EQ(bit_masks.bit_set[0], 1);
  EXPECT_EQ(bit_masks.bit_set[31], INT32_MIN);
  EXPECT_EQ(bit_masks.bit_clear[0], -2);
  EXPECT_EQ(bit_masks.bit_clear[31], INT32_MAX);
  EXPECT_EQ(static_cast<uint32_t>(bit_masks.half_word[0]), 0xFFFF'0000u);
  EXPECT_EQ(bit_masks.half_word[1], 0xFFFF);
  EXPECT_EQ(bit_masks.clear_2bit[0], ~3);
  EXPECT_EQ(static_cast<uint32_t>(bit_masks.clear_2bit[15]), 0x3FFF'FFFFu);
  EXPECT_EQ(bit_masks.clear_4bit[0], ~15);
  EXPECT_EQ(static_cast<uint32_t>(bit_masks.clear_4bit[7]), 0x0FFF'FFFFu);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(bit_masks.bit_clear[i], ~bit_masks.bit_set[i]);
}

TEST(DofCode, PacksSixThreeBitValues) {
  struct dof_case { std::array<int32_t, 6> d; int32_t code; };
  // The first value takes the lowest three bits and each later one weighs eight times more: 32769
  // is 1 + 1 * 32768.
  constexpr dof_case cases[] = {
      {{1, 0, 0, 0, 0, 1}, 32769},
      {{0, 0, 0, 0, 0, 0}, 0},
      {{7, 7, 7, 7, 7, 7}, 262'143},
      {{1, 2, 3, 4, 5, 6}, 1 + 16 + 192 + 2048 + 20480 + 196608},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(pack_dof_code(c.d), c.code);
    EXPECT_EQ(unpack_dof_code(c.code), c.d);
  }
}

}  // namespace
}  // namespace hf::run
