// Contour tracing on one surface definition: the polyline between two points
// of the surface, every point put back on it. On a grid surface two paths
// across the grid are built, one stepping each index, and the shorter
// acceptable one is refined; on a polygon or trimmed surface the chord is
// bisected repeatedly. Both even the points out by relaxation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/intersection/surface_intersection.h"

namespace hf::geometry {

// The surface the tracers work on and the most points they may hold
// (their point buffer); refinement stops before the buffer is full.
struct contour_surface {
  const intersection_context& ctx;
  int32_t surface = 0;
  int64_t max_points = 0;
  void project(point3& p) const;
};

// Moves P(2) .. P(n-1) in twice `sweeps` passes, odd interior points first, each to
// the blend of its neighbours (mode 1: by chord length; else midpoints), then
// onto the surface. The ends never move.
void relax_polyline_on_surface(const contour_surface& on, std::vector<point3>& p, int32_t sweeps, int32_t mode);

// One bisection refinement with threshold h: each segment split into at most
// 16 pieces, a midpoint kept only when its foot lies off the chord by more
// than h. Segments that would overfill the buffer stay whole.
void refine_polyline_by_bisection(const contour_surface& on, std::vector<point3>& p, float h);

// Replaces the points (on entry the two ends) by the traced polyline on a
// polygon or trimmed surface (types 24, 61, 27, 28); other types: unchanged.
void trace_contour_by_bisection(const contour_surface& on, int32_t type, std::vector<point3>& p, float h);

// The grid of a grid surface: NI x NJ points, point (i, j) at (j-1) NI + i.
struct contour_grid_points {
  std::span<const float> x, y, z;
  int64_t ni = 0, nj = 0;
  point3 at(int64_t i, int64_t j) const {
    const auto k = std::size_t((j - 1) * ni + i - 1);
    return {x[k], y[k], z[k]};
  }
};

// The polyline from grid point (i1, j1) to (i2, j2), which differ in both
// indices; empty when the surface type has no grid tracer or the start lies
// outside the grid.
[[nodiscard]] std::vector<point3> trace_contour_on_grid_surface(const contour_surface& on, int32_t type,
                                                                const contour_grid_points& g, int64_t i1, int64_t j1,
                                                                int64_t i2, int64_t j2);

// The first refinement factors of the grid tracer and the point counts of
// its two paths.
struct grid_path_sizes {
  int64_t fi = 0, fj = 0, na = 0, nb = 0;
};
[[nodiscard]] grid_path_sizes grid_contour_path_sizes(int64_t i1, int64_t j1, int64_t i2, int64_t j2);

// Whether the path has a hairpin: consecutive segments whose squared lengths
// differ by a factor of 40 or more turning with a cosine below 0.25.
[[nodiscard]] bool has_hairpin(std::span<const point3> p);

}  // namespace hf::geometry
