// Polygon triangulation for faces of more than four corners: plane frames of
// a 3D polygon (from its mean turn, or from one corner), the self-crossing
// test and winding of the projected 2D polygon, and ear-cutting into n - 2
// triangles. The working lists grow with the polygon.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

using frame_vector = std::array<float, 3>;
struct polygon_frame {
  frame_vector a{}, b{}, n{};  // orthonormal, a x b = n
};
using uv_point = std::array<float, 2>;

// Corners: idx (point numbers from 1) into x, y, z, in boundary order.
struct polygon_corners {
  std::span<const float> x, y, z;
  std::span<const int32_t> idx;
};

// False when no turn of the boundary has a length (all corners on a line).
[[nodiscard]] bool polygon_plane_frame(const polygon_corners& p, polygon_frame& f);
// The frame of the two edges at corner k (from 1); false when degenerate.
[[nodiscard]] bool polygon_corner_frame(int32_t k, const polygon_corners& p, polygon_frame& f);

// Whether two non-adjacent edges of the closed 2D polygon cross or overlap.
[[nodiscard]] bool polygon_self_intersects(std::span<const uv_point> uv);

// The total turning angle (radians, before any flip); a clockwise polygon is
// made counter-clockwise by negating v. winds_once is false when the polygon
// does not wind once.
[[nodiscard]] float polygon_turning_angle(std::span<uv_point> uv, bool& winds_once);

// Ear-cutting of a counter-clockwise polygon into n - 2 triangles of corner
// positions (from 1); false when at some stage no convex corner is left.
[[nodiscard]] bool triangulate_polygon_2d(std::span<const uv_point> uv, std::vector<std::array<int32_t, 3>>& tri);

}  // namespace hf::geometry
