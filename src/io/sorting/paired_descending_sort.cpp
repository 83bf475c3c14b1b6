// Paired descending sort: ⌊log2 n⌋ passes with gaps n/2, n/4, ..., 1, the
// pass count taken from single-precision logarithms as the index-space code
// has always counted them.
#include "io/sorting/paired_descending_sort.h"

#include <cmath>
#include <utility>

namespace hf::io {

void sort_pairs_descending(std::span<int32_t> keys, std::span<int32_t> companions) {
  const auto n = static_cast<int64_t>(keys.size());
  if (n < 2 || companions.size() < keys.size()) return;
  const int passes = static_cast<int>(std::log(static_cast<float>(n)) / 0.693147f + 0.00001f);
  int64_t gap = n;
  for (int pass = 0; pass < passes; ++pass) {
    gap /= 2;
    for (int64_t i = 0; i < n - gap; ++i) {
      for (int64_t j = i; j >= 0 && keys[static_cast<std::size_t>(j + gap)] > keys[static_cast<std::size_t>(j)];
           j -= gap) {
        std::swap(keys[static_cast<std::size_t>(j)], keys[static_cast<std::size_t>(j + gap)]);
        std::swap(companions[static_cast<std::size_t>(j)], companions[static_cast<std::size_t>(j + gap)]);
      }
    }
  }
}

}  // namespace hf::io
