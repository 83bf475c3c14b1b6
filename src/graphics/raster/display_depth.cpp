// Depth codes written into the display raster: whole segments stepped along
// their major axis and single points tested against the interpolated
// stored depth. Every write sets the pixel's coverage bit.
#include "graphics/raster/display_depth.h"

#include <algorithm>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {
namespace {

constexpr int32_t no_code = -1;

// The code of a REAL depth: truncated; above 32762 (it would wrap in 16
// bits) no code.
int32_t depth_code(float v) {
  const int32_t code = truncate_code(v);
  return code > max_depth_code || code < INT16_MIN ? no_code : code;
}

bool holds(const display_raster& d, int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i >= d.width || j >= d.height) return false;
  const int64_t k = static_cast<int64_t>(j) * d.row_length + i;
  const int64_t p = static_cast<int64_t>(j) * d.width + i;
  return k < static_cast<int64_t>(d.depth.size()) && p / 32 < static_cast<int64_t>(d.mask.size());
}

// The write rule: stored greater than code leaves the pixel; else the code
// is stored and the bit set (equal codes set the bit again).
// tested: false when the caller has made its own test. Inline: the segment
// writer calls it for every pixel (past the tests i, j, k and p are not
// negative, so their words and bits come from unsigned shifts).
// sized: the buffers are known to hold every pixel of the raster, so only
// the pixel's place in the raster is tested.
inline void write_code(display_raster& d, int32_t i, int32_t j, int32_t code, bool tested = true,
                       bool sized = false) {
  if (code == no_code) return;
  if (sized ? i < 0 || j < 0 || i >= d.width || j >= d.height : !holds(d, i, j)) return;
  int16_t& stored = d.depth[static_cast<std::size_t>(static_cast<int64_t>(j) * d.row_length + i)];
  if (tested && stored > code) return;
  stored = static_cast<int16_t>(code);
  const auto p = static_cast<uint64_t>(static_cast<int64_t>(j) * d.width + i);
  d.mask[static_cast<std::size_t>(p >> 5)] |= 1u << (31 - (p & 31));
}

}  // namespace

void clear_raster_buffers(display_raster& d) {
  const int64_t pixels = static_cast<int64_t>(std::max(d.width, 0)) * std::max(d.height, 0);
  const auto mask_words = static_cast<std::size_t>(std::min<int64_t>((pixels + 31) / 32, d.mask.size()));
  const auto codes = static_cast<std::size_t>(std::min<int64_t>(pixels, d.depth.size()));
  std::fill_n(d.mask.begin(), mask_words, 0u);
  std::fill_n(d.depth.begin(), codes, int16_t{0});
}

int16_t read_pixel_owner(const display_raster& d, float x, float y, int32_t i, int32_t j) {
  const int32_t c00 = stored_owner(d, i, j);
  if (c00 == 0) return 0;
  const bool down = j < d.height - 1;
  const bool right = i < d.width - 1;
  const int32_t c01 = down ? stored_owner(d, i, j + 1) : c00;
  const int32_t c10 = right ? stored_owner(d, i + 1, j) : c00;
  const int32_t c11 = down && right ? stored_owner(d, i + 1, j + 1) : (c10 + c01) / 2;
  const float fx = x - static_cast<float>(i);
  const float fy = y - static_cast<float>(j);
  const float v = (1.0f - fx) * (1.0f - fy) * static_cast<float>(c00) + fx * (1.0f - fy) * static_cast<float>(c10) +
                  fx * fy * static_cast<float>(c11) + (1.0f - fx) * fy * static_cast<float>(c01);
  return static_cast<int16_t>(std::clamp(truncate_code(v + 1.0f) - 1, -32768, 32767));
}

namespace {

// True when the buffers hold every pixel of the raster.
bool buffers_hold_raster(const display_raster& d) {
  if (d.width <= 0 || d.height <= 0 || d.row_length < d.width) return false;
  const int64_t codes = static_cast<int64_t>(d.height - 1) * d.row_length + d.width;
  const int64_t pixels = static_cast<int64_t>(d.width) * d.height;
  return static_cast<int64_t>(d.depth.size()) >= codes && static_cast<int64_t>(d.mask.size()) >= (pixels + 31) / 32;
}

}  // namespace

void write_segment_depth(display_raster& d, float z1, float x2, float y2, float z2, const segment_scan& s) {
  const int32_t wr = d.width, hr = d.height;
  if (std::min(s.ix1, s.ix2) >= wr - 1 || std::max(s.ix1, s.ix2) < 0 || std::min(s.iy1, s.iy2) >= hr - 1 ||
      std::max(s.iy1, s.iy2) < 0)
    return;
  const bool sized = buffers_hold_raster(d);
  const auto blend_columns = [&](int32_t i) {
    const float t = (x2 - static_cast<float>(i)) * s.inv_span;
    return t * z1 + (1.0f - t) * z2;
  };
  const auto blend_rows = [&](int32_t j) {
    const float t = (y2 - static_cast<float>(j)) * s.inv_span;
    return t * z1 + (1.0f - t) * z2;
  };
  switch (s.scan_case) {
    case 1:
      write_code(d, s.ix1, s.iy1, depth_code((z1 + z2) / 2.0f), true, sized);
      return;
    case 2:
      for (int32_t j = std::max(s.iy1, 0); j <= std::min(s.iy2, hr - 1); ++j) {
        const float z = j == s.iy1 ? z1 : j == s.iy2 ? z2 : blend_rows(j);
        write_code(d, s.ix1, j, depth_code(z), true, sized);
      }
      return;
    case 3:
      for (int32_t i = std::max(s.ix1, 0); i <= std::min(s.ix2, wr - 1); ++i) {
        const float z = i == s.ix1 ? z1 : i == s.ix2 ? z2 : blend_columns(i);
        write_code(d, i, s.iy1, depth_code(z), true, sized);
      }
      return;
    case 4: {
      int32_t first = std::max(s.ix1, 0), last = std::min(s.ix2, wr - 1);
      if (first == s.ix1 && s.iy1 >= 0 && s.iy1 <= hr - 2) {
        write_code(d, s.ix1, s.iy1, depth_code(z1), true, sized);
        ++first;
      }
      if (last == s.ix2 && s.iy2 >= 0 && s.iy2 <= hr - 2) {
        write_code(d, s.ix2, s.iy2, depth_code(z2), true, sized);
        if (floor_pixel(s.slope_yx * static_cast<float>(last) + s.c) == s.iy2 || s.iy2 == s.iy1) --last;
      }
      for (int32_t i = first; i <= last; ++i) {
        const int32_t j = floor_pixel(s.slope_yx * static_cast<float>(i) + s.c);
        if (j >= 0 && j <= hr - 2) write_code(d, i, j, depth_code(blend_columns(i)), true, sized);
      }
      return;
    }
    case 5: {
      int32_t first = std::max(s.iy1, 0), last = std::min(s.iy2, hr - 1);
      if (first == s.iy1 && s.ix1 >= 0 && s.ix1 <= wr - 2) {
        write_code(d, s.ix1, s.iy1, depth_code(z1), true, sized);
        ++first;
      }
      if (last == s.iy2 && s.ix2 >= 0 && s.ix2 <= wr - 2) {
        write_code(d, s.ix2, s.iy2, depth_code(z2), true, sized);
        if (floor_pixel(s.slope_xy * static_cast<float>(last) + s.c) == s.ix2 || s.ix2 == s.ix1) --last;
      }
      for (int32_t j = first; j <= last; ++j) {
        const int32_t i = floor_pixel(s.slope_xy * static_cast<float>(j) + s.c);
        if (i >= 0 && i <= wr - 2) write_code(d, i, j, depth_code(blend_rows(j)), true, sized);
      }
      return;
    }
    default:
      return;
  }
}

void write_point_depth(display_raster& d, float x, float y, float z) {
  const int32_t i = floor_pixel(x), j = floor_pixel(y);
  if (i < 2 || i > d.width - 2 || j < 2 || j > d.height - 2) return;
  const int32_t code = depth_code(z);
  if (code == no_code) return;
  if (read_pixel_owner(d, x, y, i, j) > code) return;
  write_code(d, i, j, code, false);
}

}  // namespace hf::graphics
