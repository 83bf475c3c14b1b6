// Word-array operations used on the numbered arrays of the work space and on
// ordinary tables: copy, clear, reverse copy, filter, and the access to the
// material header and property tables.
//
// Counts: an operation with a count n does nothing when n is 0 or less. A
// count beyond the spans given is a caller fault: asserted, and in release
// builds only the words that lie inside every span are touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "run/work_space/material_records.h"

namespace hf::run {

// destination(i) = source(i), i = 1 to n, first to last: safe when the
// destination lies below an overlapping source.
void copy_words(std::span<int32_t> destination, std::span<const int32_t> source, int64_t n);
// The same from the last word down: safe when the destination lies above an
// overlapping source.
void copy_words_backward(std::span<int32_t> destination, std::span<const int32_t> source, int64_t n);
void zero_words(std::span<int32_t> array, int64_t n);
// Clears every word of the array, writing only the stretches that hold a
// non-zero word: fresh pages that were never written read as the system's
// zero page and stay unwritten, so clearing a large new array costs neither
// the first touch of its pages nor their memory until they are used.
void clear_words_sparing_zero_pages(std::span<int32_t> array);

// Destination point i = source point n + 1 - i, three reals a point. The two
// arrays must not overlap. The word form copies reals kept in work-space words.
void copy_points_reversed(std::span<float> destination, std::span<const float> source, int64_t n);
void copy_points_reversed(std::span<int32_t> destination, std::span<const int32_t> source,
                          int64_t n);

// Converts n 64-bit reals to 32-bit reals; a finite value beyond the 32-bit
// range becomes an infinity of its sign, as the hardware conversion gives.
void copy_double_to_real(std::span<float> destination, std::span<const double> source, int64_t n);

// Keeps, in their order, the integers of the list with lo <= value <= hi;
// returns their number (the kept values fill the front of the list).
std::size_t keep_items_in_range(std::span<int32_t> list, int32_t lo, int32_t hi);

// Sets every keyword of the list to 8 blanks.
void blank_keyword_list(std::span<std::string> keywords);

// Material tables: the header and property records of run/work_space/material_records.h.
enum class table_access : int { store = 0, fetch = 1 };
enum class table_kind : int { integer = 0, real = 1 };

// Stores integer_value or real_value into entry (word, material) of the
// chosen table, or fetches the entry into it. The real table is kept in
// work-space words. A word outside its record (1 to 10, 1 to 175), a material
// below 1 or an entry beyond the table is refused: false, nothing changed.
[[nodiscard]] bool access_table_entry(std::span<int32_t> integer_table, std::span<int32_t> real_table,
                                      table_access access, table_kind kind, float& real_value,
                                      int32_t& integer_value, int word, int material);

// An empty operation, called where a step has no effect in this system.
inline void do_nothing() {}

}  // namespace hf::run
