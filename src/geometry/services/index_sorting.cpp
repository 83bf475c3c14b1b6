// Index-list heap sort and permutation, used to put scattered points in the
// order of a parameter without moving the points while sorting.
#include "geometry/services/index_sorting.h"

namespace hf::geometry {

void heap_sort_by_key(std::span<const float> keys, std::span<int32_t> index, int32_t n, int32_t stride) {
  if (n < 2) return;
  const auto entry = [&](int32_t pos) -> int32_t& { return index[std::size_t(pos - 1) * std::size_t(stride)]; };
  const auto key = [&](int32_t i) { return keys[std::size_t(i - 1) * std::size_t(stride)]; };
  // Sinks the entry at root to its place in the heap of positions root .. end.
  const auto sift = [&](int32_t root, int32_t end) {
    const int32_t moving = entry(root);
    const float k = key(moving);
    int32_t child = 2 * root;
    while (child <= end) {
      if (child < end && key(entry(child + 1)) > key(entry(child))) ++child;
      if (key(entry(child)) <= k) break;
      entry(root) = entry(child);
      root = child;
      child = 2 * root;
    }
    entry(root) = moving;
  };
  for (int32_t start = n / 2; start >= 1; --start) sift(start, n);
  for (int32_t end = n; end >= 2; --end) {
    const int32_t largest = entry(1);
    entry(1) = entry(end);
    entry(end) = largest;
    sift(1, end - 1);
  }
}

void permute_by_index(std::span<float> values, std::span<const int32_t> index, std::span<float> work, int32_t n,
                      int32_t stride) {
  const std::size_t s = std::size_t(stride);
  for (int32_t i = 0; i < n; ++i) work[std::size_t(i)] = values[std::size_t(index[std::size_t(i) * s] - 1) * s];
  for (int32_t i = 0; i < n; ++i) values[std::size_t(i) * s] = work[std::size_t(i)];
}

}  // namespace hf::geometry
