// Packed fields of 1, 2 and 4 bits in arrays of 32-bit words, their masks,
// and the packing of six degree-of-freedom values into one integer.
//
// Field numbering: fields are numbered from 0 and fill each word from its
// most significant end.
//   width  fields a word  word of field n (from 1)  shift of field n
//   1 bit       32          n div 32 + 1             31 - (n mod 32)
//   2 bits      16          n div 16 + 1             2 (15 - (n mod 16))
//   4 bits       8          n div 8 + 1              4 (7 - (n mod 8))
// Field 0 is the top bit (or top 2 or 4 bits) of the first word.
//
// A field beyond the array (or a negative field number) is a caller fault:
// asserted; in release builds a read gives 0 and a write does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::run {

int32_t get_packed_bit(std::span<const int32_t> array, int64_t n);
// Sets field n when flag is not 0, clears it otherwise.
void set_packed_bit(std::span<int32_t> array, int64_t n, int32_t flag);
int32_t get_packed_2bit(std::span<const int32_t> array, int64_t n);
// Only the low 2 (4) bits of value are stored, so that a value out of range
// cannot spill into the neighbouring fields.
void set_packed_2bit(std::span<int32_t> array, int64_t n, int32_t value);
int32_t get_packed_4bit(std::span<const int32_t> array, int64_t n);
void set_packed_4bit(std::span<int32_t> array, int64_t n, int32_t value);

// Masks of the packed fields, numbered from 1 as the tables are read:
//   bit_set(i)   = 1 << (i - 1)            bit_clear(i) = NOT bit_set(i)   i = 1..32
//   half_word    = {upper 16 bits set, lower 16 bits set}
//   clear_2bit(i) = NOT (3 << 2 (i - 1))   i = 1..16
//   clear_4bit(i) = NOT (15 << 4 (i - 1))  i = 1..8
struct bit_mask_tables {
  std::array<int32_t, 32> bit_clear{};
  std::array<int32_t, 32> bit_set{};
  std::array<int32_t, 2> half_word{};
  std::array<int32_t, 16> clear_2bit{};
  std::array<int32_t, 8> clear_4bit{};
};

constexpr int32_t as_word(uint32_t bits) { return static_cast<int32_t>(bits); }

constexpr void make_bit_masks(std::span<int32_t, 32> clear_masks, std::span<int32_t, 32> set_masks,
                              std::span<int32_t, 2> half_word_masks) {
  for (std::size_t i = 0; i < 32; ++i) {
    set_masks[i] = as_word(uint32_t{1} << i);
    clear_masks[i] = as_word(~(uint32_t{1} << i));
  }
  half_word_masks[0] = as_word(0xFFFF'0000u);
  half_word_masks[1] = as_word(0x0000'FFFFu);
}

constexpr void make_2bit_clear_masks(std::span<int32_t, 16> masks) {
  for (std::size_t i = 0; i < 16; ++i) masks[i] = as_word(~(uint32_t{3} << (2 * i)));
}

constexpr void make_4bit_clear_masks(std::span<int32_t, 8> masks) {
  for (std::size_t i = 0; i < 8; ++i) masks[i] = as_word(~(uint32_t{15} << (4 * i)));
}

constexpr bit_mask_tables make_bit_mask_tables() {
  bit_mask_tables t;
  make_bit_masks(t.bit_clear, t.bit_set, t.half_word);
  make_2bit_clear_masks(t.clear_2bit);
  make_4bit_clear_masks(t.clear_4bit);
  return t;
}

// The masks are the same in every run, so they are computed once, here.
inline constexpr bit_mask_tables bit_masks = make_bit_mask_tables();

// Degree-of-freedom code: six values d1 to d6 of 3 bits each,
// code = d1 + 8 d2 + 64 d3 + 512 d4 + 4096 d5 + 32768 d6 (d1 in bits 0-2,
// d6 in bits 15-17). The values are not masked: each must lie in 0 to 7 for
// the code to unpack to them (the sum wraps to 32 bits, never overflows).
int32_t pack_dof_code(std::span<const int32_t, 6> d);
std::array<int32_t, 6> unpack_dof_code(int32_t code);

}  // namespace hf::run
