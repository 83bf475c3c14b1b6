// B-spline evaluation (Cox-de Boor), Boehm knot insertion, sampling of
// B-spline curves into polylines, and polyline measures, nearest points and
// ordering.
#include "geometry/curves_3d/bspline_polyline_numerics.h"

#include <algorithm>
#include <cmath>

#include "geometry/services/index_sorting.h"

namespace hf::geometry {
namespace {

// The p + 1 basis functions of degree p non-zero on span s (from 1: K(s) <=
// t < K(s + 1)); a quotient over a zero knot difference is 0.
void basis_functions(std::span<const float> k, int32_t s, int32_t p, float t, std::vector<float>& n) {
  // For a span between p + 1 and np the indices used below lie inside the knot vector; the clamp
  // makes any other index read the nearest end knot.
  const auto K = [&](int32_t i) { return k[std::size_t(std::clamp<int32_t>(i, 1, int32_t(k.size())) - 1)]; };
  std::vector<float> left(std::size_t(p + 1)), right(std::size_t(p + 1));
  n.assign(std::size_t(p + 1), 0.0f);
  n[0] = 1.0f;
  // Each pass raises the degree by one in place, with saved carrying the share that belongs to the
  // next function. For knots 0 0 0 1 1 1, p = 2, s = 3 and t = 0.5, n goes from 1 to 0.5 0.5 and
  // then to 0.25 0.5 0.25. The sum stays 1 as long as no divisor is 0.
  for (int32_t j = 1; j <= p; ++j) {
    left[std::size_t(j)] = t - K(s + 1 - j);
    right[std::size_t(j)] = K(s + j) - t;
    float saved = 0;
    for (int32_t r = 0; r < j; ++r) {
      const float d = right[std::size_t(r + 1)] + left[std::size_t(j - r)];
      const float temp = d == 0 ? 0.0f : n[std::size_t(r)] / d;
      n[std::size_t(r)] = saved + right[std::size_t(r + 1)] * temp;
      saved = left[std::size_t(j - r)] * temp;
    }
    n[std::size_t(j)] = saved;
  }
}

// Finds the span for basis_functions, in the range p + 1 to np. Parameters at or beyond the last
// knot get span np, because no span satisfies t < K(s + 1) there.
int32_t first_span(std::span<const float> k, int32_t p, int32_t np, float t) {
  const auto K = [&](int32_t i) { return k[std::size_t(i - 1)]; };
  if (t <= K(1)) return p + 1;
  if (t >= K(int32_t(k.size()))) return np;
  int32_t lo = p + 1, hi = np + 1;
  // Bisection that keeps lo at or below the wanted span and hi above it. On a repeated knot it
  // settles on the last copy, so the span found has a length: with knots 0 0 0 0.5 1 1 1, p = 2
  // and t = 0.5 it returns 4.
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (t >= K(mid)) lo = mid; else hi = mid;
  }
  return lo;
}

// Boehm's insertion of u into knots with control point i (from 1), value d
// at point(i, d).
template <class Point>
bool insert_knot(std::vector<float>& knots, int32_t np, float u, Point point, int32_t dim) {
  const int32_t nk = int32_t(knots.size());
  const int32_t p = nk - np - 1;
  // u must lie strictly between the end knots. The refusal comes before any change to knots or
  // points, so callers can undo their own preparations simply.
  if (p < 0 || np < 1 || u <= knots.front() || u >= knots.back()) return false;
  int32_t lo = p + 1, hi = np + 1;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    // The strict comparison places u before knots equal to it, where first_span would go past
    // them.
    if (u > knots[std::size_t(mid - 1)]) lo = mid; else hi = mid;
  }
  const int32_t span = lo;
  knots.insert(knots.begin() + span, u);
  // Points from span upwards move one place up, last first so that none is overwritten before it
  // is copied. Storage for point np + 1 must exist already; both callers see to that.
  for (int32_t i = np; i >= span; --i)
    for (int32_t d = 0; d < dim; ++d) point(i + 1, d) = point(i, d);
  const auto K = [&](int32_t i) { return knots[std::size_t(i - 1)]; };
  // Runs downwards because point i is blended with the old point i - 1. K reads the lengthened
  // knots, hence i + p + 1 for the old knot i + p. Inserting 0.5 into 0 0 0 1 1 1 with p = 2 gives
  // span 3 and a = 0.5 for i = 3 and 2: the new points are P1, (P1 + P2) / 2, (P2 + P3) / 2, P3.
  for (int32_t i = span; i >= std::max(2, span - p + 1); --i) {
    const float diff = K(i + p + 1) - K(i);
    const float a = diff == 0 ? 0.0f : (u - K(i)) / diff;
    for (int32_t d = 0; d < dim; ++d) point(i, d) = (1 - a) * point(i - 1, d) + a * point(i, d);
  }
  return true;
}

// The single weight 0 selects the non-rational form of evaluate_bspline_points, so no weight array
// is needed.
std::array<float, 3> curve_point(std::span<const float> knots, std::span<const float> control, float t) {
  std::array<float, 3> c{};
  const float zero = 0;
  evaluate_bspline_points(knots, std::span<const float>(&zero, 1), control, 3, std::span<const float>(&t, 1), c);
  return c;
}

}  // namespace

// The degree is not passed but follows from the sizes: knots minus control points minus 1. Empty
// t, an impossible degree or dim outside 1..3 return with c untouched. Otherwise c must hold dim
// values for each parameter.
void evaluate_bspline_points(std::span<const float> knots, std::span<const float> weights,
                             std::span<const float> control, int32_t dim, std::span<const float> t,
                             std::span<float> c) {
  if (dim < 1 || dim > 3 || t.empty()) return;
  const int32_t nk = int32_t(knots.size());
  const int32_t np = int32_t(control.size()) / dim;
  const int32_t p = nk - np - 1;
  if (np < 1 || p < 0) return;
  // The first weight decides for the whole curve: an empty list or a leading 0 means non-rational,
  // and the other weights are then not read.
  const bool rational = !weights.empty() && weights[0] != 0.0f;
  // The span is searched once, for t[0], and afterwards moves forward alone, so the parameters
  // must not decrease. It stops at np, which keeps the last knot inside the last span.
  int32_t span = first_span(knots, p, np, t[0]);
  std::vector<float> n;
  for (std::size_t k = 0; k < t.size(); ++k) {
    while (span < np && t[k] >= knots[std::size_t(span)]) ++span;
    basis_functions(knots, span, p, t[k], n);
    std::array<float, 3> sum{};
    float wsum = 0;
    for (int32_t j = 0; j <= p; ++j) {
      const int32_t i = span - p + j;  // control point from 1
      // Control points are stored unweighted; the weight enters here and is divided out below by
      // wsum. If wsum is 0, the undivided sum is returned.
      const float h = rational ? n[std::size_t(j)] * weights[std::size_t(i - 1)] : n[std::size_t(j)];
      for (int32_t d = 0; d < dim; ++d) sum[std::size_t(d)] += h * control[std::size_t((i - 1) * dim + d)];
      wsum += h;
    }
    for (int32_t d = 0; d < dim; ++d) {
      c[k * std::size_t(dim) + std::size_t(d)] = rational && wsum != 0 ? sum[std::size_t(d)] / wsum : sum[std::size_t(d)];
    }
  }
}

bool insert_knot_curve(std::vector<float>& knots, std::vector<float>& control, int32_t dim, float u) {
  if (dim < 1) return false;
  const int32_t np = int32_t(control.size()) / dim;
  // Room for the extra point is made first, since insert_knot shifts in place; np was taken before
  // the resize and is the old count. A refused knot takes the room away again.
  control.resize(control.size() + std::size_t(dim));
  const bool done = insert_knot(
      knots, np, u, [&](int32_t i, int32_t d) -> float& { return control[std::size_t((i - 1) * dim + d)]; }, dim);
  if (!done) control.resize(control.size() - std::size_t(dim));
  return done;
}

bool insert_knot_net(std::vector<float>& knots, std::span<float> row, int32_t d1, int32_t np, int32_t d2, float u) {
  const std::size_t step = std::size_t(d1) * std::size_t(d2);
  // Consecutive points of the row lie d1 * d2 values apart, and d1 values of each are changed. The
  // row is a view that cannot grow, so it must already reach to the end of point np + 1; np is the
  // count before the insertion.
  if (d1 < 1 || d2 < 1 || row.size() < std::size_t(np) * step + std::size_t(d1)) return false;
  return insert_knot(
      knots, np, u, [&](int32_t i, int32_t d) -> float& { return row[std::size_t(i - 1) * step + std::size_t(d)]; },
      d1);
}

int32_t sample_bspline_curve(std::span<const float> knots, std::span<const float> control, float tol,
                             std::span<float> t, std::span<float> c, int32_t n) {
  const int32_t nk = int32_t(knots.size());
  const int32_t np = int32_t(control.size() / 3);
  const int32_t p = nk - np - 1;
  // One array serves two purposes: finished points grow from slot 1 upwards, while pending points
  // form a stack growing down from slot n. t needs n values and c 3n.
  if (n < 1 || np < 1 || p < 0) return 0;
  const auto K = [&](int32_t j) { return knots[std::size_t(j - 1)]; };
  const auto put = [&](int32_t slot, float tp, const std::array<float, 3>& q) {
    t[std::size_t(slot - 1)] = tp;
    std::copy(q.begin(), q.end(), c.begin() + 3 * std::ptrdiff_t(slot - 1));
  };
  const auto at = [&](int32_t slot) {
    return std::array<float, 3>{c[std::size_t(3 * slot - 3)], c[std::size_t(3 * slot - 2)], c[std::size_t(3 * slot - 1)]};
  };
  put(1, K(p + 1), {control[0], control[1], control[2]});
  int32_t out = 1;
  int32_t top = n + 1;  // the stack holds slots top .. n, its top at slot top
  // Spans are treated one by one, so that the interior knots become points of the polyline.
  for (int32_t j = p + 1; j <= nk - p - 1; ++j) {
    // A repeated knot gives a span of zero length, which would add the same point twice.
    if (K(j + 1) == t[std::size_t(out - 1)]) continue;
    // The stack is empty at this place, so the test is true when the finished points fill all n
    // slots.
    if (out + (n + 1 - top) >= n) return n;
    put(--top, K(j + 1), curve_point(knots, control, K(j + 1)));
    while (top <= n) {
      const float tm = (t[std::size_t(out - 1)] + t[std::size_t(top - 1)]) * 0.5f;
      const std::array<float, 3> q = curve_point(knots, control, tm);
      const std::array<float, 3> a = at(out), b = at(top);
      float d2 = 0;
      for (std::size_t d = 0; d < 3; ++d) d2 += (q[d] - (a[d] + b[d]) * 0.5f) * (q[d] - (a[d] + b[d]) * 0.5f);
      // A piece is split while the curve at the middle parameter is further than tol from the
      // middle of the chord. The second condition ends the halving when half the parameter
      // interval is down to 1.0e-5, which bounds the work at kinks and for a tiny tol.
      if (d2 > tol * tol && t[std::size_t(top - 1)] - tm > 1.0e-5f) {
        put(--top, tm, q);
        // Finished and pending points now meet without a gap, in increasing parameter order, so
        // all n slots form a valid, though coarser, polyline. With n = 4 and one span 0..1 that
        // keeps splitting, the slots hold 0, 0.25, 0.5 and 1.
        if (out + (n + 1 - top) >= n) return n;
      } else {
        // tb and b are copies because slot out + 1 may be the very slot at the top of the stack.
        const float tb = t[std::size_t(top - 1)];
        ++out;
        put(out, tb, b);
        ++top;
      }
    }
  }
  return out;
}

void sample_two_bspline_curves(std::span<const float> knots, std::span<const float> control1,
                               std::span<const float> control2, std::span<float> t, std::span<float> c1,
                               std::span<float> c2, int32_t n) {
  if (n < 1 || knots.empty()) return;
  const float k1 = knots.front(), kn = knots.back();
  // Both curves are evaluated at the same equally spaced parameters, so point i of c1 belongs to
  // point i of c2. For knots from 0 to 2 and n = 5 these are 0, 0.5, 1, 1.5, 2.
  for (int32_t i = 1; i <= n; ++i) t[std::size_t(i - 1)] = n == 1 ? k1 : k1 + float(i - 1) * (kn - k1) / float(n - 1);
  // Set exactly, because the rounded formula can miss the last knot slightly.
  if (n > 1) t[std::size_t(n - 1)] = kn;
  const float zero = 0;
  const std::span<const float> ts = t.first(std::size_t(n));
  evaluate_bspline_points(knots, std::span<const float>(&zero, 1), control1, 3, ts, c1);
  evaluate_bspline_points(knots, std::span<const float>(&zero, 1), control2, 3, ts, c2);
}

float polyline_length_and_radius(std::span<const float> c, float& rmax) {
  const std::size_t n = c.size() / 3;
  float length = 0, r2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The radius is measured from the origin, so it covers the polyline whatever its position; the
    // largest square is kept and one root is taken at the end.
    r2 = std::max(r2, c[3 * i] * c[3 * i] + c[3 * i + 1] * c[3 * i + 1] + c[3 * i + 2] * c[3 * i + 2]);
    if (i == 0) continue;
    float d2 = 0;
    for (std::size_t d = 0; d < 3; ++d) d2 += (c[3 * i + d] - c[3 * i - 3 + d]) * (c[3 * i + d] - c[3 * i - 3 + d]);
    if (d2 > 0) length += std::sqrt(d2);
  }
  rmax = r2 > 0 ? std::sqrt(r2) : 0.0f;
  return length;
}

float nearest_segment_on_polyline(std::span<const float> c, const std::array<float, 3>& q, float& d2,
                                  int32_t& segment) {
  const std::size_t n = c.size() / 3;
  // These values stand when there are fewer than two points: distance square 1.0e38, segment 1 and
  // result 0.
  d2 = 1.0e38f;
  segment = 1;
  float result = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::array<float, 3> e{}, w{};
    float ee = 0, we = 0, ww = 0;
    for (std::size_t d = 0; d < 3; ++d) {
      e[d] = c[3 * i + 3 + d] - c[3 * i + d];
      w[d] = q[d] - c[3 * i + d];
      ee += e[d] * e[d];
      we += w[d] * e[d];
      ww += w[d] * w[d];
    }
    // A segment of zero length has no direction to project on; it counts as a point at distance
    // ww, with the middle 0.5 as its fraction.
    float s = 0.5f, dist = ww;
    if (ee > 0) {
      s = we / ee;
      if (s <= 0) {
        s = 0;
      } else if (s >= 1) {
        s = 1;
        dist = 0;
        for (std::size_t d = 0; d < 3; ++d) dist += (q[d] - c[3 * i + 3 + d]) * (q[d] - c[3 * i + 3 + d]);
      } else {
        // Pythagoras on the projection: for a segment from (0, 0, 0) to (4, 0, 0) and q = (1, 2,
        // 0), ee = 16, we = 4 and ww = 5, so s = 0.25 and the distance square is 5 - 16 / 16 = 4.
        dist = ww - we * we / ee;
      }
    }
    // Strictly less, so of several equally near segments the first is reported. At a shared vertex
    // that is the end of the earlier segment, s = 1.
    if (dist < d2) {
      d2 = dist;
      segment = int32_t(i + 1);
      result = s;
    }
  }
  return result;
}

float nearest_parameter_on_polyline(std::span<const float> t, std::span<const float> c,
                                    const std::array<float, 3>& q, float& d2, int32_t& segment) {
  const float s = nearest_segment_on_polyline(c, q, d2, segment);
  // Without a segment there is no t[i + 1] to interpolate with, so the result is 0; d2 and segment
  // have still been set.
  if (c.size() / 3 < 2) return 0;
  const std::size_t i = std::size_t(segment - 1);
  return (1 - s) * t[i] + s * t[i + 1];
}

bool order_points_along_polyline(std::span<float> a, std::span<const float> p) {
  const int32_t n = int32_t(p.size() / 3);
  if (n < 1) return true;
  std::copy_n(p.begin(), 3, a.begin());
  if (n == 1) return true;
  // Up to three points are copied in the order given, without any test of whether the middle one
  // projects between the ends.
  if (n <= 3) {
    std::copy_n(p.begin(), 3 * std::size_t(n), a.begin());
    return true;
  }
  // The first and last input points are taken as the ends of the ordered line; their chord is the
  // polyline of the first pass.
  std::copy_n(p.begin() + 3 * std::ptrdiff_t(n - 1), 3, a.begin() + 3);
  std::vector<char> placed(std::size_t(n), 0);
  placed.front() = placed.back() = 1;
  std::vector<int32_t> list{1, n};  // placed points (from 1) in polyline order
  for (;;) {
    const int32_t m = int32_t(list.size());
    std::vector<float> key(static_cast<std::size_t>(m));
    // Placed points have their position 0, 1, 2 ... as key, and new ones get segment - 1 + s,
    // which falls strictly between two of these. Points at x = 0, 3, 1, 4 give keys 0 and 1 for
    // the ends, 0.75 and 0.25 for the others, and so the order 1, 3, 2, 4.
    for (int32_t v = 0; v < m; ++v) key[std::size_t(v)] = float(v);
    // The view covers the m points of the previous pass. Points accepted during this pass are
    // added to list and key but not to a, so each is measured against the same polyline.
    const std::span<const float> polyline = std::span<const float>(a).first(3 * std::size_t(m));
    for (int32_t i = 1; i <= n; ++i) {
      if (placed[std::size_t(i - 1)]) continue;
      const std::array<float, 3> q{p[std::size_t(3 * i - 3)], p[std::size_t(3 * i - 2)], p[std::size_t(3 * i - 1)]};
      float d2 = 0;
      int32_t segment = 1;
      const float s = nearest_segment_on_polyline(polyline, q, d2, segment);
      // A point whose nearest place is a vertex or lies beyond an end waits for a later pass, when
      // the refined polyline may offer it the inside of a segment.
      if (!(s > 0 && s < 1)) continue;
      key.push_back(float(segment - 1) + s);
      list.push_back(i);
      placed[std::size_t(i - 1)] = 1;
    }
    const int32_t count = int32_t(list.size());
    // A pass that places nothing would repeat without change, so the ordering is given up; a then
    // holds just the points placed so far. Otherwise each pass places at least one, which bounds
    // the number of passes.
    if (count == m) return false;
    // Sort the placed list by parameter through an index list.
    std::vector<int32_t> order(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) order[std::size_t(k)] = k + 1;
    heap_sort_by_key(key, order, count);
    // The point numbers travel through 32-bit reals for the permutation, which is exact up to
    // 16777216.
    std::vector<float> values(list.begin(), list.end()), work(static_cast<std::size_t>(count));
    permute_by_index(values, order, work, count);
    for (int32_t k = 0; k < count; ++k) {
      list[std::size_t(k)] = int32_t(values[std::size_t(k)]);
      // Coordinates are copied afresh from p, which is not modified, so a can be overwritten from
      // its start.
      std::copy_n(p.begin() + 3 * std::ptrdiff_t(list[std::size_t(k)] - 1), 3, a.begin() + 3 * std::ptrdiff_t(k));
    }
    if (count == n) return true;
  }
}

}  // namespace hf::geometry
