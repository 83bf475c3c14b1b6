// Sorting through index lists: a heap sort of an index list by the real keys
// its entries point to, and the permutation of a value array by such a list.
// Indices are 1-based; keys and values are read at a stride (callers pass 1).
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry {

// Permutes index(1..n) (at the stride) so that keys((index(i) - 1) stride + 1)
// rise. Not stable; n below 2 changes nothing. Entries outside the keys are
// a caller's fault.
void heap_sort_by_key(std::span<const float> keys, std::span<int32_t> index, int32_t n, int32_t stride = 1);

// values(i) = values(index(i)) for i = 1 .. n (values at the stride), through
// work (n entries, its contents lost).
void permute_by_index(std::span<float> values, std::span<const int32_t> index, std::span<float> work, int32_t n,
                      int32_t stride = 1);

}  // namespace hf::geometry
