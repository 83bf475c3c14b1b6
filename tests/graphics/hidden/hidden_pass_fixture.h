// A projected mesh under a skewed parallel view, a raster with a pen that
// records segments and colours, and plain face fills for the depth passes
// (each pixel the face touches gets the face's farthest depth over that
// pixel, so the face's own outline always wins over its fill).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/hidden/face_depth_passes.h"
#include "graphics/hidden/quad_fill_family.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics::hidden_pass_fixture {

struct model_point {
  float x, y, z;
};

// Rotation about y by 30 degrees, then about x by 20: a generic view in
// which no edge projects onto another.
inline std::array<float, 3> view_of(const model_point& p) {
  const float a = 0.5235988f, b = 0.3490659f;
  const float x1 = std::cos(a) * p.x + std::sin(a) * p.z, z1 = -std::sin(a) * p.x + std::cos(a) * p.z;
  const float y2 = std::cos(b) * p.y - std::sin(b) * z1, z2 = std::sin(b) * p.y + std::cos(b) * z1;
  return {0.5f + 0.3f * x1, 0.5f + 0.3f * y2, 0.3f * z2};
}

inline constexpr int32_t shown_packed = 1 | (1 << 12);  // material 1, part 1

// The tables of a mesh whose node k is entry k of the projected arrays.
struct projected_mesh {
  std::vector<model_point> nodes;
  std::vector<float> u, v, w;
  std::vector<int32_t> faces, quadratic_faces, node_map;
  std::vector<int32_t> material_headers = std::vector<int32_t>(10, 0);
  std::vector<int32_t> part_ranges = std::vector<int32_t>(31, 0);
  int32_t n3d = 0, n2d = 0, n1d = 0, q3d = 0, q2d = 0;
  std::array<bool, 6> kinds{true, true, true, true, true, true};

  projected_mesh() {
    material_headers[4] = 1;
    part_ranges[10] = 1;
  }
  int32_t node(model_point p) {
    nodes.push_back(p);
    const auto s = view_of(p);
    u.push_back(s[0]), v.push_back(s[1]), w.push_back(s[2]);
    node_map.push_back(static_cast<int32_t>(nodes.size()));
    return static_cast<int32_t>(nodes.size());
  }
  void face(std::array<int32_t, 4> n, int32_t packed = shown_packed) {
    faces.insert(faces.end(), {n[0], n[1], n[2], n[3], packed, 0});
  }
  void face8(std::array<int32_t, 8> n, int32_t packed = shown_packed) {
    quadratic_faces.insert(quadratic_faces.end(), n.begin(), n.end());
    quadratic_faces.insert(quadratic_faces.end(), {packed, 0});
  }
  mesh_line_tables tables() const {
    mesh_line_tables t;
    t.u = u, t.v = v, t.w = w;
    t.faces = faces;
    t.n3d = n3d, t.n2d = n2d, t.n1d = n1d;
    t.quadratic_faces = quadratic_faces;
    t.quadratic_3d = q3d, t.quadratic_2d = q2d;
    t.node_map = node_map;
    t.material_headers = material_headers;
    t.part_ranges = part_ranges;
    t.kinds = kinds;
    return t;
  }
  raster_depth_scaling scaling() const {
    const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
    return scale_depth_range(*lo, *hi);
  }
};

struct pen_segment {
  float u1, v1, u2, v2;
  int32_t colour;
  float length() const { return std::hypot(u2 - u1, v2 - v1); }
};

struct recording_raster {
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  std::vector<pen_segment> drawn;
  std::vector<int32_t> colours;
  int32_t colour = 1;
  stretch_pen pen;
  recording_raster(int32_t w, int32_t h, std::size_t depth_codes = 0, std::size_t mask_words = 0)
      : depth(depth_codes ? depth_codes : static_cast<std::size_t>(w * h)),
        mask(mask_words ? mask_words : static_cast<std::size_t>(raster_mask_words(w, h))) {
    d = display_raster{depth, mask, w, h, w};
    pen.line = [this](float a, float b, float c, float e) { drawn.push_back({a, b, c, e, colour}); };
    pen.clipped = pen.line;
  }
  int16_t at(int32_t i, int32_t j) const { return depth[static_cast<std::size_t>(j * d.width + i)]; }
  bool bit(int32_t i, int32_t j) const { return pixel_mask_set(d, i, j); }
};

// The fill of one planar quadrilateral: every pixel whose square meets it
// gets the plane's smallest depth over the square (not above the limit) when
// that is nearer than the stored one, and its mask bit cleared.
inline void plain_quad_fill(display_raster& d, const quad_corners& q, int32_t limit) {
  // Plane z = a x + b y + c through three distinct corners.
  std::array<std::size_t, 3> k{0, 1, 2};
  if (q.x[0] == q.x[1] && q.y[0] == q.y[1]) k = {0, 2, 3};
  if (q.x[1] == q.x[2] && q.y[1] == q.y[2]) k = {0, 1, 3};
  const float x0 = q.x[k[0]], y0 = q.y[k[0]], z0 = q.z[k[0]];
  const float ax = q.x[k[1]] - x0, ay = q.y[k[1]] - y0, az = q.z[k[1]] - z0;
  const float bx = q.x[k[2]] - x0, by = q.y[k[2]] - y0, bz = q.z[k[2]] - z0;
  const float det = ax * by - ay * bx;
  if (std::fabs(det) < 1e-6f) return;
  const float pa = (az * by - ay * bz) / det, pb = (ax * bz - az * bx) / det;
  const auto plane = [&](float x, float y) { return z0 + pa * (x - x0) + pb * (y - y0); };
  float sign = 0;
  for (std::size_t c = 0; c < 4 && sign == 0; ++c) {
    const std::size_t n = (c + 1) % 4, m = (c + 2) % 4;
    sign = (q.x[n] - q.x[c]) * (q.y[m] - q.y[c]) - (q.y[n] - q.y[c]) * (q.x[m] - q.x[c]);
  }
  const auto inside = [&](float x, float y) {
    for (std::size_t c = 0; c < 4; ++c) {
      const std::size_t n = (c + 1) % 4;
      const float ex = q.x[n] - q.x[c], ey = q.y[n] - q.y[c];
      const float len = std::hypot(ex, ey);
      if (len == 0) continue;
      if (std::copysign(1.0f, sign) * (ex * (y - q.y[c]) - ey * (x - q.x[c])) / len < -0.75f) return false;
    }
    return true;
  };
  for (int32_t j = 0; j < d.height; ++j) {
    for (int32_t i = 0; i < d.width; ++i) {
      if (!inside(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f)) continue;
      const float z = std::min({plane(static_cast<float>(i), static_cast<float>(j)),
                                plane(static_cast<float>(i + 1), static_cast<float>(j)),
                                plane(static_cast<float>(i), static_cast<float>(j + 1)),
                                plane(static_cast<float>(i + 1), static_cast<float>(j + 1))});
      const auto v = static_cast<int32_t>(z);
      int16_t& stored = d.depth[static_cast<std::size_t>(j * d.width + i)];
      if (stored < v && v <= limit) {
        stored = static_cast<int16_t>(v);
        const int32_t p = j * d.width + i;
        d.mask[static_cast<std::size_t>(p / 32)] &= ~(1u << (31 - p % 32));
      }
    }
  }
}

// Drawn length along the picture segment a-b: the segments lying on it
// (both ends within tol of its line, and within overshoot of its extent: a
// run may end a third of a pixel past the last pixel walked).
inline float drawn_along(const std::vector<pen_segment>& drawn, float au, float av, float bu, float bv,
                         float tol = 0.004f, float overshoot = 0.008f) {
  const float dx = bu - au, dy = bv - av, len = std::hypot(dx, dy);
  const auto on = [&](float u, float v) {
    const float t = ((u - au) * dx + (v - av) * dy) / (len * len);
    const float off = std::fabs((u - au) * dy - (v - av) * dx) / len;
    return off <= tol && t >= -overshoot / len && t <= 1 + overshoot / len;
  };
  float total = 0;
  for (const pen_segment& s : drawn) {
    if (on(s.u1, s.v1) && on(s.u2, s.v2)) total += s.length();
  }
  return total;
}

}  // namespace hf::graphics::hidden_pass_fixture
