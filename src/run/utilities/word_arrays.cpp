// Word-array operations: copies, clears, reverse copies, filters and the
// material table access.
#include "run/utilities/word_arrays.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace hf::run {
namespace {

// The number of items an operation may touch: n, cut to what every span
// holds. A cut is a caller fault.
std::size_t fitting_count(int64_t n, std::size_t room) {
  // Must come before the cast below, which would turn a negative count into a huge unsigned one.
  if (n <= 0) return 0;
  const auto wanted = static_cast<uint64_t>(n);
  assert(wanted <= room && "word count beyond the array");
  return static_cast<std::size_t>(std::min<uint64_t>(wanted, room));
}

// The room is counted in whole points. When n is cut, the points that fit are reversed among
// themselves: n = 5 with room for 3 copies source points 3, 2, 1.
template <class T>
void reverse_points(std::span<T> destination, std::span<const T> source, int64_t n) {
  const std::size_t points = fitting_count(n, std::min(destination.size(), source.size()) / 3);
  for (std::size_t i = 0; i < points; ++i) {
    const std::size_t from = 3 * (points - 1 - i);
    for (std::size_t c = 0; c < 3; ++c) destination[3 * i + c] = source[from + c];
  }
}

}  // namespace

void copy_words(std::span<int32_t> destination, std::span<const int32_t> source, int64_t n) {
  const std::size_t count = fitting_count(n, std::min(destination.size(), source.size()));
  // The ascending order matters for a move down within one array: moving b, c, d of (a, b, c, d)
  // down by one reads each word before it is overwritten and leaves (b, c, d, d).
  for (std::size_t i = 0; i < count; ++i) destination[i] = source[i];
}

void copy_words_backward(std::span<int32_t> destination, std::span<const int32_t> source,
                         int64_t n) {
  // A cut keeps the front of the source, as in copy_words, although the copying starts at the last
  // kept word.
  const std::size_t count = fitting_count(n, std::min(destination.size(), source.size()));
  // A move up within one array: memmove semantics, the last word first.
  std::copy_backward(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(count),
                     destination.begin() + static_cast<std::ptrdiff_t>(count));
}

void zero_words(std::span<int32_t> array, int64_t n) {
  const std::size_t count = fitting_count(n, array.size());
  std::fill_n(array.begin(), count, 0);
}

void clear_words_sparing_zero_pages(std::span<int32_t> array) {
  // Stretches of 1024 words (a small page): a stretch already zero is only
  // read; one with any word set is cleared whole.
  constexpr std::size_t stretch = 1024;
  for (std::size_t first = 0; first < array.size(); first += stretch) {
    // The last stretch may be short: 2500 words are handled as 1024, 1024 and 452.
    const std::size_t count = std::min(stretch, array.size() - first);
    int32_t any = 0;
    // The OR of the words is zero only when each of them is zero, so one test after the loop
    // decides for the whole stretch. Bits count, not values: a word holding the real -0.0 makes
    // the stretch count as set.
    for (std::size_t i = first; i < first + count; ++i) any |= array[i];
    if (any != 0) std::fill_n(array.begin() + static_cast<std::ptrdiff_t>(first), count, 0);
  }
}

void copy_points_reversed(std::span<float> destination, std::span<const float> source, int64_t n) {
  reverse_points(destination, source, n);
}

void copy_points_reversed(std::span<int32_t> destination, std::span<const int32_t> source,
                          int64_t n) {
  reverse_points(destination, source, n);
}

void copy_double_to_real(std::span<float> destination, std::span<const double> source, int64_t n) {
  const std::size_t count = fitting_count(n, std::min(destination.size(), source.size()));
  // Halfway between the largest float and 2^128: from here on the nearest
  // float is an infinity.
  constexpr double overflow_threshold =
      static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
  for (std::size_t i = 0; i < count; ++i) {
    const double v = source[i];
    // Keeps values too large for a float away from the cast, whose result C++ does not define for
    // them. Infinities take this branch as well and keep their sign. A NaN fails the comparison
    // and passes through the cast as a NaN.
    if (std::fabs(v) >= overflow_threshold) {
      destination[i] = v > 0 ? std::numeric_limits<float>::infinity()
                             : -std::numeric_limits<float>::infinity();
    } else {
      destination[i] = static_cast<float>(v);
    }
  }
}

std::size_t keep_items_in_range(std::span<int32_t> list, int32_t lo, int32_t hi) {
  std::size_t kept = 0;
  for (int32_t value : list) {
    // Filtering in place works because kept never runs ahead of the item being read, so only items
    // already read are overwritten. With the range 2 to 6, the list 5, 1, 9, 3 becomes 5, 3, 9, 3
    // and 2 is returned; the words after the kept ones are leftovers. If lo is above hi, nothing
    // is kept.
    if (value >= lo && value <= hi) list[kept++] = value;
  }
  return kept;
}

void blank_keyword_list(std::span<std::string> keywords) {
  for (std::string& k : keywords) k.assign(8, ' ');
}

bool access_table_entry(std::span<int32_t> integer_table, std::span<int32_t> real_table,
                        table_access access, table_kind kind, float& real_value,
                        int32_t& integer_value, int word, int material) {
  const bool is_real = kind == table_kind::real;
  const int record_words = is_real ? material_property_words : material_header_words;
  if (word < 1 || word > record_words || material < 1) return false;
  // Records lie one after another, so word 3 of material 2 is at 3 + 10 = 13 in the integer table
  // and at 3 + 175 = 178 in the real one. The product is formed in 64 bits because a large
  // material number could overflow 32 before the size check below refuses it.
  const int64_t position = word + int64_t{record_words} * (material - 1);  // from 1
  std::span<int32_t> table = is_real ? real_table : integer_table;
  if (position > static_cast<int64_t>(table.size())) return false;
  // A reference into the table, so the store below changes the table itself.
  int32_t& entry = table[static_cast<std::size_t>(position - 1)];
  if (access == table_access::store) {
    // Only the value that matches the table kind is used; the other argument is neither read nor
    // changed, here or in the fetches below.
    entry = is_real ? std::bit_cast<int32_t>(real_value) : integer_value;
  } else if (is_real) {
    real_value = std::bit_cast<float>(entry);
  } else {
    integer_value = entry;
  }
  return true;
}

}  // namespace hf::run
