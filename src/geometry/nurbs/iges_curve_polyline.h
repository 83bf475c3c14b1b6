// Adaptive polylines of IGES curves: a single curve or a composite is
// sampled at its breakpoints (a composite with offset samples at each
// member's ends), the spans next to badly approximated samples are halved
// until every chord follows the curve within a tolerance relative to its
// size, and the corners where members meet are repaired. One engine serves
// curves in model space and trimming curves mapped onto a NURBS or another
// IGES surface, the sample evaluation handed in. Also the extent of an IGES
// curve under a transformation, with its polyline.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"

namespace hf::geometry {

using point3d = std::array<double, 3>;

// 1, 2 or 3 when the first, second or third segment of A-B-C-D has zero
// length; 4 for a hairpin (the path runs on, doubles back and runs on); else 0.
int32_t detect_polyline_fold(const point3d& a, const point3d& b, const point3d& c, const point3d& d);

// The midpoint of the shortest segment between line A-B and line C-D; false
// (q untouched) when A = B, C = D or the lines are parallel.
bool line_frame_double(const point3d& a, const point3d& b, const point3d& c, const point3d& d, point3d& q);

// Sample codes of the refinement.
enum class sample_code : int32_t {
  vertex = 1,    // kept, not refined further
  refined = 2,   // refined in this pass; becomes a vertex at the next
  dropped = 3,
  inserted = 4,  // waiting for its chord test
  refine = 5,    // kept; its two neighbouring spans are to be halved
  offset = 6,    // offset sample at a member's end; never refined
};

// A box of single-precision bounds, empty at 3.16e18 .. -3.16e18.
struct real_box {
  std::array<float, 3> lo{3.16e18f, 3.16e18f, 3.16e18f}, hi{-3.16e18f, -3.16e18f, -3.16e18f};
  void widen(const point3d& p) {
    for (std::size_t c = 0; c < 3; ++c) {
      const float v = static_cast<float>(p[c]);
      if (v < lo[c]) lo[c] = v;
      if (v > hi[c]) hi[c] = v;
    }
  }
  double diagonal() const;
};

// The extents widened by the evaluated samples: the parameter box (surface
// polylines only) and the model box in single precision.
struct trim_loop_extent {
  double umin = 3.16e18, umax = -3.16e18, vmin = 3.16e18, vmax = -3.16e18;
  real_box box;
  void widen(double u, double v) {
    umin = std::min(umin, u), umax = std::max(umax, u);
    vmin = std::min(vmin, v), vmax = std::max(vmax, v);
  }
  // Squared diagonal of the parameter box; 0 while it is empty.
  double parameter_diagonal_squared() const {
    if (umax < umin || vmax < vmin) return 0.0;
    return (umax - umin) * (umax - umin) + (vmax - vmin) * (vmax - vmin);
  }
};

// The space a polyline is built in: a curve in model space, or a trimming
// curve in the parameter plane of a NURBS surface or of another IGES surface
// (each sample then also carries its (u, v)).
enum class polyline_space : int32_t { model, nurbs_surface, iges_surface };

// A sample as its evaluation gives it: (u, v) (0 in model space) and the
// point before the placing transformation.
struct polyline_sample {
  double u = 0, v = 0;
  point3d p{};
};
// Evaluates the curve at normalised parameter s; false ends the build (a
// surface sample outside the parameter domain).
using curve_sample_function = std::function<bool(double s, polyline_sample& sample)>;

struct curve_polyline_rules {
  polyline_space space = polyline_space::model;
  iges_transform placement{};              // places each stored point in the model
  float chord_factor = 0;
  // When positive, the chord tolerance in model units, in place of the chord
  // factor times the extent (trimming curves on a NURBS surface only).
  double chord_length = 0;
  double span_tolerance = 0;               // NURBS surface: a new point whose neighbours lie this close in (u, v) is dropped
  std::vector<double> u_breaks, v_breaks;  // NURBS surface: its knot lines of full multiplicity
};

// The samples of a built polyline in polyline order, with their codes, and
// the member breakpoints B(1) .. B(N + 1) (0 and 1 for a single curve).
struct curve_polyline_samples {
  std::vector<double> s;
  std::vector<std::array<double, 2>> uv;
  std::vector<point3d> p;
  std::vector<sample_code> code;
  std::vector<double> breaks;
  int32_t size() const { return static_cast<int32_t>(s.size()); }
};

// Samples IGES curve n (selected by the caller) through `evaluate`, refines
// the polyline and repairs the corners of a composite under the rules; every
// evaluation widens the extent. False when an evaluation failed (the samples
// and extent are then partly built and not to be used).
bool build_curve_polyline(const iges_evaluation_context& ctx, int32_t n, const curve_polyline_rules& rules,
                          const curve_sample_function& evaluate, trim_loop_extent& extent,
                          curve_polyline_samples& out);

// The polyline of IGES curve n (selected by the caller) under rotation r
// (row by row) and translation t, with chord factor f; box widened by every
// evaluated point. x, y, z receive the kept points.
void sample_iges_curve_polyline(const iges_evaluation_context& ctx, int32_t n, const std::array<float, 9>& r,
                                const std::array<float, 3>& t, float f, std::vector<float>& x, std::vector<float>& y,
                                std::vector<float>& z, real_box& box);

// The points and box of IGES curve n of the given type under rotation r (row
// by row) and translation t: curved types through the polyline, copious data
// its own points, a line its two end points; another type leaves the box
// empty and no points. The status is 0.
int32_t iges_curve_extent(const iges_evaluation_context& ctx, int32_t n, int32_t type, const std::array<float, 9>& r,
                          const std::array<float, 3>& t, std::vector<float>& x, std::vector<float>& y,
                          std::vector<float>& z, real_box& box);

}  // namespace hf::geometry
