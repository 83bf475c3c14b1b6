// Surface point grids of the surface fit: a rectangular grid of surface
// points with the parameter values of its grid lines and a bucket table over
// the points, built from the four boundaries of a net by transfinite blending
// or by evaluating a fitted surface; and the parameters of points found on
// such a grid.
//
// fit_point_grid (32-bit words from 1; g1, g2 the grid dimensions):
//   WORD              CONTENT
//   1, 2              g1, g2 (reals holding whole numbers)
//   3-8               box x min, x max, y min, y max, z min, z max, widened by
//                     0.005 of each extent on both sides
//   9-11              bucket cell counts along x, y, z (reals)
//   12                their product
//   13                bucket cell edge
//   14                largest neighbour distance (grid_edge_length_range)
//   15-26             0, 0, 0, 1 three times
//   27 .. 26+g2       lines of the first parameter (rising)
//   .. +g1            lines of the second parameter (rising)
//   then              x, y, z of the g1 g2 points, g1-index fastest: point
//                     (a, b) at (a - 1) + g1 (b - 1); a runs along the second
//                     parameter's lines, b along the first's
//   then 2 g1 g2 + 2  the bucket table: g1 g2 + 2 words of cell starts (the
//                     first C + 2 used), then one entry a point
// The record has 5 g1 g2 + g1 + g2 + 28 words.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

struct fit_context;

inline constexpr int32_t boundary_samples_per_curve = 200;
inline constexpr int64_t fit_grid_header_words = 26;

// A read-only view of a fit_point_grid. Valid while its words do not move.
struct fit_point_grid_view {
  std::span<const int32_t> words;

  float real(int64_t word) const { return std::bit_cast<float>(words[static_cast<size_t>(word - 1)]); }
  int32_t g1() const { return static_cast<int32_t>(std::lround(real(1))); }
  int32_t g2() const { return static_cast<int32_t>(std::lround(real(2))); }
  int64_t point_count() const { return int64_t{g1()} * g2(); }
  // Line b (1..g2) of the first parameter, line a (1..g1) of the second.
  float first_line(int32_t b) const { return real(fit_grid_header_words + b); }
  float second_line(int32_t a) const { return real(fit_grid_header_words + g2() + a); }
  // Coordinate axis 0..2 of point (a, b).
  float coordinate(int axis, int32_t a, int32_t b) const {
    return real(fit_grid_header_words + g1() + g2() + axis * point_count() + (a - 1) + int64_t{g1()} * (b - 1) + 1);
  }
  std::array<float, 3> point(int32_t a, int32_t b) const {
    return {coordinate(0, a, b), coordinate(1, a, b), coordinate(2, a, b)};
  }
  int64_t points_start() const { return fit_grid_header_words + g1() + g2(); }  // word index from 0
  int64_t table_start() const { return points_start() + 3 * point_count(); }
  bool is_consistent() const;  // sizes within the words
};

// The four boundary curves of a net sampled at equal parameter steps.
// Curve 0: row j = 1 and curve 1: row j = m2 (direction 1, count1 samples);
// curve 2: column i = 1 and curve 3: column i = m1 (direction 2, count2).
struct boundary_samples {
  int32_t count1 = 0, count2 = 0;
  std::array<std::vector<float>, 4> parameters;  // one a sample
  std::array<std::vector<float>, 4> points;      // x, y, z a sample
};

// Samples the four boundary curves of the record's net, 200 each, from the
// first knot to the last (the last exactly 1.0).
void sample_net_boundaries(const_fit_surface_record s, boundary_samples& out);

// A count1 x count2 grid bounded by the samples, its interior blended: the
// first parameter's lines are the samples of direction 2 and the second's
// those of direction 1, so parameters found on it come out as (v, u).
// False (grid empty) when the samples are missing.
[[nodiscard]] bool build_boundary_grid(const fit_context& ctx, const boundary_samples& samples,
                                       std::vector<int32_t>& grid);

// The grid of the record's surface evaluated within tolerance (relative to
// its size). p (80000 when 0) and q (1000 when 0) bound the points and grid
// lines; they double on a limit and come back raised. Returns 0, or 1 when
// the grid would need more than max_points points (grid then empty).
[[nodiscard]] int32_t evaluate_fit_surface_grid(const fit_context& ctx, const_fit_surface_record s, float tolerance,
                                                int32_t& p, int32_t& q, int64_t max_points,
                                                std::vector<int32_t>& grid);

// Parameter modes of parameterise_points_on_grid.
inline constexpr int32_t parameterise_first = 1;
inline constexpr int32_t parameterise_second = 2;
inline constexpr int32_t parameterise_both = 3;

// For each of the n points (x, y, z each) the grid cell nearest it and the
// point's place inside the cell give its parameters (two a point): the first
// by mode 1 or 3, the second by mode 2 or 3; the others stay. n = 0: nothing.
void parameterise_points_on_grid(fit_point_grid_view grid, std::span<const float> points, std::span<float> parameters,
                                 int64_t n, int32_t mode);

// Exchanges the two parameters of each of the n points.
void swap_point_parameters(std::span<float> parameters, int64_t n);

}  // namespace hf::geometry
