// Closest pairs, row pairing and segment subdivision of 3D polylines, used by
// the ruled and blended surfaces between 3D curves.
#include "geometry/surfaces/curve_pairing.h"
#include "run/utilities/vector_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

using run::dot;

constexpr float no_candidate = 3.16e18f;
constexpr float parallel_guard = 3.16e-18f;
constexpr float step_together = 0.001f;
constexpr float same_position = 1.0e-4f;

point3f point_at(std::span<const float> p, std::size_t k) { return {p[3 * k], p[3 * k + 1], p[3 * k + 2]}; }
point3f minus(const point3f& a, const point3f& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
point3f mix(const point3f& a, const point3f& b, float t) {
  return {(1.0f - t) * a[0] + t * b[0], (1.0f - t) * a[1] + t * b[1], (1.0f - t) * a[2] + t * b[2]};
}
float distance(const point3f& a, const point3f& b) { return std::sqrt(dot(minus(a, b), minus(a, b))); }

// Offers a candidate pair; it replaces the best only when strictly nearer.
void offer(closest_pair& best, const point3f& pa, int32_t sa, float ta, const point3f& pb, int32_t sb, float tb) {
  const float d = distance(pa, pb);
  if (!(d < best.distance)) return;
  best.distance = d;
  best.a = {pa, sa, ta};
  best.b = {pb, sb, tb};
}

// One polyline's walk of the row pairing: i the index (from 0 at the start;
// the next vertex is P(i + 1), from 1), u that vertex's normalised arc
// length and delta the normalised length of the current segment.
struct row_walk {
  std::span<const float> p;
  int64_t n = 0;
  float length = 0.0f;
  int64_t i = 0;
  float u = 0.0f;
  float delta = 1.0f;

  row_walk(std::span<const float> points, float l) : p(points), n(static_cast<int64_t>(points.size() / 3)), length(l) {
    if (!(length > 0.0f)) exhaust();
  }
  void exhaust() {
    i = n;
    u = 1.0f;
    delta = 1.0f;
  }
  point3f vertex(int64_t k) const { return point_at(p, static_cast<std::size_t>(k - 1)); }
  bool zero_segment(int64_t k) const { return dot(minus(vertex(k + 1), vertex(k)), minus(vertex(k + 1), vertex(k))) == 0.0f; }
  void advance() {
    if (i >= n) return;
    do ++i;
    while (i < n && zero_segment(i));
    if (i < n) {
      delta = distance(vertex(i + 1), vertex(i)) / length;
      u = std::min(u + delta, 1.0f);
    } else {
      u = 1.0f;
    }
  }
  point3f point(float w) const {
    if (i >= n) return vertex(n);
    if (i == 0) return vertex(1);
    return mix(vertex(i + 1), vertex(i), w);
  }
  bool finished() const { return i >= n - 1; }
};

template <class Row>
void walk_rows(std::span<const float> a, float la, std::span<const float> b, float lb, Row&& row) {
  row_walk wa(a, la), wb(b, lb);
  row(wa.vertex(1), wb.vertex(1));
  while (!(wa.finished() && wb.finished())) {
    if (std::fabs(wa.u - wb.u) <= step_together && wa.i < wa.n && wb.i < wb.n) {
      wa.advance();
      wb.advance();
    } else if (wa.u > wb.u) {
      wb.advance();
    } else if (wb.u > wa.u) {
      wa.advance();
    } else {
      wa.exhaust();
      wb.exhaust();
    }
    const float d = wa.u - wb.u;
    float w_a = 0.0f, w_b = 0.0f;
    if (std::fabs(d) > same_position) {
      if (d > 0.0f) w_a = d / wa.delta;
      else w_b = -d / wb.delta;
    }
    row(wa.point(w_a), wb.point(w_b));
  }
}

}  // namespace

namespace {

// The five candidates of segment i of a (from 0, positive length) against
// segment j of b, in their fixed order.
void offer_segment_pair(closest_pair& best, std::span<const float> a, std::size_t i, std::span<const float> b,
                        std::size_t j) {
  const point3f p0 = point_at(a, i), p1 = point_at(a, i + 1);
  const point3f da = minus(p1, p0);
  const float la = std::sqrt(dot(da, da));
  const point3f ua{da[0] / la, da[1] / la, da[2] / la};
  const int32_t sa = static_cast<int32_t>(i + 1);
  const point3f q0 = point_at(b, j), q1 = point_at(b, j + 1);
  const point3f e = minus(q1, q0);
  const float e2 = dot(e, e);
  const int32_t sb = static_cast<int32_t>(j + 1);
  const float t0 = std::clamp(dot(minus(p0, q0), e) / e2, 0.0f, 1.0f);
  offer(best, p0, sa, 0.0f, mix(q0, q1, t0), sb, t0);
  const float t1 = std::clamp(dot(minus(p1, q0), e) / e2, 0.0f, 1.0f);
  offer(best, p1, sa, 1.0f, mix(q0, q1, t1), sb, t1);
  const float s0 = std::clamp(dot(minus(q0, p0), ua) / la, 0.0f, 1.0f);
  offer(best, mix(p0, p1, s0), sa, s0, q0, sb, 0.0f);
  const float s1 = std::clamp(dot(minus(q1, p0), ua) / la, 0.0f, 1.0f);
  offer(best, mix(p0, p1, s1), sa, s1, q1, sb, 1.0f);
  // The mutual closest points of the two lines, when inside both.
  const float c = dot(ua, e);
  const point3f nrm{e[0] - c * ua[0], e[1] - c * ua[1], e[2] - c * ua[2]};
  const float den = dot(nrm, e);
  const float num = dot(minus(p0, q0), nrm);
  if (std::fabs(den) <= parallel_guard * std::fabs(num)) return;
  const float t = num / den;
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const point3f on_b = mix(q0, q1, t);
  const float s = dot(minus(on_b, p0), ua) / la;
  if (!(s >= 0.0f && s <= 1.0f)) return;
  offer(best, mix(p0, p1, s), sa, s, on_b, sb, t);
}

bool zero_length(std::span<const float> p, std::size_t k) {
  const point3f d = minus(point_at(p, k + 1), point_at(p, k));
  return dot(d, d) == 0.0f;
}

struct box3 {
  point3f low{no_candidate, no_candidate, no_candidate}, high{-no_candidate, -no_candidate, -no_candidate};
  void add(const point3f& p) {
    for (std::size_t c = 0; c < 3; ++c) low[c] = std::min(low[c], p[c]), high[c] = std::max(high[c], p[c]);
  }
  void add(const box3& b) {
    add(b.low);
    add(b.high);
  }
  float gap(const box3& o) const {
    float g2 = 0.0f;
    for (std::size_t c = 0; c < 3; ++c) {
      const float g = std::max({0.0f, o.low[c] - high[c], low[c] - o.high[c]});
      g2 += g * g;
    }
    return std::sqrt(g2);
  }
};

// A tree over the segments of a polyline by index range, so that a search
// visits the segments near a box in increasing order and passes over whole
// ranges that lie farther than the best distance so far. Its nodes live in
// the caller's scratch, reserved at their full count before the build.
struct segment_tree {
  using node = closest_pair_scratch::node;
  static constexpr std::size_t leaf_segments = 8;
  std::vector<node>& nodes;
  static box3 box_of(const node& n) { return {n.low, n.high}; }
  // Nodes of a range of s segments: one leaf up to leaf_segments, else the
  // node and those of its two halves.
  static std::size_t node_count(std::size_t s) {
    return s <= leaf_segments ? 1 : 1 + node_count(s / 2) + node_count(s - s / 2);
  }
  int32_t build(std::span<const float> p, std::size_t first, std::size_t last) {
    const int32_t at = static_cast<int32_t>(nodes.size());
    nodes.push_back({{}, {}, first, last, -1, -1});
    box3 box;
    if (last - first <= leaf_segments) {
      for (std::size_t k = first; k <= last; ++k) box.add(point_at(p, k));
    } else {
      const std::size_t mid = first + (last - first) / 2;
      const int32_t l = build(p, first, mid), r = build(p, mid, last);
      box = box_of(nodes[static_cast<std::size_t>(l)]);
      box.add(box_of(nodes[static_cast<std::size_t>(r)]));
      nodes[static_cast<std::size_t>(at)].left = l;
      nodes[static_cast<std::size_t>(at)].right = r;
    }
    nodes[static_cast<std::size_t>(at)].low = box.low;
    nodes[static_cast<std::size_t>(at)].high = box.high;
    return at;
  }
};

}  // namespace

closest_pair closest_points_of_polylines_by_scan(std::span<const float> a, std::span<const float> b) {
  closest_pair best;
  const std::size_t na = a.size() / 3, nb = b.size() / 3;
  if (na < 2 || nb < 2) return best;
  for (std::size_t i = 0; i + 1 < na; ++i) {
    if (zero_length(a, i)) continue;
    for (std::size_t j = 0; j + 1 < nb; ++j) {
      if (!zero_length(b, j)) offer_segment_pair(best, a, i, b, j);
    }
  }
  return best;
}

closest_pair closest_points_of_polylines(std::span<const float> a, std::span<const float> b) {
  closest_pair_scratch scratch;
  return closest_points_of_polylines(a, b, scratch);
}

closest_pair closest_points_of_polylines(std::span<const float> a, std::span<const float> b,
                                         closest_pair_scratch& scratch) {
  const std::size_t na = a.size() / 3, nb = b.size() / 3;
  closest_pair best;
  if (na >= 2 && nb >= 2) {
    // Pairs are offered in the order of the full scan, and a pair is passed
    // over only when its boxes lie farther apart (with a margin for rounding)
    // than the best so far or than the distance of a candidate already seen,
    // so the result is the scan's exactly: the first of the nearest
    // candidates.
    float magnitude = 0.0f;
    for (const float v : a) magnitude = std::max(magnitude, std::fabs(v));
    for (const float v : b) magnitude = std::max(magnitude, std::fabs(v));
    const float slack = 1.0e-6f * magnitude;
    scratch.nodes.clear();
    scratch.nodes.reserve(segment_tree::node_count(nb - 1));
    segment_tree tree{scratch.nodes};
    (void)tree.build(b, 0, nb - 1);
    std::vector<int32_t>& stack = scratch.stack;
    // Offers segment i of a against the segments of b whose boxes lie within
    // the bound (or the best so far, when nearer), in increasing order.
    const auto search = [&](closest_pair& into, std::size_t i, float bound) {
      box3 segment;
      segment.add(point_at(a, i));
      segment.add(point_at(a, i + 1));
      stack.assign(1, 0);
      while (!stack.empty()) {
        const segment_tree::node& n = tree.nodes[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        const float limit = std::min(bound, into.distance);
        if (limit != no_candidate && segment.gap(segment_tree::box_of(n)) > limit * (1.0f + 1.0e-6f) + slack) continue;
        if (n.left < 0) {
          for (std::size_t j = n.first; j < n.last; ++j) {
            if (!zero_length(b, j)) offer_segment_pair(into, a, i, b, j);
          }
          continue;
        }
        stack.push_back(n.right);  // the left (earlier) range is searched first
        stack.push_back(n.left);
      }
    };
    // A bound first: the pairs of the end segments of both polylines, where
    // curves that meet usually do. It is the distance of candidates the scan
    // offers too, so no nearer pair is passed over for it.
    closest_pair probe;
    std::vector<std::size_t> ends_a, ends_b;
    for (std::size_t i = 0; i + 1 < na; ++i) {
      if (!zero_length(a, i)) {
        ends_a.push_back(i);
        break;
      }
    }
    for (std::size_t i = na - 1; i-- > 0;) {
      if (!zero_length(a, i)) {
        ends_a.push_back(i);
        break;
      }
    }
    for (std::size_t j = 0; j + 1 < nb; ++j) {
      if (!zero_length(b, j)) {
        ends_b.push_back(j);
        break;
      }
    }
    for (std::size_t j = nb - 1; j-- > 0;) {
      if (!zero_length(b, j)) {
        ends_b.push_back(j);
        break;
      }
    }
    for (const std::size_t i : ends_a) search(probe, i, no_candidate);
    // And a sample of the inner segments, for curves that meet in between.
    const std::size_t stride = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<float>(na))));
    for (std::size_t i = stride; i + 1 < na; i += stride) {
      if (!zero_length(a, i)) search(probe, i, no_candidate);
    }
    for (const std::size_t j : ends_b) {
      for (std::size_t i = 0; i + 1 < na; ++i) {
        if (!zero_length(a, i)) offer_segment_pair(probe, a, i, b, j);
      }
    }
    for (std::size_t i = 0; i + 1 < na; ++i) {
      if (!zero_length(a, i)) search(best, i, probe.distance);
    }
  }
  if (best.distance != no_candidate || na == 0 || nb == 0) return best;
  const auto position_of = [](std::size_t k) { return k == 0 ? std::pair<int32_t, float>{1, 0.0f}
                                                             : std::pair<int32_t, float>{static_cast<int32_t>(k), 1.0f}; };
  for (std::size_t i = 0; i < na; ++i) {
    for (std::size_t j = 0; j < nb; ++j) {
      const auto [sa, ta] = position_of(i);
      const auto [sb, tb] = position_of(j);
      offer(best, point_at(a, i), sa, ta, point_at(b, j), sb, tb);
    }
  }
  return best;
}

int64_t count_blend_rows(std::span<const float> a, float la, std::span<const float> b, float lb) {
  int64_t rows = 0;
  walk_rows(a, la, b, lb, [&rows](const point3f&, const point3f&) { ++rows; });
  return rows;
}

std::vector<blend_row> fill_blend_rows(std::span<const float> a, float la, std::span<const float> b, float lb) {
  std::vector<blend_row> rows;
  walk_rows(a, la, b, lb, [&rows](const point3f& pa, const point3f& pb) { rows.push_back({pa, pb}); });
  return rows;
}

void refine_polyline_segments(std::vector<float>& points, float h0, int32_t cap) {
  const std::size_t n = points.size() / 3;
  if (n < 3) return;
  float h = h0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const float l = distance(point_at(points, k), point_at(points, k + 1));
    if (l > 0.0f) h = std::min(h, l);
  }
  if (!(h > 0.0f)) return;
  std::vector<int32_t> inserts(n - 1, 0);
  int64_t total = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const point3f d = minus(point_at(points, k + 1), point_at(points, k));
    if (dot(d, d) == 0.0f) continue;
    const float ratio = std::sqrt(dot(d, d)) / h;
    const int32_t whole = ratio < 1.0e9f ? static_cast<int32_t>(ratio) : 1'000'000'000;
    inserts[k] = std::max(0, std::min(std::max(whole, 1) - 1, cap));
    total += inserts[k];
  }
  if (total == 0) return;
  std::vector<float> out;
  out.reserve(3 * (n + static_cast<std::size_t>(total)));
  for (std::size_t k = 0; k < n; ++k) {
    const point3f p = point_at(points, k);
    out.insert(out.end(), p.begin(), p.end());
    if (k + 1 == n) break;
    const point3f q = point_at(points, k + 1);
    for (int32_t m = 1; m <= inserts[k]; ++m) {
      const point3f r = mix(p, q, static_cast<float>(m) / static_cast<float>(inserts[k] + 1));
      out.insert(out.end(), r.begin(), r.end());
    }
  }
  points = std::move(out);
}

}  // namespace hf::geometry
