// Surface points of the Eulerian grid: the point-and-vector records of the
// shell record file gathered into one point set for a merge phase that works
// on points instead of the model's nodes. Coincident points are merged and
// their vectors averaged, and every point that sits exactly on a node of the
// Eulerian grid is moved a short distance off it, against its vector.
//
// Point record: a shell record whose word 5 is one of the codes below.
//   WORD   CONTENT
//    5     -20, -21 or -22
//   6-8    x, y, z (reals)
//   9-11   the vector (reals)
// A later record at a merged point replaces two of its coordinates: -20 y
// and z, -21 x and z, -22 x and y.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "run/run_context.h"

namespace hf::merge {

inline constexpr int32_t eulerian_point_codes[] = {-20, -21, -22};
inline constexpr float eulerian_merge_tolerance = 1.0e-10f;  // relative to the points' box
inline constexpr float eulerian_offset_factor = 0.01f;       // of the mean cell diagonal
inline constexpr float eulerian_coordinate_factor = 0.0002f; // of the largest grid coordinate
inline constexpr float eulerian_matching_factor = 0.05f;
inline constexpr float eulerian_vector_threshold = 0.001f;
inline constexpr int32_t max_eulerian_grid_lines = 200;

// The current Eulerian grid: ascending x, y and z grid-line coordinates.
struct eulerian_grid_lines {
  std::array<std::vector<float>, 3> lines;
};

// The point set: distinct points first (1 to the distinct count), then the
// points added where a grid node was left in more than one direction.
struct eulerian_point_set {
  std::vector<float> x, y, z, vx, vy, vz;
  std::vector<int32_t> distinct_number;  // of each point record, in record order
  std::vector<float> record_count;       // records met at each distinct point
  int32_t distinct_count = 0;
  int32_t point_count = 0;
};

// The distance a point on a grid node is moved, and the tolerance within
// which a coordinate is near a grid line in each direction: from the mean
// line spacings (0 in a direction of fewer than two lines) and the largest
// grid coordinate of each direction.
struct eulerian_offsets {
  float distance = 0.0f;
  std::array<float, 3> tolerance{};
};
[[nodiscard]] eulerian_offsets eulerian_grid_offsets(const eulerian_grid_lines& grid);

// prepare_eulerian_points
//
// Reads the shell record file twice (rewinding it), merges the points and
// moves those on grid nodes. Vectors of merged points are scaled to unit
// length (a zero vector stays zero); a single record keeps its vector. 0, or
// the status of a failed read (reported, the run ended).
[[nodiscard]] int prepare_eulerian_points(run::run_context& rc, const eulerian_grid_lines& grid,
                                          eulerian_point_set& points);

}  // namespace hf::merge
