// The last stages of a triangulation attempt: the interior nodes relaxed
// toward the area-weighted centroids of their triangles and put back on the
// surface, then the mesh cut to the trimmed region (a fill from seeds inside
// it that stops at loop edges), renumbered, with the boundary lists of the
// loops and their pieces.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "part/trisf/triangulation_core.h"

namespace hf::part::trisf::internal {

// Moves the interior nodes of a finished triangulation and then cuts it down to the output mesh.
// Relaxation changes node positions and parameters but no triangle, and it leaves pu_ and pv_
// alone, from which extraction takes its seed centroids. Extraction strikes triangles out of the
// shared records, so it has to come last. It needs the chains of the loops, loop_first_node_ and
// the band index behind inside_region. Its output numbers nodes from 1 without gaps, and triangles
// and boundary lists both use those numbers.
void core::relax() {
  const int32_t steps = in_.settings.relaxation_steps;
  if (steps <= 0) return;
  const int32_t n = node_count();
  // Triangles by node, in one array: node k is counted at start[k + 1], so after the running sum
  // its triangles are list[start[k]] up to, not including, list[start[k + 1]]. Node n counts at n
  // + 1, hence the size n + 2.
  std::vector<int32_t> start(static_cast<std::size_t>(n) + 2, 0), list;
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!tri_.is_live(t)) continue;
    for (int w = 2; w <= 4; ++w) ++start[static_cast<std::size_t>(tri_.word(t, w)) + 1];
  }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  list.assign(static_cast<std::size_t>(start.back()), 0);
  // A separate write cursor for each node, so that start still holds the ranges after the fill.
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!tri_.is_live(t)) continue;
    for (int w = 2; w <= 4; ++w) list[static_cast<std::size_t>(fill[static_cast<std::size_t>(tri_.word(t, w))]++)] = t;
  }
  const double omega = in_.settings.relaxation_step;
  for (int32_t sweep = 0; sweep < steps; ++sweep) {
    // Nodes move in place, so a later node of the same sweep already sees the new positions of
    // earlier ones. Starting past loop_nodes_ and taking only the inside class keeps the loops
    // fixed.
    for (int32_t k = loop_nodes_ + 1; k <= n; ++k) {
      if (node_class(k) != inside_class) continue;
      double sa = 0, sx = 0, sy = 0, sz = 0;
      for (int32_t e = start[static_cast<std::size_t>(k)]; e < start[static_cast<std::size_t>(k) + 1]; ++e) {
        const int32_t t = list[static_cast<std::size_t>(e)];
        const int32_t a = tri_.word(t, 2), b = tri_.word(t, 3), c = tri_.word(t, 4);
        if (excluded(a) || excluded(b) || excluded(c)) continue;
        const std::array<float, 3> p1 = model(a), p2 = model(b), p3 = model(c);
        const double area = measure_triangle(p1, p2, p3).area;
        sa += area;
        // The sums take the three vertices, not their centroid, so the division by 3 waits until
        // the goal. Areas 1 and 3 with centroids at x = 0 and 4 give sx = 0 + 3 * 12 = 36 and 36 /
        // (3 * 4) = 3.
        sx += area * (double{p1[0]} + p2[0] + p3[0]);
        sy += area * (double{p1[1]} + p2[1] + p3[1]);
        sz += area * (double{p1[2]} + p2[2] + p3[2]);
      }
      if (!(sa > 0)) continue;  // every triangle flat: the node stays
      const auto i = static_cast<std::size_t>(k - 1);
      // omega blends the centroid with the old position: 0 keeps the node, 1 aims at the centroid.
      // With omega 0.5, a centroid at x = 3 and the node at x = 1, the goal is x = 2.
      const double goal[3] = {omega * sx / (3 * sa) + (1 - omega) * x_[i], omega * sy / (3 * sa) + (1 - omega) * y_[i],
                              omega * sz / (3 * sa) + (1 - omega) * z_[i]};
      // Onto the surface: Gauss-Newton steps in (s, t) from the node's own
      // parameters, accepted only while the distance falls.
      double s = ps_[i], t = pt_[i];
      const auto distance2 = [&](const std::array<float, 3>& p) {
        const double dx = p[0] - goal[0], dy = p[1] - goal[1], dz = p[2] - goal[2];
        return dx * dx + dy * dy + dz * dz;
      };
      std::array<float, 3> p = in_.surface(s, t);
      double d2 = distance2(p);
      constexpr double h = 1.0e-4;
      for (int it = 0; it < 8 && d2 > 0; ++it) {
        const std::array<float, 3> ps = in_.surface(s + h, t), pt = in_.surface(s, t + h);
        double js[3], jt[3], r[3];
        for (int c = 0; c < 3; ++c) {
          // One-sided differences from p, which each accepted step replaces, so the derivatives
          // belong to the current (s, t).
          js[c] = (ps[static_cast<std::size_t>(c)] - p[static_cast<std::size_t>(c)]) / h;
          jt[c] = (pt[static_cast<std::size_t>(c)] - p[static_cast<std::size_t>(c)]) / h;
          r[c] = goal[c] - p[static_cast<std::size_t>(c)];
        }
        const double a11 = js[0] * js[0] + js[1] * js[1] + js[2] * js[2];
        const double a12 = js[0] * jt[0] + js[1] * jt[1] + js[2] * jt[2];
        const double a22 = jt[0] * jt[0] + jt[1] * jt[1] + jt[2] * jt[2];
        const double b1 = js[0] * r[0] + js[1] * r[1] + js[2] * r[2];
        const double b2 = jt[0] * r[0] + jt[1] * r[1] + jt[2] * r[2];
        const double det = a11 * a22 - a12 * a12;
        // Parallel or vanishing derivatives leave the two equations without a unique solution. The
        // negated comparison also stops on a NaN, and the node keeps the last accepted point.
        if (!(std::fabs(det) > 1e-30 * (a11 * a22 + 1e-300))) break;
        // Cramer's rule on the 2 by 2 normal equations. With a11 = 4, a22 = 1, a12 = 0, b1 = 2 and
        // b2 = 3, s grows by 2 / 4 = 0.5 and t by 12 / 4 = 3.
        const double ns = s + (b1 * a22 - b2 * a12) / det, nt = t + (a11 * b2 - a12 * b1) / det;
        const std::array<float, 3> q = in_.surface(ns, nt);
        const double e2 = distance2(q);
        if (!(e2 < d2)) break;
        s = ns, t = nt, p = q, d2 = e2;
      }
      // Parameters and model point are stored together, so they keep describing the same surface
      // point even when no step was accepted.
      ps_[i] = s, pt_[i] = t;
      x_[i] = p[0], y_[i] = p[1], z_[i] = p[2];
    }
  }
}

triangulation_result core::extract() {
  triangulation_result out;
  // Removal of the triangles at the corners and at outside nodes.
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!tri_.is_live(t)) continue;
    const int32_t v[3] = {tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
    // The slot is not linked into free_head_ and its neighbours still name it, which is why the
    // fill below tests each neighbour for being live.
    if (excluded(v[0]) || excluded(v[1]) || excluded(v[2])) tri_.word(t, 1) = 0;
  }
  std::unordered_set<uint64_t> loop_edges;
  for (const std::vector<int32_t>& chain : chains_) {
    // The modulo closes the chain: 5, 9, 6 gives the edges 5-9, 9-6 and 6-5. Keys ignore
    // direction, so either triangle at an edge finds it.
    for (std::size_t i = 0; i < chain.size(); ++i) loop_edges.insert(edge_key(chain[i], chain[(i + 1) % chain.size()]));
  }
  // The first -1 drops the closing copy and the 4 skips the box corners. With starts 1 and 6 the
  // loop has four distinct points and outer_last is 8.
  const int32_t outer_last = loop_starts_[1] - loop_starts_[0] - 1 + 4;  // the outer loop's nodes are 5 .. outer_last
  const auto seeds_fill = [&](int32_t n) {
    const int8_t c = node_class(n);
    return (n >= 5 && n <= outer_last) || (n > loop_nodes_ && (c == inside_class || c == boundary_class));
  };
  std::vector<char> marked(static_cast<std::size_t>(ntri_) + 1, 0);
  std::vector<int32_t> stack;
  for (int32_t seed = 1; seed <= ntri_; ++seed) {
    if (!tri_.is_live(seed) || marked[static_cast<std::size_t>(seed)]) continue;
    const int32_t v[3] = {tri_.word(seed, 2), tri_.word(seed, 3), tri_.word(seed, 4)};
    if (!seeds_fill(v[0]) && !seeds_fill(v[1]) && !seeds_fill(v[2])) continue;
    // A seed must lie in the trimmed region, also where the outer loop is concave.
    double s = 0, t = 0;
    // The centroid is formed in the plane, where the triangles live, and mapped back because
    // inside_region compares with loop points in (s, t).
    to_unit((pu_[static_cast<std::size_t>(v[0] - 1)] + pu_[static_cast<std::size_t>(v[1] - 1)] +
             pu_[static_cast<std::size_t>(v[2] - 1)]) / 3,
            (pv_[static_cast<std::size_t>(v[0] - 1)] + pv_[static_cast<std::size_t>(v[1] - 1)] +
             pv_[static_cast<std::size_t>(v[2] - 1)]) / 3,
            s, t);
    if (!inside_region(s, t)) continue;
    marked[static_cast<std::size_t>(seed)] = 1;
    stack.push_back(seed);
    while (!stack.empty()) {
      const int32_t tr = stack.back();
      stack.pop_back();
      for (int w = 5; w <= 7; ++w) {
        const int32_t nb = tri_.word(tr, w);
        if (nb <= 0 || !tri_.is_live(nb) || marked[static_cast<std::size_t>(nb)]) continue;
        int32_t shared[2] = {0, 0}, ns = 0;
        for (int p = 2; p <= 4; ++p) {
          for (int q = 2; q <= 4; ++q) {
            // Vertices are compared by number, so nothing depends on which side a neighbour word
            // stands for. The test on ns keeps the writes within shared.
            if (tri_.word(tr, p) == tri_.word(nb, q) && ns < 2) shared[ns++] = tri_.word(tr, p);
          }
        }
        if (ns != 2 || loop_edges.count(edge_key(shared[0], shared[1])) != 0) continue;
        // Marking on push, not on pop, puts a triangle on the stack at most once.
        marked[static_cast<std::size_t>(nb)] = 1;
        stack.push_back(nb);
      }
    }
  }
  const int32_t n = node_count();
  // First a flag for nodes to keep, then their new number, with 0 for dropped nodes. Kept nodes 5,
  // 6 and 9 become 1, 2 and 3.
  std::vector<int32_t> renumber(static_cast<std::size_t>(n) + 1, 0);
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!marked[static_cast<std::size_t>(t)] || !tri_.is_live(t)) continue;
    for (int w = 2; w <= 4; ++w) renumber[static_cast<std::size_t>(tri_.word(t, w))] = 1;
  }
  // Chain nodes are kept even if no kept triangle uses them, so a boundary list cannot pick up a
  // 0.
  for (const std::vector<int32_t>& chain : chains_) {
    for (const int32_t k : chain) renumber[static_cast<std::size_t>(k)] = 1;
  }
  int32_t kept = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (renumber[static_cast<std::size_t>(k)] == 0) continue;
    renumber[static_cast<std::size_t>(k)] = ++kept;
    out.x.push_back(x_[static_cast<std::size_t>(k - 1)]);
    out.y.push_back(y_[static_cast<std::size_t>(k - 1)]);
    out.z.push_back(z_[static_cast<std::size_t>(k - 1)]);
  }
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!marked[static_cast<std::size_t>(t)] || !tri_.is_live(t)) continue;
    out.triangles.push_back({renumber[static_cast<std::size_t>(tri_.word(t, 2))],
                             renumber[static_cast<std::size_t>(tri_.word(t, 3))],
                             renumber[static_cast<std::size_t>(tri_.word(t, 4))]});
  }
  // Boundary lists and the pieces of each loop as positions in them.
  for (std::size_t l = 0; l < chains_.size(); ++l) {
    std::vector<int32_t> list;
    std::vector<int32_t> position_of_point;  // loop point offset -> list position
    const int32_t first_node = loop_first_node_[l];
    const int32_t points = loop_starts_[l + 1] - loop_starts_[l] - 1;
    position_of_point.assign(static_cast<std::size_t>(points) + 1, 0);
    for (const int32_t k : chains_[l]) {
      if (k >= first_node && k < first_node + points) {
        position_of_point[static_cast<std::size_t>(k - first_node)] = static_cast<int32_t>(list.size());
      }
      list.push_back(renumber[static_cast<std::size_t>(k)]);
    }
    position_of_point[static_cast<std::size_t>(points)] = static_cast<int32_t>(list.size());
    // The list ends on its first node again, so a chain must hold at least one node.
    list.push_back(list.front());
    out.boundary.push_back(std::move(list));
  }
  // The cursor runs on from loop to loop, so piece_bounds must ascend over all loops. Take loop
  // points 1 to 5 (5 the closing copy), bounds 1, 3, 5 and one added node between points 1 and 2:
  // the positions are 0, 3 and 5, and the pieces 0-3 and 3-5.
  std::size_t cursor = 0;
  for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
    const int32_t first_point = loop_starts_[static_cast<std::size_t>(l - 1)];
    const int32_t last_point = loop_starts_[static_cast<std::size_t>(l)] - 1;  // the closing copy
    const std::vector<int32_t>& list = out.boundary[static_cast<std::size_t>(l - 1)];
    int32_t previous = -1;
    for (; cursor < loops_.piece_bounds.size(); ++cursor) {
      const int32_t bound = loops_.piece_bounds[cursor];
      if (bound < first_point) continue;
      if (bound > last_point) break;
      // The closing copy has the same node as the first point, so a search would return 0. Its
      // position is therefore set directly, and the search below leaves out the last entry.
      int32_t position = static_cast<int32_t>(list.size()) - 1;
      if (bound < last_point) {
        const int32_t want = renumber[static_cast<std::size_t>(loop_first_node_[static_cast<std::size_t>(l - 1)] +
                                                               bound - first_point)];
        position = static_cast<int32_t>(std::find(list.begin(), list.end() - 1, want) - list.begin());
      }
      // A repeated bound gives the same position again and adds no piece. previous restarts at -1
      // for each loop, so no piece spans two loops.
      if (previous >= 0 && position > previous) out.segments.push_back({l, previous, position});
      previous = position;
      if (bound == last_point) {
        ++cursor;
        break;
      }
    }
  }
  out.code = code::done;
  return out;
}

}  // namespace hf::part::trisf::internal
