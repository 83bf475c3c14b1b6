// The circular arc through three points of space (in the plane of the points,
// through the plane circle), the B-spline curve evaluation at a list of
// ascending parameters with one forward sweep through the knots, and the
// adaptive refinement of parametric curves into polylines.
#include "geometry/services/space_curve_numerics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/services/plane_geometry.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::dot;
using run::sub;

using vec = std::array<double, 3>;

constexpr double pi = 3.14159265358979323846;

}  // namespace

// The points are expressed in an orthonormal frame e1, e2 of their own plane with the centroid g
// as origin, the circle is solved there in 2D, and the centre is carried back to space. arc is
// written only after every test has passed.
bool arc_through_three_points(std::span<const float, 3> x, std::span<const float, 3> y, std::span<const float, 3> z,
                              space_arc& arc) {
  std::array<vec, 3> p{};
  std::array<double, 3> s{};
  vec g{0, 0, 0};
  for (std::size_t k = 0; k < 3; ++k) {
    p[k] = {x[k], y[k], z[k]};
    s[k] = dot(p[k], p[k]);
    for (std::size_t d = 0; d < 3; ++d) g[d] += p[k][d] / 3.0;
  }
  // Each point serves in turn as the corner of the frame, the next one being tried when the edges
  // from the last were too short or too nearly aligned.
  constexpr std::array<std::array<std::size_t, 3>, 3> orders{{{0, 1, 2}, {1, 0, 2}, {2, 0, 1}}};
  vec e1{}, e2{};
  bool framed = false;
  for (const auto& o : orders) {
    const vec d1 = sub(p[o[1]], p[o[0]]);
    const vec d2 = sub(p[o[2]], p[o[0]]);
    const double l1 = dot(d1, d1), l2 = dot(d2, d2);
    // Squared lengths are compared, so 1e-10 means a relative distance of 1e-5: for points about
    // 1000 from the origin, an edge of 0.01 or less counts as zero. The negated form also rejects
    // a NaN length.
    if (!(l1 > 1e-10 * std::max(s[o[0]], s[o[1]])) || !(l2 > 1e-10 * std::max(s[o[0]], s[o[2]]))) continue;
    const double f = dot(d2, d1) / l1;
    const vec perp{d2[0] - f * d1[0], d2[1] - f * d1[1], d2[2] - f * d1[2]};
    const double lp = dot(perp, perp);
    // perp is d2 without its part along d1; the test asks that the sine of the angle between them
    // exceed 1e-5.
    if (!(lp > 1e-10 * l2)) continue;
    const double n1 = std::sqrt(l1), n2 = std::sqrt(lp);
    e1 = {d1[0] / n1, d1[1] / n1, d1[2] / n1};
    e2 = {perp[0] / n2, perp[1] / n2, perp[2] / n2};
    framed = true;
    break;
  }
  if (!framed) return false;
  std::array<double, 3> a{}, b{};
  for (std::size_t k = 0; k < 3; ++k) {
    const vec q = sub(p[k], g);
    a[k] = dot(q, e1);
    b[k] = dot(q, e2);
  }
  double ca = 0, cb = 0;
  if (!circle_through_three_points(a[0], b[0], a[1], b[1], a[2], b[2], ca, cb)) return false;
  const double r = std::hypot(a[0] - ca, b[0] - cb);
  std::array<double, 3> theta{};
  for (std::size_t k = 0; k < 3; ++k) {
    const double da = a[k] - ca, db = b[k] - cb;
    theta[k] = da == 0.0 ? (db > 0 ? pi / 2 : -pi / 2) : std::atan2(db, da);
  }
  const std::array<double, 3> first = theta;
  // The sense of turning is taken from P1 to P2, and P3 is moved by full turns until it continues
  // that way. Angles 0, 170 and -100 degrees become 0, 170 and 260.
  if (theta[1] > theta[0]) {
    while (theta[2] < theta[1]) theta[2] += 2 * pi;
  } else {
    while (theta[2] > theta[1]) theta[2] -= 2 * pi;
  }
  // More than one turn means that the jump of atan2 at 180 degrees gave the wrong sense, so the
  // other one is taken. Angles 170, -170 and -100 first end at -460, a sweep of 630; restarted,
  // they become 170, 190 and 260, a sweep of 90.
  if (std::fabs(theta[2] - theta[0]) > 2 * pi) {
    theta = first;
    if (theta[1] > theta[0]) {
      theta[1] -= 2 * pi;
      while (theta[2] > theta[1]) theta[2] -= 2 * pi;
    } else {
      theta[1] += 2 * pi;
      while (theta[2] < theta[1]) theta[2] += 2 * pi;
    }
  }
  for (std::size_t d = 0; d < 3; ++d) {
    arc.centre[d] = float(g[d] + ca * e1[d] + cb * e2[d]);
    // The radius is folded into u and v, so the arc needs no separate radius.
    arc.u[d] = float(r * e1[d]);
    arc.v[d] = float(r * e2[d]);
  }
  arc.start_degrees = float(theta[0] * 180.0 / pi);
  arc.end_degrees = float(theta[2] * 180.0 / pi);
  return true;
}

void evaluate_bspline_curve_points(std::span<const float> knots, std::span<const float> control,
                                   std::span<const float> weights, std::span<const int32_t> codes, int32_t select,
                                   std::span<const float> u, std::span<float> x, std::span<float> y,
                                   std::span<float> z) {
  const int nk = int(knots.size());
  const int nc = int(control.size() / 3);
  // k is the order, the degree plus one.
  const int k = nk - nc;
  if (u.empty() || nc < 1 || k < 1) return;
  // t(i) and control point i counted from 1.
  const auto t = [&](int i) { return knots[std::size_t(std::clamp(i, 1, nk) - 1)]; };
  // s is the knot span, kept within k to nc so that a parameter at the last knot still uses the
  // last span. It is found from u[0] even if that point is not selected.
  int s = k;
  if (u[0] <= t(1)) {
    s = k;
  } else if (u[0] >= t(nk)) {
    s = nc;
  } else {
    int lo = k, hi = nc + 1;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (u[0] >= t(mid)) lo = mid; else hi = mid;
    }
    s = lo;
  }
  const bool rational = !weights.empty() && weights[0] != 0.0f;
  // Entries 1 to k hold the basis; entry k + 1 stays zero and is read as the right neighbour of
  // the last one.
  std::vector<float> basis(std::size_t(k + 2));
  // A repeated knot makes an interval of zero length, whose term has to count as zero.
  const auto inverse = [](float d) { return d == 0.0f ? 0.0f : 1.0f / d; };
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (select != 0 && (i >= codes.size() || codes[i] != select)) continue;
    const float ui = u[i];
    while (ui >= t(s + 1) && s < nc) ++s;
    std::fill(basis.begin(), basis.end(), 0.0f);
    basis[std::size_t(k)] = 1.0f;  // N(k), index from 1
    // Pass r raises the degree to r in place; going up in j is required because entry j + 1 must
    // still hold the lower degree. For order 2, knots 0 0 1 1 and u = 0.25, the entries become
    // 0.75 and 0.25.
    for (int r = 1; r <= k - 1; ++r) {
      basis[std::size_t(k - r)] = 0.0f;
      float a = inverse(t(s) - t(s - r));
      int j = k - r;
      for (int q = s - r; q <= s; ++q, ++j) {
        const float b = inverse(t(q + r + 1) - t(q + 1));
        basis[std::size_t(j)] = (t(q + r + 1) - ui) * b * basis[std::size_t(j + 1)] + (ui - t(q)) * a * basis[std::size_t(j)];
        a = b;
      }
    }
    float px = 0, py = 0, pz = 0, sum = 0;
    for (int j = 1; j <= k; ++j) {
      const int c = s - k + j;
      if (c < 1 || c > nc) continue;
      float h = basis[std::size_t(j)];
      if (rational) h *= weights[std::size_t(c - 1)];
      px += h * control[std::size_t(3 * (c - 1))];
      py += h * control[std::size_t(3 * (c - 1) + 1)];
      pz += h * control[std::size_t(3 * (c - 1) + 2)];
      sum += h;
    }
    if (rational && sum != 0.0f) {
      px /= sum;
      py /= sum;
      pz /= sum;
    }
    x[i] = px;
    y[i] = py;
    z[i] = pz;
  }
}

namespace {

// The box of the evaluated samples; its diagonal is 1 while it has no size.
struct sample_box {
  // The bounds start inverted so that the first sample sets both.
  std::array<float, 3> lo{3.16e18f, 3.16e18f, 3.16e18f};
  std::array<float, 3> hi{-3.16e18f, -3.16e18f, -3.16e18f};
  void take(const std::array<float, 3>& p) {
    for (std::size_t q = 0; q < 3; ++q) {
      lo[q] = std::min(lo[q], p[q]);
      hi[q] = std::max(hi[q], p[q]);
    }
  }
  float diagonal() const {
    float d2 = 0;
    for (std::size_t q = 0; q < 3; ++q) d2 += (hi[q] - lo[q]) * (hi[q] - lo[q]);
    return d2 > 0 ? std::sqrt(d2) : 1.0f;
  }
};

void take_fresh(const std::vector<curve_sample>& samples, sample_box& box) {
  for (const curve_sample& s : samples)
    if (s.status == curve_sample_status::fresh) box.take(s.s);
}

// The sample is compared with the midpoint of its neighbours, not with the nearest point of the
// chord, so uneven spacing along a straight piece also causes splits. With tol 0.01 and diagonal
// 10 the allowed distance is 0.1.
curve_sample_status judge_sample(const curve_sample& a, const curve_sample& s, const curve_sample& b, float tol,
                                 float diagonal, chord_test test) {
  const bool relative = test == chord_test::relative_thresholds;
  if (relative && std::fabs(b.t - a.t) <= 1.0e-5f * std::max(std::fabs(a.t), std::fabs(b.t))) {
    return curve_sample_status::dropped;
  }
  float d2 = 0;
  for (std::size_t q = 0; q < 3; ++q) {
    const float m = (a.s[q] + b.s[q]) * 0.5f;
    float d = s.s[q] - m;
    if (relative && std::fabs(d) <= 1.0e-5f * std::max(std::fabs(s.s[q]), std::fabs(m))) d = 0;
    d2 += d * d;
  }
  return std::sqrt(d2) <= tol * diagonal ? curve_sample_status::dropped : curve_sample_status::split;
}

}  // namespace

std::vector<float> refine_curve_samples(std::vector<curve_sample> samples, const curve_sample_evaluator& evaluate,
                                        float tol, chord_test test, int32_t max_samples) {
  if (samples.empty()) return {};
  for (curve_sample& s : samples) s.status = curve_sample_status::fresh;
  evaluate(samples);
  sample_box box;
  take_fresh(samples, box);
  // Alternating the states means no two split samples are neighbours, and later passes preserve
  // this. Each inserted sample therefore stands between two samples whose parameters are known.
  for (std::size_t k = 0; k < samples.size(); ++k) {
    samples[k].status = k % 2 == 0 ? curve_sample_status::kept : curve_sample_status::split;
  }
  samples.back().status = curve_sample_status::kept;
  for (;;) {
    // The diagonal is read before new points widen the box, so one threshold serves the whole
    // pass.
    const float diagonal = box.diagonal();
    std::size_t c = 0;
    for (std::size_t k = 1; k + 1 < samples.size(); ++k)
      if (samples[k].status == curve_sample_status::split) c += 2;
    if (c == 0) break;
    std::vector<curve_sample> next;
    next.reserve(samples.size() + c);
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const bool split = samples[k].status == curve_sample_status::split && k > 0 && k + 1 < samples.size();
      if (split) next.push_back({0, {}, curve_sample_status::inserted});
      next.push_back(samples[k]);
      if (split) next.push_back({0, {}, curve_sample_status::inserted});
    }
    samples.swap(next);
    for (std::size_t k = 0; k < samples.size(); ++k) {
      curve_sample& s = samples[k];
      if (s.status == curve_sample_status::inserted) {
        s.t = (samples[k - 1].t + samples[k + 1].t) * 0.5f;
        s.status = curve_sample_status::fresh;
      } else if (s.status == curve_sample_status::split) {
        s.status = curve_sample_status::refined;
      } else if (s.status == curve_sample_status::refined) {
        s.status = curve_sample_status::kept;
      }
    }
    // Evaluation and the box update must precede the judging loop, which removes the fresh status
    // they both select by.
    evaluate(samples);
    take_fresh(samples, box);
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
      if (samples[k].status != curve_sample_status::fresh) continue;
      samples[k].status = judge_sample(samples[k - 1], samples[k], samples[k + 1], tol, diagonal, test);
    }
    // Each of the c new samples can bring at most two more, so this bounds the next count: 3
    // samples grow to 5, then to at most 9.
    if (samples.size() + 2 * c >= static_cast<std::size_t>(max_samples)) break;
  }
  std::vector<float> out;
  out.reserve(3 * samples.size());
  for (const curve_sample& s : samples) {
    // Dropped samples stay in the list during the passes and are left out only here.
    if (s.status == curve_sample_status::dropped) continue;
    out.insert(out.end(), s.s.begin(), s.s.end());
  }
  return out;
}

std::vector<float> place_points_on_nurbs_curve(std::span<const float> knots, std::span<const float> control,
                                               std::span<const float> weights, float tol, int32_t kind) {
  const int nk = int(knots.size());
  const int np = int(control.size() / 3);
  const int p = nk - np - 1;
  if (np < 1 || p < 0 || nk - 2 * p < 1) return {};
  std::vector<curve_sample> samples;
  // These knots bound the curve's parameter range. A cubic with 4 control points and 8 knots gives
  // knots 4 and 5, to which a midpoint is added, making 3 samples.
  for (int j = p + 1; j <= nk - p; ++j) samples.push_back({knots[std::size_t(j - 1)], {}, curve_sample_status::fresh});
  if (samples.size() % 2 == 0) {
    const curve_sample last = samples.back();
    samples.back().t = (samples[samples.size() - 2].t + last.t) * 0.5f;
    samples.push_back(last);
  }
  const auto evaluate = [&](std::vector<curve_sample>& all) {
    std::vector<float> u(all.size()), x(all.size()), y(all.size()), z(all.size());
    std::vector<int32_t> codes(all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
      u[k] = all[k].t;
      codes[k] = static_cast<int32_t>(all[k].status);
      x[k] = all[k].s[0], y[k] = all[k].s[1], z[k] = all[k].s[2];
    }
    evaluate_bspline_curve_points(knots, control, weights, codes, static_cast<int32_t>(curve_sample_status::fresh),
                                  u, x, y, z);
    for (std::size_t k = 0; k < all.size(); ++k) {
      // Older samples must be skipped: for kind 2 they are already Cartesian and would be
      // converted twice.
      if (all[k].status != curve_sample_status::fresh) continue;
      all[k].s = {x[k], y[k], z[k]};
      // Converting here makes the chord test measure distances in space; r = 2 at 90 degrees
      // becomes (0, 2) with z unchanged.
      if (kind == 2) {
        const float angle = y[k] * (std::atan(1.0f) / 45.0f);
        all[k].s[0] = x[k] * std::cos(angle);
        all[k].s[1] = x[k] * std::sin(angle);
      }
    }
  };
  return refine_curve_samples(std::move(samples), evaluate, tol, chord_test::relative_thresholds, 5000);
}

}  // namespace hf::geometry
