// Projection onto a 2D curve rotated about an axis or moved along one: the
// nearest point of the polyline in the meridian (or section) plane, lifted
// back to space.
#include "geometry/projection/swept_curve_kernels.h"

#include <algorithm>
#include <cmath>

#include "geometry/projection/profile_segment_index.h"
#include "geometry/services/polyline_services.h"

namespace hf::geometry {
namespace {

constexpr float swept_tiny_ratio = 3.16e-18f;
constexpr float no_limit = 3.16e18f;

struct vec2 {
  float r = 0, t = 0;
};

vec2 unit_or_same_2d(vec2 v) {
  const float length = std::sqrt(v.r * v.r + v.t * v.t);
  if (!(length > 0)) return v;
  return {v.r / length, v.t / length};
}

float curve_x(const curve_points& pts, int32_t i) { return pts.x(i); }
float curve_y(const curve_points& pts, int32_t i) { return pts.y(i); }

// Unit normal (radial, axial) of segment i of the curve mirrored by s.
vec2 segment_normal(const curve_points& pts, int32_t i, float s) {
  return unit_or_same_2d({curve_y(pts, i + 1) - curve_y(pts, i), -s * (curve_x(pts, i + 1) - curve_x(pts, i))});
}

// The point lies on the axis: the nearest place where the curve crosses it.
int32_t project_axis_point(point3& p, const point3& e, const curve_points& pts, point3& n) {
  const int32_t count = pts.count();
  float length = 0;
  for (int32_t i = 1; i < count; ++i) {
    length += std::hypot(curve_x(pts, i + 1) - curve_x(pts, i), curve_y(pts, i + 1) - curve_y(pts, i));
  }
  const float tol = 0.001f * length;
  const float t = e[0] * p[0] + e[1] * p[1] + e[2] * p[2];
  bool found = false;
  float best = 0, best_gap = 0;
  for (int32_t i = 1; i < count; ++i) {
    const float x1 = curve_x(pts, i), x2 = curve_x(pts, i + 1), y1 = curve_y(pts, i), y2 = curve_y(pts, i + 1);
    if (!((x1 < tol && x2 > 0) || (x2 < tol && x1 > 0))) continue;
    const float rise = (y1 - y2) * x2;
    const float crossing = std::fabs(x1 - x2) <= swept_tiny_ratio * std::fabs(rise) ? 0.5f * (y1 + y2) : y2 - rise / (x1 - x2);
    const float gap = std::fabs(crossing - t);
    if (!found || gap < best_gap) {
      found = true;
      best = crossing;
      best_gap = gap;
    }
  }
  if (!found) return projection_failed;
  p = {best * e[0], best * e[1], best * e[2]};
  n = e;
  return 0;
}

}  // namespace

namespace {

// Segment i of the curve mirrored by s against the point (r, t) of the
// meridian half plane, computed once here for the scan and the indexed
// search alike.
struct segment_foot {
  bool usable = false;  // false: degenerate for this point
  float lambda = 0, distance2 = 0, dr = 0, dt = 0;
  vec2 q;
};

segment_foot foot_on_segment(const curve_points& points, int32_t i, float s, float r, float t) {
  const float x1 = curve_x(points, i), x2 = curve_x(points, i + 1);
  const float y1 = curve_y(points, i), y2 = curve_y(points, i + 1);
  segment_foot f;
  f.dr = s * (x2 - x1), f.dt = y2 - y1;
  const float wr = r - s * x1, wt = t - y1;
  const float len2 = f.dr * f.dr + f.dt * f.dt;
  const float proj = f.dr * wr + f.dt * wt;
  if (std::fabs(len2) <= swept_tiny_ratio * std::fabs(proj)) return f;
  f.usable = true;
  f.lambda = std::clamp(proj / len2, 0.0f, 1.0f);
  f.q = {s * (f.lambda * x2 + (1 - f.lambda) * x1), f.lambda * y2 + (1 - f.lambda) * y1};
  f.distance2 = (r - f.q.r) * (r - f.q.r) + (t - f.q.t) * (t - f.q.t);
  return f;
}

// The nearest segment over both passes: the smallest squared distance
// below no_limit, the first pass and then the lower segment winning ties.
struct nearest_segment {
  bool found = false;
  int32_t segment = 0;
  float s = 1;
  segment_foot foot;
};

nearest_segment scan_segments(const curve_points& points, float r, float t) {
  nearest_segment best;
  float bound = no_limit;
  for (const float s : {1.0f, -1.0f}) {
    for (int32_t i = 1; i < points.count(); ++i) {
      const segment_foot f = foot_on_segment(points, i, s, r, t);
      if (!f.usable || !(f.distance2 < bound)) continue;
      bound = f.distance2;
      best = {true, i, s, f};
    }
  }
  return best;
}

// The same answer through the segment tree: a pass visits only segments
// whose boxes may hold one as near as the best so far, and keeps the scan's
// order among equal distances. The mirrored pass asks the tree about the
// point mirrored through the axis.
nearest_segment search_segments(const curve_points& points, const profile_segment_index& index, float r, float t) {
  nearest_segment best;
  float bound = no_limit;
  for (const float s : {1.0f, -1.0f}) {
    nearest_segment pass;
    index.visit_near(
        s * r, t, [&] { return bound; },
        [&](int32_t i) {
          const segment_foot f = foot_on_segment(points, i, s, r, t);
          if (!f.usable) return;
          const bool nearer = f.distance2 < bound;
          // An equal distance of this pass wins only over a later segment
          // of the same pass; the first pass keeps its ties.
          const bool tie_earlier = f.distance2 == bound && pass.found && i < pass.segment;
          if (!nearer && !tie_earlier) return;
          bound = f.distance2;
          pass = {true, i, s, f};
        });
    // A second pass finds only segments nearer than the first pass's best.
    if (pass.found) best = pass;
  }
  return best;
}

}  // namespace

int32_t project_to_revolved_curve(point3& p, const point3& e, const curve_points& points, point3& n,
                                  const profile_segment_index* index) {
  const int32_t count = points.count();
  const float t = e[0] * p[0] + e[1] * p[1] + e[2] * p[2];
  const point3 radial_vector{p[0] - t * e[0], p[1] - t * e[1], p[2] - t * e[2]};
  const float r2 = radial_vector[0] * radial_vector[0] + radial_vector[1] * radial_vector[1] +
                   radial_vector[2] * radial_vector[2];
  if (r2 <= 0) return project_axis_point(p, e, points, n);
  const float r = std::sqrt(r2);
  const point3 radial{radial_vector[0] / r, radial_vector[1] / r, radial_vector[2] / r};
  const nearest_segment best =
      index != nullptr && !index->is_empty() ? search_segments(points, *index, r, t) : scan_segments(points, r, t);
  // No segment of non-zero length: nothing to project on.
  if (!best.found) return curve_without_segment;
  const int32_t i = best.segment;
  const float s = best.s, lambda = best.foot.lambda;
  const vec2 foot = best.foot.q;
  vec2 normal{best.foot.dt, -best.foot.dr};
  int32_t status = 0;
  if (lambda <= 0.05f && i > 1) {
    const vec2 a = unit_or_same_2d(normal), b = segment_normal(points, i - 1, s);
    normal = {a.r + b.r, a.t + b.t};
  } else if (lambda >= 0.95f && i + 1 < count) {
    const vec2 a = unit_or_same_2d(normal), b = segment_normal(points, i + 1, s);
    normal = {a.r + b.r, a.t + b.t};
  } else if ((lambda == 0 && i == 1) || (lambda == 1 && i == count - 1)) {
    status = foot_at_curve_end;
  } else if ((lambda < 0.05f && i == 1) || (lambda > 0.95f && i == count - 1)) {
    status = foot_near_curve_end;
  }
  p = {foot.t * e[0] + foot.r * radial[0], foot.t * e[1] + foot.r * radial[1], foot.t * e[2] + foot.r * radial[2]};
  const point3 m{normal.t * e[0] + normal.r * radial[0], normal.t * e[1] + normal.r * radial[1],
                 normal.t * e[2] + normal.r * radial[2]};
  const float ml = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  n = ml > 0 ? point3{m[0] / ml, m[1] / ml, m[2] / ml} : m;
  return status;
}

namespace {

struct side_foot {
  bool found = false;
  float lambda = 0;  // from the vertex
  float u = 0, w = 0, distance2 = 0;
  vec2 normal;  // (u, w) components
};

// The first segment from vertex k towards `step` that is not degenerate.
side_foot search_side(float pu, float pw, const curve_points& pts, int32_t k, int32_t step) {
  const int32_t count = pts.count();
  const float vu = curve_x(pts, k), vw = curve_y(pts, k);
  side_foot f;
  for (int32_t j = k + step; j >= 1 && j <= count; j += step) {
    const float du = curve_x(pts, j) - vu, dw = curve_y(pts, j) - vw;
    const float len2 = du * du + dw * dw;
    const float proj = (pu - vu) * du + (pw - vw) * dw;
    if (std::fabs(len2) <= swept_tiny_ratio * std::fabs(proj) || len2 == 0) continue;
    f.found = true;
    f.lambda = std::clamp(proj / len2, 0.0f, 1.0f);
    f.u = vu + f.lambda * du;
    f.w = vw + f.lambda * dw;
    f.distance2 = (pu - f.u) * (pu - f.u) + (pw - f.w) * (pw - f.w);
    f.normal = step < 0 ? vec2{dw, -du} : vec2{-dw, du};
    if (len2 > swept_tiny_ratio) {
      const float l = std::sqrt(len2);
      f.normal = {f.normal.r / l, f.normal.t / l};
    }
    return f;
  }
  return f;
}

}  // namespace

void project_to_extruded_curve(point3& p, std::span<const float, 9> f, const curve_points& points, point3& n) {
  const float u = f[0] * p[0] + f[3] * p[1] + f[6] * p[2];
  const float v = f[1] * p[0] + f[4] * p[1] + f[7] * p[2];
  const float w = f[2] * p[0] + f[5] * p[1] + f[8] * p[2];
  const int32_t k = nearest_segment_end(
      u, w, points.count(), [&](int32_t i) { return points.x(i); }, [&](int32_t i) { return points.y(i); });
  if (k == 0) return;
  const side_foot back = search_side(u, w, points, k, -1);
  const side_foot fore = search_side(u, w, points, k, +1);
  if (!back.found && !fore.found) return;
  float fu = 0, fw = 0;
  vec2 m;
  const vec2 summed{back.normal.r + fore.normal.r, back.normal.t + fore.normal.t};
  if (!fore.found || !back.found) {
    const side_foot& only = fore.found ? fore : back;
    fu = only.u, fw = only.w, m = only.normal;
  } else if (back.lambda <= 0 && fore.lambda <= 0) {
    fu = curve_x(points, k), fw = curve_y(points, k), m = summed;
  } else {
    const side_foot& win = back.distance2 < fore.distance2 ? back : fore;
    fu = win.u, fw = win.w;
    m = win.lambda < 0.03f ? summed : win.normal;
  }
  const float m2 = m.r * m.r + m.t * m.t;
  if (m2 > swept_tiny_ratio) {
    const float l = std::sqrt(m2);
    m = {m.r / l, m.t / l};
  }
  p = {f[0] * fu + f[1] * v + f[2] * fw, f[3] * fu + f[4] * v + f[5] * fw, f[6] * fu + f[7] * v + f[8] * fw};
  n = {f[0] * m.r + f[2] * m.t, f[3] * m.r + f[5] * m.t, f[6] * m.r + f[8] * m.t};
}

}  // namespace hf::geometry
