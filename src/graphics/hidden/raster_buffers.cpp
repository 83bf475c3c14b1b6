// Word counts, buffer checks and the depth scaling of the hidden-line
// raster.
#include "graphics/hidden/raster_buffers.h"

#include <cmath>

namespace hf::graphics {

namespace raster_buffers_detail {
constexpr float zero_tolerance = 3.16e-18f;
constexpr double widening = 0.005;
}  // namespace raster_buffers_detail

int64_t raster_mask_words(int32_t width, int32_t height) {
  const int64_t n = static_cast<int64_t>(width) * height;
  return n <= 0 ? 0 : (n - 1) / 32 + 1;
}

int64_t raster_depth_words(int32_t width, int32_t height) {
  const int64_t n = static_cast<int64_t>(width) * height;
  return n <= 0 ? 0 : (n - 1) / 2 + 1;
}

int64_t raster_area_capacity(int64_t pixel_count) { return 3 * (pixel_count / 32) + pixel_count / 2 + 5; }

bool raster_buffers_fit(const display_raster& d) {
  if (d.width <= 0 || d.height <= 0 || d.row_length < d.width) return false;
  const int64_t codes = static_cast<int64_t>(d.height - 1) * d.row_length + d.width;
  return static_cast<int64_t>(d.depth.size()) >= codes &&
         static_cast<int64_t>(d.mask.size()) >= raster_mask_words(d.width, d.height);
}

raster_depth_scaling scale_depth_range(float zmin, float zmax, float eye_plane_depth) {
  using namespace raster_buffers_detail;
  raster_depth_scaling s;
  const float span = zmax - zmin;
  if (span > zero_tolerance) {
    s.depth_offset = zmin - static_cast<float>(widening) * span;
    s.depth_scale = static_cast<float>(largest_scaled_depth) / (1.01f * span);
  } else {
    s.depth_offset = 0.0f;
    s.depth_scale = degenerate_depth_scale;
  }
  const float eye = (eye_plane_depth - s.depth_offset) * s.depth_scale;
  // Truncated toward zero, at most 32762; a limit below the range keeps
  // every item out, which is what an eye plane behind the model means.
  const float capped = std::isnan(eye) ? 0.0f : std::fmin(eye, static_cast<float>(largest_scaled_depth));
  s.depth_limit = static_cast<int32_t>(std::fmax(capped, -2.0e9f));
  s.depth_limit_real = static_cast<float>(s.depth_limit);
  return s;
}

scan_end place_on_raster(const display_raster& d, const raster_depth_scaling& s, float u, float v, float depth) {
  return place_on_raster(d.width, d.height, s, u, v, depth);
}

scan_end place_on_raster(int32_t width, int32_t height, const raster_depth_scaling& s, float u, float v, float depth) {
  scan_end e;
  e.x = u * static_cast<float>(width);
  e.y = (1.0f - v) * static_cast<float>(height);
  e.p = (depth - s.depth_offset) * s.depth_scale;
  e.q = u;
  e.r = v;
  return e;
}

}  // namespace hf::graphics
