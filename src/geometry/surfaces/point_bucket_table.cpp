// Point-cloud bucket tables: count, running sums, place.
#include "geometry/surfaces/point_bucket_table.h"

#include <algorithm>

namespace hf::geometry {

// Sorts the points into cells by counting: tallies per cell, running sums that become start
// positions, then one placing pass in point order. Both spans must be sized beforehand.
void init_bucket_table(const grid_point_blocks& points, const bucket_box& box, std::span<int32_t> table,
                       std::span<int32_t> entries) {
  const int64_t c = box.cell_count();
  const int64_t n = int64_t{points.n1} * points.n2;
  std::fill(table.begin(), table.end(), 0);
  std::fill(entries.begin(), entries.begin() + n, 0);
  std::vector<int64_t> cell(static_cast<std::size_t>(n));
  table[0] = 1;
  table[1] = 1;
  for (int64_t k = 0; k < n; ++k) {
    cell[static_cast<std::size_t>(k)] = box.cell_of(points.point(k + 1));
    ++table[static_cast<std::size_t>(cell[static_cast<std::size_t>(k)] + 2)];
  }
  for (int64_t k = 2; k <= c + 1; ++k) table[static_cast<std::size_t>(k)] += table[static_cast<std::size_t>(k - 1)];
  for (int64_t k = 0; k < n; ++k) {
    // Each placement advances its cell's start, so afterwards table[c] is where cell c begins.
    // Points in cells 0, 1, 0 give entries 1, 3, 2 and table 1, 3, 4, 4.
    int32_t& at = table[static_cast<std::size_t>(cell[static_cast<std::size_t>(k)] + 1)];
    entries[static_cast<std::size_t>(at - 1)] = static_cast<int32_t>(k + 1);
    ++at;
  }
}

}  // namespace hf::geometry
