// The raster of the hidden-line pictures: the word counts of its planes, the
// single-bit masks, the check that a picture's buffers hold its raster, and
// the one depth scaling by which every pass maps a projected point to its
// pixel coordinates and scaled depth.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

// Entry k (from 0) is bit k; its complement clears it.
inline constexpr std::array<uint32_t, 32> bit_set_masks = [] {
  std::array<uint32_t, 32> m{};
  for (std::size_t k = 0; k < 32; ++k) m[k] = 1u << k;
  return m;
}();
inline constexpr std::array<uint32_t, 32> bit_clear_masks = [] {
  std::array<uint32_t, 32> m{};
  for (std::size_t k = 0; k < 32; ++k) m[k] = ~(1u << k);
  return m;
}();

inline constexpr int32_t start_raster_size = 512;
inline constexpr int32_t smallest_raster_size = 10;
inline constexpr int32_t largest_scaled_depth = 32762;
inline constexpr float degenerate_depth_scale = 32599.005859375f;
inline constexpr float start_eye_plane_depth = 1.5f;

// 32-bit words of the mask and of the 16-bit depth codes of a W x H raster.
int64_t raster_mask_words(int32_t width, int32_t height);
int64_t raster_depth_words(int32_t width, int32_t height);
// Words of one window's raster area laid out for pixel_count pixels: the
// mask, the depth codes and two further one-bit planes.
int64_t raster_area_capacity(int64_t pixel_count);

// True when the buffers hold every pixel of the raster (a raster grown after
// its buffers were sized must draw nothing rather than write past them).
bool raster_buffers_fit(const display_raster& d);

// depth_offset, depth_scale and the eye plane's scaled depth, as an integer
// and as a real of the same value.
struct raster_depth_scaling {
  float depth_offset = 0;
  float depth_scale = degenerate_depth_scale;
  int32_t depth_limit = largest_scaled_depth;
  float depth_limit_real = static_cast<float>(largest_scaled_depth);
};
// The scaling of the view depths zmin to zmax (widened by 0.5 per cent at
// each end) onto 0 to 32762, the limit at the eye plane's depth.
raster_depth_scaling scale_depth_range(float zmin, float zmax, float eye_plane_depth = start_eye_plane_depth);

// A projected point (u, v from 0 to 1, v up; view depth) as a segment end of
// the raster: x = u W, y = (1 - v) H, p the scaled depth, q, r = u, v. Every
// depth pass and its visible pass place their points through this routine.
scan_end place_on_raster(const display_raster& d, const raster_depth_scaling& s, float u, float v, float depth);
scan_end place_on_raster(int32_t width, int32_t height, const raster_depth_scaling& s, float u, float v, float depth);

}  // namespace hf::graphics
