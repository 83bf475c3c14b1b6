// Boundary points on the trimming curves: stretches between corners, each
// cut into even steps of the measure that the size and the curvature limit
// give its spans, the points evaluated on the curve; then the segments
// around points that still turn too far are halved.
#include "geometry/trimmed/boundary_point_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hf::geometry::trimmed {
namespace {

using status = boundary_placement_status;

// A placed point. curve_after: the segment to the next point follows the
// curve (the points between its ends are evaluated on it), otherwise it is
// straight in (u, v).
struct placed_point {
  double s = 0, u = 0, v = 0;
  point3d p{};
  bool corner = false, piece_start = false, curve_after = true;
};

double distance(const point3d& a, const point3d& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The dense polyline of one loop with its turns: at an inner point between
// the nearest points on either side that differ from it, at the loop's ends
// across the closure.
struct dense_loop {
  const trim_loop_samples& d;
  std::size_t n;
  point3d at(std::size_t i) const { return {d.x[i], d.y[i], d.z[i]}; }
  bool on_curve(std::size_t j) const { return d.s[j + 1] > d.s[j]; }
  double turn(std::size_t i) const {
    const point3d b = at(i);
    const bool end = i == 0 || i + 1 == n;
    std::size_t a = end ? n - 1 : i, c = end ? 0 : i;
    do {
      if (a == 0) return 0.0;
      --a;
    } while (at(a) == b);
    do {
      if (c + 1 >= n) return 0.0;
      ++c;
    } while (at(c) == b);
    return turn_angle(at(a), b, at(c));
  }
  // Whether the curve turns at point i by about its polyline turn within a
  // thousandth of the spans on either side: a corner. The loop is closed
  // (its ends meet, or the closing segment joins them), so its first and
  // last points see the span at the other end; a side along a straight
  // closing segment takes the segment's far end.
  bool is_corner(std::size_t i, double polyline_turn, const boundary_curve& curve) const {
    if (!(polyline_turn >= min_corner_turn)) return false;
    if (n < 3) return true;
    const std::size_t before = i > 0 ? i - 1 : n - 2;
    const std::size_t after = i + 1 < n ? i : 0;
    const std::size_t end = i > 0 ? i : n - 1;  // the point as the end of the span before it
    const std::size_t start = i + 1 < n ? i : 0;
    const bool curve_before = on_curve(before), curve_after = on_curve(after);
    double u = 0, v = 0;
    point3d a = at(before), b = at(i), c = at(after + 1);
    if (curve_before || curve_after) {
      const double s = curve_after ? d.s[start] : d.s[end];
      if (!curve.at_parameter(s, u, v, b)) return true;
    }
    if (curve_before && !curve.at_parameter(d.s[end] - 1.0e-3 * (d.s[end] - d.s[before]), u, v, a)) return true;
    if (curve_after && !curve.at_parameter(d.s[start] + 1.0e-3 * (d.s[after + 1] - d.s[start]), u, v, c)) return true;
    return turn_angle(a, b, c) >= 0.5 * polyline_turn;
  }
};

// One stretch of the dense polyline between points first and last, with
// the measure of each span and the step count.
struct stretch {
  std::size_t first = 0, last = 0;
  std::vector<double> cumulative;  // the measure at each point from first
  int64_t steps = 1;
  bool is_capped = false;  // the measure asks for more than max_counted_stretch_steps
};

// A point's turn counts half to the span on either side, except at a
// corner, whose turn no spacing can lessen.
stretch measure_stretch(const dense_loop& dl, std::size_t first, std::size_t last, const boundary_spacing& spacing,
                        const std::vector<double>& turns, const std::vector<char>& corners) {
  stretch st{first, last, {0.0}, 1};
  const bool limited = spacing.max_turn > 0;
  const auto half_turn = [&](std::size_t i) { return corners[i] ? 0.0 : 0.5 * turns[i]; };
  for (std::size_t j = first; j < last; ++j) {
    const double length = distance(dl.at(j), dl.at(j + 1)) / spacing.size;
    const double turned = half_turn(j) + half_turn(j + 1);
    const double m = limited ? std::max(length, turned / spacing.max_turn) : length;
    st.cumulative.push_back(st.cumulative.back() + (std::isfinite(m) ? m : 0.0));
  }
  // A measure a thousandth over a whole number of steps takes no step more.
  const double total = st.cumulative.back();
  constexpr auto counted = static_cast<double>(max_counted_stretch_steps);
  st.is_capped = total > counted;
  st.steps = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::min(total, counted) - 1.0e-3)));
  return st;
}

// The point at parameter s, or on the straight (u, v) segment; false when
// the curve cannot be evaluated there.
bool evaluate(const boundary_curve& curve, bool on_curve, double s, double u, double v, placed_point& q) {
  if (on_curve) {
    q.s = s;
    return curve.at_parameter(s, q.u, q.v, q.p);
  }
  q.s = s, q.u = u, q.v = v;
  q.p = curve.at_surface(u, v);
  return true;
}

// The points of one stretch after its first, its last copied.
bool place_stretch(const dense_loop& dl, const stretch& st, const boundary_curve& curve,
                   std::vector<placed_point>& out) {
  const trim_loop_samples& d = dl.d;
  const double total = st.cumulative.back();
  std::size_t j = st.first;  // the span [j, j + 1] of the next point
  std::size_t segment_from = st.first;
  for (int64_t q = 1; q < st.steps; ++q) {
    const double target = total * static_cast<double>(q) / static_cast<double>(st.steps);
    while (j + 1 < st.last && st.cumulative[j + 1 - st.first] < target) ++j;
    const double lo = st.cumulative[j - st.first], span = st.cumulative[j + 1 - st.first] - lo;
    const double f = span > 0 ? std::clamp((target - lo) / span, 0.0, 1.0) : 0.0;
    placed_point p;
    const bool on = dl.on_curve(j);
    if (!evaluate(curve, on, d.s[j] + f * (d.s[j + 1] - d.s[j]), d.u[j] + f * (d.u[j + 1] - d.u[j]),
                  d.v[j] + f * (d.v[j + 1] - d.v[j]), p)) {
      return false;
    }
    if (!on) p.s = d.s[j];
    for (std::size_t k = segment_from; k <= j; ++k) out.back().curve_after = out.back().curve_after && dl.on_curve(k);
    segment_from = j;
    out.push_back(p);
  }
  for (std::size_t k = segment_from; k < st.last; ++k) out.back().curve_after = out.back().curve_after && dl.on_curve(k);
  placed_point e;
  e.s = d.s[st.last], e.u = d.u[st.last], e.v = d.v[st.last], e.p = dl.at(st.last);
  out.push_back(e);
  return true;
}

// One pass of halving the segments around the points, away from corners,
// that turn by more than the limit; the number of such points.
int32_t halve_sharp_turns(std::vector<placed_point>& pts, double max_turn, const boundary_curve& curve, bool split,
                          bool& failed) {
  const std::size_t m = pts.size();
  if (m < 4) return 0;
  std::vector<char> halve(m, 0);
  int32_t sharp = 0;
  for (std::size_t i = 0; i + 1 < m; ++i) {
    if (pts[i].corner) continue;
    const std::size_t before = i == 0 ? m - 2 : i - 1;
    if (turn_angle(pts[before].p, pts[i].p, pts[i + 1].p) <= max_turn * (1.0 + 1.0e-6)) continue;
    ++sharp;
    halve[before] = 1, halve[i] = 1;
  }
  if (!split || sharp == 0) return sharp;
  std::vector<placed_point> next;
  next.reserve(m + 2 * static_cast<std::size_t>(sharp));
  for (std::size_t i = 0; i < m; ++i) {
    next.push_back(pts[i]);
    if (i + 1 == m || !halve[i]) continue;
    const placed_point& a = pts[i];
    const placed_point& b = pts[i + 1];
    const bool on = a.curve_after && b.s > a.s;
    placed_point mid;
    if (!evaluate(curve, on, 0.5 * (a.s + b.s), 0.5 * (a.u + b.u), 0.5 * (a.v + b.v), mid)) {
      failed = true;
      return sharp;
    }
    if (!on) mid.s = a.s;
    mid.curve_after = a.curve_after;
    next.push_back(mid);
  }
  pts = std::move(next);
  return sharp;
}

constexpr int halving_passes = 6;

}  // namespace

double turn_angle(const point3d& a, const point3d& b, const point3d& c) {
  const point3d u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  if (!(lu > 0) || !(lw > 0)) return 0.0;
  const double cosine = (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / (lu * lw);
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

boundary_placement_result place_boundary_points(const trim_loop_samples& dense, const boundary_spacing& spacing,
                                                const boundary_curve& curve, trim_loop_samples& out) {
  boundary_placement_result r;
  const std::size_t n = dense.u.size();
  for (const std::vector<double>* c : {&dense.s, &dense.v, &dense.x, &dense.y, &dense.z}) {
    if (c->size() != n) return r;
  }
  if (n < 2 || dense.member_starts.size() < 2 || !curve.at_parameter || !curve.at_surface ||
      !(spacing.size > 0) || !std::isfinite(spacing.size)) {
    return r;
  }
  const dense_loop dl{dense, n};
  std::vector<double> turns(n);
  std::vector<char> corners(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    turns[i] = dl.turn(i);
    corners[i] = dl.is_corner(i, turns[i], curve) ? 1 : 0;
  }

  // The pieces, cut at their corners into stretches, with their step counts.
  std::vector<stretch> stretches;
  std::vector<char> starts_piece;
  int64_t needed = 1;
  const std::vector<int32_t>& ms = dense.member_starts;
  for (std::size_t k = 0; k + 1 < ms.size(); ++k) {
    const auto a = static_cast<std::size_t>(std::clamp<int32_t>(ms[k], 1, static_cast<int32_t>(n)) - 1);
    const auto b = static_cast<std::size_t>(std::clamp<int32_t>(ms[k + 1], 1, static_cast<int32_t>(n)) - 1);
    if (b <= a) continue;
    std::size_t from = a;
    bool first = true;
    for (std::size_t i = a + 1; i <= b; ++i) {
      if (i < b && !corners[i]) continue;
      stretches.push_back(measure_stretch(dl, from, i, spacing, turns, corners));
      starts_piece.push_back(first ? 1 : 0);
      needed += stretches.back().steps;
      r.points_needed_is_bound = r.points_needed_is_bound || stretches.back().is_capped;
      first = false;
      from = i;
    }
  }
  r.points_needed = needed;
  if (needed > max_boundary_points_per_loop) {
    r.status = status::too_many_points;
    return r;
  }
  std::vector<placed_point> pts;
  pts.reserve(static_cast<std::size_t>(needed));
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    const stretch& st = stretches[k];
    if (pts.empty() || starts_piece[k]) {
      if (pts.empty() || pts.back().s != dense.s[st.first] || pts.back().u != dense.u[st.first] ||
          pts.back().v != dense.v[st.first]) {
        placed_point p;
        p.s = dense.s[st.first], p.u = dense.u[st.first], p.v = dense.v[st.first], p.p = dl.at(st.first);
        pts.push_back(p);
      }
      pts.back().piece_start = true;
    }
    pts.back().corner = corners[st.first] != 0;
    if (!place_stretch(dl, st, curve, pts)) return r;
  }
  if (pts.size() < 2) return r;
  // Closed by the first point again, at the parameter of the last.
  placed_point closing = pts.front();
  closing.piece_start = false;
  closing.s = pts.back().s;
  pts.back() = closing;
  if (spacing.max_turn > 0) {
    bool failed = false;
    for (int pass = 0; pass < halving_passes; ++pass) {
      if (halve_sharp_turns(pts, spacing.max_turn, curve, true, failed) == 0 || failed) break;
      if (static_cast<int64_t>(pts.size()) > max_boundary_points_per_loop) break;
    }
    if (failed) return r;
    r.turns_over_limit = halve_sharp_turns(pts, spacing.max_turn, curve, false, failed);
  }

  out = trim_loop_samples{};
  out.extent = dense.extent;
  out.box = dense.box;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const placed_point& p = pts[i];
    if (p.piece_start) out.member_starts.push_back(static_cast<int32_t>(i) + 1);
    out.s.push_back(p.s), out.u.push_back(p.u), out.v.push_back(p.v);
    out.x.push_back(p.p[0]), out.y.push_back(p.p[1]), out.z.push_back(p.p[2]);
    out.extent[0] = std::min(out.extent[0], p.u), out.extent[1] = std::max(out.extent[1], p.u);
    out.extent[2] = std::min(out.extent[2], p.v), out.extent[3] = std::max(out.extent[3], p.v);
    out.box.widen(p.p);
  }
  if (out.member_starts.empty() || out.member_starts.front() != 1) out.member_starts.insert(out.member_starts.begin(), 1);
  out.member_starts.push_back(static_cast<int32_t>(pts.size()));
  r.status = status::placed;
  return r;
}

}  // namespace hf::geometry::trimmed
