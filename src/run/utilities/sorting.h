// Heapsorts of integers, reals and pairs, and the sorted list of distinct
// integers. All sorts are ascending, follow one heapsort (so the order of
// equal keys is fixed by its steps; the sorts are not stable) and do nothing
// for fewer than two items. Integers compare as signed values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hf::run {

void heapsort_integers(std::span<int32_t> list);
void heapsort_reals(std::span<float> list);
// The same for reals kept in work-space words (each word read as a real).
void heapsort_real_words(std::span<int32_t> list);

// Pairs of two words, sorted by the first; the second moves with it. A
// trailing odd word is not part of any pair and stays where it is.
void sort_edge_pairs(std::span<int32_t> pairs);          // key: the first word as an integer
void sort_real_keyed_pairs(std::span<int32_t> pairs);    // key: the first word read as a real

// Sorts the list and drops repeated values; returns the number of distinct
// values, which fill the front of the list.
std::size_t sort_unique_integers(std::span<int32_t> list);

}  // namespace hf::run
