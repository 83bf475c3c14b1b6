// Projection onto trimmed surfaces: the masked-grid search (the point-grid
// search restricted to the cells wholly inside the trimmed region), the
// triangle search over the fans of the nearest extra vertices, and the
// combination of their results.
#include "geometry/projection/trimmed_projection.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/grid_quad_pass.h"
#include "geometry/projection/patch_projection.h"
#include "geometry/trimmed/trim_grid.h"
#include "geometry/trimmed/trimmed_record.h"
#include "run/messages/end_of_run.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry {
namespace {

using trimmed::trimmed_record_layout;
namespace word = trimmed::trimmed_record_word;

using grid_pass::edge_band;
using grid_pass::edge_exact;
using grid_pass::normalise;
using grid_pass::squared_distance;

// Reads one trimmed record by its 1-based word numbers. The indexing has no bounds check, so the
// layout must have been read successfully and set_origin called before vertices or tables are
// used.
struct record_view {
  std::span<const int32_t> r;  // record word 1 first
  trimmed_record_layout l;
  int32_t at(int64_t w) const { return r[static_cast<std::size_t>(w - 1)]; }
  float real(int64_t w) const { return std::bit_cast<float>(at(w)); }
  // Vertex k (from 1): grid points 1 .. NP, then the extra vertices.
  // The searches work in the local frame of the record's box (about its
  // centre when it lies far out, scaled when it is far from unit size).
  local_frame frame;
  patch_point vertex(int64_t k) const {
    return frame.local({real(l.x + k - 1), real(l.y + k - 1), real(l.z + k - 1)});
  }
  // The box is stored as low/high pairs, one pair per axis: for k = 1 the low value is at box + 2
  // and the high value at box + 3.
  void set_origin() {
    patch_point low{}, high{};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = real(word::box + 2 * static_cast<int64_t>(k));
      high[k] = real(word::box + 1 + 2 * static_cast<int64_t>(k));
    }
    frame = local_frame(low, high);
  }
  // Quad (a, b), 0-based, numbered by its lowest corner as the grid search does.
  int32_t quad(int32_t a, int32_t b) const { return b * l.n1 + a + 1; }
  // The cell indices are 0-based and must satisfy a <= n1 - 2 and b <= n2 - 2, which is left to
  // the caller. The bit position is formed from 1-based indices and n2, while quad() counts along
  // n1, so a quad number cannot be used as a mask bit.
  bool masked(int32_t a, int32_t b) const {
    const std::span<const int32_t> mask = r.subspan(static_cast<std::size_t>(l.mask - 1), static_cast<std::size_t>(l.nw));
    return run::get_packed_bit(mask, trimmed::trimmed_cell_bit(a + 1, b + 1, l.n2)) != 0;
  }
  // Word w (1-9) of triangle t (from 1).
  int32_t triangle(int64_t t, int w) const { return at(l.triangles + (t - 1) * trimmed::trimmed_triangle_words + w - 1); }
  search_table table(int64_t table_word, int64_t cells, int64_t entries_word, int64_t entries,
                     const std::array<int32_t, 3>& counts, float h) const {
    search_table t;
    for (std::size_t k = 0; k < 3; ++k) {
      t.low[k] = real(word::box + 2 * static_cast<int64_t>(k));
      t.high[k] = real(word::box + 1 + 2 * static_cast<int64_t>(k));
    }
    t.cells = counts;
    t.h = h;
    // The box and edge length are copied in the record's units, so they must be filled in before
    // this call to match the local vertices and query point.
    localise(t, frame);
    t.table = r.subspan(static_cast<std::size_t>(table_word - 1), static_cast<std::size_t>(cells + 2));
    t.entries = r.subspan(static_cast<std::size_t>(entries_word - 1), static_cast<std::size_t>(entries));
    return t;
  }
};

// Ends a candidate pass: on a find within reach the point, normal and
// lowered reach; the status of the pass.
int32_t finish_pass(double best_d2, float& reach, const patch_point& result, const patch_point& sum, int32_t state,
                    point3& p, point3& n) {
  const int32_t status = grid_pass::finish_pass(best_d2, reach, result, sum, state, p, n);
  // best_d2 is a squared distance and reach a plain one: a find at 0.04 lowers the reach to 0.2.
  // Status 1 means no find and leaves the reach as it was.
  if (status != 1) reach = best_d2 > 0.0 ? static_cast<float>(std::sqrt(best_d2)) : 0.0f;
  return status;
}

// The point-grid search over the masked quads only.
int32_t project_to_masked_grid(const record_view& g, point3& p, point3& n, float& reach) {
  const int32_t n1 = g.l.n1, n2 = g.l.n2;
  // With fewer than two points in either direction the grid has no quads, and the remainder and
  // division by n1 below are never reached.
  if (n1 < 2 || n2 < 2) return 1;
  const search_table t =
      g.table(g.l.table1, g.l.c1, g.l.entries1, g.l.e1, g.l.cells1, g.real(word::edge1));
  const ring_parameters rp{.w = g.frame.length(g.real(word::longest_diagonal)), .cap_tol_by_h = false, .growth = 1.1f,
                           .extra_inc_factor = 0.0f, .extra_inc_is_max = true, .reach = reach};
  best_points best(6);
  candidate_set set(1 << 30);
  const patch_point q = g.frame.local({p[0], p[1], p[2]});
  // A grid point touches up to four quads. The index tests come first in each term so that
  // masked() is asked only about existing cells; the corner (0, 0), for instance, asks about quad
  // (0, 0) alone. Points touching no masked quad must not take one of the places in best.
  const auto around_masked = [&](int32_t a, int32_t b) {
    return (a <= n1 - 2 && b <= n2 - 2 && g.masked(a, b)) || (a <= n1 - 2 && b >= 1 && g.masked(a, b - 1)) ||
           (a >= 1 && b <= n2 - 2 && g.masked(a - 1, b)) || (a >= 1 && b >= 1 && g.masked(a - 1, b - 1));
  };
  const ring_result found = ring_search(
      q, t, rp,
      [&](int32_t k) {
        if (k < 1 || k > g.l.np) return false;
        // Turns the 1-based point number into grid indices: with n1 = 5, point 7 becomes a = 1, b
        // = 1.
        if (!around_masked((k - 1) % n1, (k - 1) / n1)) return false;
        return best.offer(static_cast<float>(squared_distance(g.vertex(k), q)), k);
      },
      [&](int32_t quad) {
        if (quad < 1 || quad > g.l.np) return false;
        set.add(quad);
        return true;
      },
      [&best] { return best.worst(); });
  if (found != ring_result::found) return 1;
  // The same filter serves the quads around the nearest points and those the pass adds while it
  // runs, so neither step spreads into unmasked cells.
  const auto add = [&](int32_t a, int32_t b) {
    if (g.masked(a, b)) set.add(g.quad(a, b));
  };
  grid_pass::add_quads_around(best.points(), n1, n2, add);
  const grid_pass::pass_result r = grid_pass::project_to_quads<true>(
      set, n1, n2, q, reach, grid_pass::foot_bound(best), [&g](int64_t k) { return g.vertex(k); }, add);
  // Only the point is converted back. The normal sum needs no conversion, since the frame shifts
  // and scales but does not turn.
  return finish_pass(r.best_d2, reach, g.frame.global(r.result), r.sum, r.state, p, n);
}

// The triangle search: the fans of the nearest extra vertices, widened to
// the neighbours across the edges the foot lies on.
int32_t pjpttts(const projection_context& ctx, const record_view& g, point3& p, point3& n, float& reach) {
  const int64_t nx = g.l.nx, ntri = g.l.ntri, np = g.l.np;
  // Without vertices there is nothing to search (and no search to exhaust).
  if (nx < 1 || ntri < 1) return 1;
  const float h2 = g.real(word::edge2);
  const float w = g.real(word::longest_triangle_edge);
  const search_table t = g.table(g.l.table2, g.l.c2, g.l.entries2, nx, g.l.cells2, h2);
  // w / h2 is a ratio of two lengths in the record's units, so the frame does not affect it; w by
  // itself has to be converted. With w = 3 and h2 = 1 the factor is 3, with w = 1 it stays 1.74,
  // and a zero h2 avoids the division.
  const ring_parameters rp{.w = g.frame.length(w), .cap_tol_by_h = false, .growth = 1.2f,
                           .extra_inc_factor = h2 > 0.0f ? std::max(1.74f, w / h2) : 1.74f, .extra_inc_is_max = true,
                           .reach = reach};
  best_points best(6);
  candidate_set set(30);
  const patch_point q = g.frame.local({p[0], p[1], p[2]});
  const ring_result found = ring_search(
      q, t, rp,
      [&](int32_t k) {
        if (k < 1 || k > nx) return false;
        // best keeps numbers counted among the extra vertices, as the triangle corners and the
        // heads do; np is added only to fetch coordinates.
        return best.offer(static_cast<float>(squared_distance(g.vertex(np + k), q)), k);
      },
      [](int32_t) { return false; }, [&best] { return best.worst(); });
  if (found == ring_result::out_of_reach) return 1;
  // Running out of cells is kept apart from an ordinary miss: at least one vertex exists here, so
  // it is reported as an internal error and ends the run unless that has already happened.
  if (found == ring_result::exhausted) {
    run::write_message(ctx.io, " internal error in routine pjpttts");
    run::report_input_error(ctx.io);
    if (!ctx.io.run_ended) run::end_run(ctx.io, run::end_error);
    return 1;
  }
  // The fan of vertex k: the ring of its triangles from its head.
  const auto add_fan = [&](int32_t k) {
    if (k < 1 || k > nx) return;
    const int32_t head = g.at(g.l.heads + k - 1);
    int32_t tri = head;
    // The link followed depends on which corner k is: for corners (8, 3, 5) and k = 3 it is word
    // 5. The walk stops back at the head or at a link outside the table, and the step limit ends a
    // damaged ring that never returns to its head.
    for (int64_t steps = 0; tri >= 1 && tri <= ntri && steps < ntri; ++steps) {
      set.add(tri);
      const int32_t next = g.triangle(tri, 1) == k   ? g.triangle(tri, 4)
                           : g.triangle(tri, 2) == k ? g.triangle(tri, 5)
                                                     : g.triangle(tri, 6);
      if (next == head) break;
      tri = next;
    }
  };
  for (const int32_t k : best.points()) {
    if (k > 0) add_fan(k);
  }
  // Starting from the squared reach means a foot clearly farther than the reach is never accepted;
  // state then stays 1, the status for no find.
  double best_d2 = static_cast<double>(reach) * reach;
  tied_feet feet(best_d2, std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])}));
  patch_point sum{};
  int32_t state = 1;
  // The count is read again on every pass because the body adds neighbouring triangles, which are
  // then visited in turn.
  for (int64_t i = 0; i < set.count(); ++i) {
    const int32_t tri = set.member(i);
    const std::array<int32_t, 3> v{g.triangle(tri, 1), g.triangle(tri, 2), g.triangle(tri, 3)};
    if (std::any_of(v.begin(), v.end(), [nx](int32_t k) { return k < 1 || k > nx; })) continue;
    const triangle_foot foot = project_to_triangle({g.vertex(np + v[0]), g.vertex(np + v[1]), g.vertex(np + v[2])}, q);
    // A triangle without a usable foot still passes the search on to the fans of its corners, so
    // it does not block the way to its neighbours.
    if (foot.status != 0) {
      for (const int32_t k : v) add_fan(k);
      continue;
    }
    const float w1 = foot.weight[0], w2 = foot.weight[1], w3 = foot.weight[2];
    const bool s1 = w1 <= edge_band, s2 = w2 <= edge_band, s3 = w3 <= edge_band;
    const auto add_across = [&](int word_number) {
      const int32_t other = g.triangle(tri, word_number);
      if (other != tri && other >= 1 && other <= ntri) set.add(other);
    };
    // The chain treats w1, w2 and w3 as vanishing on the edges between corners 1-2, 2-3 and 3-1.
    // Two small weights therefore mean the corner shared by two edges: w1 and w2 select v[1]. A
    // single small weight adds just the triangle across that edge, from words 7 to 9.
    if (s1 && s2) add_fan(v[1]);
    else if (s2 && s3) add_fan(v[2]);
    else if (s1 && s3) add_fan(v[0]);
    else if (s1) add_across(7);
    else if (s2) add_across(8);
    else if (s3) add_across(9);
    const double d2 = squared_distance(foot.point, q);
    feet.offer(d2, tri, foot.point);
    // Lets through nearer feet and those up to 0.01 % farther in squared distance: with best_d2 =
    // 4, a foot at 4.0003 takes part and one at 4.0005 does not.
    if (!(d2 - best_d2 < 0.0001 * best_d2)) continue;
    patch_point normal = foot.normal;
    normalise(normal);
    const float m = std::min({w1, w2, w3});
    // Near an edge the normal counts for less, with a factor of 0.5 at m = 0 that grows with m, so
    // that triangles meeting there share the summed normal.
    if (m < edge_band) {
      for (float& e : normal) e *= 100.0f * m + 0.5f;
    }
    // Tied feet on or near edges add their normals, each turned to the side of the sum so that
    // opposite windings do not cancel. A result inside a triangle (state 0) is not blended; the
    // new normal replaces it.
    if (std::fabs(d2 - best_d2) < 0.0001 * best_d2 && state != 0) {
      const float along = sum[0] * normal[0] + sum[1] * normal[1] + sum[2] * normal[2];
      for (std::size_t k = 0; k < 3; ++k) sum[k] += along > 0.0f ? normal[k] : -normal[k];
    } else {
      sum = normal;
      state = 1;
    }
    if (d2 < best_d2) best_d2 = d2;
    if (state == 0) continue;
    // State 0 is a foot inside a triangle, -1 one near an edge and -2 one on it. Among tied feet
    // -1 takes precedence over -2, in whichever order they come.
    if (m <= edge_exact && state != -1) state = -2;
    else if (m < edge_band) state = -1;
    else state = 0;
  }
  return finish_pass(best_d2, reach, feet.found() ? g.frame.global(feet.point()) : p, sum, state, p, n);
}

}  // namespace

// Runs the masked-grid and triangle searches on one record and keeps the nearer result, or a blend
// of both on their seam. Returns 1 with point and normal unchanged when the surface or its record
// cannot be read or neither search finds a foot.
int32_t project_to_trimmed_surface(const projection_context& ctx, point3& p, point3& n, int32_t surface,
                                   float& reach) {
  const std::span<const int32_t> headers = ctx.ws.array(run::ws_slot::surface_table);
  // Surface numbers start at 1. The product is formed in 64 bits so that a huge number cannot
  // overflow and pass the test.
  if (surface < 1 || int64_t{surface} * surface_header_words > static_cast<int64_t>(headers.size())) return 1;
  const int64_t start = headers[static_cast<std::size_t>(surface - 1) * surface_header_words + 2];
  const std::span<const int32_t> slot = ctx.ws.array(run::ws_slot::surface_index);
  if (start < 0 || start >= static_cast<int64_t>(slot.size())) return 1;
  record_view g;
  g.r = slot.subspan(static_cast<std::size_t>(start));
  if (!trimmed::read_trimmed_record_layout(g.r, g.l)) return 1;
  // Must come before the first length conversion, vertex or table, all of which use the frame.
  g.set_origin();
  // The searches take and lower the reach in the frame's units.
  float local_reach = g.frame.length(reach);
  const auto give_reach = [&] { reach = g.frame.global_length(local_reach); };
  // Without a positive longest diagonal the grid search is left out and the triangles alone
  // decide.
  if (!(g.real(word::longest_diagonal) > 0.0f)) {
    const int32_t status = pjpttts(ctx, g, p, n, local_reach);
    give_reach();
    return status;
  }

  // Both searches start from the original point, hence the copies. They share local_reach, so a
  // grid find narrows the triangle search, and sb == 1 can simply mean that no triangle came as
  // near.
  point3 pa = p, na = n, pb = p, nb = n;
  const int32_t sa = project_to_masked_grid(g, pa, na, local_reach);
  const int32_t sb = pjpttts(ctx, g, pb, nb, local_reach);
  give_reach();
  if (sa == 1 && sb == 1) return 1;
  if (sa == 1 || sb == 1) {
    p = sa == 1 ? pb : pa;
    n = sa == 1 ? nb : na;
    return sa == 1 ? sb : sa;
  }
  const auto d2_of = [&p](const point3& x) {
    double s = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double d = static_cast<double>(x[k]) - p[k];
      s += d * d;
    }
    return s;
  };
  // Both distances are measured from the original point, so p must not be overwritten before this
  // line.
  const double da = d2_of(pa), db = d2_of(pb);
  if (std::fabs(da - db) < 1.0e-6 * (da + db) && sa <= -1 && sb <= -1) {
    // Both on the seam between the masked cells and the triangles: a blend
    // in which the nearer result weighs more.
    if (na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2] < 0.0f) nb = {-nb[0], -nb[1], -nb[2]};
    const double ea = da > 0.0 ? std::sqrt(da) : 0.0, eb = db > 0.0 ? std::sqrt(db) : 0.0;
    float wa = 0.5f, wb = 0.5f;
    if (ea + eb > 0.0) {
      // The weights always add up to 1 and are applied crosswise, wb to the grid result. With ea =
      // 1 and eb = 3, wa is 0.375 and wb 0.625, so the nearer grid point gets 0.625.
      wa = static_cast<float>(0.25 + 0.5 * ea / (ea + eb));
      wb = static_cast<float>(0.25 + 0.5 * eb / (ea + eb));
    }
    point3 normal{};
    for (std::size_t k = 0; k < 3; ++k) {
      p[k] = wb * pa[k] + wa * pb[k];
      normal[k] = wb * na[k] + wa * nb[k];
    }
    const float len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (len > 0.0f) {
      for (float& e : normal) e /= len;
    }
    n = normal;
    return 0;
  }
  // Equal distances that were not blended go to the triangle result, including the case where both
  // are zero, which the strict comparison above excludes.
  if (da >= db) {
    p = pb;
    n = nb;
    return sb;
  }
  p = pa;
  n = na;
  return 0;
}

}  // namespace hf::geometry
