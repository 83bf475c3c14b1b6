// Trimmed-surface resolution, refinement and boundary recovery: points are
// added to the band's triangles by area, edge length and shape, worst first
// under a falling threshold, and then every grid edge of the clean region's
// boundary and every loop edge is made an edge of the triangulation.
#include <algorithm>
#include <cmath>

#include "geometry/trimmed/parameter_numerics.h"
#include "geometry/trimmed/resolution_context.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// Adds vertices to an existing triangulation in three passes, by area, counted edge length and
// shape ratio, and then splits absent boundary edges until none is left. refine_and_recover first
// fills the stored measures of the live triangles, because the passes only read them; later
// insertions are called with with_measures true. Every vertex made here also appends one entry to
// the kind list in the trim work, which class_of reads back, so creation, insertion and append
// must stay in step. Any status other than resolved ends the work at once.
constexpr int32_t pass_budgets[3] = {1000, 1500, 2000};
// Counted over the whole pass and not reset per threshold: once it is reached, each threshold
// still to come gets a single sweep.
constexpr int32_t sweeps_a_pass = 100;
constexpr int32_t thresholds_a_pass = 10;

// Decides by how many vertices are outside. Three rule the triangle out; two leave it eligible
// only if the third is interior; one leaves it eligible unless the other two are both grid or both
// loop. So outside, grid, loop may be refined, while outside, grid, grid may not.
bool is_eligible(const resolution_run& r, int32_t t) {
  const triangle_arrays& tri = r.a.triangles;
  vertex_class c[3];
  int outside = 0;
  for (int32_t w = 0; w < 3; ++w) {
    c[w] = r.class_of(tri.word(t, w + 2));
    outside += c[w] == vertex_class::outside ? 1 : 0;
  }
  if (outside == 3) return false;
  if (outside == 2) {
    for (const auto k : c)
      if (k != vertex_class::outside) return k == vertex_class::interior;
  }
  if (outside == 1) {
    vertex_class p[2];
    int n = 0;
    for (const auto k : c)
      if (k != vertex_class::outside) p[n++] = k;
    return !(p[0] == p[1] && (p[0] == vertex_class::grid || p[0] == vertex_class::loop));
  }
  return true;
}

// The largest stored length of the edges joining vertices of different
// kinds or two interior vertices; -2 when no edge counts.
float counted_length(const resolution_run& r, int32_t t) {
  const triangle_arrays& tri = r.a.triangles;
  // The start of -2 lies below the 0 that refine_pass begins its maximum with, so a triangle
  // without a counted edge never raises that maximum.
  float best = -2.0f;
  for (int32_t e = 0; e < 3; ++e) {
    // Edge e joins vertex words 2 + e and 2 + (e + 1) % 3, so e = 2 joins words 4 and 2. The
    // stored lengths follow the same order.
    const vertex_class p = r.class_of(tri.word(t, 2 + e)), q = r.class_of(tri.word(t, 2 + (e + 1) % 3));
    if (p != q || p == vertex_class::interior)
      best = std::max(best, tri.edge_lengths[3 * static_cast<std::size_t>(t - 1) + static_cast<std::size_t>(e)]);
  }
  return best;
}

float measure_of(const resolution_run& r, int pass, int32_t t) {
  // Triangles are numbered from 1 and the measure columns from 0. In all three measures a larger
  // value counts as worse.
  const std::size_t k = static_cast<std::size_t>(t - 1);
  if (pass == 0) return r.a.triangles.area[k];
  if (pass == 1) return counted_length(r, t);
  return r.a.triangles.shape_ratio[k];
}

bool strictly_in_box(const resolution_run& r, double x, double y) {
  return x > r.box_xmin && x < r.box_xmax && y > r.box_ymin && y < r.box_ymax;
}

// The kind code of a point added by the refinement.
added_kind kind_of_added_point(const resolution_run& r, int32_t v) {
  // Vertices live in index space and the loops in parameter values, so the point is converted
  // before the winding tests.
  double u = 0, w = 0;
  interpolate_table_at_index(r.x(v), r.y(v), r.a.grid_u, r.a.grid_v, u, w);
  const loop_columns loops{r.a.loop_points, r.a.leading};
  const auto S = [&](int32_t k) { return static_cast<int64_t>(r.a.loop_starts[static_cast<std::size_t>(k - 1)]); };
  // The two loop tests mirror each other: a nonzero result on loop 1, or a zero result on any
  // later loop, classes the point as outside.
  if (loop_winding_angle(loops, S(1), S(2) - S(1), u, w, r.e2) != 0) return added_kind::outside;
  for (int32_t k = 2; k <= r.a.nloops; ++k)
    if (loop_winding_angle(loops, S(k), S(k + 1) - S(k), u, w, r.e2) == 0) return added_kind::outside;
  const auto i = static_cast<int64_t>(r.x(v)), j = static_cast<int64_t>(r.y(v));
  if (i < 1 || i > r.nu - 1 || j < 1 || j > r.nv - 1) return added_kind::interior;
  // The cell is the integer part of the position, with nu - 1 cells to a row. With nu = 10, the
  // point (3.7, 2.2) lies in cell (3, 2), which is bit 1 * 9 + 2 = 11.
  const bool clean = run::get_packed_bit(r.a.grid_marks, (j - 1) * (r.nu - 1) + i - 1) != 0;
  // Outside also covers points in clean cells, which keeps is_eligible from refining further into
  // the clean region.
  return clean ? added_kind::outside : added_kind::interior;
}

// Tries to add a point for triangle t; `added` tells whether one was.
resolution_status add_point_for(resolution_run& r, int32_t t, bool& added) {
  // Returning resolved with added still false is normal: no place was found for a point, and the
  // sweep goes on to the next triangle.
  added = false;
  const triangle_arrays& tri = r.a.triangles;
  const int32_t v[3] = {tri.word(t, 2), tri.word(t, 3), tri.word(t, 4)};
  const std::size_t k = static_cast<std::size_t>(t - 1);
  int shortest = 0;
  for (int e = 1; e < 3; ++e)
    if (tri.edge_lengths[3 * k + static_cast<std::size_t>(e)] < tri.edge_lengths[3 * k + static_cast<std::size_t>(shortest)])
      shortest = e;
  const int32_t p = v[shortest], q = v[(shortest + 1) % 3];
  double mx = (r.x(p) + r.x(q)) * 0.5, my = (r.y(p) + r.y(q)) * 0.5;
  const double gx = (r.x(v[0]) + r.x(v[1]) + r.x(v[2])) / 3, gy = (r.y(v[0]) + r.y(v[1]) + r.y(v[2])) / 3;
  bool from_centroid = false;
  // The base point is the midpoint of the shortest edge. If that is not inside the box, the
  // jittered centroid replaces it and later serves as the third candidate too.
  if (!strictly_in_box(r, mx, my)) {
    mx = gx + r.jitter();
    my = gy + r.jitter();
    from_centroid = true;
    if (!strictly_in_box(r, mx, my)) return resolution_status::resolved;
  }
  double cand[3][2];
  interpolate_on_segment(mx, my, tri.centre_x[k], tri.centre_y[k], r.box_xmin, r.box_xmax, r.box_ymin, r.box_ymax,
                         cand[0][0], cand[0][1]);
  // The candidates are tried in order: the point computed from the base, the circle centre and the
  // box, then halfway back to the base, then the centroid. With base x = 4 and first candidate x =
  // 6, the second has x = 5.
  cand[1][0] = (mx + cand[0][0]) * 0.5;
  cand[1][1] = (my + cand[0][1]) * 0.5;
  if (from_centroid) {
    cand[2][0] = mx, cand[2][1] = my;
  } else {
    cand[2][0] = gx + r.jitter();
    cand[2][1] = gy + r.jitter();
    if (!strictly_in_box(r, cand[2][0], cand[2][1])) return resolution_status::resolved;
  }
  const loop_columns loops{r.a.loop_points, r.a.leading};
  int chosen = -1;
  for (int c = 0; c < 3 && chosen < 0; ++c) {
    // A zero from this test or from the loop distance test below rejects the candidate; the first
    // one to pass both is taken.
    if (locate_parameter_cell(cand[c][0], cand[c][1], r.nu, r.nv, r.a.grid_marks, r.limits.side_margin) == 0)
      continue;
    double u = 0, w = 0;
    interpolate_table_at_index(cand[c][0], cand[c][1], r.a.grid_u, r.a.grid_v, u, w);
    if (point_near_trim_loops(loops, r.a.loop_starts, r.a.nloops, r.hmin2, static_cast<float>(u),
                              static_cast<float>(w)) == 0)
      continue;
    chosen = c;
  }
  if (chosen < 0) return resolution_status::resolved;
  int32_t nv = 0;
  // new_vertex only hands out a number, so the coordinates must be written before insert_vertex
  // uses them.
  if (const auto s = new_vertex(r, nv); s != resolution_status::resolved) return s;
  r.x(nv) = cand[chosen][0];
  r.y(nv) = cand[chosen][1];
  if (const auto s = insert_vertex(r, nv, true, insertion_stage::later); s != resolution_status::resolved) return s;
  if (r.kinds_start + r.kind_count + 1 > r.T()) {
    r.a.trim_work_size = saturated_size(static_cast<double>(r.T() + r.E + 2 + r.V() + 4 * static_cast<int64_t>(r.N())));
    return resolution_status::trim_work_small;
  }
  // Entries are found by vertex number, so each vertex made after the set-up needs its entry
  // appended in creation order.
  r.work(r.kinds_start + r.kind_count++) = static_cast<int32_t>(kind_of_added_point(r, nv));
  ++r.points_added;
  added = true;
  return resolution_status::resolved;
}

resolution_status refine_pass(resolution_run& r, int pass) {
  const float limit = pass == 0 ? r.limits.area : pass == 1 ? r.limits.length : r.limits.shape;
  const int32_t budget = pass_budgets[pass];
  float M = 0;
  for (int32_t t = 1; t <= r.a.triangle_count; ++t)
    if (r.a.triangles.is_live(t) && is_eligible(r, t)) M = std::max(M, measure_of(r, pass, t));
  if (M <= limit) return resolution_status::resolved;
  // Ten equal steps lead from the maximum down to the limit. With M = 2 and limit = 1 the
  // thresholds are 1.9, 1.8 and so on, and the tenth is 1.0.
  const float step = (M - limit) * 0.1f;
  float threshold = M - step;
  int32_t sweeps = 0;
  for (int32_t thresholds = 1;; ++thresholds) {
    bool any = true;
    while (any) {
      any = false;
      // The count is fixed for the sweep, so triangles numbered beyond it wait for the next one.
      const int32_t count = r.a.triangle_count;
      for (int32_t t = 1; t <= count; ++t) {
        if (!r.a.triangles.is_live(t) || !is_eligible(r, t)) continue;
        const float m = measure_of(r, pass, t);
        if (!(m > threshold)) continue;
        // The later passes leave triangles under the minimum area alone, as long edges or poor
        // shape could otherwise keep splitting slivers.
        if (pass > 0 && !(r.a.triangles.area[static_cast<std::size_t>(t - 1)] >= r.limits.min_split_area)) continue;
        bool added = false;
        if (const auto s = add_point_for(r, t, added); s != resolution_status::resolved) return s;
        any = any || added;
      }
      ++sweeps;
      // The budget is compared between sweeps only, so a sweep can run past it. points_added
      // carries over from pass to pass, which makes the three budgets running totals.
      if (r.points_added >= budget || sweeps >= sweeps_a_pass) break;
    }
    if (r.points_added >= budget || thresholds >= thresholds_a_pass) break;
    threshold -= step;
  }
  return resolution_status::resolved;
}

// Splits the grid edges present at the start of the cycle that no triangle has.
resolution_status recover_grid_edges(resolution_run& r, int32_t& split) {
  // Fixed before the loop: the halves appended below are tested on the next call, not in this one.
  const int64_t pairs = r.grid_edge_words / 2;
  for (int64_t q = 0; q < pairs; ++q) {
    const int32_t a = r.work(r.grid_edges_start + 2 * q), b = r.work(r.grid_edges_start + 2 * q + 1);
    if (edge_in_triangulation(r, a, b)) continue;
    const auto short_of_room = [&] {
      r.a.trim_work_size = saturated_size(static_cast<double>(r.T() + 1002 + r.V() + 4 * static_cast<int64_t>(r.N())));
      return resolution_status::trim_work_small;
    };
    if (r.grid_edge_spare < 2) {
      const int64_t end = r.kinds_start + r.kind_count;
      if (end + section_spare_words > r.T()) return short_of_room();
      // The chains and the kind list lie directly above the grid edges and move up together. The
      // ranges overlap with the target higher, hence the backward copy, and both starts must shift
      // by the same amount.
      std::copy_backward(r.a.trim_work.begin() + r.chain_start, r.a.trim_work.begin() + end,
                         r.a.trim_work.begin() + end + section_spare_words);
      r.chain_start += section_spare_words;
      r.kinds_start += section_spare_words;
      r.grid_edge_spare += section_spare_words;
    }
    if (r.kinds_start + r.kind_count + 1 > r.T()) return short_of_room();
    int32_t v = 0;
    if (const auto s = new_vertex(r, v); s != resolution_status::resolved) return s;
    if (std::hypot(r.x(b) - r.x(a), r.y(b) - r.y(a)) <= static_cast<double>(r.e1))
      return resolution_status::loop_points_coincide;
    r.x(v) = (r.x(a) + r.x(b)) * 0.5 + r.jitter();
    r.y(v) = (r.y(a) + r.y(b)) * 0.5 + r.jitter();
    // The pair (a, b) becomes (a, v) in place and (b, v) at the end. Splitting 12-20 at new vertex
    // 57 gives 12-57 and 20-57, using two spare words.
    r.work(r.grid_edges_start + 2 * q + 1) = v;
    r.work(r.grid_edges_start + r.grid_edge_words++) = b;
    r.work(r.grid_edges_start + r.grid_edge_words++) = v;
    r.grid_edge_spare -= 2;
    if (const auto s = insert_vertex(r, v, true, insertion_stage::later); s != resolution_status::resolved) return s;
    r.work(r.kinds_start + r.kind_count++) = static_cast<int32_t>(added_kind::grid);
    ++split;
  }
  return resolution_status::resolved;
}

}  // namespace

resolution_status refine_and_recover(resolution_run& r) {
  triangle_arrays& tri = r.a.triangles;
  // The set-up inserts its grid, loop and seed vertices without measures, so every live triangle
  // is measured here before the first pass reads them.
  for (int32_t t = 1; t <= r.a.triangle_count; ++t) {
    if (!tri.is_live(t)) continue;
    const auto m = triangle_shape_measures(tri.word(t, 2), tri.word(t, 3), tri.word(t, 4), r.a.vertex_u, r.a.vertex_v);
    const std::size_t k = static_cast<std::size_t>(t - 1);
    std::copy(m.lengths, m.lengths + 3, tri.edge_lengths.begin() + static_cast<std::ptrdiff_t>(3 * k));
    tri.area[k] = m.area;
    tri.shape_ratio[k] = m.ratio;
  }
  r.points_added = 0;
  for (int pass = 0; pass < 3; ++pass)
    if (const auto s = refine_pass(r, pass); s != resolution_status::resolved) return s;
  // Splitting one edge can remove another from the triangulation, so both kinds are checked again
  // until a full cycle splits nothing. Both calls add to the same counter.
  for (int32_t split = 1; split > 0;) {
    split = 0;
    if (const auto s = recover_grid_edges(r, split); s != resolution_status::resolved) return s;
    if (const auto s = split_loop_edges(r, true, split); s != resolution_status::resolved) return s;
  }
  return resolution_status::resolved;
}

}  // namespace hf::geometry::trimmed
