// The state of one adaptive polyline build shared by the passes of its
// engine: the rules, the evaluation, the extents, the samples with their
// codes and the member boxes; and the passes that only surface polylines
// run (the closeness of new points, the grading, the stop at knot lines and
// the corner repair).
#pragma once

#include <cmath>
#include <vector>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry::polyline_detail {

using run::dot;
using run::norm;
using run::sub;

inline double squared(const point3d& a, const point3d& b) { return dot(sub(a, b), sub(a, b)); }

// Coincidence of two curve points: every coordinate within 5e-6 of the
// first point's magnitude.
inline bool coincide(const point3d& a, const point3d& b) {
  for (std::size_t c = 0; c < 3; ++c) {
    if (std::fabs(a[c] - b[c]) > 5.0e-6 * std::fabs(a[c])) return false;
  }
  return true;
}

// The build of one polyline: the rules, the evaluation, the extents and the
// samples with their codes.
struct sampler {
  const iges_evaluation_context& ctx;
  int32_t curve;
  const curve_polyline_rules& rules;
  const curve_sample_function& evaluate;
  trim_loop_extent& extent;
  curve_polyline_samples& out;
  std::vector<real_box> member_boxes;
  bool failed = false;

  bool on_surface() const { return rules.space != polyline_space::model; }
  bool composite() const { return out.breaks.size() > 2; }

  // The sample at t before placing; a surface sample widens the parameter
  // extent. A failed evaluation marks the build failed.
  polyline_sample raw_sample(double t) {
    polyline_sample q;
    if (!evaluate(t, q)) {
      failed = true;
      return q;
    }
    if (on_surface()) extent.widen(q.u, q.v);
    return q;
  }
  // The sample at t placed in the model; widens the model box and, unless
  // told otherwise, the box of its member.
  polyline_sample stored_sample(double t, bool member_box = true) {
    polyline_sample q = raw_sample(t);
    if (failed) return q;
    transform_iges_point(rules.placement, q.p[0], q.p[1], q.p[2]);
    extent.box.widen(q.p);
    if (member_box && composite()) {
      for (std::size_t k = 0; k + 1 < out.breaks.size(); ++k) {
        if (t <= out.breaks[k + 1]) {
          member_boxes[k].widen(q.p);
          break;
        }
      }
    }
    return q;
  }
  void store(std::size_t i, const polyline_sample& q) {
    out.uv[i] = {q.u, q.v};
    out.p[i] = q.p;
  }

  // The member box diagonal for parameter t; d when no member is found.
  double member_measure(double t, double d) const {
    for (std::size_t k = 0; k + 1 < out.breaks.size(); ++k) {
      if (t > out.breaks[k + 1]) continue;
      const real_box& b = member_boxes[k];
      double sum = 0;
      bool any = false;
      for (std::size_t c = 0; c < 3; ++c) {
        const float tol = 1.0e-9f * std::max(std::fabs(b.lo[c]), std::fabs(b.hi[c]));
        double e = double(b.hi[c]) - double(b.lo[c]);
        if (e <= tol) e = 0;
        else any = true;
        sum += e * e;
      }
      return any ? std::sqrt(sum) : 1.0;
    }
    return d;
  }
};

// The offset d of the samples next to the ends of member [a, b]; a failed
// evaluation marks the build failed.
double member_offset(sampler& sm, double a, double b);
// Inserts the new points of a pass around the code-5 points, with their
// parameters.
void insert_points(curve_polyline_samples& out);

// A new point whose neighbours lie close in (u, v).
bool neighbours_close(const sampler& sm, std::size_t i);
// Marks dropped points to be refined again; the number marked.
int32_t grade(sampler& sm);
void stop_at_knot_breaks(sampler& sm);
bool repair_surface_corners(sampler& sm);

}  // namespace hf::geometry::polyline_detail
