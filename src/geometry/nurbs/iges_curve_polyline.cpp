// Adaptive polylines of IGES curves, in model space or on a surface, and the
// extents of IGES curves (see the header). The member tables and the sample
// columns are vectors sized to the curve: a composite of any member count
// fits, and a pass may grow the polyline as far as it needs.
#include "geometry/nurbs/iges_curve_polyline.h"

#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/iges_entity_preparation.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/trim_loop_sampler.h"

namespace hf::geometry {
namespace polyline_detail {

// Offset d of a member [a, b]: the offset samples stay off the ends, and off
// points where the curve (on a surface: the surface image) stands still. On
// an IGES surface the end points must differ bit for bit.
double member_offset(sampler& sm, double a, double b) {
  const bool exact_end = sm.rules.space == polyline_space::iges_surface;
  const auto same = [](const point3d& p, const point3d& q) { return p == q; };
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
    const point3d p0 = sm.raw_sample(a).p, p1 = sm.raw_sample(a + d).p, p2 = sm.raw_sample(a + 2 * d).p;
    if (sm.failed) return d;
    if (coincide(p0, p1) || coincide(p2, p1) || coincide(p0, p2)) {
      d *= 2;
      continue;
    }
    const point3d q2 = sm.raw_sample(b - 2 * d).p, q1 = sm.raw_sample(b - d).p, q0 = sm.raw_sample(b).p;
    if (sm.failed) return d;
    if (exact_end ? same(q0, q1) || same(q2, q1) || same(q0, q2)
                  : coincide(q0, q1) || coincide(q2, q1) || coincide(q0, q2)) {
      d *= 2;
      continue;
    }
    return d;
  }
  return d;
}

// Inserts a point on each side of every code-5 point p = 2 .. n - 1 (which
// becomes 2; earlier 2s become 1) and gives each new point its parameter:
// the mean of its neighbours, or, where two new points fall into one span
// (two neighbouring code-5 points, which only the grading makes), its
// thirds, so that each new point is still the parameter midpoint of its
// neighbours.
void insert_points(curve_polyline_samples& out) {
  using c = sample_code;
  const std::size_t n = out.s.size();
  curve_polyline_samples next;
  next.breaks = std::move(out.breaks);
  const auto add = [&](double s, const std::array<double, 2>& uv, const point3d& p, c code) {
    next.s.push_back(s), next.uv.push_back(uv), next.p.push_back(p), next.code.push_back(code);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const bool split = i > 0 && i + 1 < n && out.code[i] == c::refine;
    if (split) add(-1, {}, {}, c::inserted);
    add(out.s[i], out.uv[i], out.p[i], split ? c::refined : (out.code[i] == c::refined ? c::vertex : out.code[i]));
    if (split) add(-1, {}, {}, c::inserted);
  }
  for (std::size_t i = 0; i < next.s.size(); ++i) {
    if (next.code[i] != c::inserted) continue;
    if (next.code[i + 1] != c::inserted) {
      next.s[i] = (next.s[i - 1] + next.s[i + 1]) * 0.5;
      continue;
    }
    const double a = next.s[i - 1], b = next.s[i + 2];
    next.s[i] = a + (b - a) / 3.0;
    next.s[i + 1] = a + 2.0 * (b - a) / 3.0;
    ++i;
  }
  out = std::move(next);
}

}  // namespace polyline_detail

namespace {

using namespace polyline_detail;

constexpr int32_t point_limit = 5000;

// The initial parameters of a single curve: its breakpoints mapped to 0 .. 1
// with 0 before and 1 after them. In model space the count is made odd and
// every second value is refined; on a surface the midpoints between them
// are added and refined. On a NURBS surface only the inner breakpoints
// strictly inside the curve's range count, mapped by the range; on an IGES
// surface all of them, mapped by the first and last.
void single_curve_samples(sampler& sm) {
  using c = sample_code;
  std::vector<double> list, s;
  double lo = 0, hi = 1;
  get_iges_curve_breakpoints(sm.ctx, sm.curve, list, lo, hi);
  s.push_back(0.0);
  if (sm.rules.space == polyline_space::iges_surface) {
    const std::size_t n = list.size();
    if (n >= 2 && list[n - 1] != list[0]) {
      for (std::size_t k = 1; k + 1 < n; ++k) s.push_back((list[k] - list[0]) / (list[n - 1] - list[0]));
    }
  } else {
    const float inverse = hi != lo ? static_cast<float>(1.0 / (hi - lo)) : 0.0f;
    const bool inner_only = sm.rules.space == polyline_space::nurbs_surface;
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (inner_only && (k == 0 || k + 1 == list.size())) continue;
      const double t = list[k];
      if (t > lo && t < hi) s.push_back((t - lo) * inverse);
    }
  }
  s.push_back(1.0);
  if (sm.on_surface()) {
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (k > 0) {
        sm.out.s.push_back((s[k - 1] + s[k]) * 0.5);
        sm.out.code.push_back(c::refine);
      }
      sm.out.s.push_back(s[k]);
      sm.out.code.push_back(c::vertex);
    }
  } else {
    if (s.size() % 2 == 0) s.insert(s.end() - 1, (s[s.size() - 2] + 1.0) * 0.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
      sm.out.s.push_back(s[i]);
      sm.out.code.push_back(i % 2 == 0 ? c::vertex : c::refine);
    }
  }
  sm.out.breaks = {0.0, 1.0};
}

// Six samples a member (its start, two offset samples, its middle, two
// offset samples before its end) and the final 1. The offset samples are
// vertices in model space and offset samples on a surface.
void composite_samples(sampler& sm, int32_t members, std::span<const double> weights) {
  using c = sample_code;
  double total = 0;
  for (int32_t i = 0; i < members; ++i) total += std::max(0.0, weights[static_cast<std::size_t>(i)]);
  std::vector<double>& breaks = sm.out.breaks;
  breaks.assign(static_cast<std::size_t>(members + 1), 0.0);
  double run = 0;
  for (int32_t i = 1; i < members; ++i) {
    run += std::max(0.0, weights[static_cast<std::size_t>(i - 1)]);
    breaks[static_cast<std::size_t>(i)] = total > 0 ? run / total : 0.0;
  }
  breaks.back() = 1.0;
  sm.member_boxes.assign(static_cast<std::size_t>(members), real_box{});
  const c o = sm.on_surface() ? c::offset : c::vertex;
  for (int32_t j = 0; j < members; ++j) {
    const double a = breaks[static_cast<std::size_t>(j)], b = breaks[static_cast<std::size_t>(j + 1)];
    if (!(b > a)) continue;  // a point member is never sampled
    const double d = member_offset(sm, a, b);
    if (sm.failed) return;
    for (double t : {a, a + d, a + 2 * d, (a + b) * 0.5, b - 2 * d, b - d}) sm.out.s.push_back(t);
    for (c code : {c::vertex, o, o, c::refine, o, o}) sm.out.code.push_back(code);
  }
  sm.out.s.push_back(1.0);
  sm.out.code.push_back(c::vertex);
}

// The chord test of new point i: 3 when its neighbours' parameters nearly
// agree or the point lies within the limit of their chord's midpoint, else 5.
sample_code chord_test(const sampler& sm, std::size_t i, double d) {
  using c = sample_code;
  const std::vector<double>& s = sm.out.s;
  const std::vector<point3d>& p = sm.out.p;
  if (std::fabs(s[i + 1] - s[i - 1]) <= 1.0e-5 * std::max(std::fabs(s[i + 1]), std::fabs(s[i - 1]))) return c::dropped;
  double e2 = 0, mmax = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double mid = (p[i - 1][k] + p[i + 1][k]) * 0.5;
    double e = p[i][k] - mid;
    if (std::fabs(e) <= 1.0e-9 * std::max(std::fabs(p[i][k]), std::fabs(mid))) e = 0;
    e2 += e * e;
    mmax = std::max(mmax, std::fabs(mid));
  }
  const double f = sm.rules.chord_factor;
  double limit = 0;
  if (sm.rules.space == polyline_space::model) {
    limit = f * (sm.composite() ? sm.member_measure(s[i], d) : d);
  } else {
    const double l = sm.composite() ? std::max(0.1 * d, sm.member_measure(s[i], d)) : d;
    limit = f * l;
    if (sm.rules.space == polyline_space::nurbs_surface) {
      if (sm.rules.chord_length > 0) limit = sm.rules.chord_length;
      limit = std::max(1.0e-6 * mmax, limit);
    }
  }
  return std::sqrt(e2) <= limit ? c::dropped : c::refine;
}

// Refinement passes: halve the spans around code-5 points and test the new
// points against their chords; on a surface, grade when nothing was
// inserted. False when an evaluation failed.
bool refine(sampler& sm) {
  using c = sample_code;
  curve_polyline_samples& o = sm.out;
  const bool knot_stop = sm.rules.space == polyline_space::nurbs_surface &&
                         (!sm.rules.u_breaks.empty() || !sm.rules.v_breaks.empty());
  for (int32_t pass = 1;; ++pass) {
    const double d0 = sm.extent.box.diagonal();
    const double d = d0 > 0 ? d0 : 1.0;
    int32_t count = 0;
    for (std::size_t i = 1; i + 1 < o.s.size(); ++i) count += o.code[i] == c::refine ? 2 : 0;
    if (count > 0) {
      insert_points(o);
      for (std::size_t i = 0; i < o.s.size(); ++i) {
        if (o.code[i] != c::inserted) continue;
        sm.store(i, sm.stored_sample(o.s[i]));
        if (sm.failed) return false;
      }
      for (std::size_t i = 0; i < o.s.size(); ++i) {
        if (o.code[i] != c::inserted) continue;
        o.code[i] = sm.on_surface() && neighbours_close(sm, i) ? c::dropped : chord_test(sm, i, d);
      }
    } else if (sm.on_surface()) {
      count = grade(sm);
    }
    if (count == 0) return true;
    if (knot_stop && pass > 3) stop_at_knot_breaks(sm);
    if (static_cast<int64_t>(o.s.size()) + 2 * count >= point_limit) return true;
  }
}

// Corners of a composite in model space: a hairpin drops the corner with its
// offset samples; a member ending away from the corner keeps its last
// offset sample as a vertex; uneven spans move the corner to where the two
// end lines come closest.
void repair_model_corners(sampler& sm) {
  using c = sample_code;
  const int32_t n = sm.out.size();
  const auto P = [&](int32_t k) -> point3d& { return sm.out.p[static_cast<std::size_t>(k - 1)]; };
  const auto set = [&](int32_t k, c v) { sm.out.code[static_cast<std::size_t>(k - 1)] = v; };
  int32_t k = 1;
  for (std::size_t j = 1; j + 1 < sm.out.breaks.size(); ++j) {
    ++k;
    while (k <= n && sm.out.s[static_cast<std::size_t>(k - 1)] < sm.out.breaks[j]) ++k;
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

bool build_curve_polyline(const iges_evaluation_context& ctx, int32_t n, const curve_polyline_rules& rules,
                          const curve_sample_function& evaluate, trim_loop_extent& extent,
                          curve_polyline_samples& out) {
  out = curve_polyline_samples{};
  sampler sm{ctx, n, rules, evaluate, extent, out, {}, false};
  const int32_t members = ctx.selection->member_count;
  if (members >= 2) {
    const iges_block b = ctx.tables.block_at(ctx.selection->curve.position);
    std::vector<double> weights;
    for (int32_t i = 1; i <= members; ++i) weights.push_back(b.double_at(ctx.selection->member_weight_word, i));
    composite_samples(sm, members, weights);
  } else {
    single_curve_samples(sm);
  }
  if (sm.failed) return false;
  out.uv.assign(out.s.size(), {0.0, 0.0});
  out.p.assign(out.s.size(), point3d{});
  for (std::size_t i = 0; i < out.s.size(); ++i) {
    sm.store(i, sm.stored_sample(out.s[i]));
    if (sm.failed) return false;
  }
  if (!refine(sm)) return false;
  if (!sm.composite()) return true;
  if (rules.space == polyline_space::model) {
    repair_model_corners(sm);
    return true;
  }
  return repair_surface_corners(sm);
}

void sample_iges_curve_polyline(const iges_evaluation_context& ctx, int32_t n, const std::array<float, 9>& r,
                                const std::array<float, 3>& t, float f, std::vector<float>& x, std::vector<float>& y,
                                std::vector<float>& z, real_box& box) {
  curve_polyline_rules rules;
  rules.chord_factor = f;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) rules.placement[4 * i + j] = r[3 * i + j];
    rules.placement[4 * i + 3] = t[i];
  }
  int32_t type = 0, word_12 = 0;
  (void)select_iges_curve(ctx, n, type, word_12);
  const curve_sample_function evaluate = [&](double s, polyline_sample& q) {
    (void)evaluate_iges_curve(ctx, n, s, q.p);
    return true;
  };
  trim_loop_extent extent;
  extent.box = box;
  curve_polyline_samples sm;
  (void)build_curve_polyline(ctx, n, rules, evaluate, extent, sm);
  box = extent.box;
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
