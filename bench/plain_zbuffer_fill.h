// Plain floors of the raster benchmarks: edge-function triangles with a
// 16-bit depth test and a constant colour (no lighting), and a plain walk of
// segments with the same depth test.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace hf::bench::plain_zbuffer {

// A W x H 32-bit image and its 16-bit depths, larger nearer.
struct zbuffer {
  int32_t width = 0, height = 0;
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  zbuffer(int32_t w, int32_t h)
      : width(w), height(h), image(static_cast<std::size_t>(w) * h), depth(static_cast<std::size_t>(w) * h) {}
  void clear() {
    std::fill(image.begin(), image.end(), 0);
    std::fill(depth.begin(), depth.end(), int16_t{0});
  }
};

struct vertex {
  float x, y, z;  // column, row (pixels), depth code
};

// Pixel centres inside the triangle (either winding) get its depth when that
// is not behind the stored one.
inline void fill_triangle(zbuffer& b, vertex a, vertex c, vertex d, int32_t colour) {
  float area = (c.x - a.x) * (d.y - a.y) - (c.y - a.y) * (d.x - a.x);
  if (area == 0.0f) return;
  if (area < 0.0f) {
    std::swap(c, d);
    area = -area;
  }
  const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(std::min({a.x, c.x, d.x}))));
  const int32_t x1 = std::min(b.width - 1, static_cast<int32_t>(std::ceil(std::max({a.x, c.x, d.x}))));
  const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(std::min({a.y, c.y, d.y}))));
  const int32_t y1 = std::min(b.height - 1, static_cast<int32_t>(std::ceil(std::max({a.y, c.y, d.y}))));
  const float inv = 1.0f / area;
  for (int32_t y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int32_t x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float w0 = (c.x - px) * (d.y - py) - (c.y - py) * (d.x - px);
      const float w1 = (d.x - px) * (a.y - py) - (d.y - py) * (a.x - px);
      const float w2 = area - w0 - w1;
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      const auto z = static_cast<int16_t>((w0 * a.z + w1 * c.z + w2 * d.z) * inv);
      const std::size_t i = static_cast<std::size_t>(y) * b.width + x;
      if (b.depth[i] > z) continue;
      b.depth[i] = z;
      b.image[i] = colour;
    }
  }
}

inline void fill_quad(zbuffer& b, const vertex& p0, const vertex& p1, const vertex& p2, const vertex& p3,
                      int32_t colour) {
  fill_triangle(b, p0, p1, p2, colour);
  fill_triangle(b, p0, p2, p3, colour);
}

// Steps the longer axis one pixel at a time; returns the pixels that passed
// the depth test (not behind the stored depth less a small allowance).
inline int64_t walk_segment(const zbuffer& b, const vertex& p, const vertex& q) {
  const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  const int32_t n = std::max(1, static_cast<int32_t>(std::max(std::fabs(dx), std::fabs(dy))));
  const float step = 1.0f / static_cast<float>(n);
  int64_t seen = 0;
  for (int32_t k = 0; k <= n; ++k) {
    const float t = step * static_cast<float>(k);
    const auto x = static_cast<int32_t>(p.x + t * dx), y = static_cast<int32_t>(p.y + t * dy);
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
    seen += b.depth[static_cast<std::size_t>(y) * b.width + x] <= static_cast<int16_t>(p.z + t * dz) + 2;
  }
  return seen;
}

}  // namespace hf::bench::plain_zbuffer
