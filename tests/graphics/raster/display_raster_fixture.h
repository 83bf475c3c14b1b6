// A small display raster and a pen that records the drawn segments, for the
// tests of the hidden-line primitives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics::display_raster_fixture {

struct drawn_segment {
  float u1, v1, u2, v2;
  bool clipped;
};

// A w x h raster, all pixels empty; picture point of a pixel point
// u = x / w, v = 1 - y / h.
struct small_raster {
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  std::vector<drawn_segment> drawn;
  stretch_pen pen;
  small_raster(int32_t w, int32_t h)
      : depth(static_cast<std::size_t>(w * h)), mask(static_cast<std::size_t>((w * h + 31) / 32)) {
    d = display_raster{depth, mask, w, h, w};
    pen.line = [this](float a, float b, float c, float e) { drawn.push_back({a, b, c, e, false}); };
    pen.clipped = [this](float a, float b, float c, float e) { drawn.push_back({a, b, c, e, true}); };
  }
  // A face: code over columns c1..c2 and rows r1..r2, bits set.
  void fill(int32_t c1, int32_t c2, int32_t r1, int32_t r2, int16_t code) {
    for (int32_t j = r1; j <= r2; ++j) {
      for (int32_t i = c1; i <= c2; ++i) {
        depth[static_cast<std::size_t>(j * d.width + i)] = code;
        const int32_t p = j * d.width + i;
        mask[static_cast<std::size_t>(p / 32)] |= 1u << (31 - p % 32);
      }
    }
  }
  scan_end end(float x, float y, float z) const {
    return {x, y, z, x / static_cast<float>(d.width), 1.0f - y / static_cast<float>(d.height)};
  }
  // The picture point of the line from a to b at column (or row) c of the
  // stepped coordinate.
  static float along(float a1, float a2, float b1, float b2, float c) { return b1 + (c - a1) / (a2 - a1) * (b2 - b1); }
};

inline constexpr float picture_tolerance = 2e-6f;

// The drawn segment joins (u1, v1) and (u2, v2), in either direction.
inline void expect_segment(const drawn_segment& s, float u1, float v1, float u2, float v2) {
  const bool forward = std::fabs(s.u1 - u1) <= picture_tolerance && std::fabs(s.v1 - v1) <= picture_tolerance &&
                       std::fabs(s.u2 - u2) <= picture_tolerance && std::fabs(s.v2 - v2) <= picture_tolerance;
  const bool backward = std::fabs(s.u1 - u2) <= picture_tolerance && std::fabs(s.v1 - v2) <= picture_tolerance &&
                        std::fabs(s.u2 - u1) <= picture_tolerance && std::fabs(s.v2 - v1) <= picture_tolerance;
  EXPECT_TRUE(forward || backward) << "drawn (" << s.u1 << ", " << s.v1 << ")-(" << s.u2 << ", " << s.v2
                                   << "), expected (" << u1 << ", " << v1 << ")-(" << u2 << ", " << v2 << ")";
}

}  // namespace hf::graphics::display_raster_fixture
