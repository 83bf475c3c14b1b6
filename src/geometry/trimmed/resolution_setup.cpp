// Trimmed-surface resolution, set-up and seeding: argument checks, node
// marks and clean cells, the enclosing box, the grid and loop vertices with
// their chains, the interior seed and the splitting of long loop edges.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "expr/expression_functions.h"
#include "geometry/services/plane_geometry.h"
#include "geometry/trimmed/parameter_numerics.h"
#include "geometry/trimmed/resolution_context.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// Builds the first triangulation in index space, where neighbouring grid lines are one unit apart,
// and then runs refinement, recovery and output. Vertex numbers come in bands: 1 to 4 are the box
// corners, up to g grid nodes, up to l loop points, and beyond l added points whose class is in
// the kind list. The trim work holds grid nodes, grid edges, loop chains and kinds in that order,
// with spare words after the edges and the chains. new_vertex, insert_vertex and split_loop_edges
// also serve the refinement and ask for larger sizes before returning a shortage.
constexpr int32_t resolution_seed = 35277;
// Start value for the minima, and negated for the maxima, in the searches below.
constexpr float huge = 3.16e18f;

// Seeds the shared generator with the resolution's seed unless something
// seeded it before (it is never re-seeded).
void seed_shared_random(expr::random_draw_state& r) {
  if (r.random_seeded != 0) return;
  r.random_seeded = 1;
  // The first number drawn after seeding is thrown away. A state seeded earlier is left alone, so
  // the jitter then depends on what was drawn before.
  r.random_word = resolution_seed;
  (void)expr::next_random(r);
}

// Status 1 with the trim work size the set-up lists ask for.
resolution_status trim_work_short(resolution_run& r, double extra) {
  // The sum is formed in double, so a large request cannot overflow an int32_t on the way.
  r.a.trim_work_size = saturated_size(static_cast<double>(r.T()) + extra);
  return resolution_status::trim_work_small;
}

resolution_status check_arguments(const trim_resolution_arrays& a, int32_t nu, int32_t nv) {
  // A grid of one line in a direction has no cells: it cannot be resolved.
  if (nu < 2 || nv < 2) return resolution_status::grid_empty;
  if (a.trim_work_size < 2) return resolution_status::trim_work_small;
  // The vertex arrays arrive holding the bordered grid, so they must have room for it: nu = 10 and
  // nv = 8 need 12 * 10 = 120 entries. These checks enlarge no size, so the retry loop gives up on
  // a shortage found here.
  const int64_t bordered = static_cast<int64_t>(nu + 2) * (nv + 2);
  if (a.vertex_capacity < static_cast<int64_t>(nu) * nv + 4 || a.vertex_capacity < bordered)
    return resolution_status::vertices_small;
  if (a.triangle_capacity < 2) return resolution_status::triangles_small;
  if (a.insertion_work_size < 320) return resolution_status::insertion_work_small;
  return resolution_status::resolved;
}

}  // namespace

float resolution_run::jitter() {
  // The offset is the draw less one half, times e1: a draw of 0.75 gives 0.25 * e1. Each call
  // advances the shared generator, so adding, dropping or reordering calls changes all later
  // points.
  const float v = expr::next_random(*a.random);
  return (v - 0.5f) * e1;
}

vertex_class resolution_run::class_of(int32_t v) const {
  // Relies on vertices being created in band order. With g = 20 and l = 35, vertex 20 is grid, 21
  // is loop, and 36 is the first to be looked up in the kind list.
  if (v <= 4) return vertex_class::outside;
  if (v <= g) return vertex_class::grid;
  if (v <= l) return vertex_class::loop;
  switch (static_cast<added_kind>(kind(v))) {
    case added_kind::interior: return vertex_class::interior;
    case added_kind::grid: return vertex_class::grid;
    case added_kind::loop: return vertex_class::loop;
    default: return vertex_class::outside;
  }
}

resolution_status new_vertex(resolution_run& r, int32_t& v) {
  if (r.a.vertex_count + 1 > r.a.vertex_capacity) {
    // Both the vertex capacity and the trim work are enlarged, since more vertices also need more
    // list entries. With E = 41 and nu = nv = 10 the growth is 82 + 80 = 162.
    const int32_t growth = 2 * r.E + 4 * (r.nu + r.nv);
    grow_size(r.a.vertex_capacity, growth);
    grow_size(r.a.trim_work_size, growth);
    return resolution_status::vertices_small;
  }
  v = ++r.a.vertex_count;
  return resolution_status::resolved;
}

resolution_status insert_vertex(resolution_run& r, int32_t v, bool with_measures, insertion_stage stage) {
  // The vertex must already have its coordinates. The stage has no effect on the insertion itself;
  // it only selects how much to ask for when the triangle records run out.
  const insertion_status s = insert_delaunay_point(with_measures, r.a.triangles, r.a.triangle_count,
                                                   r.a.triangle_capacity, r.a.vertex_u, r.a.vertex_v, v, r.lists,
                                                   r.free_head);
  if (s == insertion_status::inserted) return resolution_status::resolved;
  if (s == insertion_status::no_record) {
    const int32_t E = r.E, nn = r.nu + r.nv;
    switch (stage) {
      case insertion_stage::grid_vertex:
        grow_size(r.a.triangle_capacity, 4 * E + 2 * nn);
        grow_size(r.a.trim_work_size, 4 * E);
        break;
      case insertion_stage::loop_point:
        grow_size(r.a.triangle_capacity, 4 * E + 2 * nn);
        grow_size(r.a.trim_work_size, 4 * E + 4 * (r.g - 4));
        break;
      case insertion_stage::interior_seed:
        grow_size(r.a.triangle_capacity, 4 * E + 2 * nn);
        grow_size(r.a.trim_work_size, 4 * E + 4 * (r.l - 4) + 2 * nn);
        break;
      case insertion_stage::later:
        grow_size(r.a.triangle_capacity, 2 * E + 2 * (r.l - 4) + 4 * nn);
        grow_size(r.a.trim_work_size, 2 * E + 4 * (r.l - 4) + 4 * nn);
        break;
    }
    return resolution_status::triangles_small;
  }
  // Any failure other than a lack of records asks for more insertion work, by its present size.
  grow_size(r.a.insertion_work_size, r.a.insertion_work_size);
  // The cast relies on the two enumerations using the same numbers for the statuses that get here.
  return static_cast<resolution_status>(static_cast<int32_t>(s));
}

bool edge_in_triangulation(const resolution_run& r, int32_t a, int32_t b) {
  const triangle_arrays& tri = r.a.triangles;
  const auto uses = [&](int32_t t, int32_t v) {
    return tri.word(t, 2) == v || tri.word(t, 3) == v || tri.word(t, 4) == v;
  };
  // The triangles around a, reached over neighbours from the one the
  // insertions last recorded for it; a full scan when that is not at hand.
  const int32_t t0 = tri.vertex_triangle.empty() ? 0 : tri.vertex_triangle[static_cast<std::size_t>(a - 1)];
  // The hint is checked before use: the recorded triangle may have been removed or may no longer
  // use a.
  if (t0 >= 1 && t0 <= r.a.triangle_count && tri.is_live(t0) && uses(t0, a)) {
    constexpr int fan_limit = 64;
    int32_t fan[fan_limit];
    int n = 0;
    fan[n++] = t0;
    bool complete = true;
    // The fan array is both queue and visited list: n grows while k walks it, so the loop ends
    // once no unseen neighbour around a is left.
    for (int k = 0; k < n && complete; ++k) {
      if (uses(fan[k], b)) return true;
      for (int32_t w = 5; w <= 7; ++w) {
        const int32_t m = tri.word(fan[k], w);
        // Skips sides without a neighbour, dead records, triangles that do not touch a, and those
        // already listed.
        if (m <= 0 || !tri.is_live(m) || !uses(m, a) || std::find(fan, fan + n, m) != fan + n) continue;
        if (n == fan_limit) {
          complete = false;
          break;
        }
        fan[n++] = m;
      }
    }
    // All triangles around a were seen and none uses b, so the edge is absent. A fan of more than
    // 64 triangles leaves complete false and falls through to the scan.
    if (complete) return false;
  }
  for (int32_t t = 1; t <= r.a.triangle_count; ++t)
    if (tri.is_live(t) && uses(t, a) && uses(t, b)) return true;
  return false;
}

// Serves two callers: the set-up splits every loop edge above the split length, the recovery only
// edges that no triangle has. Each split adds a vertex, a chain record and a kind entry.
resolution_status split_loop_edges(resolution_run& r, bool only_missing, int32_t& split) {
  const double split_length = 1.75 * static_cast<double>(r.limits.length);
  for (int32_t k = 1; k <= r.a.nloops; ++k) {
    // Loop k is a circular list whose head is record k - 1. The head carries the first vertex of
    // the loop, so the step from the last record back to the head is the closing edge and is
    // tested too.
    const int32_t head = k - 1;
    for (int32_t c = r.chain_next(head); c != head;) {
      const int32_t next = r.chain_next(c);
      const int32_t a = r.chain_vertex(c), b = r.chain_vertex(next);
      const double d = std::hypot(r.x(b) - r.x(a), r.y(b) - r.y(a));
      const bool wanted = only_missing ? !edge_in_triangulation(r, a, b) : d > split_length;
      // In length mode every edge must be longer than e1; in recovery mode only the edges about to
      // be split are held to this.
      if (!only_missing || wanted) {
        if (d <= static_cast<double>(r.e1)) return resolution_status::loop_points_coincide;
      }
      if (!wanted) {
        c = next;
        continue;
      }
      // Room for one chain record: the kind list moves up when the spare is used.
      if (r.chain_spare < 2) {
        const int64_t end = r.kinds_start + r.kind_count;
        if (end + section_spare_words > r.T()) return trim_work_short(r, 1002.0 + r.V() + 4.0 * r.N());
        // The kind list lies directly above the chains. Source and target overlap with the target
        // higher, so it is copied from the back; kinds_start must move with it or class_of would
        // read the wrong entries.
        std::copy_backward(r.a.trim_work.begin() + r.kinds_start, r.a.trim_work.begin() + end,
                           r.a.trim_work.begin() + end + section_spare_words);
        r.kinds_start += section_spare_words;
        r.chain_spare += section_spare_words;
      }
      if (r.kinds_start + r.kind_count + 1 > r.T()) return trim_work_short(r, 1002.0 + r.V() + 4.0 * r.N());
      int32_t v = 0;
      if (const auto s = new_vertex(r, v); s != resolution_status::resolved) return s;
      double ua = 0, va = 0, ub = 0, vb = 0;
      interpolate_table_at_index(r.x(a), r.y(a), r.a.grid_u, r.a.grid_v, ua, va);
      interpolate_table_at_index(r.x(b), r.y(b), r.a.grid_u, r.a.grid_v, ub, vb);
      // The new point is sought on the straight edge in parameter space, then mapped to index
      // space. Unequal grid spacing can put the parameter midpoint off centre there, so the weight
      // w is bisected. If w = 0.5 lands nearer a, the lower bound becomes 0.5 and the next try is
      // 0.75.
      double wl = 0, wh = 1, qx = 0, qy = 0;
      for (int step = 0; step < 64; ++step) {
        const double w = (wl + wh) * 0.5;
        map_parameter_piecewise_linear(w * ub + (1 - w) * ua, w * vb + (1 - w) * va, r.a.grid_u, r.a.grid_v, qx, qy);
        const double da = std::hypot(qx - r.x(a), qy - r.y(a)), db = std::hypot(qx - r.x(b), qy - r.y(b));
        // Good enough when the distances to both ends differ by at most 0.1 percent of their sum.
        // Otherwise the point of the 64th step is used.
        if (std::fabs(da - db) <= 0.001 * (da + db)) break;
        (da <= db ? wl : wh) = w;
      }
      r.x(v) = qx + r.jitter();
      r.y(v) = qy + r.jitter();
      if (const auto s = insert_vertex(r, v, true, insertion_stage::later); s != resolution_status::resolved) return s;
      // The record is linked only after the insertion has succeeded: c now leads to the new record
      // and that one to next, so the loop stays closed.
      const int32_t record = ++r.last_record;
      r.chain_spare -= 2;
      r.chain_vertex(record) = v;
      r.chain_next(record) = next;
      r.chain_next(c) = record;
      r.work(r.kinds_start + r.kind_count++) = static_cast<int32_t>(added_kind::loop);
      ++split;
      // Goes on behind the new vertex, so the two halves are not tested in this sweep; callers
      // repeat the sweep until split stays 0.
      c = next;
    }
  }
  return resolution_status::resolved;
}

namespace {

resolution_status run_resolution(const trim_resolution_limits& limits, trim_resolution_arrays& a) {
  const auto nu = static_cast<int32_t>(a.grid_u.size()), nv = static_cast<int32_t>(a.grid_v.size());
  if (const auto s = check_arguments(a, nu, nv); s != resolution_status::resolved) return s;
  assert(a.random && a.mark_grid_nodes && "the resolution needs the shared generator and the marking walk");
  assert(static_cast<int64_t>(a.trim_work.size()) >= a.trim_work_size &&
         static_cast<int64_t>(a.insertion_work.size()) >= a.insertion_work_size &&
         static_cast<int64_t>(a.vertex_u.size()) >= a.vertex_capacity &&
         static_cast<int64_t>(a.triangles.records.size()) >= 7 * static_cast<int64_t>(a.triangle_capacity));
  // The run works on the caller's arrays by reference, so counts and enlarged capacities set
  // through r are visible in a.
  resolution_run r{limits, a};
  r.nu = nu;
  r.nv = nv;
  const auto S = [&](int32_t k) { return a.loop_starts[static_cast<std::size_t>(k - 1)]; };
  // E is one past the last loop point, counted from 1, and scales the growth requests.
  r.E = S(a.nloops + 1);

  // 2-3: generator, work lists, tolerances.
  seed_shared_random(*a.random);
  a.vertex_count = 0;
  a.triangle_count = 0;
  // The insertion work is cut into lists of L, L and 4L entries, six L in all. A size of 320 gives
  // L = 2 * 26 = 52 and uses 312 words.
  const int32_t L = 2 * (a.insertion_work_size / 12);
  r.lists = {a.insertion_work.subspan(0, static_cast<std::size_t>(L)),
             a.insertion_work.subspan(static_cast<std::size_t>(L), static_cast<std::size_t>(L)),
             a.insertion_work.subspan(2 * static_cast<std::size_t>(L), 4 * static_cast<std::size_t>(L)), L};
  // Each tolerance is a 1.0e-5 part of the mean grid spacing in its direction.
  r.du_tolerance = (a.grid_u[nu - 1] - a.grid_u[0]) * 1.0e-5 / (nu - 1);
  r.dv_tolerance = (a.grid_v[nv - 1] - a.grid_v[0]) * 1.0e-5 / (nv - 1);
  // h becomes the smallest grid spacing of both directions, and hmin2 is the square of a quarter
  // of it: a spacing of 2 gives 0.25. Candidate points are tested against the loops with it.
  float h = huge;
  for (int32_t i = 1; i < nu; ++i) h = std::min(h, static_cast<float>(a.grid_u[i] - a.grid_u[i - 1]));
  for (int32_t j = 1; j < nv; ++j) h = std::min(h, static_cast<float>(a.grid_v[j] - a.grid_v[j - 1]));
  r.hmin2 = h * 0.0625f * h;

  // 4-5: loop 1 closed and its box in index space.
  const auto u_of = [&](int64_t p) -> float& { return a.loop_points[static_cast<std::size_t>(p - 1)]; };
  const auto v_of = [&](int64_t p) -> float& { return a.loop_points[static_cast<std::size_t>(p - 1 + a.leading)]; };
  // The last point of a loop repeats its first, so it is overwritten to close the loop exactly.
  // Loop 1 is closed here already because its extent is needed before the marking step.
  u_of(S(2) - 1) = u_of(S(1));
  v_of(S(2) - 1) = v_of(S(1));
  r.smin = r.tmin = huge;
  r.smax = r.tmax = -huge;
  // Only loop 1 sets the extent, and with it the box and the tolerances.
  for (int64_t p = S(1); p <= S(2) - 1; ++p) {
    double s = 0, t = 0;
    map_parameter_piecewise_linear(u_of(p), v_of(p), a.grid_u, a.grid_v, s, t);
    r.smin = std::min(r.smin, s), r.smax = std::max(r.smax, s);
    r.tmin = std::min(r.tmin, t), r.tmax = std::max(r.tmax, t);
  }
  r.ds = static_cast<float>(r.smax - r.smin);
  r.dt = static_cast<float>(r.tmax - r.tmin);
  // e1 is a length and e2 an area, both scaled by the extent. For 60 by 40 cells, e1 is 2.5e-6 and
  // e2 is 5.2e-5. e1 sizes the jitter and decides when two points coincide.
  r.e1 = (r.ds + r.dt) * 2.5e-8f;
  r.e2 = (r.ds * r.ds + r.dt * r.dt) * 1.0e-8f;
  r.box_xmin = r.smin - 2, r.box_xmax = r.smax + 2, r.box_ymin = r.tmin - 2, r.box_ymax = r.tmax + 2;

  // 6: node marks, loop by loop.
  const int64_t mark_words = grid_mark_words(nu, nv);
  // grid_marks has two equal halves: the clean cells first, the node marks second.
  std::span<int32_t> node_marks = a.grid_marks.subspan(static_cast<std::size_t>(mark_words),
                                                       static_cast<std::size_t>(mark_words));
  std::fill(node_marks.begin(), node_marks.end(), 0);
  const loop_columns columns{a.loop_points, a.leading};
  for (int32_t k = 1; k <= a.nloops; ++k) {
    u_of(S(k + 1) - 1) = u_of(S(k));
    v_of(S(k + 1) - 1) = v_of(S(k));
    // The marking reads the bordered grid from the vertex arrays and uses the whole trim work as
    // scratch. It must therefore run before any vertex is written and before any list is kept in
    // the trim work.
    const node_marking_status s =
        a.mark_grid_nodes(k == 1 ? 0 : 1, a.vertex_u, a.vertex_v, nu, nv, columns, S(k), S(k + 1) - S(k), node_marks,
                          a.trim_work.first(static_cast<std::size_t>(a.trim_work_size)), a.trim_work_size / 2);
    if (s == node_marking_status::crossings_full) {
      // Too little room for the crossings asks for half as much trim work again.
      a.trim_work_size = saturated_size(1.5 * a.trim_work_size);
      return resolution_status::trim_work_small;
    }
    if (s != node_marking_status::done) return static_cast<resolution_status>(static_cast<int32_t>(s));
  }
  const auto marked = [&](int32_t i, int32_t j) {
    // Nodes count from 1 here and bits from 0, with nu nodes to a row: with nu = 10, node (3, 2)
    // is bit 12.
    return run::get_packed_bit(node_marks, static_cast<int64_t>(j - 1) * nu + i - 1) != 0;
  };

  // 7: index-space points of the grid nodes, staged above every vertex step 9 makes.
  const auto staged = [&](int32_t i, int32_t j) { return static_cast<int32_t>((nu + 2) * j + i + 5); };
  // This overwrites the bordered grid, which is no longer needed once the nodes are marked.
  for (int32_t j = nv; j >= 1; --j)
    for (int32_t i = nu; i >= 1; --i)
      map_parameter_piecewise_linear(a.grid_u[i - 1], a.grid_v[j - 1], a.grid_u, a.grid_v, r.x(staged(i, j)),
                                     r.y(staged(i, j)));

  // 8: the enclosing box and its two triangles.
  const double ds = r.ds, dt = r.dt;
  // Corners 1 and 3 are pushed out by a hundredth of the extent while 2 and 4 stay on the box. The
  // four points thus do not lie on one circle, and their quadrilateral still contains the whole
  // box.
  r.x(1) = r.smin - 2 - 0.01 * ds, r.y(1) = r.tmin - 2 - 0.01 * dt;
  r.x(2) = r.smin - 2, r.y(2) = r.tmax + 2;
  r.x(3) = r.smax + 2 + 0.01 * ds, r.y(3) = r.tmax + 2 + 0.01 * dt;
  r.x(4) = r.smax + 2, r.y(4) = r.tmin - 2;
  triangle_arrays& tri = a.triangles;
  // A record holds its own number, three vertices and three neighbours, with 0 for none. Word 5
  // here names the triangle across the shared edge 1-3.
  const int32_t first_words[2][7] = {{1, 1, 2, 3, 2, 0, 0}, {2, 3, 4, 1, 1, 0, 0}};
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t w = 1; w <= 7; ++w) tri.word(t, w) = first_words[t - 1][w - 1];
  a.triangle_count = 2;
  a.vertex_count = 4;
  for (int32_t t = 1; t <= 2; ++t) {
    const int32_t p = tri.word(t, 2), q = tri.word(t, 3), s = tri.word(t, 4);
    (void)circle_through_three_points(r.x(p), r.y(p), r.x(q), r.y(q), r.x(s), r.y(s), tri.centre_x[t - 1],
                                      tri.centre_y[t - 1]);
  }
  {
    const double cx = tri.centre_x[0], cy = tri.centre_y[0];
    // The corners are symmetric about the middle of the box, so both circles have the same radius
    // and the first one serves for both.
    const double r2 = (r.x(1) - cx) * (r.x(1) - cx) + (r.y(1) - cy) * (r.y(1) - cy);
    const double rr = std::sqrt(r2);
    // The half width goes well beyond the radius, so rounding the bounds to float cannot cut into
    // the circle. A centre of (5, 4) and radius 10 give 10 + 10.1 = 20.1.
    const double hw = rr + static_cast<double>(1.01f) * std::max({std::fabs(cx), std::fabs(cy), rr});
    for (std::size_t t = 0; t < 2; ++t) {
      tri.squared_radius[t] = r2;
      tri.circle_boxes[4 * t] = static_cast<float>(tri.centre_x[t] - hw);
      tri.circle_boxes[4 * t + 1] = static_cast<float>(tri.centre_x[t] + hw);
      tri.circle_boxes[4 * t + 2] = static_cast<float>(tri.centre_y[t] - hw);
      tri.circle_boxes[4 * t + 3] = static_cast<float>(tri.centre_y[t] + hw);
    }
    // Triangle 1 uses corners 1 to 3, and triangle 2 is recorded for corner 4.
    if (!tri.vertex_triangle.empty())
      for (std::size_t v = 0; v < 4; ++v) tri.vertex_triangle[v] = v < 3 ? 1 : 2;
  }

  // 9: grid vertices, the unmarked nodes next to a marked one.
  static constexpr int32_t around[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
  int64_t grid_nodes = 0;
  // The outermost nodes are left out, so all eight neighbours of a visited node exist.
  for (int32_t j = 2; j <= nv - 1; ++j) {
    for (int32_t i = 2; i <= nu - 1; ++i) {
      if (marked(i, j)) continue;
      bool borders = false;
      for (const auto& d : around)
        if (marked(i + d[0], j + d[1])) {
          borders = true;
          break;
        }
      if (!borders) continue;
      int32_t v = 0;
      if (const auto s = new_vertex(r, v); s != resolution_status::resolved) return s;
      // New numbers start at 5 and rise by at most one per node visited, so they stay below the
      // staged entries still to be read. With nu = 10, node (2, 2) is staged at 31.
      r.x(v) = r.x(staged(i, j));
      r.y(v) = r.y(staged(i, j));
      if (const auto s = insert_vertex(r, v, false, insertion_stage::grid_vertex); s != resolution_status::resolved)
        return s;
      if (grid_nodes + 1 > r.T())
        return trim_work_short(r, 1004.0 + 2.0 * static_cast<double>(grid_nodes) + 3.0 * r.E + 1.5 * r.V() +
                                      4.5 * r.N());
      // Entry k keeps the node, counted from 0, of grid vertex 5 + k; step 11 and the output order
      // depend on this pairing.
      r.work(grid_nodes++) = (j - 1) * nu + i - 1;
      r.g = v;
    }
  }
  // Without any grid node this leaves g at 4, which step 14 tests.
  r.g = 4 + static_cast<int32_t>(grid_nodes);

  // 10: clean cells, those with no marked corner.
  std::span<int32_t> clean = a.grid_marks.first(static_cast<std::size_t>(mark_words));
  std::fill(clean.begin(), clean.end(), 0);
  // A cell takes the number of its lowest corner, but a row has nu - 1 cells and not nu, so node
  // and cell bits must not be mixed.
  for (int32_t j = 1; j <= nv - 1; ++j)
    for (int32_t i = 1; i <= nu - 1; ++i)
      if (!marked(i, j) && !marked(i + 1, j) && !marked(i + 1, j + 1) && !marked(i, j + 1))
        run::set_packed_bit(clean, static_cast<int64_t>(j - 1) * (nu - 1) + i - 1, 1);

  // 11: grid edges, pairs a < b of neighbouring nodes in ascending order,
  // found through a node-to-vertex map rather than by testing every pair.
  r.grid_edges_start = grid_nodes;
  {
    std::vector<int32_t> vertex_at(static_cast<std::size_t>(nu) * nv, 0);
    // Zero stays for nodes without a vertex, which the test vb > va below then drops.
    for (int64_t k = 0; k < grid_nodes; ++k) vertex_at[static_cast<std::size_t>(r.work(k))] = 5 + static_cast<int32_t>(k);
    // The last grid vertex is left out because no partner can have a higher number.
    for (int32_t va = 5; va < r.g; ++va) {
      const int32_t node = r.work(va - 5), i = node % nu, j = node / nu;
      int32_t partners[4];
      int32_t n = 0;
      const auto take = [&](int32_t ii, int32_t jj) {
        if (ii < 0 || ii >= nu || jj < 0 || jj >= nv) return;
        const int32_t vb = vertex_at[static_cast<std::size_t>(jj) * nu + ii];
        // Keeping only higher partners stores each edge once, from its lower end.
        if (vb > va) partners[n++] = vb;
      };
      take(i - 1, j), take(i + 1, j), take(i, j - 1), take(i, j + 1);
      // The at most four partners are sorted so that the pairs come out in ascending order
      // whatever the order of the take calls.
      for (int32_t q = 1; q < n; ++q)  // at most four: insertion order
        for (int32_t m = q; m > 0 && partners[m - 1] > partners[m]; --m) std::swap(partners[m - 1], partners[m]);
      for (int32_t q = 0; q < n; ++q) {
        if (r.grid_edges_start + r.grid_edge_words + 2 > r.T())
          return trim_work_short(r, 1004.0 + 3.0 * r.E + 1.5 * r.V() + 4.5 * r.N());
        r.work(r.grid_edges_start + r.grid_edge_words++) = va;
        r.work(r.grid_edges_start + r.grid_edge_words++) = partners[q];
      }
    }
  }

  // 12: loop vertices and their chains.
  r.chain_start = r.grid_edges_start + r.grid_edge_words + section_spare_words;
  // Records 0 to nloops - 1 are reserved as loop heads, so the first loop point gets record
  // nloops.
  r.last_record = a.nloops - 1;
  std::size_t break_position = 0;
  const auto break_entry = [&]() -> int32_t* {
    return break_position < a.break_list.size() ? &a.break_list[break_position] : nullptr;
  };
  for (int32_t k = 1; k <= a.nloops; ++k) {
    if (r.chain_start + 2 * static_cast<int64_t>(k) > r.T())
      return trim_work_short(r, 1004.0 + 3.0 * r.E + 1.5 * r.V() + 4.5 * r.N());
    int32_t previous = k - 1;
    // The head points to itself, an empty circle to which the points are then appended at the
    // tail.
    r.chain_next(previous) = previous;
    // Stops before the closing point, which repeats the first: with starts 1 and 6, points 1 to 4
    // become vertices.
    for (int64_t p = S(k); p <= S(k + 1) - 2; ++p) {
      int32_t v = 0;
      if (const auto s = new_vertex(r, v); s != resolution_status::resolved) return s;
      map_parameter_piecewise_linear(u_of(p), v_of(p), a.grid_u, a.grid_v, r.x(v), r.y(v));
      // The offset is at most about half of e1 in each direction, so exact alignments in the loop
      // data are not inserted as they stand.
      r.x(v) += r.jitter();
      r.y(v) += r.jitter();
      if (const auto s = insert_vertex(r, v, false, insertion_stage::loop_point); s != resolution_status::resolved)
        return s;
      const int32_t record = r.last_record + 1;
      // last_record is advanced only once the two words of the new record are known to fit.
      if (r.chain_start + 2 * static_cast<int64_t>(record) + 2 > r.T())
        return trim_work_short(r, 1004.0 + 3.0 * r.E + 1.5 * r.V() + 4.5 * r.N());
      r.last_record = record;
      r.chain_vertex(record) = v;
      // The new tail points back to the head before the previous record points to it, which keeps
      // the circle closed after each append.
      r.chain_next(record) = k - 1;
      r.chain_next(previous) = record;
      previous = record;
      // The break list is read in step with the points, so within a loop its entries must rise and
      // be followed by one entry for the loop's end. That end entry is replaced by the head record
      // below.
      if (int32_t* e = break_entry(); e && *e == p) ++break_position;
    }
    if (int32_t* e = break_entry()) *e = k - 1;
    ++break_position;
    // Gives the head the first vertex of its loop, so walks over the chain find the closing edge's
    // end without a special case.
    r.chain_vertex(k - 1) = r.chain_vertex(r.chain_next(k - 1));
  }
  // From here on class_of takes every higher vertex from the kind list, so each new one needs an
  // entry there.
  r.l = a.vertex_count;

  // 13: the added-vertex list, empty.
  r.kinds_start = r.chain_start + 2 * static_cast<int64_t>(r.last_record) + 1002;
  // The list starts 1000 words beyond the last chain record, the room into which split_loop_edges
  // first adds its records.
  r.kind_count = 0;

  // 14: an interior seed when no grid vertex exists.
  if (r.g == 4) {
    // The centre of the grid is the starting value handed to the seed search.
    float su = static_cast<float>(0.5 * (a.grid_u[0] + a.grid_u[nu - 1]));
    float sv = static_cast<float>(0.5 * (a.grid_v[0] + a.grid_v[nv - 1]));
    find_interior_seed_point(static_cast<float>(a.grid_u[0]), static_cast<float>(a.grid_u[nu - 1]),
                             static_cast<float>(a.grid_v[0]), static_cast<float>(a.grid_v[nv - 1]), columns,
                             a.loop_starts, a.nloops, su, sv);
    int32_t v = 0;
    if (const auto s = new_vertex(r, v); s != resolution_status::resolved) return s;
    map_parameter_piecewise_linear(su, sv, a.grid_u, a.grid_v, r.x(v), r.y(v));
    r.x(v) += r.jitter();
    r.y(v) += r.jitter();
    if (const auto s = insert_vertex(r, v, false, insertion_stage::interior_seed); s != resolution_status::resolved)
      return s;
    if (r.kinds_start + 1 > r.T()) return trim_work_short(r, 3.0 * r.E + 1.5 * r.V() + 4.5 * r.N());
    // The seed is numbered above l, so it needs a kind entry like any added point. Interior makes
    // the triangles around it eligible for refinement.
    r.work(r.kinds_start + r.kind_count++) = static_cast<int32_t>(added_kind::interior);
  }

  // 15: loop edges longer than the split length, until a sweep splits none.
  for (int32_t split = 1; split > 0;) {
    // Halves of a split edge are measured in the following sweep, so an edge far above the split
    // length is cut repeatedly.
    split = 0;
    if (const auto s = split_loop_edges(r, false, split); s != resolution_status::resolved) return s;
  }

  if (const auto s = refine_and_recover(r); s != resolution_status::resolved) return s;
  return write_resolution_output(r);
}

}  // namespace

resolution_status resolve_trimmed_surface(const trim_resolution_limits& limits, trim_resolution_arrays& a) {
  // The insertions keep, for every vertex, a triangle that uses it: the
  // presence tests of the boundary recovery start from there.
  std::vector<int32_t> vertex_triangle;
  // A caller that already provides hints keeps them; otherwise a local vector is lent for this one
  // call.
  const bool own_hints = a.triangles.vertex_triangle.empty();
  if (own_hints) {
    // At least four entries, because the set-up writes hints for the box corners. A 0 means that
    // no triangle is recorded yet.
    vertex_triangle.assign(static_cast<std::size_t>(std::max(a.vertex_capacity, 4)), 0);
    a.triangles.vertex_triangle = vertex_triangle;
  }
  const resolution_status s = run_resolution(limits, a);
  // The local vector ends with this function, so the span is cleared to keep the caller from
  // holding a dangling view.
  if (own_hints) a.triangles.vertex_triangle = {};
  return s;
}

}  // namespace hf::geometry::trimmed
