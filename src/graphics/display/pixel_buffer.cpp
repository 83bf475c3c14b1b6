// Pixel buffer of the view picture's overlays: polylines projected, clipped
// to the picture's pixel box and stepped into pixels, the image colours
// under them read from the kept view image, and the two ways of painting.
#include "graphics/display/pixel_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "graphics/display/view_driver.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {
namespace pixel_buffer_detail {

constexpr int32_t view_display_mode = 6;

struct pixel_point {
  float x = 0, y = 0;
};

struct pixel_box {
  float left, right, bottom, top;
};

// y at column c along the segment p..q, from the end nearer to c.
float y_at_column(const pixel_point& p, const pixel_point& q, float c) {
  const pixel_point& a = std::fabs(p.x - c) <= std::fabs(q.x - c) ? p : q;
  return a.y + (q.y - p.y) * (c - a.x) / (q.x - p.x);
}
float x_at_row(const pixel_point& p, const pixel_point& q, float r) {
  const pixel_point& a = std::fabs(p.y - r) <= std::fabs(q.y - r) ? p : q;
  return a.x + (q.x - p.x) * (r - a.y) / (q.y - p.y);
}

// Clips the segment to the box; false when nothing of it is inside. The
// ends come back in an order whose flag tells whether the start is b.
bool clip_to_box(const pixel_box& box, pixel_point& a, pixel_point& b, bool& swapped) {
  swapped = false;
  if (a.x > b.x) {
    std::swap(a, b);
    swapped = !swapped;
  }
  if (a.x > box.right || b.x < box.left) return false;
  if (std::min(a.y, b.y) > box.top || std::max(a.y, b.y) < box.bottom) return false;
  const pixel_point a0 = a, b0 = b;
  if (a.x < box.left) a = {box.left, y_at_column(a0, b0, box.left)};
  if (b.x > box.right) b = {box.right, y_at_column(a0, b0, box.right)};
  if (b.y < a.y) {
    std::swap(a, b);
    swapped = !swapped;
  }
  if (a.y > box.top || b.y < box.bottom) return false;
  const pixel_point a1 = a, b1 = b;
  if (a.y < box.bottom) a = {x_at_row(a1, b1, box.bottom), box.bottom};
  if (b.y > box.top) b = {x_at_row(a1, b1, box.top), box.top};
  return true;
}

// Stores a pixel unless it repeats the last one; false once the buffer is full.
bool store_pixel(pixel_buffer& b, int32_t px, int32_t py) {
  if (b.count >= b.limit - 1) return false;
  if (px != b.x[static_cast<std::size_t>(b.count)] || py != b.y[static_cast<std::size_t>(b.count)]) {
    ++b.count;
    b.x[static_cast<std::size_t>(b.count)] = px;
    b.y[static_cast<std::size_t>(b.count)] = py;
  }
  return b.count < b.limit - 1;
}

int32_t nearest_pixel(float t) { return static_cast<int32_t>(std::lround(t)); }

// The right shift of each lane of a word of bits-a-pixel image.
std::array<int32_t, 8> lane_shifts(int32_t bits, const image_lane_masks& masks) {
  std::array<int32_t, 8> s{};
  if (bits == 16) {
    s[0] = (masks[0] & 0xFFFFu) != 0 ? 0 : 16;
    s[1] = 16 - s[0];
  } else if (bits == 8 || bits == 4) {
    const uint32_t low = bits == 8 ? 0xFFu : 0xFu;
    for (int32_t lane = 0; lane < 32 / bits; ++lane) {
      s[static_cast<std::size_t>(lane)] = bits == 8 ? 24 : 0;
      for (int32_t shift = 0; shift < 32; shift += bits) {
        if (((masks[static_cast<std::size_t>(lane)] >> shift) & low) != 0) {
          s[static_cast<std::size_t>(lane)] = shift;
          break;
        }
      }
    }
  }
  return s;
}

}  // namespace pixel_buffer_detail

void reset_pixel_buffer(pixel_buffer& b) {
  if (b.limit == 0) b.limit = pixel_buffer_size;
  b.count = 0;
  b.x[0] = -1;
  b.y[0] = -1;
}

void add_polyline_pixels(pixel_buffer& b, int32_t display_mode, const physical_view_state& view,
                         const physical_view_matrix& matrix, const view_device_transform& device,
                         std::span<const float> x, std::span<const float> y, std::span<const float> z) {
  using namespace pixel_buffer_detail;
  if (display_mode != view_display_mode) return;
  const std::size_t n = std::min({x.size(), y.size(), z.size()});
  if (n < 2) return;
  const float x0 = device.x_offset, x1 = device.x_offset + device.x_scale;
  const float y0 = device.y_offset, y1 = device.y_offset + device.y_scale;
  const pixel_box box{std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
  const auto map = [&](std::size_t i) {
    screen_point s = project_point_to_screen(view, matrix, x[i], y[i], z[i], view.perspective_angle, view.zoom_factor);
    if (view.shift_mode == 1) {
      s.u -= view.screen_shift[0];
      s.v -= view.screen_shift[1];
    }
    return pixel_point{device.x_scale * s.u + device.x_offset, device.y_scale * s.v + device.y_offset};
  };
  pixel_point start = map(0);
  for (std::size_t i = 1; i < n; ++i) {
    const pixel_point end = map(i);
    pixel_point a = start, c = end;
    start = end;
    bool swapped = false;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(c.x) || !std::isfinite(c.y)) continue;
    if (!clip_to_box(box, a, c, swapped)) continue;
    const float dx = c.x - a.x, dy = c.y - a.y;
    float s = 0.0f;
    if (std::fabs(dx) > dy) {
      s = 0.99f / std::fabs(dx);
    } else if (dy > 0.0f) {
      s = 0.99f / dy;
    }
    const int32_t m = s > 0.0f ? static_cast<int32_t>(1.0f / s) + 1 : 1;
    if (b.count >= b.limit - 1) return;
    const pixel_point from = swapped ? c : a, to = swapped ? a : c;
    const float sx = (to.x - from.x) / static_cast<float>(m), sy = (to.y - from.y) / static_cast<float>(m);
    pixel_point p = from;
    for (int32_t k = 0; k <= m; ++k) {
      if (!store_pixel(b, nearest_pixel(p.x), nearest_pixel(p.y))) return;
      p.x += sx;
      p.y += sy;
    }
  }
}

int32_t view_image_colour(std::span<const int32_t> record, const image_lane_masks& masks, int32_t x, int32_t y) {
  using namespace pixel_buffer_detail;
  if (record.size() < static_cast<std::size_t>(view_record_header_words)) return 0;
  const int32_t bits = record[3];
  if (bits != 4 && bits != 8 && bits != 16 && bits != 32) return 0;
  const int32_t per_row = record[10], rows = record[11];
  if (x < 0 || y < 0 || x >= per_row || y >= rows) return 0;
  float y_extent = 0.0f;
  std::memcpy(&y_extent, &record[5], sizeof(float));
  const int32_t per_word = 32 / bits;
  const int64_t row_words = int64_t{per_row} * bits / 32;
  // The image keeps its bottom row first and the window counts its pixel
  // rows from the top: an image with a y extent above 0 is read from its
  // last row up.
  const int64_t row = y_extent > 0.0f ? rows - 1 - y : y;
  const int64_t word = view_record_header_words + row * row_words + x / per_word;
  if (word >= static_cast<int64_t>(record.size())) return 0;
  const auto lane = static_cast<std::size_t>(x % per_word);
  const std::array<int32_t, 8> shifts = lane_shifts(bits, masks);
  const uint32_t value = static_cast<uint32_t>(record[static_cast<std::size_t>(word)]) & masks[lane];
  return static_cast<int32_t>(value >> shifts[lane]);
}

int32_t view_image_depth(std::span<const int32_t> record, int32_t x, int32_t y) {
  if (record.size() < static_cast<std::size_t>(view_record_header_words) || record[0] == 0) return -1;
  const int32_t per_row = record[10], rows = record[11];
  if (x < 0 || y < 0 || x >= per_row || y >= rows) return -1;
  float y_extent = 0.0f;
  std::memcpy(&y_extent, &record[5], sizeof(float));
  const int64_t row = y_extent <= 0.0f ? rows - 1 - y : y;
  // Two 16-bit depths a word after the image, a column after another.
  const int64_t i = int64_t{x} * rows + row;
  const int64_t word = view_record_header_words + int64_t{std::max(record[2], 0)} + i / 2;
  if (word >= static_cast<int64_t>(record.size())) return -1;
  const auto w = static_cast<uint32_t>(record[static_cast<std::size_t>(word)]);
  return static_cast<int16_t>(static_cast<uint16_t>(i % 2 == 0 ? w & 0xFFFFu : w >> 16));
}

void sample_view_image_colours(pixel_buffer& b, int32_t display_mode, std::span<const int32_t> record,
                               const image_lane_masks& masks) {
  using namespace pixel_buffer_detail;
  if (display_mode != view_display_mode) return;
  for (int32_t k = 1; k <= b.count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    b.colour[at] = view_image_colour(record, masks, b.x[at], b.y[at]);
  }
}

void draw_buffered_pixels(const pixel_buffer& b) {
  if (b.count > 0) platform::draw::draw_pixels(&b.x[1], &b.y[1], b.count);
}

void restore_buffered_pixels(const pixel_buffer& b) {
  if (b.count > 0) platform::draw::draw_pixels_rgb(&b.x[1], &b.y[1], &b.colour[1], b.count);
}

}  // namespace hf::graphics
