// Refinement of the triangulation core: triangles measured in 3-D and
// refined by area, then side length, then aspect, with new nodes placed at
// side midpoints or centroids in the plane; then the loops recovered as mesh
// edges by splitting every loop piece that no triangle side covers.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "part/trisf/triangulation_core.h"

namespace hf::part::trisf {

// The sides are taken in single precision, the area and aspect from them in double, as the
// differences below nearly cancel for thin triangles.
triangle_measure measure_triangle(const std::array<float, 3>& p1, const std::array<float, 3>& p2,
                                  const std::array<float, 3>& p3) {
  const auto length = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    const float s = dx * dx + dy * dy + dz * dz;
    return s > 0 ? std::sqrt(s) : 0.0f;
  };
  triangle_measure m;
  const float a = length(p2, p1), b = length(p2, p3), c = length(p3, p1);
  m.sides = {a, b, c};
  const double s = (double{a} + b + c) / 2;
  // Heron's formula: sides 3, 4, 5 give s = 6, h = 6 x 3 x 2 x 1 = 36 and area 6. Rounding can
  // push h below zero for collinear corners, which then count as area 0.
  const double h = s * (s - a) * (s - b) * (s - c);
  m.area = h > 0 ? static_cast<float>(std::sqrt(h)) : 0.0f;
  // The ratio is 1 for an equilateral triangle and grows as it flattens: sides 3, 4, 5 give 60 /
  // (2 x 4 x 6) = 1.25.
  const double d = (double{a} + b - c) * (double{a} + c - b) * (double{b} + c - a);
  const double r = d > 0 ? double{a} * b * c / d : 0.0;
  m.aspect = m.area > 0 && d > 0 && r < flat_triangle_aspect ? static_cast<float>(r) : flat_triangle_aspect;
  return m;
}

namespace internal {

// Measures are cached per slot. Insertions reuse slots, so the stamp of three node numbers tells
// whether the cached measure still belongs to the triangle. It records numbers only: a changed
// model point under the same number does not refresh the measure.
const triangle_measure& core::measure(int32_t t) {
  const auto k = static_cast<std::size_t>(t - 1);
  const std::array<int32_t, 3> v{tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
  if (stamp_[k] != v) {
    stamp_[k] = v;
    // An excluded vertex gives all zeros, not the huge aspect of a flat triangle, so such a
    // triangle does not lead the aspect stage.
    measure_[k] = excluded(v[0]) || excluded(v[1]) || excluded(v[2]) ? triangle_measure{}
                                                                      : measure_triangle(model(v[0]), model(v[1]), model(v[2]));
  }
  return measure_[k];
}

// Live triangles with no outside vertex, or one outside vertex and at most
// one boundary vertex, or two outside vertices and one inside.
bool core::is_candidate(int32_t t) const {
  int o = 0, b = 0, i = 0;
  for (int w = 2; w <= 4; ++w) {
    const int8_t c = node_class(tri_.word(t, w));
    if (c == corner_class || c == outside_class) ++o;
    else if (c == inside_class) ++i;
    else ++b;
  }
  // One outside vertex with two on the loops is rejected, while one outside, one on a loop and one
  // inside passes.
  return o == 0 || (o == 1 && b <= 1) || (o == 2 && i == 1);
}

float core::stage_value(int stage, int32_t t) {
  const triangle_measure& m = measure(t);
  if (stage == 0) return m.area;
  if (stage == 2) return m.aspect;
  // The longest side whose ends differ in kind, or are both inside.
  const auto kind = [&](int32_t n) {
    const int8_t c = node_class(n);
    return c == corner_class || c == outside_class ? 0 : c == inside_class ? 1 : 2;
  };
  // This value stays when no side qualifies, as with three vertices on the loops, and keeps the
  // triangle below any limit of zero or more.
  float best = -2;
  const int32_t v[3] = {tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
  // Side e joins v[e] to v[(e + 1) % 3], the same order in which measure_triangle stores the
  // sides.
  for (int e = 0; e < 3; ++e) {
    const int ka = kind(v[e]), kb = kind(v[(e + 1) % 3]);
    if (ka != kb || (ka == 1 && kb == 1)) best = std::max(best, m.sides[static_cast<std::size_t>(e)]);
  }
  return best;
}

// Places at most one node for triangle t. A return of done does not mean that a node went in; only
// inserted tells that.
triangulation_code core::refine_triangle(int32_t t, bool& inserted, int64_t& made) {
  const triangle_measure m = measure(t);
  const int32_t v[3] = {tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
  int shortest = 0;
  for (int e = 1; e < 3; ++e) {
    if (m.sides[static_cast<std::size_t>(e)] < m.sides[static_cast<std::size_t>(shortest)]) shortest = e;
  }
  const auto at = [](const std::vector<double>& a, int32_t n) { return a[static_cast<std::size_t>(n - 1)]; };
  const int32_t a = v[shortest], b = v[(shortest + 1) % 3];
  double pu = 0.5 * (at(pu_, a) + at(pu_, b)), pv = 0.5 * (at(pv_, a) + at(pv_, b));
  const double gu = (at(pu_, v[0]) + at(pu_, v[1]) + at(pu_, v[2])) / 3 + jitter();
  const double gv = (at(pv_, v[0]) + at(pv_, v[1]) + at(pv_, v[2])) / 3 + jitter();
  bool midpoint = true;
  // The midpoint of the shortest side is preferred, with the centroid as fallback. If both lie
  // outside the box the triangle is skipped without an error.
  if (!strictly_in_box(pu, pv)) {
    if (!strictly_in_box(gu, gv)) return code::done;
    pu = gu, pv = gv, midpoint = false;
  }
  double qu = pu, qv = pv;
  const auto k = static_cast<std::size_t>(t - 1);
  gt::interpolate_on_segment(pu, pv, cx_[k], cy_[k], box_[0], box_[1], box_[2], box_[3], qu, qv);
  // Tried in order: q, the point halfway back from q to p, then the centroid. With p = (2, 2) and
  // q = (4, 2) the second is (3, 2). When p is already the centroid, the third is left out.
  std::array<std::array<double, 2>, 3> candidates{{{qu, qv}, {0.5 * (pu + qu), 0.5 * (pv + qv)}, {gu, gv}}};
  const int count = midpoint ? 3 : 2;
  for (int c = 0; c < count; ++c) {
    const double u = candidates[static_cast<std::size_t>(c)][0], w = candidates[static_cast<std::size_t>(c)][1];
    if (!strictly_in_box(u, w)) continue;
    double s = 0, tt = 0;
    to_unit(u, w, s, tt);
    if (is_near_loops(s, tt)) continue;
    if (node_count() >= max_nodes_) return code::node_limit;
    // Counted before the node is classified, so a node in a hole also uses up the stage budget.
    ++made;
    const bool in_outer = inside_loop(1, s, tt);
    const bool in_region = in_outer && inside_region(s, tt);
    const int32_t n = add_node(u, w, s, tt, in_region ? inside_class : outside_class);
    if (in_outer && !in_region) return code::done;  // in a hole: counted, never inserted
    if (in_region) evaluate(n);
    // The insertion may remove t or reuse its slot, so nothing of t is read after this.
    const code r = insert(n, t);
    if (r != code::done) return r;
    inserted = true;
    return code::done;
  }
  return code::done;
}

triangulation_code core::refine() {
  const float limits[3] = {in_.settings.max_area, in_.settings.max_side, in_.settings.max_aspect};
  const int64_t budgets[3] = {1000, 1500, 2000};
  // The count runs on through the stages, so the budgets are cumulative: if the area stage makes
  // 1000 nodes, the side stage has 500 left.
  int64_t made = 0;  // nodes made since the refinement started
  for (int stage = 0; stage < 3; ++stage) {
    float top = -3.0e38f;
    for (int32_t t = 1; t <= ntri_; ++t) {
      if (tri_.is_live(t) && is_candidate(t)) top = std::max(top, stage_value(stage, t));
    }
    const float limit = limits[stage];
    if (!(top > limit)) continue;
    // The threshold comes down to the limit in ten levels, worst triangles first: top 11 and limit
    // 1 give 10, 9, down to 1.
    const double step = 0.1 * (double{top} - limit);
    double threshold = top - step;
    bool budget_spent = false;
    int passes = 0;
    for (int level = 0; level < 10 && !budget_spent && passes < 100; ++level) {
      bool any = true;
      while (any && passes < 100 && !budget_spent) {
        any = false;
        ++passes;
        // Slots added during the pass wait for the next one. Earlier insertions can still change
        // slots up to end, hence the live test on each turn.
        const int32_t end = ntri_;
        for (int32_t t = 1; t <= end; ++t) {
          if (!tri_.is_live(t) || !is_candidate(t)) continue;
          if (!(stage_value(stage, t) > threshold)) continue;
          if (stage > 0 && measure(t).area < in_.settings.min_area) continue;
          bool inserted = false;
          const code r = refine_triangle(t, inserted, made);
          if (r != code::done) return r;
          any = any || inserted;
        }
        // Tested only after a full pass, so a stage can exceed its budget.
        budget_spent = made >= budgets[stage];
      }
      threshold -= step;
    }
  }
  return code::done;
}

// Each round checks the pieces against the sides present at its start. An insertion can remove a
// side found earlier, so rounds repeat until one splits nothing.
triangulation_code core::recover_loops() {
  for (;;) {
    std::unordered_set<uint64_t> edges;
    edges.reserve(static_cast<std::size_t>(3 * ntri_));
    for (int32_t t = 1; t <= ntri_; ++t) {
      if (!tri_.is_live(t)) continue;
      const int32_t a = tri_.word(t, 2), b = tri_.word(t, 3), c = tri_.word(t, 4);
      edges.insert(edge_key(a, b)), edges.insert(edge_key(b, c)), edges.insert(edge_key(a, c));
    }
    bool any = false;
    for (std::vector<int32_t>& chain : chains_) {
      std::vector<int32_t> next;
      next.reserve(chain.size() * 2);
      for (std::size_t i = 0; i < chain.size(); ++i) {
        // The chain has no closing copy, so the modulo forms the piece from its last node back to
        // the first.
        const int32_t a = chain[i], b = chain[(i + 1) % chain.size()];
        next.push_back(a);
        if (edges.count(edge_key(a, b)) != 0) continue;
        const auto ia = static_cast<std::size_t>(a - 1), ib = static_cast<std::size_t>(b - 1);
        // Stops the splitting of a piece that has shrunk to the scale of the jitter.
        if (std::hypot(pu_[ia] - pu_[ib], pv_[ia] - pv_[ib]) <= jitter_) return code::piece_too_short;
        if (node_count() >= max_nodes_) return code::node_limit;
        // The point of the piece at equal plane distance from its ends.
        double lo = 0, hi = 1, tau = 0.5, s = 0, t = 0, u = 0, v = 0;
        // Bisection is needed because the plane is not linear in s and t. With grid lines at 0,
        // 0.2 and 1, the piece from 0 to 1 has its plane middle at s = 0.2, not 0.5.
        for (int it = 0; it < 200; ++it) {
          s = ps_[ia] + tau * (ps_[ib] - ps_[ia]);
          t = pt_[ia] + tau * (pt_[ib] - pt_[ia]);
          to_plane(s, t, u, v);
          const double da = std::hypot(u - pu_[ia], v - pv_[ia]), db = std::hypot(u - pu_[ib], v - pv_[ib]);
          if (std::fabs(da - db) <= 0.001 * (da + db)) break;
          (da <= db ? lo : hi) = tau;
          tau = 0.5 * (lo + hi);
        }
        const int32_t n = add_node(u + jitter(), v + jitter(), s, t, boundary_class);
        evaluate(n);
        const code r = insert(n, triangle_at(a));
        if (r != code::done) return r;
        next.push_back(n);
        any = true;
      }
      // Swapped in once the whole loop is walked, so the indices stay valid meanwhile: a missing
      // piece 5, 6 becomes 5, 40, 6, and the next round tests both halves.
      chain.swap(next);
    }
    if (!any) return code::done;
  }
}

}  // namespace internal
}  // namespace hf::part::trisf
