// Surface triangulation of a trimmed surface: the trimming loops and the
// parameter grid of the surface become a triangle mesh on the surface. The
// mesh is built in the plane of the grid's fractional indices by Delaunay
// insertion (enclosing box, loop points, a seed), refined by 3-D area, side
// length and aspect, the loops recovered as mesh edges, the interior nodes
// smoothed on the surface and everything outside the trimmed region cut away.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hf::part::trisf {

// The loops in the unit square: loop k (from 1) holds points starts[k - 1]
// to starts[k] - 1 (from 1), the last a copy of the first; loop 1 is the
// outer loop. piece_bounds lists, loop after loop, the first point of every
// piece of the loop and the loop's last point.
struct unit_loops {
  std::vector<float> s, t;
  std::vector<int32_t> starts{1};
  std::vector<int32_t> piece_bounds;
  int32_t loop_count() const { return static_cast<int32_t>(starts.size()) - 1; }
  int32_t point_count() const { return starts.back() - 1; }
};

struct triangulation_settings {
  float max_area = 0, max_side = 0, max_aspect = 0, min_area = 0;
  int32_t relaxation_steps = 0;
  float relaxation_step = 0;
};

// The model point of the surface at the unit-square point (s, t); the
// caller clamps to the surface's range.
using unit_surface_point = std::function<std::array<float, 3>(double s, double t)>;

// Uniform draws in [0, 1) carried from attempt to attempt.
struct jitter_random {
  uint64_t state = 35277;
  double next();
};

inline constexpr int32_t default_list_capacity = 2 * (20000 / 12);

struct triangulation_input {
  const unit_loops* loops = nullptr;
  std::vector<double> grid_s, grid_t;  // increasing grid-line values in the unit square
  triangulation_settings settings;
  unit_surface_point surface;
  int64_t max_nodes = 0;  // node budget of the attempt (0: 4 x (loop points + 2000))
  // Triangles a cavity may hold (the insertion lists of a 20000-word area);
  // an attempt that needs more ends with list_full.
  int32_t list_capacity = default_list_capacity;
  // The lists grow with the triangulation, before each insertion, to room
  // for a cavity of every live triangle: list_full never comes, and the
  // mesh is the one lists of any length would give.
  bool grow_lists = false;
};

enum class triangulation_code : int32_t {
  done = 0,
  retry = 1,          // a circle through collinear points or an empty cavity: try again with new jitter
  node_limit = 3,     // the node budget of the attempt was reached
  piece_too_short = 5,
  empty_grid = 6,
  list_full = 7,      // a cavity outgrew the insertion lists: try again with longer lists
  bad_loops = 8,      // loops too small to enclose anything
};

// A boundary segment: positions (from 0) of its first and last node in the
// boundary list of its loop; consecutive entries are the segment's nodes.
struct boundary_segment {
  int32_t loop = 0, first = 0, last = 0;
};

struct triangulation_result {
  triangulation_code code = triangulation_code::empty_grid;
  std::vector<float> x, y, z;                    // node k at k - 1
  std::vector<std::array<int32_t, 3>> triangles;  // ascending node numbers from 1
  // Per loop the node numbers along the loop from its first node, closed by
  // the first node again.
  std::vector<std::vector<int32_t>> boundary;
  std::vector<boundary_segment> segments;
};

// One attempt. Never throws; every failure is a code with no mesh.
[[nodiscard]] triangulation_result triangulate_surface_grid(const triangulation_input& in, jitter_random& random);

// Area, sides and aspect of a triangle from its 3-D corners: a flat or
// degenerate triangle has area 0 and an aspect above any limit.
struct triangle_measure {
  std::array<float, 3> sides{};  // |P2 - P1|, |P2 - P3|, |P3 - P1|
  float area = 0, aspect = 0;
};
[[nodiscard]] triangle_measure measure_triangle(const std::array<float, 3>& p1, const std::array<float, 3>& p2,
                                                const std::array<float, 3>& p3);

// The aspect given to a flat triangle.
inline constexpr float flat_triangle_aspect = 3.0e38f;

}  // namespace hf::part::trisf
