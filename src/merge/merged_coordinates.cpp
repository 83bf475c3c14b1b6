// The coordinates of the mesh as merged: each vertex at its merged node's
// first vertex.
#include "merge/merged_coordinates.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace hf::merge {

// In one pass in index order, the first vertex with a merged number keeps its coordinates and
// becomes the source that later ones copy: with numbers 1, 2, 1, vertex 2 takes the coordinates of
// vertex 0.
void take_merged_node_coordinates(std::span<float> x, std::span<float> y, std::span<float> z,
                                  std::span<const int32_t> merged_numbers, int32_t merged_count) {
  if (merged_count <= 0) return;
  // Indexed by merged number, so slot 0 goes unused; -1 means no vertex met yet, because 0 is a
  // real vertex index.
  std::vector<int64_t> first(static_cast<std::size_t>(merged_count) + 1, -1);
  const std::size_t n = std::min({merged_numbers.size(), x.size(), y.size(), z.size()});
  for (std::size_t v = 0; v < n; ++v) {
    const int32_t m = merged_numbers[v];
    if (m < 1 || m > merged_count) continue;
    int64_t& f = first[static_cast<std::size_t>(m)];
    if (f < 0) {
      f = static_cast<int64_t>(v);
      continue;
    }
    const auto s = static_cast<std::size_t>(f);
    x[v] = x[s];
    y[v] = y[s];
    z[v] = z[s];
  }
}

}  // namespace hf::merge
