// Parameter-space numerics of trimmed surfaces: conversion between a
// surface's (u, v) parameters and the fractional indices of its parameter
// grid, clipping, tests of a point against the trimming loops and the clean
// cells, a seed point inside the trimmed region and triangle measures.
//
// Trimming loops are single-precision points in two columns with a leading
// dimension: point k (counted from 1) has u = points[k - 1] and
// v = points[k - 1 + leading]. Loop m of a loop-start list P (values from 1)
// runs over points P[m - 1] .. P[m] - 1, its last point equal to its first.
// Nothing here reports an error; the preconditions (increasing tables of at
// least two values, closed loops) are the callers'.
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry::trimmed {

// Loop points in their two columns.
struct loop_columns {
  std::span<const float> points;
  int32_t leading = 0;
  float u(int64_t k) const { return points[static_cast<std::size_t>(k - 1)]; }
  float v(int64_t k) const { return points[static_cast<std::size_t>(k - 1 + leading)]; }
};

// Grid-index coordinates (fu, fv) of (u, v): fu = i at u = tu[i - 1], linear
// between values and extended with the end spacings. A table that is not
// increasing leaves the coordinate untouched (fu and fv are in/out).
void map_parameter_piecewise_linear(double u, double v, std::span<const double> tu, std::span<const double> tv,
                                    double& fu, double& fv);

// The inverse: the parameters of the grid-index point (fu, fv).
void interpolate_table_at_index(double fu, double fv, std::span<const double> tu, std::span<const double> tv,
                                double& u, double& v);

// The point 0.9995 of the way from (x0, y0), which lies in the box, towards
// (x1, y1) clipped to the box.
void interpolate_on_segment(double x0, double y0, double x1, double y1, double xmin, double xmax, double ymin,
                            double ymax, double& xo, double& yo);

// 0 when (fu, fv) lies within tol of a side of its cell across which the
// clean-cell mask changes, else 1 (also for a point outside the cells).
[[nodiscard]] int32_t locate_parameter_cell(double fu, double fv, int32_t nu, int32_t nv,
                                            std::span<const int32_t> clean_cell_mask, float tol);

// 0 when a segment of one of the loops passes strictly closer than sqrt(d2)
// to (x, y), else 1.
[[nodiscard]] int32_t point_near_trim_loops(const loop_columns& loops, std::span<const int32_t> loop_starts,
                                            int32_t nloops, float d2, float x, float y);

// 0 when (x, y) lies inside the loop of npts points starting at point
// `first`, else 1 (a loop vertex counts as outside). d2 > 0.
[[nodiscard]] int32_t loop_winding_angle(const loop_columns& loops, int64_t first, int64_t npts, double x, double y,
                                         float d2);

// A point inside the trimmed region, far from the loop points, on one of
// three scan lines across [vmin, vmax]; x and y stay as they were when no
// scan line crosses a loop. The crossing list is sized from the loops.
void find_interior_seed_point(float umin, float umax, float vmin, float vmax, const loop_columns& loops,
                              std::span<const int32_t> loop_starts, int32_t nloops, float& x, float& y);

// (x, y) replaced by the nearest point of the polyline of npts points from
// point `first` (computed in single precision).
void nearest_point_on_trim_polyline(const loop_columns& loops, int64_t first, int64_t npts, double& x, double& y);

struct triangle_measures {
  float lengths[3] = {0, 0, 0};  // |P2 - P1|, |P2 - P3|, |P3 - P1|
  float area = 0;
  float ratio = 0;  // circumradius over twice the inradius; 1 when equilateral
};

// The ratio given to a flat triangle: above every ratio computed otherwise.
inline constexpr float degenerate_shape_ratio = 3.4028235e38f;

// Measures of the triangle with vertices a, b, c (the record's words 2, 3,
// 4) of the coordinate arrays x, y (indexed by vertex number from 1).
[[nodiscard]] triangle_measures triangle_shape_measures(int32_t a, int32_t b, int32_t c, std::span<const double> x,
                                                        std::span<const double> y);

}  // namespace hf::geometry::trimmed
