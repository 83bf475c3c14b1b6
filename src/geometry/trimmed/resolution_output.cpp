// Trimmed-surface resolution, output: the boundary list of every loop, one
// smoothing pass over the interior points, the flood fill that keeps the
// band's triangles (walls at grid and loop edges), the return to parameter
// space and the compaction of vertices and triangles.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/trimmed/parameter_numerics.h"
#include "geometry/trimmed/resolution_context.h"

namespace hf::geometry::trimmed {
namespace {

using edge_key = std::pair<int32_t, int32_t>;

// An edge has the same key whichever way it is walked, so the walls match edges of triangles of
// either orientation: (7, 3) and (3, 7) both give {3, 7}.
edge_key key_of(int32_t a, int32_t b) { return a < b ? edge_key{a, b} : edge_key{b, a}; }

// The vector must already be sorted, since the lookup is a binary search.
bool holds(const std::vector<edge_key>& sorted, int32_t a, int32_t b) {
  return std::binary_search(sorted.begin(), sorted.end(), key_of(a, b));
}

// The grid value nearest to x, the first of equal distances.
double nearest_value(std::span<const double> t, double x) {
  // Relies on t being increasing: the first value not below x and the one before it are the two
  // candidates. In {0, 1, 2}, x = 0.5 lies halfway and gives 0, while x beyond either end gives
  // that end's value.
  auto it = std::lower_bound(t.begin(), t.end(), x);
  if (it == t.begin()) return *it;
  if (it == t.end()) return t.back();
  const double below = *(it - 1), above = *it;
  return x - below <= above - x ? below : above;
}

// Positive when b lies to the left of a, negative to the right, zero when they are parallel; the
// callers use the signs and relative sizes.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Moves an interior point to the area-weighted mean of the centroids of its triangles, provided
// the target stays inside one of them. Points are moved in place, so a later vertex sees the new
// positions of its neighbours, while the areas stay as stored.
void smooth_interior_points(resolution_run& r, std::span<const int32_t> start, std::span<const int32_t> list) {
  const triangle_arrays& tri = r.a.triangles;
  for (int32_t v = r.l + 1; v <= r.a.vertex_count; ++v) {
    if (r.kind(v) != static_cast<int32_t>(added_kind::interior)) continue;
    const int32_t first = start[static_cast<std::size_t>(v - 1)], end = start[static_cast<std::size_t>(v)];
    double sx = 0, sy = 0, sa = 0;
    for (int32_t p = first; p < end; ++p) {
      const int32_t t = list[static_cast<std::size_t>(p - 1)];
      const double ar = tri.area[static_cast<std::size_t>(t - 1)];
      for (int32_t w = 2; w <= 4; ++w) sx += ar * r.x(tri.word(t, w)), sy += ar * r.y(tri.word(t, w));
      sa += ar;
    }
    // Without positive total area the mean is undefined, and the point stays where it is.
    if (!(sa > 0)) continue;
    // The sums run over three vertices per triangle, hence the 3 beside the area.
    const double cx = sx / (3 * sa), cy = sy / (3 * sa);
    const double dx = cx - r.x(v), dy = cy - r.y(v);
    for (int32_t p = first; p < end; ++p) {
      const int32_t t = list[static_cast<std::size_t>(p - 1)];
      int32_t other[2], n = 0;
      for (int32_t w = 2; w <= 4; ++w)
        if (tri.word(t, w) != v && n < 2) other[n++] = tri.word(t, w);
      if (n < 2) continue;
      const double bx = r.x(other[0]) - r.x(v), by = r.y(other[0]) - r.y(v);
      const double ex = r.x(other[1]) - r.x(v), ey = r.y(other[1]) - r.y(v);
      const double cb = cross(dx, dy, bx, by), ce = cross(dx, dy, ex, ey);
      // The direction of the move lies in this triangle's wedge at v only if the two edges from v
      // are on opposite sides of it, or one is parallel to it.
      if (cb * ce > 0) continue;
      // Opposite sides also occur in the wedge facing away from the move. The edge closer in line
      // with the move settles it: if that edge points backwards, this is the wrong wedge.
      const bool take_b = std::fabs(cb) < std::fabs(ce);
      const double wx = take_b ? bx : ex, wy = take_b ? by : ey;
      if (wx * dx + wy * dy < 0) continue;
      const double px = r.x(other[0]), py = r.y(other[0]), qx = r.x(other[1]), qy = r.y(other[1]);
      const double side_v = cross(qx - px, qy - py, r.x(v) - px, r.y(v) - py);
      const double side_c = cross(qx - px, qy - py, cx - px, cy - py);
      // Accepted only when the target is on v's side of the opposite edge, that is, still inside
      // this triangle, so the triangles around v do not fold over. The first matching wedge
      // decides, whether or not the point moves.
      if (side_v * side_c > 0) r.x(v) = cx, r.y(v) = cy;
      break;
    }
  }
}

}  // namespace

// A counting sort held two places ahead: counts go to S(v + 2), and the running sum turns S(v + 1)
// into the first free position of v. Filling advances it to the start of v + 1, so the table ends
// up right without a shift. With two triangles at vertex 1 and one at vertex 2, S(2) goes from 1
// to 3 and S(3) from 3 to 4.
void index_triangles_by_vertex(const triangle_arrays& tri, int32_t ntri, std::span<int32_t> start, int32_t nverts,
                               std::span<int32_t> list) {
  const auto S = [&](int32_t k) -> int32_t& { return start[static_cast<std::size_t>(k - 1)]; };
  for (int32_t k = 1; k <= nverts + 2; ++k) S(k) = 0;
  S(1) = 1;
  S(2) = 1;
  for (int32_t t = 1; t <= ntri; ++t)
    if (tri.is_live(t))
      for (int32_t w = 2; w <= 4; ++w) ++S(tri.word(t, w) + 2);
  for (int32_t i = 1; i <= nverts; ++i) S(i + 2) += S(i + 1);
  for (int32_t t = 1; t <= ntri; ++t)
    if (tri.is_live(t))
      for (int32_t w = 2; w <= 4; ++w) list[static_cast<std::size_t>(S(tri.word(t, w) + 1)++ - 1)] = t;
}

// The steps reuse the same work words one after another, so their order matters: each section may
// be overwritten only after its last reader. A retry status can come after loop_starts and
// break_list have been rewritten, so the next call needs its input set up afresh.
resolution_status write_resolution_output(resolution_run& r) {
  trim_resolution_arrays& a = r.a;
  triangle_arrays& tri = a.triangles;
  const int32_t nloops = a.nloops;
  const auto short_of_room = [&](int64_t extra) {
    a.trim_work_size = saturated_size(static_cast<double>(r.T() + extra));
    return resolution_status::trim_work_small;
  };
  // Room for the whole index and the fill stack at once: V + 2 words of starts, 3 N of list and N
  // of stack.
  const int64_t common_growth = 2 + r.V() + 4 * static_cast<int64_t>(r.N());

  // 1: the boundary list, built behind the kind list, then moved over the chains.
  const int64_t built_at = r.kinds_start + r.kind_count;
  int64_t p = 0;
  std::size_t break_position = 0;
  // One cursor serves the whole break list and advances only on a match, which is why the break
  // indices must be increasing. The entry for a loop's end is written without a test.
  const auto set_break = [&](int64_t value, bool only_if, int64_t point) {
    if (break_position >= a.break_list.size()) return;
    if (only_if && a.break_list[break_position] != point) return;
    a.break_list[break_position++] = static_cast<int32_t>(value);
  };
  a.loop_starts[0] = 1;
  for (int32_t k = 1; k <= nloops; ++k) {
    const int32_t head = k - 1;
    // The head record is written last, so it closes its loop's list. Record c of loop k answers to
    // point c - nloops + k: with two loops, record 2 in loop 1 is point 1 and record 6 in loop 2
    // is point 6.
    for (int32_t c = r.chain_next(head); c != head; c = r.chain_next(c)) {
      if (built_at + p + 1 > r.T()) return short_of_room(common_growth);
      r.work(built_at + p++) = r.chain_vertex(c);
      set_break(p, true, static_cast<int64_t>(c) - nloops + k);
    }
    if (built_at + p + 1 > r.T()) return short_of_room(common_growth);
    r.work(built_at + p++) = r.chain_vertex(head);
    a.loop_starts[static_cast<std::size_t>(k)] = static_cast<int32_t>(p + 1);
    set_break(p, false, 0);
  }
  // Only now are the chains no longer needed. Each record gave one entry but takes two words, so
  // the list fits in their place and leaves the kinds behind it intact. The index below then
  // overwrites the first copy.
  std::copy(a.trim_work.begin() + built_at, a.trim_work.begin() + built_at + p, a.trim_work.begin() + r.chain_start);
  const auto boundary = [&](int64_t q) -> int32_t& { return r.work(r.chain_start + q - 1); };

  // 2: the vertex-to-triangle index behind the kind list.
  const int32_t nverts = a.vertex_count, ntri = a.triangle_count;
  const int64_t start_at = r.kinds_start + r.kind_count, list_at = start_at + nverts + 2;
  if (list_at + 3 * static_cast<int64_t>(ntri) > r.T()) return short_of_room(common_growth);
  std::span<int32_t> start = a.trim_work.subspan(static_cast<std::size_t>(start_at), static_cast<std::size_t>(nverts) + 2);
  std::span<int32_t> list = a.trim_work.subspan(static_cast<std::size_t>(list_at), 3 * static_cast<std::size_t>(ntri));
  index_triangles_by_vertex(tri, ntri, start, nverts, list);

  // 3: one smoothing pass over the interior points.
  smooth_interior_points(r, start, list);

  // 4: triangles of the box or of outside points go.
  for (int32_t t = 1; t <= ntri; ++t) {
    if (!tri.is_live(t)) continue;
    for (int32_t w = 2; w <= 4; ++w) {
      const int32_t v = tri.word(t, w);
      if (v <= 4 || (v > r.l && r.kind(v) == static_cast<int32_t>(added_kind::outside))) {
        // From here word 1 holds the state of a triangle: 0 removed, negative reached by the fill,
        // positive not yet reached. The index still lists removed triangles, so the fill has to
        // test the word.
        tri.word(t, 1) = 0;
        break;
      }
    }
  }

  // 5: flood fill from the band's seeds; walls are grid edges and loop edges.
  std::vector<edge_key> grid_walls, loop_walls;
  for (int64_t q = 0; q + 1 < r.grid_edge_words; q += 2)
    grid_walls.push_back(key_of(r.work(r.grid_edges_start + q), r.work(r.grid_edges_start + q + 1)));
  // Consecutive entries of one loop; the last entry of a loop and the first
  // of the next are no edge of either.
  for (int32_t k = 1; k <= nloops; ++k)
    for (int64_t q = a.loop_starts[static_cast<std::size_t>(k - 1)]; q + 1 < a.loop_starts[static_cast<std::size_t>(k)]; ++q)
      loop_walls.push_back(key_of(boundary(q), boundary(q + 1)));
  // Needed by the binary search in holds.
  std::sort(grid_walls.begin(), grid_walls.end());
  std::sort(loop_walls.begin(), loop_walls.end());
  const auto fill_class = [&](int32_t v) { return r.class_of(v); };
  const int64_t stack_at = list_at + 3 * static_cast<int64_t>(ntri);
  int64_t depth = 0;
  // Marking on push lets a triangle enter the stack once at most, so ntri words are enough for it.
  const auto push = [&](int32_t t) {
    if (stack_at + depth + 1 > r.T()) return false;
    tri.word(t, 1) = -t;
    r.work(stack_at + depth++) = t;
    return true;
  };
  for (int32_t s = 1; s <= ntri; ++s) {
    if (!tri.is_live(s)) continue;
    int interior = 0, grid = 0, loop = 0;
    for (int32_t w = 2; w <= 4; ++w) {
      const vertex_class c = fill_class(tri.word(s, w));
      interior += c == vertex_class::interior, grid += c == vertex_class::grid, loop += c == vertex_class::loop;
    }
    // A seed has an interior point, or joins a grid vertex to a loop vertex. A triangle with three
    // loop vertices or three grid vertices could lie in a hole or in the clean region, so it is
    // kept only if the fill reaches it through an edge that is no wall.
    if (interior == 0 && (grid == 0 || loop == 0)) continue;
    if (!push(s)) return short_of_room(ntri);
    while (depth > 0) {
      const int32_t t = r.work(stack_at + --depth);
      for (int32_t e = 0; e < 3; ++e) {
        // The edges are words (2, 3), (3, 4) and (4, 2).
        const int32_t va = tri.word(t, 2 + e), vb = tri.word(t, 2 + (e + 1) % 3);
        const vertex_class ca = fill_class(va), cb = fill_class(vb);
        if (ca == vertex_class::grid && cb == vertex_class::grid && holds(grid_walls, va, vb)) continue;
        if (ca == vertex_class::loop && cb == vertex_class::loop && holds(loop_walls, va, vb)) continue;
        // The neighbour across the edge is the other triangle around va that also has vb; the
        // search stops at it even when it was removed or already reached.
        for (int32_t q = start[static_cast<std::size_t>(va - 1)]; q < start[static_cast<std::size_t>(va)]; ++q) {
          const int32_t m = list[static_cast<std::size_t>(q - 1)];
          if (m == t) continue;
          if (tri.word(m, 2) != vb && tri.word(m, 3) != vb && tri.word(m, 4) != vb) continue;
          if (tri.word(m, 1) > 0 && !push(m)) return short_of_room(ntri);
          break;
        }
      }
    }
  }

  // The boundary list goes to the front; the renumbering map follows it.
  std::copy(a.trim_work.begin() + r.chain_start, a.trim_work.begin() + r.chain_start + p, a.trim_work.begin());
  const auto entry = [&](int64_t q) -> int32_t& { return r.work(q - 1); };

  // 6-8: back to parameter space; grid vertices onto their grid lines.
  for (int32_t v = 1; v <= nverts; ++v) {
    double u = 0, w = 0;
    interpolate_table_at_index(r.x(v), r.y(v), a.grid_u, a.grid_v, u, w);
    r.x(v) = u, r.y(v) = w;
  }
  for (int32_t v = 5; v <= r.g; ++v) {
    // Interpolation may leave a rounding error; these nodes border the clean cells and must carry
    // the exact grid values for the two meshes to meet.
    r.x(v) = nearest_value(a.grid_u, r.x(v));
    r.y(v) = nearest_value(a.grid_v, r.y(v));
  }
  // An added grid point may lie between two nodes, so each coordinate snaps on its own and only
  // within its tolerance. The kinds are read here for the last time, before the map below may
  // overwrite them.
  for (int32_t v = r.l + 1; v <= nverts; ++v) {
    if (r.kind(v) != static_cast<int32_t>(added_kind::grid)) continue;
    const double nu = nearest_value(a.grid_u, r.x(v)), nvv = nearest_value(a.grid_v, r.y(v));
    if (std::fabs(nu - r.x(v)) < r.du_tolerance) r.x(v) = nu;
    if (std::fabs(nvv - r.y(v)) < r.dv_tolerance) r.y(v) = nvv;
  }

  // 9: the used vertices, renumbered in increasing old number.
  const auto map = [&](int32_t v) -> int32_t& { return r.work(p + v - 1); };
  for (int32_t v = 1; v <= nverts; ++v) map(v) = 0;
  for (int32_t t = 1; t <= ntri; ++t)
    if (tri.word(t, 1) < 0)
      for (int32_t w = 2; w <= 4; ++w) map(tri.word(t, w)) = 1;
  // Boundary vertices are kept even when no kept triangle uses them, since the list refers to
  // them.
  for (int64_t q = 1; q <= p; ++q) map(entry(q)) = 1;
  const double ulo = a.grid_u.front(), uhi = a.grid_u.back(), vlo = a.grid_v.front(), vhi = a.grid_v.back();
  int32_t used = 0;
  // Compaction in place works because used never exceeds v. Flags 0, 1, 0, 1, 1 become the numbers
  // 0, 1, 0, 2, 3.
  for (int32_t v = 1; v <= nverts; ++v) {
    if (map(v) == 0) continue;
    map(v) = ++used;
    r.x(used) = std::clamp(r.x(v), ulo, uhi);
    r.y(used) = std::clamp(r.y(v), vlo, vhi);
  }
  a.vertex_count = used;

  // 10-11: the marked triangles, compacted and renumbered, and the list.
  int32_t kept = 0;
  // The vertices shift from words 2 to 4 into words 1 to 3 of an equal or lower record, so no
  // unread record is overwritten.
  for (int32_t t = 1; t <= ntri; ++t) {
    if (tri.word(t, 1) >= 0) continue;
    const int32_t v1 = map(tri.word(t, 2)), v2 = map(tri.word(t, 3)), v3 = map(tri.word(t, 4));
    ++kept;
    tri.word(kept, 1) = v1, tri.word(kept, 2) = v2, tri.word(kept, 3) = v3;
  }
  a.triangle_count = kept;
  for (int64_t q = 1; q <= p; ++q) entry(q) = map(entry(q));

  // 12: boundary vertices onto their trimming polylines.
  const loop_columns loops{a.loop_points, a.leading};
  for (int32_t k = 1; k <= nloops; ++k) {
    const int64_t first = a.saved_loop_starts[static_cast<std::size_t>(k - 1)];
    const int64_t count = a.saved_loop_starts[static_cast<std::size_t>(k)] - first;
    // Two different numberings meet here: loop_starts counts boundary entries, including the
    // points added by splitting, and saved_loop_starts counts the original loop points. The
    // entries must already hold the new vertex numbers, because the coordinates have been
    // compacted.
    for (int64_t q = a.loop_starts[static_cast<std::size_t>(k - 1)]; q < a.loop_starts[static_cast<std::size_t>(k)]; ++q)
      nearest_point_on_trim_polyline(loops, first, count, r.x(entry(q)), r.y(entry(q)));
  }

  // 13: the words the run used.
  a.trim_work_size = static_cast<int32_t>(list_at + 1 + 3 * static_cast<int64_t>(ntri) + p);
  return resolution_status::resolved;
}

}  // namespace hf::geometry::trimmed
