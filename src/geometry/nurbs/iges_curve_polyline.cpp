// Adaptive model-space polylines and extents of IGES curves (see the header).
// The member tables are sized to the composite's member count.
#include "geometry/nurbs/iges_curve_polyline.h"

#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/iges_entity_preparation.h"
#include "geometry/nurbs/iges_entity_selection.h"

namespace hf::geometry {
namespace {

constexpr int32_t point_limit = 5000;

point3d sub(const point3d& a, const point3d& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const point3d& a, const point3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const point3d& a) { return std::sqrt(dot(a, a)); }
double squared(const point3d& a, const point3d& b) { return dot(sub(a, b), sub(a, b)); }

// Coincidence of two curve points: every coordinate within 5e-6 of the
// first point's magnitude.
bool coincide(const point3d& a, const point3d& b) {
  for (std::size_t c = 0; c < 3; ++c) {
    if (std::fabs(a[c] - b[c]) > 5.0e-6 * std::fabs(a[c])) return false;
  }
  return true;
}

struct sampler {
  const iges_evaluation_context& ctx;
  int32_t curve;
  std::array<double, 12> m{};  // row by row, translation last in each row
  real_box& box;
  std::vector<double> breaks;  // member breakpoints B(1..N+1)
  std::vector<real_box> member_boxes;
  std::vector<double> s;
  std::vector<point3d> p;
  std::vector<sample_code> code;

  bool composite() const { return breaks.size() > 2; }

  point3d curve_point(double t) const {
    point3d q{};
    (void)evaluate_iges_curve(ctx, curve, t, q);
    return q;
  }
  point3d model_point(double t) {
    point3d q = curve_point(t);
    transform_iges_point(m, q[0], q[1], q[2]);
    box.widen(q);
    if (composite()) {
      for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        if (t <= breaks[k + 1]) {
          member_boxes[k].widen(q);
          break;
        }
      }
    }
    return q;
  }

  // The member box diagonal for parameter t; D when no member is found.
  double member_measure(double t, double d) const {
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
      if (t > breaks[k + 1]) continue;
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

// Offset d of a member [a, b] (the offset samples stay off the ends, and off
// points where the curve stands still).
double member_offset(const sampler& sm, double a, double b) {
  double d = 1.0e-4 * (b - a);
  for (int32_t guard = 0; guard < 200; ++guard) {
    bool too_short = true;
    while (a + 2 * d < b - 2 * d) {
      if (b - d != b) {
        too_short = false;
        break;
      }
      d *= 2;
    }
    if (too_short) return d * 0.5;
    const point3d p0 = sm.curve_point(a), p1 = sm.curve_point(a + d), p2 = sm.curve_point(a + 2 * d);
    if (coincide(p0, p1) || coincide(p2, p1) || coincide(p0, p2)) {
      d *= 2;
      continue;
    }
    const point3d q2 = sm.curve_point(b - 2 * d), q1 = sm.curve_point(b - d), q0 = sm.curve_point(b);
    if (coincide(q0, q1) || coincide(q2, q1) || coincide(q0, q2)) {
      d *= 2;
      continue;
    }
    return d;
  }
  return d;
}

void initial_samples(sampler& sm, int32_t members, std::span<const double> weights) {
  using c = sample_code;
  if (members < 2) {
    std::vector<double> list;
    double lo = 0, hi = 1;
    get_iges_curve_breakpoints(sm.ctx, sm.curve, list, lo, hi);
    const float inverse = hi != lo ? static_cast<float>(1.0 / (hi - lo)) : 0.0f;
    sm.s.push_back(0.0);
    for (double t : list) {
      if (t > lo && t < hi) sm.s.push_back((t - lo) * inverse);
    }
    sm.s.push_back(1.0);
    if (sm.s.size() % 2 == 0) sm.s.insert(sm.s.end() - 1, (sm.s[sm.s.size() - 2] + 1.0) * 0.5);
    for (std::size_t i = 0; i < sm.s.size(); ++i) sm.code.push_back(i % 2 == 0 ? c::vertex : c::refine);
    sm.breaks = {0.0, 1.0};
    return;
  }
  double total = 0;
  for (int32_t i = 0; i < members; ++i) total += std::max(0.0, weights[static_cast<std::size_t>(i)]);
  sm.breaks.assign(static_cast<std::size_t>(members + 1), 0.0);
  double run = 0;
  for (int32_t i = 1; i < members; ++i) {
    run += std::max(0.0, weights[static_cast<std::size_t>(i - 1)]);
    sm.breaks[static_cast<std::size_t>(i)] = total > 0 ? run / total : 0.0;
  }
  sm.breaks.back() = 1.0;
  sm.member_boxes.assign(static_cast<std::size_t>(members), real_box{});
  for (int32_t j = 0; j < members; ++j) {
    const double a = sm.breaks[static_cast<std::size_t>(j)], b = sm.breaks[static_cast<std::size_t>(j + 1)];
    if (!(b > a)) continue;  // a point member is never sampled
    const double d = member_offset(sm, a, b);
    for (double t : {a, a + d, a + 2 * d, (a + b) * 0.5, b - 2 * d, b - d}) sm.s.push_back(t);
    for (c code : {c::vertex, c::vertex, c::vertex, c::refine, c::vertex, c::vertex}) sm.code.push_back(code);
  }
  sm.s.push_back(1.0);
  sm.code.push_back(c::vertex);
}

// Refinement passes: halve the spans around code-5 points and test the new
// points against their chords.
void refine(sampler& sm, float f) {
  using c = sample_code;
  while (true) {
    const double d0 = sm.box.diagonal();
    const double d = d0 > 0 ? d0 : 1.0;
    const std::size_t n = sm.s.size();
    int32_t count = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) count += sm.code[i] == c::refine ? 2 : 0;
    if (count == 0) return;
    std::vector<double> s;
    std::vector<point3d> p;
    std::vector<c> code;
    for (std::size_t i = 0; i < n; ++i) {
      const bool split = i > 0 && i + 1 < n && sm.code[i] == c::refine;
      if (split) s.push_back(-1), p.push_back({}), code.push_back(c::inserted);
      s.push_back(sm.s[i]);
      p.push_back(sm.p[i]);
      code.push_back(split ? c::refined : (sm.code[i] == c::refined ? c::vertex : sm.code[i]));
      if (split) s.push_back(-1), p.push_back({}), code.push_back(c::inserted);
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (code[i] != c::inserted) continue;
      s[i] = (s[i - 1] + s[i + 1]) * 0.5;
      p[i] = sm.model_point(s[i]);
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (code[i] != c::inserted) continue;
      if (std::fabs(s[i + 1] - s[i - 1]) <= 1.0e-5 * std::max(std::fabs(s[i + 1]), std::fabs(s[i - 1]))) {
        code[i] = c::dropped;
        continue;
      }
      double e2 = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const double mid = (p[i - 1][k] + p[i + 1][k]) * 0.5;
        double e = p[i][k] - mid;
        if (std::fabs(e) <= 1.0e-9 * std::max(std::fabs(p[i][k]), std::fabs(mid))) e = 0;
        e2 += e * e;
      }
      const double l = sm.composite() ? sm.member_measure(s[i], d) : d;
      code[i] = std::sqrt(e2) <= f * l ? c::dropped : c::refine;
    }
    sm.s = std::move(s);
    sm.p = std::move(p);
    sm.code = std::move(code);
    if (static_cast<int64_t>(sm.s.size()) + 2 * count >= point_limit) return;
  }
}

void repair_corners(sampler& sm) {
  using c = sample_code;
  const int32_t n = static_cast<int32_t>(sm.s.size());
  const auto P = [&](int32_t k) -> point3d& { return sm.p[static_cast<std::size_t>(k - 1)]; };
  const auto set = [&](int32_t k, c v) { sm.code[static_cast<std::size_t>(k - 1)] = v; };
  int32_t k = 1;
  for (std::size_t j = 1; j + 1 < sm.breaks.size(); ++j) {
    ++k;
    while (k <= n && sm.s[static_cast<std::size_t>(k - 1)] < sm.breaks[j]) ++k;
    if (k - 3 < 1 || k + 4 > n) continue;
    if (detect_polyline_fold(P(k - 3), P(k - 1), P(k), P(k + 3)) == 4 ||
        detect_polyline_fold(P(k - 3), P(k), P(k + 1), P(k + 3)) == 4) {
      for (int32_t i = k - 2; i <= k + 2; ++i) set(i, c::dropped);
      continue;
    }
    const double l1 = squared(P(k - 1), P(k - 2)), l2 = squared(P(k), P(k - 1));
    const double l3 = squared(P(k + 1), P(k)), l4 = squared(P(k + 2), P(k + 1));
    if (100 * l1 < l2) {
      set(k - 1, c::vertex);
      for (int32_t i : {k - 2, k + 1, k + 2}) set(i, c::dropped);
    } else if (100 * l4 < l3) {
      set(k + 1, c::vertex);
      for (int32_t i : {k - 2, k - 1, k + 2}) set(i, c::dropped);
    } else if (l1 > 1.5 * l2 || l2 > 1.5 * l1 || l3 > 1.5 * l4 || l4 > 1.5 * l3) {
      point3d q{};
      if (line_frame_double(P(k - 3), P(k - 1), P(k + 1), P(k + 4), q)) {
        P(k) = q;
        for (int32_t i : {k - 2, k - 1, k + 1, k + 2}) set(i, c::dropped);
      }
    }
  }
}

}  // namespace

double real_box::diagonal() const {
  double sum = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    if (hi[c] < lo[c]) return 0.0;
    const double e = double(hi[c]) - double(lo[c]);
    sum += e * e;
  }
  return std::sqrt(sum);
}

int32_t detect_polyline_fold(const point3d& a, const point3d& b, const point3d& c, const point3d& d) {
  const point3d s1 = sub(b, a), s2 = sub(c, b), s3 = sub(d, c);
  const double l1 = norm(s1), l2 = norm(s2), l3 = norm(s3);
  if (l1 == 0) return 1;
  if (l2 == 0) return 2;
  if (l3 == 0) return 3;
  const point3d e1{s1[0] / l1, s1[1] / l1, s1[2] / l1}, e2{s2[0] / l2, s2[1] / l2, s2[2] / l2},
      e3{s3[0] / l3, s3[1] / l3, s3[2] / l3};
  return dot(e1, e3) >= 0.98 && dot(e1, e2) <= -0.2 && dot(e3, e2) <= -0.2 ? 4 : 0;
}

bool line_frame_double(const point3d& a, const point3d& b, const point3d& c, const point3d& d, point3d& q) {
  const double lab = norm(sub(b, a)), lcd = norm(sub(d, c));
  if (lab == 0 || lcd == 0) return false;
  const point3d e1{(b[0] - a[0]) / lab, (b[1] - a[1]) / lab, (b[2] - a[2]) / lab};
  const point3d e2{(d[0] - c[0]) / lcd, (d[1] - c[1]) / lcd, (d[2] - c[2]) / lcd};
  const double bb = dot(e1, e2);
  const point3d g{bb * e2[0] - e1[0], bb * e2[1] - e1[1], bb * e2[2] - e1[2]};
  const point3d ac = sub(a, c), ca = sub(c, a);
  const double f = dot(e1, ac);
  const point3d h{f * e2[0] + ca[0], f * e2[1] + ca[1], f * e2[2] + ca[2]};
  const double num = dot(h, g), den = dot(g, g);
  if (!(std::fabs(num) * 3.16e-18 < std::fabs(den))) return false;
  const double t = -num / den;
  const point3d at{ac[0] + t * e1[0], ac[1] + t * e1[1], ac[2] + t * e1[2]};
  const double s = dot(at, e2);
  for (std::size_t i = 0; i < 3; ++i) q[i] = ((a[i] + t * e1[i]) + (c[i] + s * e2[i])) * 0.5;
  return true;
}

void sample_iges_curve_polyline(const iges_evaluation_context& ctx, int32_t n, const std::array<float, 9>& r,
                                const std::array<float, 3>& t, float f, std::vector<float>& x, std::vector<float>& y,
                                std::vector<float>& z, real_box& box) {
  sampler sm{ctx, n, {}, box, {}, {}, {}, {}, {}};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) sm.m[4 * i + j] = r[3 * i + j];
    sm.m[4 * i + 3] = t[i];
  }
  int32_t type = 0, word_12 = 0;
  (void)select_iges_curve(ctx, n, type, word_12);
  const int32_t members = ctx.selection->member_count;
  std::vector<double> weights;
  if (members >= 2) {
    const iges_block b = ctx.tables.block_at(ctx.selection->curve.position);
    for (int32_t i = 1; i <= members; ++i) weights.push_back(b.double_at(ctx.selection->member_weight_word, i));
  }
  initial_samples(sm, members, weights);
  for (double s : sm.s) sm.p.push_back(sm.model_point(s));
  refine(sm, f);
  if (sm.composite()) repair_corners(sm);
  x.clear(), y.clear(), z.clear();
  for (std::size_t i = 0; i < sm.s.size(); ++i) {
    const sample_code c = sm.code[i];
    if (c != sample_code::vertex && c != sample_code::refined && c != sample_code::refine) continue;
    x.push_back(static_cast<float>(sm.p[i][0]));
    y.push_back(static_cast<float>(sm.p[i][1]));
    z.push_back(static_cast<float>(sm.p[i][2]));
  }
}

int32_t iges_curve_extent(const iges_evaluation_context& ctx, int32_t n, int32_t type, const std::array<float, 9>& r,
                          const std::array<float, 3>& t, std::vector<float>& x, std::vector<float>& y,
                          std::vector<float>& z, real_box& box) {
  box = real_box{};
  x.clear(), y.clear(), z.clear();
  const auto transformed = [&](float px, float py, float pz) {
    const point3d q{r[0] * px + r[1] * py + r[2] * pz + t[0], r[3] * px + r[4] * py + r[5] * pz + t[1],
                    r[6] * px + r[7] * py + r[8] * pz + t[2]};
    x.push_back(static_cast<float>(q[0]));
    y.push_back(static_cast<float>(q[1]));
    z.push_back(static_cast<float>(q[2]));
    box.widen({x.back(), y.back(), z.back()});
  };
  switch (type) {
    case iges_circular_arc: case iges_conic_arc: case iges_composite_curve: case iges_parametric_spline_curve:
    case iges_bspline_curve:
      sample_iges_curve_polyline(ctx, n, r, t, 4.0e-5f, x, y, z, box);
      break;
    case iges_copious_data: {
      std::vector<float> px, py, pz;
      copy_copious_points(ctx, n, px, py, pz);
      for (std::size_t i = 0; i < px.size(); ++i) transformed(px[i], py[i], pz[i]);
      break;
    }
    case iges_line: {
      point3d a{}, b{};
      (void)evaluate_iges_curve(ctx, n, 0.0, a);
      (void)evaluate_iges_curve(ctx, n, 1.0, b);
      transformed(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
      transformed(static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]));
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace hf::geometry
