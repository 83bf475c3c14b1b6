// Sweep path parameters of the pipe and swept surfaces: the points of a path
// (a 3D pipe path, or a 2D curve) that need a grid row, their normalised arc
// lengths merged into a sorted list of positions in [0, 1], and the points
// of 2D curves by arc length. 3D paths are x, y, z triples; 2D curves are
// taken forward, or from their last point when reversed. Single precision.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {

// The points of a 3D pipe path (1-based point numbers, increasing, from 1 and
// ending at n) where the walked length reaches length_limit, the turning
// reaches angle_limit (radians), the rims of the cross sections of radius
// r(u) have moved more than 0.001 of the length, or the point lies more
// than 0.001 r off the chord of its neighbours. A path whose points all
// coincide gives 1 alone. positions (non-decreasing, at least one) and radii
// give r by linear interpolation, a zero-width bracket taking the later
// radius.
[[nodiscard]] std::vector<int32_t> mark_pipe_path_breaks(std::span<const float> path, float length_limit,
                                                         float angle_limit, float length,
                                                         std::span<const float> radii,
                                                         std::span<const float> positions);

// Merges the normalised arc lengths of the marked points into values (which
// start at 0 and end at 1): a marked position is added unless it lies within
// 1e-4 of the value before it or of the next given value; given values from
// the last mark's position on are dropped, and the list ends with a single 1.
void merge_pipe_break_parameters(std::vector<float>& values, std::span<const int32_t> marks,
                                 std::span<const float> path, float length);

// A 2D curve taken in one direction: traversal point k (from 1) is point k,
// or point n - k + 1 when reversed.
struct curve_traversal {
  std::span<const point_2d> points;
  bool reversed = false;
  int64_t size() const { return static_cast<int64_t>(points.size()); }
  const point_2d& at(int64_t k) const {
    return points[static_cast<std::size_t>(reversed ? size() - k : k - 1)];
  }
};

// The traversal points of a 2D curve where the length walked since the last
// mark reaches length_limit, or the direction has turned from the first
// segment after the last mark so far that its cosine is at most cosine_limit;
// always 1 and n.
[[nodiscard]] std::vector<int32_t> mark_curve_breaks_2d(const curve_traversal& c, float length_limit,
                                                        float cosine_limit);

// The 2D form of merge_pipe_break_parameters, with a tolerance of 0.005.
void merge_curve_break_parameters_2d(std::vector<float>& values, std::span<const int32_t> marks,
                                     const curve_traversal& c, float length);

// The point at arc length x from the first traversal point: the first point
// at or below 0, the last beyond the curve; a segment end within snap of x
// is that vertex itself.
[[nodiscard]] point_2d point_at_arc_length_2d(const curve_traversal& c, float x, float snap);

// The largest distance between the points of a and b at the same normalised
// arc lengths (the values); 0 without values.
[[nodiscard]] float max_curve_separation_2d(const curve_traversal& a, float la, const curve_traversal& b, float lb,
                                            std::span<const float> values, float snap_a, float snap_b);

}  // namespace hf::geometry
