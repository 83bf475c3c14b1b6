// Projected point grids for the tests of the surface hidden-line passes: a
// tilted sphere, flat skewed sheets, the depth scaling of their range and
// the distance of drawn stretches from the net segments they may lie on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../raster/display_raster_fixture.h"
#include "graphics/hidden/grid_net_lines.h"

namespace hf::graphics::surface_pass_fixture {

using display_raster_fixture::drawn_segment;
using display_raster_fixture::small_raster;

// Points held in vectors, viewed as the passes take them.
struct point_store {
  std::vector<float> v, u, depth;
  void add(float pu, float pv, float pz) {
    u.push_back(pu);
    v.push_back(pv);
    depth.push_back(pz);
  }
  surface_point_arrays arrays() const { return {v, u, depth}; }
};

// The scaling of view depths in [zmin, zmax] onto 0 .. 32762 with the eye
// plane beyond the range.
inline raster_depth_scaling scaling_of(float zmin, float zmax) {
  const float len = zmax - zmin;
  return {zmin - 0.005f * len, 32762.0f / (1.01f * len), 32762, 32762.0f};
}

// An n1 x n2 sphere of radius 0.4 about the picture centre, i the longitude
// (first and last the same), j the latitude, tilted so that no back line
// projects onto a front one; depth = view z (larger nearer).
inline point_store tilted_sphere(int32_t n1, int32_t n2) {
  point_store s;
  const double pi = 3.14159265358979;
  const double ax = 0.47, ay = 0.31;
  for (int32_t j = 1; j <= n2; ++j) {
    const double lat = -pi / 2 + pi * (j - 1) / (n2 - 1);
    for (int32_t i = 1; i <= n1; ++i) {
      const double lon = 2 * pi * (i - 1) / (n1 - 1);
      double x = std::cos(lat) * std::cos(lon), y = std::sin(lat), z = std::cos(lat) * std::sin(lon);
      const double y1 = y * std::cos(ax) - z * std::sin(ax), z1 = y * std::sin(ax) + z * std::cos(ax);
      const double x2 = x * std::cos(ay) + z1 * std::sin(ay), z2 = -x * std::sin(ay) + z1 * std::cos(ay);
      s.add(static_cast<float>(0.5 + 0.4 * x2), static_cast<float>(0.5 + 0.4 * y1), static_cast<float>(z2));
    }
  }
  return s;
}

// A flat sheet of n1 x n2 points, skewed, at view depth z0 + dz u.
inline point_store skewed_sheet(int32_t n1, int32_t n2, float z0, float dz = 0.05f) {
  point_store s;
  for (int32_t j = 1; j <= n2; ++j) {
    for (int32_t i = 1; i <= n1; ++i) {
      const float a = static_cast<float>(i - 1) / static_cast<float>(std::max(n1 - 1, 1));
      const float b = static_cast<float>(j - 1) / static_cast<float>(std::max(n2 - 1, 1));
      const float u = 0.13f + 0.7f * a + 0.08f * b, v = 0.16f + 0.09f * a + 0.68f * b;
      s.add(u, v, z0 + dz * u);
    }
  }
  return s;
}

// A segment of the picture in pixel units.
struct pixel_segment {
  float x1, y1, x2, y2;
};
inline pixel_segment to_pixels(float u1, float v1, float u2, float v2, int32_t w, int32_t h) {
  return {u1 * w, (1 - v1) * h, u2 * w, (1 - v2) * h};
}
inline float distance_to(const pixel_segment& s, float x, float y) {
  const float dx = s.x2 - s.x1, dy = s.y2 - s.y1, l2 = dx * dx + dy * dy;
  const float t = l2 > 0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / l2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}
// The distance of point (x, y) from the nearest of the segments.
inline float nearest(const std::vector<pixel_segment>& segs, float x, float y) {
  float best = 1e30f;
  for (const pixel_segment& s : segs) best = std::min(best, distance_to(s, x, y));
  return best;
}
inline float drawn_length(const std::vector<drawn_segment>& drawn, int32_t w, int32_t h) {
  float total = 0;
  for (const drawn_segment& d : drawn) total += std::hypot((d.u2 - d.u1) * w, (d.v2 - d.v1) * h);
  return total;
}

}  // namespace hf::graphics::surface_pass_fixture
