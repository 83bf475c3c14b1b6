// Contour tracing: relaxation on the surface, the bisection refinement of
// a polyline in 17 slots a segment, the tracer by bisection and the tracer
// across a grid with its two candidate paths.
#include "geometry/curves_3d/contour_tracing.h"

#include <array>
#include <cmath>

#include "geometry/projection/surface_list_point.h"
#include "geometry/surfaces/surface_records.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::cross;
using run::dot;
using run::norm;
using run::sub;

constexpr int refinement_slots = 17;
constexpr float rejected_length = 3.16e18f;

point3 blend(float t, const point3& b, const point3& a) {  // t b + (1 - t) a
  return {t * b[0] + (1 - t) * a[0], t * b[1] + (1 - t) * a[1], t * b[2] + (1 - t) * a[2]};
}

bool grid_traceable(int32_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 11: case 12: case 13: case 14:
    case 16: case 17: case 18: case 19: case 21: case 22: case 25:
      return true;
    default:
      return false;
  }
}

// One path across the grid stepping the first index (across = false) or the
// second, from G(i1, j1) to G(i2, j2), f - 1 points added between columns;
// its length goes to total.
std::vector<point3> grid_path(const contour_surface& on, const contour_grid_points& g, bool second, int64_t i1,
                              int64_t j1, int64_t i2, int64_t j2, int64_t f, int32_t sweeps, float& total) {
  // Along the stepped index a from a1 to a2; b1 and b2 the two fixed lines.
  const int64_t a1 = second ? j1 : i1, a2 = second ? j2 : i2, b1 = second ? i1 : j1, b2 = second ? i2 : j2;
  const int64_t step = a1 <= a2 ? 1 : -1;
  const auto G = [&](int64_t a, int64_t b) { return second ? g.at(b, a) : g.at(a, b); };
  float l1 = 0, l2 = 0;
  for (int64_t a = a1 + step; a != a2 + step; a += step) {
    l1 += norm(sub(G(a, b1), G(a - step, b1)));
    l2 += norm(sub(G(a, b2), G(a - step, b2)));
  }
  const float w1 = l1 > 0 ? 0.5f / l1 : 0.0f, w2 = l2 > 0 ? 0.5f / l2 : 0.0f;
  // The blend of the two lines at index a, from the run lengths s1 and s2.
  float s1 = 0, s2 = 0;
  const auto blend_at = [&](int64_t a) {
    s1 += norm(sub(G(a, b1), G(a - step, b1)));
    s2 += norm(sub(G(a, b2), G(a - step, b2)));
    if (l1 == 0 && l2 == 0) return float(a - a1) / float(a2 - a1);
    if (l1 == 0) return w2 * 2.0f * s2;
    if (l2 == 0) return w1 * 2.0f * s1;
    return w1 * s1 + w2 * s2;
  };
  std::vector<point3> first{G(a1, b1)};
  for (int64_t a = a1 + step; a != a2 + step; a += step) {
    point3 p = blend(blend_at(a), G(a, b2), G(a, b1));
    on.project(p);
    first.push_back(p);
  }
  relax_polyline_on_surface(on, first, sweeps, 0);
  std::vector<point3> p(std::size_t((int64_t(first.size()) - 1) * f + 1));
  for (std::size_t k = 0; k < first.size(); ++k) p[k * std::size_t(f)] = first[k];
  s1 = s2 = 0;
  float t = 0, t0 = 0;
  total = 0;
  std::size_t n = 0;
  for (int64_t a = a1 + step; a != a2 + step; a += step) {
    t0 = t;
    t = blend_at(a);
    for (int64_t q = 1; q < f; ++q) {
      const float r = float(q) / float(f);
      const float b = (1 - r) * t0 + r * t;
      point3 x = blend(b, p[n + std::size_t(f)], p[n]);
      on.project(x);
      p[n + std::size_t(q)] = x;
      total += norm(sub(x, p[n + std::size_t(q) - 1]));
    }
    n += std::size_t(f);
    total += norm(sub(p[n], p[n - 1]));
  }
  return p;
}

}  // namespace

void contour_surface::project(point3& p) const {
  const int32_t list[] = {surface};
  project_to_surface_list(ctx, p, list, {});
}

void relax_polyline_on_surface(const contour_surface& on, std::vector<point3>& p, int32_t sweeps, int32_t mode) {
  const auto n = int64_t(p.size());
  for (int32_t sweep = 0; sweep < 2 * sweeps; ++sweep) {
    // Odd sweeps from 1: points 3, 5, ...; even: 2, 4, ... (numbered from 1).
    for (int64_t i = sweep % 2 == 0 ? 3 : 2; i <= n - 1; i += 2) {
      point3& here = p[std::size_t(i - 1)];
      const point3& prev = p[std::size_t(i - 2)];
      const point3& next = p[std::size_t(i)];
      float w = 0.5f;
      if (mode == 1) {
        const float d1 = norm(sub(prev, here)), d2 = norm(sub(next, here));
        w = std::fabs(d1 + d2) <= 3.16e-18f * std::fabs(d1) ? 0.5f : d1 / (d1 + d2);
      }
      here = blend(w, next, prev);
      on.project(here);
    }
  }
}

void refine_polyline_by_bisection(const contour_surface& on, std::vector<point3>& p, float h) {
  const std::size_t n = p.size();
  if (n < 2) return;
  std::vector<point3> out{p[0]};
  std::array<point3, refinement_slots + 1> slot{};
  std::array<bool, refinement_slots + 1> kept{};
  for (std::size_t s = 1; s < n; ++s) {
    // Room for this segment's 16 pieces and one point of each later segment.
    const bool room = int64_t(out.size() + 16 + (n - 1 - s)) <= on.max_points;
    slot[1] = p[s - 1];
    slot[refinement_slots] = p[s];
    kept.fill(false);
    kept[1] = kept[refinement_slots] = true;
    for (int step = 8; room;) {
      int level = 0;
      for (int k = step + 1; k <= refinement_slots; k += 2 * step) {
        if (!kept[std::size_t(k - step)] || !kept[std::size_t(k + step)]) continue;
        const point3 c = sub(slot[std::size_t(k + step)], slot[std::size_t(k - step)]);
        const float lc = norm(c);
        if (!(lc > 0)) continue;
        point3& m = slot[std::size_t(k)];
        m = blend(0.5f, slot[std::size_t(k + step)], slot[std::size_t(k - step)]);
        on.project(m);
        // The distance of the foot from the chord as |c x v| / |c|: the
        // difference |v|^2 - (t.v)^2 would lose the distance to rounding and
        // keep midpoints that lie on the chord.
        const point3 v = sub(m, slot[std::size_t(k - step)]);
        const float d = norm(cross(c, v)) / lc;
        if (d > h) {
          kept[std::size_t(k)] = true;
          ++level;
        }
      }
      if (step <= 1 || level == 0) break;
      step /= 2;
    }
    for (int k = 2; k <= refinement_slots; ++k) {
      if (kept[std::size_t(k)]) out.push_back(slot[std::size_t(k)]);
    }
  }
  p.swap(out);
}

void trace_contour_by_bisection(const contour_surface& on, int32_t type, std::vector<point3>& p, float h) {
  if (!is_polygon_surface(type) && type != 27 && type != 28) return;
  relax_polyline_on_surface(on, p, 20, 0);
  for (int pass = 0; pass < 20; ++pass) {
    refine_polyline_by_bisection(on, p, h);
    relax_polyline_on_surface(on, p, 4, 0);
  }
}

grid_path_sizes grid_contour_path_sizes(int64_t i1, int64_t j1, int64_t i2, int64_t j2) {
  const int64_t di = std::max<int64_t>(1, std::abs(i1 - i2)), dj = std::max<int64_t>(1, std::abs(j1 - j2));
  grid_path_sizes s;
  s.fi = dj / di >= 2 ? dj / di + 2 : 2;
  s.fj = di / dj >= 2 ? di / dj + 2 : 2;
  s.na = 1 + di * s.fi;
  s.nb = 1 + dj * s.fj;
  return s;
}

bool has_hairpin(std::span<const point3> p) {
  for (std::size_t k = 2; k < p.size(); ++k) {
    const point3 u = sub(p[k - 1], p[k - 2]), v = sub(p[k], p[k - 1]);
    const float qu = dot(u, u), qv = dot(v, v);
    if (!(qu > 0 && qv > 0) || !(qu * 40 <= qv || qv * 40 <= qu)) continue;
    if (dot(u, v) / std::sqrt(qu * qv) < 0.25f) return true;
  }
  return false;
}

std::vector<point3> trace_contour_on_grid_surface(const contour_surface& on, int32_t type,
                                                  const contour_grid_points& g, int64_t i1, int64_t j1, int64_t i2,
                                                  int64_t j2) {
  if (!grid_traceable(type) || g.ni < 0 || g.nj < 1 || i1 < 1 || i1 > g.ni || j1 < 1 || j1 > g.nj) return {};
  if (i2 < 1 || i2 > g.ni || j2 < 1 || j2 > g.nj || i1 == i2 || j1 == j2) return {};
  const grid_path_sizes s = grid_contour_path_sizes(i1, j1, i2, j2);
  if (s.na + s.nb > on.max_points) return {};
  float la = 0, lb = 0;
  std::vector<point3> a = grid_path(on, g, false, i1, j1, i2, j2, s.fi, 50, la);
  std::vector<point3> b = grid_path(on, g, true, i1, j1, i2, j2, s.fj, 20, lb);
  if (has_hairpin(a)) la = rejected_length;
  if (has_hairpin(b)) lb = rejected_length;
  const bool take_b = la > lb;
  std::vector<point3> p = take_b ? std::move(b) : std::move(a);
  const float h = 0.01f * (take_b ? lb : la) / float(p.size());
  relax_polyline_on_surface(on, p, 20, 0);
  refine_polyline_by_bisection(on, p, h);
  relax_polyline_on_surface(on, p, 10, 1);
  return p;
}

}  // namespace hf::geometry
