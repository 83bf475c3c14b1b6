// Distance minimisation over a list of surfaces and weighted points: the
// objective, the bracketing of a line minimum, Brent's line search and the
// direction-set iteration.
#include "geometry/projection/distance_minimisation.h"
#include "run/utilities/vector_arithmetic.h"

#include <cmath>
#include <utility>

namespace hf::geometry {
namespace {

using run::squared_distance;

constexpr float golden_ratio = 1.618034f;
constexpr float golden_section = 0.381966f;
constexpr float growth_limit = 100.0f;
// Floor for the divisor of the parabola step, so that three samples of equal value do not divide
// by zero.
constexpr float smallest_divisor = 3.16e-18f;
constexpr float line_tolerance = 1e-4f;
constexpr int max_bracket_steps = 100;
constexpr int max_line_steps = 100;

// The line through `origin` (parameter 0) along `step` (parameter 1).
struct search_line {
  point3 origin, step;
  point3 at(float t) const {
    return {origin[0] + t * step[0], origin[1] + t * step[1], origin[2] + t * step[2]};
  }
};

// The place goes through line.at, so t, p and f of a sample belong together and a caller can take
// the point without recomputing it.
line_sample sample(const projection_context& ctx, const search_line& line, float t,
                   std::span<const surface_entry> list) {
  line_sample s{t, line.at(t), 0};
  s.f = surface_distance_sum(ctx, s.p, list).value;
  return s;
}

// A zero sign, negative zero included, counts as positive, so a step built from a nonzero
// magnitude is never zero.
float with_sign(float magnitude, float sign) { return sign >= 0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

// The minimum along the line from p to p + direction: p moves there, and the
// value there is returned.
float minimise_along(const projection_context& ctx, point3& p, const point3& direction,
                     std::span<const surface_entry> list) {
  // The length of direction only sets the scale of the line parameter; the bracketing may go past
  // end, or turn round and go behind p.
  const point3 end{p[0] + direction[0], p[1] + direction[1], p[2] + direction[2]};
  const line_bracket bracket = bracket_line_minimum(ctx, p, end, list);
  const line_sample best = line_minimum_brent(ctx, bracket, list, line_tolerance);
  p = best.p;
  return best.f;
}

// The change is measured against the mean size of the two values. With tolerance 0.1, a fall from
// 1 to 0.91 passes (0.18 <= 0.191) and a fall to 0.9 does not (0.2 > 0.19). Two zeros pass, so an
// exact hit ends the search.
bool hardly_changed(float before, float after, float tolerance) {
  return 2 * std::fabs(before - after) <= tolerance * (std::fabs(before) + std::fabs(after));
}

}  // namespace

distance_sum surface_distance_sum(const projection_context& ctx, const point3& p,
                                  std::span<const surface_entry> list) {
  distance_sum sum;
  int32_t warnings = 0;
  for (const surface_entry& entry : list) {
    if (entry.type == point_entry_type) {
      const float w = entry.params[3];
      // The weight multiplies the difference before squaring, so weight 2 counts fourfold.
      const float dx = (entry.params[0] - p[0]) * w, dy = (entry.params[1] - p[1]) * w;
      const float dz = (entry.params[2] - p[2]) * w;
      sum.value += dx * dx + dy * dy + dz * dz;
      continue;
    }
    const projection_foot foot = project_onto_entry(ctx, p, entry, silent_projection, warnings);
    // Only a positive status ends the sum; negative ones still give a usable foot, and -2 has it
    // extended by the tangent plane.
    if (foot.status > 0) {
      sum.status = foot.status;
      return sum;
    }
    const point3 reached = foot.status == -2 ? extend_by_tangent_plane(p, foot) : foot.point;
    sum.value += squared_distance(p, reached);
  }
  return sum;
}

line_bracket bracket_line_minimum(const projection_context& ctx, const point3& first, const point3& second,
                                  std::span<const surface_entry> list) {
  point3 from = first, to = second;
  float f_from = surface_distance_sum(ctx, from, list).value;
  float f_to = surface_distance_sum(ctx, to, list).value;
  // The line is turned to run downhill, so parameter 0 is the higher of the two points, which may
  // be second. From here the parameters only grow from a to b to c.
  if (f_to > f_from) {
    std::swap(from, to);
    std::swap(f_from, f_to);
  }
  const search_line line{from, {to[0] - from[0], to[1] - from[1], to[2] - from[2]}};
  line_bracket k{{0, from, f_from}, {1, to, f_to}, {}};
  k.c = sample(ctx, line, 1 + golden_ratio, list);
  for (int step = 0; step < max_bracket_steps && k.b.f >= k.c.f; ++step) {
    const float a = k.a.t, b = k.b.t, c = k.c.t;
    // u is the vertex of the parabola through the three samples. For f = (t - 3)^2 they start at
    // 0, 1 and 2.618 with values 9, 4 and 0.146, so r = 3.854, q = 8.09 and u = 3. That lies
    // beyond c and is lower, so b and c become 2.618 and 3, the next sample is 3.618, and the
    // shift leaves the bracket 2.618, 3, 3.618.
    const float r = (b - a) * (k.b.f - k.c.f), q = (b - c) * (k.b.f - k.a.f);
    const float spread = with_sign(std::fmax(std::fabs(q - r), smallest_divisor), q - r);
    float u = b - ((b - c) * q - (b - a) * r) / (2 * spread);
    const float limit = b + growth_limit * (c - b);
    line_sample next;
    if ((b - u) * (u - c) > 0) {
      next = sample(ctx, line, u, list);
      // Here f(b) >= f(c) > f(u), so b, u, c enclose a minimum. If f(u) is above f(b) instead, a,
      // b, u do. Otherwise the parabola told nothing and the step goes on past c.
      if (next.f < k.c.f) {
        k.a = k.b;
        k.b = next;
        return k;
      }
      if (next.f > k.b.f) {
        k.c = next;
        return k;
      }
      next = sample(ctx, line, c + golden_ratio * (c - b), list);
    } else if ((c - u) * (u - limit) > 0) {
      next = sample(ctx, line, u, list);
      if (next.f < k.c.f) {
        k.b = k.c;
        k.c = next;
        next = sample(ctx, line, k.c.t + golden_ratio * (k.c.t - k.b.t), list);
      }
    } else if ((u - limit) * (limit - c) >= 0) {
      // A vertex far out is cut back to the limit, since a nearly flat parabola can put it almost
      // anywhere.
      next = sample(ctx, line, limit, list);
    } else {
      // The vertex lies behind b, which is no use while the values still fall towards c, so the
      // bracket just grows by the golden ratio.
      next = sample(ctx, line, c + golden_ratio * (c - b), list);
    }
    k.a = k.b;
    k.b = k.c;
    k.c = next;
    // When a and b agree to about float precision, a further parabola would rest on rounding
    // alone.
    if (std::fabs(k.a.t - k.b.t) <= 1e-6f * std::fmax(std::fabs(k.a.t), std::fabs(k.b.t))) break;
  }
  return k;
}

line_sample line_minimum_brent(const projection_context& ctx, const line_bracket& bracket,
                               std::span<const surface_entry> list, float tolerance) {
  line_sample lo = bracket.a, hi = bracket.c;
  if (lo.t > hi.t) std::swap(lo, hi);
  // Points of the bracket's line, by parameter.
  const float span_t = hi.t - lo.t;
  // Interpolates between the end samples, since the bracket carries no origin or step; a bracket
  // of no length gives its single point instead of a division by zero.
  const auto at = [&](float t) {
    if (span_t == 0) return lo.p;
    const float s = (hi.t - t) / span_t;
    return point3{(1 - s) * hi.p[0] + s * lo.p[0], (1 - s) * hi.p[1] + s * lo.p[1], (1 - s) * hi.p[2] + s * lo.p[2]};
  };
  float a = lo.t, c = hi.t;
  // x is the best sample so far, w the second best and v the one w replaced. d is the latest step
  // and e the one before it; e = 0 makes the first step a golden one.
  line_sample x = bracket.b, w = x, v = x;
  float d = 0, e = 0;
  for (int step = 0; step < max_line_steps; ++step) {
    const float xm = 0.5f * (a + c);
    // The absolute part keeps the tolerance above zero when the minimum sits at parameter 0.
    const float tol1 = tolerance * std::fabs(x.t) + 1e-10f, tol2 = 2 * tol1;
    // Holds when the farther end of [a, c] is within tol2 of x.
    if (std::fabs(x.t - xm) <= tol2 - 0.5f * (c - a)) break;
    bool golden = true;
    if (std::fabs(e) > tol1) {
      const float r = (x.t - w.t) * (x.f - v.f);
      float q = (x.t - v.t) * (x.f - w.f);
      float p = (x.t - v.t) * q - (x.t - w.t) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      const float e_old = e;
      e = d;
      // The parabola's step p / q is taken only if it stays inside (a, c) and is shorter than half
      // the step before last, which forces the steps to shrink. A zero q fails the first
      // comparison, so the division below is never by zero.
      if (!(std::fabs(p) >= std::fabs(0.5f * q * e_old) || p <= q * (a - x.t) || p >= q * (c - x.t))) {
        golden = false;
        d = p / q;
        const float u = x.t + d;
        if (u - a < tol2 || c - u < tol2) d = with_sign(tol1, xm - x.t);
      }
    }
    if (golden) {
      // A golden step goes into the longer side of x: with a = 0, c = 10 and x = 6, e is -6 and d
      // about -2.29, so u is near 3.71.
      e = x.t >= xm ? a - x.t : c - x.t;
      d = golden_section * e;
    }
    line_sample u;
    // A step below tol1 would compare values that differ by little more than rounding.
    u.t = std::fabs(d) >= tol1 ? x.t + d : x.t + with_sign(tol1, d);
    u.p = at(u.t);
    u.f = surface_distance_sum(ctx, u.p, list).value;
    if (u.f <= x.f) {
      if (u.t >= x.t) {
        a = x.t;
      } else {
        c = x.t;
      }
      v = w;
      w = x;
      x = u;
    } else {
      if (u.t < x.t) {
        a = u.t;
      } else {
        c = u.t;
      }
      // The tests for equal parameters fill w and v while they still hold copies of the starting
      // sample.
      if (u.f <= w.f || w.t == x.t) {
        v = w;
        w = u;
      } else if (u.f <= v.f || v.t == x.t || v.t == w.t) {
        v = u;
      }
    }
  }
  return x;
}

int32_t minimise_surface_distance(const projection_context& ctx, point3& p, std::array<point3, 3>& directions,
                                  std::span<const surface_entry> list, int32_t iteration_limit, float tolerance) {
  const distance_sum start = surface_distance_sum(ctx, p, list);
  int32_t status = start.status;
  if (status != 0) return status;
  const float f0 = start.value;
  point3 pt = p;
  float fret = f0;
  for (int32_t iteration = 1;; ++iteration) {
    const float fp = fret;
    int biggest = -1;
    float largest_drop = 0;
    for (int k = 0; k < 3; ++k) {
      const point3& dir = directions[static_cast<std::size_t>(k)];
      // A direction too short to change p in float would give a line of no length, so it is passed
      // over.
      if (p[0] + dir[0] == p[0] && p[1] + dir[1] == p[1] && p[2] + dir[2] == p[2]) continue;
      const float before = fret;
      fret = minimise_along(ctx, p, dir, list);
      if (std::fabs(before - fret) > largest_drop) {
        largest_drop = std::fabs(before - fret);
        biggest = k;
      }
    }
    // The test comes after the sweep, so even a limit of 0 searches each direction once.
    if (hardly_changed(fp, fret, tolerance) || iteration >= iteration_limit) break;
    const point3 extrapolated{2 * p[0] - pt[0], 2 * p[1] - pt[1], 2 * p[2] - pt[2]};
    const point3 moved{p[0] - pt[0], p[1] - pt[1], p[2] - pt[2]};
    // pt is the end of this sweep, taken before the extra line search below, so that move counts
    // in the next sweep's displacement.
    pt = p;
    const distance_sum far = surface_distance_sum(ctx, extrapolated, list);
    status = far.status;
    if (far.value >= fp) continue;
    const float gap = fp - fret - largest_drop, rise = fp - far.value;
    // The new direction is worth a line search only when t is negative. With fp = 10, fret = 4, a
    // largest drop of 3 and far = 3, t is 90 - 147 = -57 and it is tried; with far = 9, t is 198 -
    // 3 = 195 and the old set stays.
    const float t = 2 * (fp - 2 * fret + far.value) * gap * gap - largest_drop * rise * rise;
    if (t >= 0) continue;
    const point3 old = p;
    fret = minimise_along(ctx, p, moved, list);
    // The direction that gave the largest drop makes room for the step just made, since it is
    // likely the main part of it; keeping both would leave the three nearly dependent.
    if (biggest >= 0) {
      directions[static_cast<std::size_t>(biggest)] = {p[0] - old[0], p[1] - old[1], p[2] - old[2]};
    }
  }
  if (hardly_changed(f0, fret, tolerance)) return no_significant_improvement;
  return status;
}

}  // namespace hf::geometry
