// trace_intersection_curve: the initial points thinned and given three
// samples an interval, all moved onto the curve where the two surfaces
// meet; then up to 12 passes that split every interval whose samples do not
// yet describe the curve, a fold check after each, and the final stage.
#include <cmath>
#include <vector>

#include "geometry/curves_3d/intersection_curve_tracer.h"
#include "geometry/intersection/intersection_steps.h"

namespace hf::geometry {

using namespace intersection_steps;

namespace {

constexpr int32_t max_refinement_passes = 12;
// A chord that turns back by more than about 110 degrees.
constexpr float fold_turn_limit = -0.35f;

// Thins the initial points in place: the first, each further than the
// projection scale of their extent from the last kept one, and always the
// last. Returns the number kept.
int32_t thin_initial_points(std::span<point3> points) {
  const int32_t n = static_cast<int32_t>(points.size());
  if (n < 2) return n;
  trace_extent e;
  for (const point3& p : points) e.widen(p);
  const float s = trace_projection_scale(e);
  int32_t k = 1;
  for (int32_t i = 2; i <= n - 1; ++i) {
    const point3 p = points[static_cast<std::size_t>(i - 1)];
    if (norm(sub(p, points[static_cast<std::size_t>(k - 1)])) > s) points[static_cast<std::size_t>(k++)] = p;
  }
  points[static_cast<std::size_t>(k++)] = points[static_cast<std::size_t>(n - 1)];
  return k;
}

bool is_open(intersection_trace& tr, int32_t i) { return tr.state(i) == trace_state::open; }

// Rows the next pass adds: three after every open row, three more before
// the first open row of a run.
int64_t rows_of_pass(intersection_trace& tr, int32_t c) {
  int64_t s = 0;
  for (int32_t i = 2; i <= c - 1; ++i) {
    if (!is_open(tr, i)) continue;
    s += is_open(tr, i - 1) ? 3 : 6;
  }
  return s;
}

// Moves the rows up by the room the split intervals need, from the end of
// the curve down; states stay where they are.
void make_room(intersection_trace& tr, int32_t c, int32_t s) {
  int32_t r = s;
  for (int32_t i = c; i >= 2; --i) {
    const bool open = is_open(tr, i);
    if (open) r -= 3;
    tr.point(i + r) = tr.point(i);
    if (open && !is_open(tr, i - 1)) r -= 3;
  }
}

// The sweep of one pass over the old rows c down to 2: every open row's
// intervals are refined in their new places, the other states move up.
void refine_open_rows(intersection_trace& tr, int32_t c, int32_t s) {
  const int32_t new_c = c + s;
  // Neighbours lie four rows off; a row outside the curve is no neighbour.
  const auto neighbours = [&](int32_t e) { return e - 4 >= 1 && e + 8 <= new_c; };
  int32_t r = s;
  for (int32_t i = c; i >= 2; --i) {
    if (!is_open(tr, i)) {
      tr.state(i + r) = tr.state(i);
      continue;
    }
    const bool first_of_run = !is_open(tr, i - 1);
    for (int32_t j = i + r - 2; j <= i + r; ++j) tr.state(j) = trace_state::fresh;
    r -= 3;
    const int32_t e = i + r;
    refine_trace_interval(tr, e, i + 1 < c && neighbours(e));
    if (tr.status != trace_status::traced) return;
    tr.state(e) = trace_state::open;
    if (!first_of_run) continue;
    for (int32_t j = i + r - 3; j <= i + r - 1; ++j) tr.state(j) = trace_state::fresh;
    r -= 3;
    const int32_t before = i + r - 1;
    refine_trace_interval(tr, before, i > 2 && neighbours(before));
    if (tr.status != trace_status::traced) return;
  }
}

point3 unit_chord(intersection_trace& tr, int32_t from, int32_t to) {
  return normalised(sub(tr.point(to), tr.point(from)));
}

// Drops samples of a group of four chords that turn back on each other.
void check_group_for_folds(intersection_trace& tr, int32_t g) {
  const point3 t1 = unit_chord(tr, g, g + 1), t4 = unit_chord(tr, g + 3, g + 4);
  point3 t2 = unit_chord(tr, g + 1, g + 2), t3 = unit_chord(tr, g + 2, g + 3);
  float d1 = dot(t1, t2), d2 = dot(t2, t3), d3 = dot(t3, t4);
  if (std::fmin(d1, std::fmin(d2, d3)) >= fold_turn_limit) return;
  int32_t dropped = 0;
  if (d1 <= d2 && d1 <= d3) {
    dropped = g + 1;
    d1 = 1.0f;
    t2 = unit_chord(tr, g, g + 2);
    d2 = dot(t2, t3);
  } else if (d2 <= d3) {
    dropped = g + 2;
    d2 = 1.0f;
    t3 = unit_chord(tr, g + 1, g + 3);
    d1 = dot(t1, t3);
    d3 = dot(t3, t4);
  } else {
    dropped = g + 3;
    d3 = 1.0f;
    t3 = unit_chord(tr, g + 2, g + 4);
    d2 = dot(t2, t3);
  }
  tr.state(dropped) = trace_state::settled;
  if (std::fmin(d1, std::fmin(d2, d3)) >= fold_turn_limit) return;
  const int32_t second = d1 <= d2 && d1 <= d3 ? g + 1 : d2 <= d3 ? g + 2 : g + 3;
  tr.state(second) = trace_state::settled;
  const int32_t q = 3 * g + 6 - dropped - second;
  if (dot(unit_chord(tr, g, q), unit_chord(tr, q, g + 4)) < 0.0f) tr.state(q) = trace_state::settled;
}

void check_folds(intersection_trace& tr, int32_t c) {
  const int32_t groups = (c + 2) / 4;
  for (int32_t n = 0; n < groups; ++n) {
    const int32_t g = 4 * n + 1;
    if (g + 4 > c) break;
    bool judged = true;
    for (int32_t j = g + 1; j <= g + 3; ++j) {
      judged = judged && (tr.state(j) == trace_state::fresh || tr.state(j) == trace_state::kink);
    }
    if (judged) check_group_for_folds(tr, g);
  }
}

// Split rows become kept, failed fresh rows open; returns the rows now open.
int32_t update_states(intersection_trace& tr, int32_t c) {
  int32_t opened = 0;
  for (int32_t i = 2; i <= c - 1; ++i) {
    trace_state& s = tr.state(i);
    if (s == trace_state::open) {
      s = trace_state::kept;
    } else if (s == trace_state::fresh) {
      s = trace_state::open;
      ++opened;
    }
  }
  return opened;
}

}  // namespace

int32_t count_kept_initial_points(std::span<const point3> initial) {
  std::vector<point3> copy(initial.begin(), initial.end());
  return thin_initial_points(copy);
}

trace_status trace_intersection_curve(const intersection_context& ctx, int32_t surface_count, int32_t s1, int32_t s2,
                                      std::span<point3> rows, int32_t& n, std::span<trace_state> states) {
  if (n < 2) return trace_status::too_few_points;
  intersection_trace tr{ctx, {}, {}, rows, states, {}, 0.0f, 0.0f, 0, trace_status::traced};
  for (const int32_t s : {s1, s2}) {
    if (s < 1 || s > surface_count) return trace_status::no_surface;
  }
  if (!surface_entry_of(ctx.projection.ws, s1, tr.first) || !surface_entry_of(ctx.projection.ws, s2, tr.second)) {
    return trace_status::no_surface;
  }
  const int32_t m = tr.capacity();
  if (n > m) return trace_status::no_room;

  for (int32_t i = 1; i <= n; ++i) tr.extent.widen(tr.point(i));
  tr.scale = trace_projection_scale(tr.extent);
  const int32_t k = thin_initial_points(rows.first(static_cast<std::size_t>(n)));
  if (rows_needed_for_trace(k) > m) return trace_status::no_room;

  tr.point(4 * k - 3) = tr.point(k);
  project_onto_trace_curve(tr, tr.point(4 * k - 3));
  tr.state(4 * k - 3) = trace_state::kept;
  tr.extent.reset(tr.point(1));
  for (int32_t i = k - 1; i >= 1; --i) {
    const int32_t a_row = 4 * i - 3;
    const point3 b = tr.point(4 * i + 1);
    tr.point(a_row) = tr.point(i);
    project_onto_trace_curve(tr, tr.point(a_row));
    const point3 a = tr.point(a_row);
    point3& mid = tr.point(4 * i - 1);
    mid = midpoint(a, b);
    project_across(tr, mid, sub(b, a));
    const point3 m_point = mid;
    tr.point(4 * i - 2) = add(scale(a, gauss_outer_weight), scale(m_point, gauss_inner_weight));
    project_across(tr, tr.point(4 * i - 2), sub(m_point, a));
    tr.point(4 * i) = add(scale(m_point, gauss_inner_weight), scale(b, gauss_outer_weight));
    project_across(tr, tr.point(4 * i), sub(b, m_point));
    for (int32_t j = a_row; j <= 4 * i; ++j) tr.extent.widen(tr.point(j));
    tr.state(a_row) = trace_state::kept;
    for (int32_t j = a_row + 1; j <= 4 * i; ++j) tr.state(j) = trace_state::open;
  }
  int32_t c = 4 * k - 3;
  tr.scale = trace_projection_scale(tr.extent);

  for (tr.pass = 1;; ++tr.pass) {
    const int64_t s = rows_of_pass(tr, c);
    if (s == 0 || c + s > m) break;
    const int32_t rows_added = static_cast<int32_t>(s);
    make_room(tr, c, rows_added);
    tr.tolerance = trace_pass_tolerance(tr.extent, ctx.accuracy_level);
    refine_open_rows(tr, c, rows_added);
    if (tr.status != trace_status::traced) return tr.status;
    c += rows_added;
    check_folds(tr, c);
    const int32_t opened = update_states(tr, c);
    const int64_t next = 12 * int64_t{opened / 3};
    if (next <= 0 || c + next > m || tr.pass >= max_refinement_passes) break;
  }
  n = finish_trace(tr, c);
  return trace_status::traced;
}

}  // namespace hf::geometry
