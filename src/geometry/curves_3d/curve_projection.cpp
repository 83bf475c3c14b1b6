// The projection of a curve onto a surface and its smoothing there. The
// walk projects each source point and the midpoint of the chord to it; a
// midpoint off the surface by more than h starts a refinement of that
// segment, which inserts points either side of every unconverged point
// until all converge, or, after five passes, while an unconverged point
// lies where the polyline is fairly straight and evenly divided.
#include "geometry/curves_3d/curve_projection.h"
#include "run/utilities/vector_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

using run::dot;
using run::norm;
using run::sub;

// Past the projection warning limit: no warning is written.
constexpr int32_t silenced_warnings = 10000;
constexpr float tolerance_factor = 5e-5f;

// A new point still has to be projected in this pass, and a refine point gets neighbours in the
// next one. Kept points go to the output. Dropped points lie close enough to the chord to be left
// out.
enum refinement_flag : int32_t { flag_new = 0, flag_kept = 1, flag_dropped = 3, flag_refine = 5 };

point3 point_of(const std::vector<float>& v, int64_t i) {  // i from 1
  const auto at = std::size_t(3 * (i - 1));
  return {v[at], v[at + 1], v[at + 2]};
}
point3 mid(const point3& a, const point3& b) {
  return {(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
}

// Binds the surface entry once for the whole walk and remembers in any_projected whether at least
// one foot was really found, which decides the final status.
struct projector {
  const projection_context& ctx;
  surface_entry entry;
  bool every_result_counts = false;  // the combined surface while the ends are sought
  bool any_projected = false;
  int32_t warnings = silenced_warnings;

  // The foot of q (absolute); projected when the status is 0 or -1.
  projection_foot operator()(const point3& q) {
    warnings = silenced_warnings;
    projection_foot f = project_onto_entry(ctx, q, entry, point_projection, warnings);
    if (f.status == 0 || f.status == -1) any_projected = true;
    return f;
  }
  bool projected(const projection_foot& f) const {
    return every_result_counts || f.status == 0 || f.status == -1;
  }
};

// Bisects between a (not projected) and b (projected) down to h, or until
// the midpoint rounds to an end (far from the origin the reals may be
// coarser than h); the last midpoint and its foot.
point3 bisect_to_edge(projector& project, point3 a, point3 b, float h, projection_foot& last) {
  point3 m{};
  do {
    m = mid(a, b);
    last = project(m);
    // Tested after the projection, so that the foot handed back belongs to the midpoint returned.
    if (m == a || m == b) break;
    // Keeps the edge of the surface between a and b. Each step halves the distance: from 1 down to
    // an h of 0.01 takes 7 steps, ending at 1/128.
    if (project.projected(last)) {
      b = m;
    } else {
      a = m;
    }
  } while (norm(sub(b, a)) > h);
  return m;
}

struct output_points {
  std::vector<point3> p;  // from index 1; p[0] unused
  // A call that enlarges the vector makes references from earlier calls invalid, so the highest
  // index has to be reached first.
  point3& at(int64_t k) {
    if (std::size_t(k) >= p.size()) p.resize(std::size_t(k) + 1);
    return p[std::size_t(k)];
  }
};

}  // namespace

curve_projection_status project_curve_to_surface(const projection_context& ctx, int32_t s,
                                                 const std::vector<float>& source, float accuracy,
                                                 projection_room& room, std::vector<float>& out) {
  out.clear();
  const auto n = int64_t(source.size() / 3);
  if (n < 1) return curve_projection_status::no_points;
  projector project{ctx, {}};
  if (!surface_entry_of(ctx.ws, s, project.entry)) return curve_projection_status::no_surface;
  // Counts in points. After a successful growth the capacity is tested again, since the callback
  // sets it.
  const auto fits = [&room](int64_t needed) {
    return needed <= room.cap || (room.grow && room.grow(needed, room.cap) && needed <= room.cap);
  };
  if (accuracy <= 0.0f) accuracy = 1.0f;
  float box2 = 0.0f;
  for (int d = 0; d < 3; ++d) {
    float lo = source[std::size_t(d)], hi = lo;
    for (int64_t i = 1; i < n; ++i) {
      lo = std::min(lo, source[std::size_t(3 * i + d)]);
      hi = std::max(hi, source[std::size_t(3 * i + d)]);
    }
    box2 += (hi - lo) * (hi - lo);
  }
  const float diagonal = std::sqrt(box2);
  // For a diagonal of 100 and accuracy 1, h is 0.005; accuracy 2 halves it. A source whose points
  // all coincide has no diagonal and takes the bare factor.
  const float h = (diagonal > 0.0f ? diagonal * tolerance_factor : tolerance_factor) / accuracy;
  if (!fits(1)) return curve_projection_status::no_room;

  // The first and last points that project; the combined surface counts
  // every result here.
  project.every_result_counts = project.entry.type == int32_t(surface_type::composite);
  int64_t i = 1;
  projection_foot foot;
  for (;;) {
    foot = project(point_of(source, i));
    // Only status -2 moves the search on to the next point. It stops at n - 1 so that at least one
    // segment remains to be walked.
    if (project.projected(foot) || foot.status != -2 || i >= n - 1) break;
    ++i;
  }
  point3 start = point_of(source, i);
  // With i above 1 the point before did not project, so the surface's edge lies between the two.
  // The bisected start takes over the index of the failed point: if 1 and 2 fail and 3 projects,
  // start stands for point 2 and the walk goes on to 3.
  if (project.projected(foot) && i > 1) {
    start = bisect_to_edge(project, point_of(source, i - 1), point_of(source, i), h, foot);
    --i;
  }
  output_points o;
  o.at(1) = foot.point;
  int64_t j = n;
  for (;;) {
    foot = project(point_of(source, j));
    if (project.projected(foot) || foot.status != -2 || j <= i + 1) break;
    --j;
  }
  point3 end = point_of(source, j);
  if (project.projected(foot) && j < n) {
    end = bisect_to_edge(project, point_of(source, j + 1), point_of(source, j), h, foot);
    // As at the start, the bisected end takes the index of the failed point beyond it.
    ++j;
  }
  project.every_result_counts = false;
  // Puts the bisected ends in place of the source points whose indices they took over.
  const auto walk_point = [&](int64_t m) { return m == i ? start : m == j ? end : point_of(source, m); };

  int64_t k = 1;
  std::vector<point3> seg;
  std::vector<int32_t> flags;
  for (int64_t m = i + 1; m <= j; ++m) {
    if (!fits(k + 2)) return curve_projection_status::no_room;
    foot = project(walk_point(m));
    if (foot.status > 0) return curve_projection_status::not_projected;
    // The far end goes two places on, leaving k + 1 for the foot of the midpoint. k is the last
    // point already final.
    o.at(k + 2) = foot.point;
    const point3 m0 = mid(o.at(k), o.at(k + 2));
    foot = project(m0);
    if (foot.status > 0) return curve_projection_status::not_projected;
    o.at(k + 1) = foot.point;
    // The chord is close enough to the surface, so the far end overwrites the midpoint and the
    // segment adds just one point.
    if (norm(sub(foot.point, m0)) <= h) {
      o.at(k + 1) = o.at(k + 2);
      k = k + 1;
      continue;
    }
    seg.assign({o.at(k), o.at(k + 1), o.at(k + 2)});
    // The midpoint starts as the one point to refine, so the first pass turns 3 points into 5.
    flags.assign({flag_kept, flag_refine, flag_kept});
    int64_t c = 1;
    for (int32_t pass = 1;; ++pass) {
      std::vector<point3> grown;
      std::vector<int32_t> grown_flags;
      grown.reserve(seg.size() + std::size_t(2 * c));
      for (std::size_t q = 0; q < seg.size(); ++q) {
        const bool split = q > 0 && flags[q] == flag_refine;
        if (split) {
          grown.push_back({});
          grown_flags.push_back(flag_new);
        }
        grown.push_back(seg[q]);
        grown_flags.push_back(flags[q]);
        if (split) {
          grown.push_back({});
          grown_flags.push_back(flag_new);
        }
      }
      seg.swap(grown);
      flags.swap(grown_flags);
      c = 0;
      bool smooth = false;
      for (std::size_t q = 1; q + 1 < seg.size(); ++q) {
        // Its neighbours have been inserted, so the point itself is now settled.
        if (flags[q] == flag_refine) {
          flags[q] = flag_kept;
          continue;
        }
        if (flags[q] != flag_new) continue;
        // Both neighbours already have their places: the growth step puts an existing point
        // between any two new ones.
        const point3 unprojected = mid(seg[q - 1], seg[q + 1]);
        foot = project(unprojected);
        if (foot.status > 0) return curve_projection_status::not_projected;
        seg[q] = foot.point;
        if (norm(sub(foot.point, unprojected)) <= h) {
          flags[q] = flag_dropped;
          continue;
        }
        flags[q] = flag_refine;
        ++c;
        if (pass >= 6) {
          const point3 a = sub(seg[q + 1], seg[q]), b = sub(seg[q - 1], seg[q]);
          const float la = norm(a), lb = norm(b);
          // Asks for lengths within a factor of 10/3 and an angle at the point above about 101.5
          // degrees: lengths 1 and 3 pass, 1 and 4 do not. The strict length tests also fail for a
          // zero length, which keeps the division from being reached.
          if (la * 0.3f < lb && lb * 0.3f < la && dot(a, b) / (la * lb) < -0.2f) smooth = true;
        }
      }
      // Allows for the two points that each refined point will add in the next pass.
      if (!fits(k + int64_t(seg.size()) + 2 * c + 1)) return curve_projection_status::no_room;
      if (c == 0 || (pass >= 6 && !smooth)) break;
    }
    // Starts at 1 because the segment's first point is already in the output as point k. The
    // writing begins over the two trial places used above.
    for (std::size_t q = 1; q < seg.size(); ++q) {
      if (flags[q] == flag_kept) o.at(++k) = seg[q];
    }
  }
  if (!project.any_projected) return curve_projection_status::not_projected;
  out.reserve(std::size_t(3 * k));
  for (int64_t q = 1; q <= k; ++q) out.insert(out.end(), o.at(q).begin(), o.at(q).end());
  return curve_projection_status::done;
}

// Moves each inner point to the chord between its neighbours and projects it back onto the
// surface; the first and last points never move.
void smooth_curve_on_surface(const projection_context& ctx, int32_t relaxations, float tolerance, int32_t s,
                             std::vector<float>& points) {
  const auto k = int64_t(points.size() / 3);
  if (k < 3 || relaxations < 1) return;
  surface_entry entry;
  if (!surface_entry_of(ctx.ws, s, entry)) return;
  const auto get = [&points](int64_t i) { return point_of(points, i); };
  int64_t moves = 0;
  for (int64_t sweep = 1; sweep <= 2 * int64_t{relaxations}; ++sweep) {
    // Odd sweeps treat points 2, 4, 6 and so on, even sweeps 3, 5, 7. The neighbours of a moved
    // point therefore stay still during the sweep.
    for (int64_t i = sweep % 2 == 1 ? 2 : 3; i <= k - 1; i += 2) {
      const point3 prev = get(i - 1), here = get(i), next = get(i + 1);
      const float d1 = norm(sub(here, prev)), d2 = norm(sub(next, here));
      // All three points coincide, and the division below would be by zero.
      if (d1 + d2 == 0.0f) continue;
      // Keeps the present share of the two lengths: with d1 = 1 and d2 = 3, q lies a quarter of
      // the way from prev to next.
      const float f = d1 / (d1 + d2);
      const point3 q{f * next[0] + (1 - f) * prev[0], f * next[1] + (1 - f) * prev[1],
                     f * next[2] + (1 - f) * prev[2]};
      int32_t warnings = silenced_warnings;
      const projection_foot foot = project_onto_entry(ctx, q, entry, point_projection, warnings);
      const float e1 = norm(sub(foot.point, q)), e2 = norm(sub(here, foot.point));
      const float m = std::min(d1, d2);
      // The point stays only if both the distance from q to its foot and the move itself are small
      // against the shorter neighbouring segment.
      if (e1 <= tolerance * m && e2 <= tolerance * m) continue;
      for (int d = 0; d < 3; ++d) points[std::size_t(3 * (i - 1) + d)] = foot.point[std::size_t(d)];
      ++moves;
    }
    // A pair of sweeps covers every inner point once, so a pair without a move means that further
    // sweeps would change nothing.
    if (sweep % 2 == 0) {
      if (moves == 0) return;
      moves = 0;
    }
  }
}

}  // namespace hf::geometry
