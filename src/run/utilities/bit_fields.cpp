// Packed 1-, 2- and 4-bit fields and the degree-of-freedom code.
#include "run/utilities/bit_fields.h"

#include <cassert>

namespace hf::run {
namespace {

// Where field n of a given width lies: the word index (from 0) and the shift.
struct field_place {
  std::size_t word = 0;
  unsigned shift = 0;
  bool inside = false;
};

field_place locate_field(std::size_t words, int64_t n, unsigned width) {
  const int64_t per_word = 32 / width;
  // This test must come before the division: with width 1, n = -1 divides to word 0, passes the
  // bounds check and gives a shift of 32, which is undefined on a 32-bit word.
  if (n < 0) return {};
  const auto word = static_cast<uint64_t>(n / per_word);
  if (word >= words) return {};
  // For width 2 and n = 17, the word is 1 and the shift is 2 * (15 - 1) = 28.
  const auto shift = static_cast<unsigned>(width * (per_word - 1 - n % per_word));
  return {static_cast<std::size_t>(word), shift, true};
}

int32_t get_field(std::span<const int32_t> array, int64_t n, unsigned width) {
  const field_place p = locate_field(array.size(), n, width);
  assert(p.inside && "packed field beyond the array");
  if (!p.inside) return 0;
  const uint32_t mask = (uint32_t{1} << width) - 1;
  // The result is zero-extended, so a 4-bit field stored from -1 reads back as 15.
  return static_cast<int32_t>((static_cast<uint32_t>(array[p.word]) >> p.shift) & mask);
}

void set_field(std::span<int32_t> array, int64_t n, unsigned width, int32_t value) {
  const field_place p = locate_field(array.size(), n, width);
  assert(p.inside && "packed field beyond the array");
  if (!p.inside) return;
  const uint32_t mask = (uint32_t{1} << width) - 1;
  // The old field is cleared before the new bits are merged, or its set bits would survive.
  // Writing 3 to 4-bit field 6 (shift 4) of 0xFF gives 0x3F.
  const uint32_t bits = (static_cast<uint32_t>(array[p.word]) & ~(mask << p.shift)) |
                        ((static_cast<uint32_t>(value) & mask) << p.shift);
  array[p.word] = static_cast<int32_t>(bits);
}

}  // namespace

int32_t get_packed_bit(std::span<const int32_t> array, int64_t n) { return get_field(array, n, 1); }

void set_packed_bit(std::span<int32_t> array, int64_t n, int32_t flag) {
  // Reduced to 0 or 1 first, since the mask keeps only the lowest bit and a flag of 2 would
  // otherwise store 0.
  set_field(array, n, 1, flag != 0 ? 1 : 0);
}

int32_t get_packed_2bit(std::span<const int32_t> array, int64_t n) { return get_field(array, n, 2); }

void set_packed_2bit(std::span<int32_t> array, int64_t n, int32_t value) {
  set_field(array, n, 2, value);
}

int32_t get_packed_4bit(std::span<const int32_t> array, int64_t n) { return get_field(array, n, 4); }

void set_packed_4bit(std::span<int32_t> array, int64_t n, int32_t value) {
  set_field(array, n, 4, value);
}

int32_t pack_dof_code(std::span<const int32_t, 6> d) {
  uint32_t code = 0;
  // Terms are added, so a value of 8 in d[0] carries and reads as 1 in d[1]. {1, 2, 0, 0, 0, 3}
  // gives 1 + 16 + 98304 = 98321.
  for (std::size_t i = 0; i < 6; ++i) code += static_cast<uint32_t>(d[i]) << (3 * i);
  return static_cast<int32_t>(code);
}

std::array<int32_t, 6> unpack_dof_code(int32_t code) {
  std::array<int32_t, 6> d{};
  const auto bits = static_cast<uint32_t>(code);
  // Bits 18 and up are ignored.
  for (std::size_t i = 0; i < 6; ++i) d[i] = static_cast<int32_t>((bits >> (3 * i)) & 7u);
  return d;
}

}  // namespace hf::run
