// The display raster of the hidden-line display pictures: a 16-bit depth
// code and a coverage bit a pixel, and the writes of segment and point
// depths into it.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

// Depth codes row by row (pixel (i, j) at j row_length + i), 0 empty, larger
// nearer; coverage bits 32 a word, pixel p = j width + i at bit 31 - p mod 32
// of word p / 32. width and height are the raster size.
struct display_raster {
  std::span<int16_t> depth;     // pixel_owner_buffer
  std::span<uint32_t> mask;     // pixel_mask_buffer
  int32_t width = 512;
  int32_t height = 512;
  int32_t row_length = 512;     // W16, equal to width in every caller
};

// Zeroes the mask bits and depth codes of the raster's pixels.
void clear_raster_buffers(display_raster& d);
// The stored code of pixel (i, j), 0 outside the buffers (inline: the
// hidden-line walks read it at every step).
inline int16_t stored_owner(const display_raster& d, int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i >= d.width || j >= d.height) return 0;
  const int64_t k = static_cast<int64_t>(j) * d.row_length + i;
  const int64_t p = static_cast<int64_t>(j) * d.width + i;
  if (k >= static_cast<int64_t>(d.depth.size()) || p / 32 >= static_cast<int64_t>(d.mask.size())) return 0;
  return d.depth[static_cast<std::size_t>(k)];
}
// The depth at (x, y) inside pixel (i, j), bilinear between the pixel and
// its right, lower and lower-right neighbours; 0 when the pixel is empty.
int16_t read_pixel_owner(const display_raster& d, float x, float y, int32_t i, int32_t j);

// Writes the segment that setup_segment_scan set up (depths as the first
// carried value): z1 of its first end, the second end and the steps. Codes
// above 32762 are not written.
void write_segment_depth(display_raster& d, float z1, float x2, float y2, float z2, const segment_scan& s);
// Writes one point at least two pixels inside the raster edge when its code
// is not behind what is stored there. Codes above 32762 are not written.
void write_point_depth(display_raster& d, float x, float y, float z);

}  // namespace hf::graphics
