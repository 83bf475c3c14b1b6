// The adaptive point grid of a B-spline or NURBS surface: parameter lines are
// halved until the surface between neighbouring lines lies within a
// tolerance (relative to the surface's size) of the chord, then the tested
// midpoints leave the grid. Also the snapping of grid edges shrunk to a point.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "geometry/surfaces/bspline_evaluation.h"
#include "geometry/surfaces/surface_grid_builder.h"

namespace hf::geometry {

// The limits a caller keeps for the run; they only grow.
struct bspline_grid_limits {
  int64_t grid_points = 80000;
  int32_t grid_lines = 1000;
};

enum class bspline_grid_status : int32_t {
  done = 0,
  point_limit = 1,   // the next refinement would reach limits.grid_points
  u_line_limit = 2,  // the u list would exceed limits.grid_lines
  v_line_limit = 3,
  not_finite = 4,    // a point came out infinite or not a number: no refinement can meet the tolerance
};

// The finished grid: cu u values, cv v values, points with the v index
// fastest (point (iv, iu) at (iv - 1) + cv (iu - 1)).
struct bspline_point_grid {
  std::vector<double> u, v;
  std::vector<std::array<double, 3>> points;
};

// Evaluates whole grid lines: line k at lines[k] (a u value when lines_at_u,
// else a v value) over every value of across, point i of line k into
// out[k * across.size() + i], each line as load_nurbs_object gives it alone.
using bspline_lines_evaluator = std::function<void(std::span<const double> lines, std::span<const double> across,
                                                   bool lines_at_u, std::span<std::array<double, 3>> out)>;

// One evaluation with the given limits and starting counts.
bspline_grid_status evaluate_nurbs_surface_grid(const bspline_surface& s, float tolerance, int32_t start_v,
                                                int32_t start_u, const bspline_grid_limits& limits,
                                                bspline_point_grid& grid);

// The same with the lines evaluated by `lines` in place of the surface's own
// evaluation; the knots and orders of s still place the grid lines. After a
// limit status, beyond (when given) holds the count that met its limit: the
// points the next pass would make, or the lines of the list. Any limit up to
// that count stops the grid at the same place.
bspline_grid_status evaluate_nurbs_surface_grid(const bspline_surface& s, float tolerance, int32_t start_v,
                                                int32_t start_u, const bspline_grid_limits& limits,
                                                bspline_point_grid& grid, const bspline_lines_evaluator& lines,
                                                int64_t* beyond = nullptr);

// How far the limits of a caller may grow: each limit is multiplied by
// factor_num / factor_den while it is below its bound.
struct bspline_grid_growth {
  int64_t max_points = 4'000'000;
  int32_t max_lines = 100'000;
  int32_t factor_num = 2, factor_den = 1;
};

// Evaluates again after each limit status with the limit that stopped it
// grown by a step, as long as it is below its bound; limits keeps the limits
// used last. The steps that would stop the grid at the same place again are
// taken without evaluating, so each evaluation gets further than the last.
// False when the grid needs more than the bounds allow, or a point is not
// finite.
bool evaluate_nurbs_surface_grid_growing(const bspline_surface& s, float tolerance, int32_t start_count,
                                         bspline_grid_limits& limits, const bspline_grid_growth& growth,
                                         bspline_point_grid& grid, const bspline_lines_evaluator& lines);
// The same with the surface's own evaluation, up to max_points points and
// the limits doubled.
bool evaluate_nurbs_surface_grid_growing(const bspline_surface& s, float tolerance, int32_t start_count,
                                         bspline_grid_limits& limits, int64_t max_points, bspline_point_grid& grid);

// The grid in single precision, first index along v.
surface_grid_points copy_double_grid_to_real(const bspline_point_grid& grid);

// Snaps each grid edge whose inner points all lie within tolerance of both
// its end points (an edge of two points: whose end points lie within
// tolerance of each other) onto the midpoint of its end points. Returns the
// flags of the snapped edges: 4 first index 1, 8 first index N1, 1 second
// index 1, 2 second index N2. The tolerance is a distance at unit size: for
// a grid whose coordinates all lie within 1 of 0 it shrinks with their
// size, so that a surface of side 1e-6 keeps its edges; from size 1 up it
// is taken as given.
int32_t snap_collapsed_grid_edges(surface_grid_points& grid, float tolerance);

}  // namespace hf::geometry
