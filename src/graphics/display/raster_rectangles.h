// Reserved rectangles of the 16-bit depth buffers: a value written into a
// rectangle of the buffer (and its coverage-mask bits cleared), clipped to
// the raster, and the label-cell boxes of the view picture.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/attributes/label_placement.h"

namespace hf::graphics {

// Sets depth entry j dim1 + i to value and clears mask bit j L + i (L 512 in
// mode 1, else dim1; bits counted from the most significant) for columns i1
// to i2 and rows j1 to j2, clipped to the dim1 x dim2 raster and to what the
// two buffers hold, so a band reaching past the raster never writes outside.
void fill_raster_rectangle(std::span<int32_t> mask, std::span<int16_t> depth, int16_t value, int32_t i1, int32_t i2,
                           int32_t j1, int32_t j2, int32_t mode, int32_t dim1, int32_t dim2);

}  // namespace hf::graphics
