// The final stage of the intersection curve tracer: the kept points beside
// a kink are gathered into a corner run, smoothed and pulled together onto
// the curve; then only the kept and corner rows remain, and rows within a
// tenth of the pass tolerance of the line through their neighbours go.
#include <cmath>

#include "geometry/curves_3d/intersection_curve_tracer.h"
#include "geometry/intersection/intersection_steps.h"

namespace hf::geometry {

using namespace intersection_steps;

namespace {

constexpr int32_t widening_sweeps = 2;
constexpr int32_t max_collapse_steps = 5;
constexpr float thinning_factor = 0.1f;

bool is_kept_or_corner(trace_state s) { return s == trace_state::kept || s == trace_state::corner; }

// Marks the kept rows 3 to c-2 beside a kink row as corners; returns their count.
int32_t mark_corners(intersection_trace& tr, int32_t c) {
  int32_t marked = 0;
  for (int32_t i = 3; i <= c - 2; ++i) {
    if (tr.state(i) != trace_state::kept) continue;
    if (tr.state(i - 1) == trace_state::kink || tr.state(i + 1) == trace_state::kink) {
      tr.state(i) = trace_state::corner;
      ++marked;
    }
  }
  return marked;
}

// Each sweep adds to every corner run the kept row after it and the one
// before it, never row 1 or row c; the transient mark keeps a row added
// after a run from spreading it further in the same sweep.
void widen_corner_runs(intersection_trace& tr, int32_t c) {
  for (int32_t sweep = 0; sweep < widening_sweeps; ++sweep) {
    int32_t j = 1;
    for (int32_t i = 2; i <= c; ++i) {
      if (!is_kept_or_corner(tr.state(i))) continue;
      if (tr.state(j) == trace_state::corner && tr.state(i) == trace_state::kept && i < c) {
        tr.state(i) = trace_state::widened;
      } else if (tr.state(j) == trace_state::kept && tr.state(i) == trace_state::corner && j > 1) {
        tr.state(j) = trace_state::corner;
      }
      if (tr.state(j) == trace_state::widened) tr.state(j) = trace_state::corner;
      j = i;
    }
  }
}

// The first row after `after`, up to `last`, in state corner (or in state
// kept or corner when either is asked); last + 1 when there is none.
int32_t next_corner(intersection_trace& tr, int32_t after, int32_t last, bool or_kept) {
  for (int32_t i = after + 1; i <= last; ++i) {
    const trace_state s = tr.state(i);
    if (s == trace_state::corner || (or_kept && s == trace_state::kept)) return i;
  }
  return last + 1;
}

// The run of n corner rows between the kept rows g and h: one smoothing
// sweep, then collapse steps that average each corner row with the next and
// drop the run's last row.
void pull_corner_run(intersection_trace& tr, int32_t g, int32_t h, int32_t n) {
  point3 prev = tr.point(g);
  int32_t cur = next_corner(tr, g, h - 1, false);
  int32_t last = cur;
  for (;;) {
    const int32_t next = next_corner(tr, cur, h, true);
    const point3 old = tr.point(cur);
    point3& p = tr.point(cur);
    p = scale(add(add(scale(p, 2.0f), prev), tr.point(next)), 0.25f);
    project_onto_trace_curve(tr, p);
    last = cur;
    if (next >= h) break;
    prev = old;
    cur = next;
  }
  for (int32_t step = 1; n > 1; ++step) {
    int32_t a = next_corner(tr, g, last, false);
    for (;;) {
      const int32_t b = next_corner(tr, a, last, false);
      if (b > last) break;
      point3& p = tr.point(a);
      p = scale(add(p, tr.point(b)), 0.5f);
      project_onto_trace_curve(tr, p);
      if (b >= last) break;
      a = b;
    }
    tr.state(last) = trace_state::fresh;
    if (n <= 2 || step >= max_collapse_steps) break;
    last = a;
    --n;
  }
}

void pull_corners(intersection_trace& tr, int32_t c) {
  int32_t g = 1;
  while (g < c) {
    int32_t count = 0, h = g + 1;
    for (; h < c && tr.state(h) != trace_state::kept; ++h) {
      if (tr.state(h) == trace_state::corner) ++count;
    }
    if (count > 0) pull_corner_run(tr, g, h, count);
    g = h;
  }
}

}  // namespace

int32_t finish_trace(intersection_trace& tr, int32_t c) {
  if (c < 2) return c;
  const int32_t marked = mark_corners(tr, c);
  widen_corner_runs(tr, c);
  if (marked > 0) pull_corners(tr, c);

  int32_t used = 1;
  for (int32_t i = 2; i <= c; ++i) {
    if (!is_kept_or_corner(tr.state(i))) continue;
    ++used;
    tr.point(used) = tr.point(i);
    tr.state(used) = tr.state(i);
  }
  c = used;

  const float limit = thinning_factor * tr.tolerance;
  int32_t k = 1;
  for (int32_t i = 2; i <= c - 1; ++i) {
    const point3 a = sub(tr.point(i + 1), tr.point(k));
    if (!(dot(a, a) > 0.0f)) continue;
    if (distance_from_line(tr.point(i), tr.point(k), tr.point(i + 1)) < limit) continue;
    ++k;
    tr.point(k) = tr.point(i);
  }
  ++k;
  tr.point(k) = tr.point(c);
  return k;
}

}  // namespace hf::geometry
