// Reserved rectangles of the depth buffers, clipped to the raster.
#include "graphics/display/raster_rectangles.h"

#include <algorithm>

namespace hf::graphics {

// Visits the clipped rectangle cell by cell and updates the depth entry and the mask bit
// separately, each only where its own buffer reaches.
void fill_raster_rectangle(std::span<int32_t> mask, std::span<int16_t> depth, int16_t value, int32_t i1, int32_t i2,
                           int32_t j1, int32_t j2, int32_t mode, int32_t dim1, int32_t dim2) {
  if (dim1 < 1 || dim2 < 1) return;
  const int64_t row_bits = mode == 1 ? 512 : dim1;
  // Bounds that leave no column or row in the raster end up reversed, so the loops do not run.
  i1 = std::max(i1, 0);
  j1 = std::max(j1, 0);
  i2 = std::min(i2, dim1 - 1);
  j2 = std::min(j2, dim2 - 1);
  for (int32_t j = j1; j <= j2; ++j) {
    for (int32_t i = i1; i <= i2; ++i) {
      const int64_t d = int64_t{j} * dim1 + i;
      if (static_cast<uint64_t>(d) < depth.size()) depth[static_cast<std::size_t>(d)] = value;
      // With mode 1, dim1 100, i 3 and j 2, the depth entry is 203 but the mask bit is 1027: word
      // 32, fourth bit from the top.
      const int64_t n = int64_t{j} * row_bits + i;
      const auto w = static_cast<std::size_t>(n / 32);
      if (w < mask.size()) mask[w] &= ~static_cast<int32_t>(uint32_t{0x80000000u} >> (n % 32));
    }
  }
}

}  // namespace hf::graphics
