// The surface fit driver: parameters for the interior points from the
// boundary-fit surface, least squares on the inner control points, fairing of
// the directions the points leave free, and knot insertion where the fit is
// worst, until the worst span column and row are within the tolerance. The
// working surface and scratch live outside the work space until the result
// is complete, so a failure leaves the tail of the point set as it was.
#include "geometry/fitting/surface_fit_driver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "geometry/fitting/boundary_blending.h"
#include "geometry/fitting/fit_error.h"
#include "geometry/fitting/fit_input.h"
#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/fit_point_grids.h"
#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/net_fairing.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "geometry/fitting/surface_knot_insertion.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

namespace surface_fit_detail {

constexpr float singular_value_threshold = 0.001f;
constexpr float reparameterisation_grid_tolerance = 2.5e-5f;
constexpr float result_grid_tolerance = 5.0e-5f;
constexpr int64_t max_result_grid_points = 4'000'000;

// The working surface: the record at the front, room behind it for the
// growth of one knot insertion.
struct working_surface {
  std::vector<int32_t> words;
  fit_surface_record record() { return {std::span<int32_t>(words)}; }
  int64_t length() { return record().length(); }
  void make_room_for_one_knot() {
    const fit_surface_record r = record();
    const int64_t grown = r.length() + 1 + 3 * int64_t{std::max(r.m1(), r.m2())};
    if (static_cast<int64_t>(words.size()) < grown) words.resize(static_cast<size_t>(grown), 0);
  }
};

// The points whose parameter of direction d lies in the knot span of that
// direction around x hold two distinct values.
bool span_holds_distinct_parameters(const_fit_surface_record r, int d, float x, std::span<const float> parameters,
                                    int64_t n) {
  const int32_t N = r.knot_count(d), k = r.degree(d);
  int32_t l = k + 1;  // the span knot(l) <= x < knot(l + 1) of the domain
  while (l < N - k - 1 && r.knot(d, l + 1) <= x) ++l;
  const float lo = r.knot(d, l), hi = r.knot(d, l + 1);
  const bool last = l == N - k - 1;
  bool seen = false;
  float first = 0;
  for (int64_t p = 0; p < n; ++p) {
    const float t = parameters[static_cast<size_t>(2 * p + (d - 1))];
    if (t < lo || t > hi || (t == hi && !last)) continue;
    if (!seen) {
      seen = true;
      first = t;
    } else if (t != first) {
      return true;
    }
  }
  return false;
}

// Whether x is (to 1e-7) one of the knots of direction d.
bool is_existing_knot(const_fit_surface_record r, int d, float x) {
  for (int32_t i = 1; i <= r.knot_count(d); ++i)
    if (std::abs(r.knot(d, i) - x) <= 1.0e-7f) return true;
  return false;
}

// Right sides g (3 x P) of the inner control points from the residuals of
// the points against the current net; with A given, also the normal matrix.
void accumulate_interior_equations(const_fit_surface_record r, std::span<const float> points,
                                   std::span<const float> parameters, int64_t n, std::span<float> g,
                                   std::span<float> A) {
  const int32_t m1 = r.m1(), m2 = r.m2(), k1 = r.k1(), k2 = r.k2();
  const int32_t q1 = m1 - 2;
  const int64_t P = int64_t{q1} * (m2 - 2);
  const std::vector<float> t1 = r.knot_vector(1), t2 = r.knot_vector(2);
  std::vector<float> b1(static_cast<size_t>(m1)), b2(static_cast<size_t>(m2));
  std::vector<int64_t> index;
  std::vector<float> weight;
  std::fill(g.begin(), g.end(), 0.0f);
  if (!A.empty()) std::fill(A.begin(), A.end(), 0.0f);
  for (int64_t p = 0; p < n; ++p) {
    const int32_t s1 = bspline_basis_row(t1, {}, m1, parameters[static_cast<size_t>(2 * p)], 1, b1);
    const int32_t s2 = bspline_basis_row(t2, {}, m2, parameters[static_cast<size_t>(2 * p + 1)], 1, b2);
    if (s1 < 1 || s2 < 1) continue;
    float res[3] = {points[static_cast<size_t>(3 * p)], points[static_cast<size_t>(3 * p + 1)],
                    points[static_cast<size_t>(3 * p + 2)]};
    index.clear();
    weight.clear();
    for (int32_t j = std::max(1, s2 - k2); j <= s2; ++j) {
      for (int32_t i = std::max(1, s1 - k1); i <= s1; ++i) {
        const float w = b1[static_cast<size_t>(i - 1)] * b2[static_cast<size_t>(j - 1)];
        for (int c = 0; c < 3; ++c) res[c] -= w * r.point(c + 1, i, j);
        if (i > 1 && i < m1 && j > 1 && j < m2 && w != 0.0f) {
          index.push_back((i - 2) + int64_t{q1} * (j - 2));
          weight.push_back(w);
        }
      }
    }
    for (size_t a = 0; a < index.size(); ++a) {
      for (int c = 0; c < 3; ++c) g[static_cast<size_t>(3 * index[a] + c)] += weight[a] * res[c];
      if (A.empty()) continue;
      for (size_t b = 0; b < index.size(); ++b)
        A[static_cast<size_t>(index[b] * P + index[a])] += weight[a] * weight[b];
    }
  }
}

// Adds x (3 x P) to the inner control points.
void move_inner_points(fit_surface_record r, std::span<const float> x) {
  const int32_t q1 = r.m1() - 2;
  for (int32_t j = 2; j < r.m2(); ++j)
    for (int32_t i = 2; i < r.m1(); ++i)
      for (int c = 1; c <= 3; ++c) {
        const int64_t k = (i - 2) + int64_t{q1} * (j - 2);
        r.set_point(c, i, j, r.point(c, i, j) + x[static_cast<size_t>(3 * k + c - 1)]);
      }
}

// Fairs the net in its c free directions by the method; false when a
// decomposition did not converge (the net is then as it was).
bool fair_free_directions(fit_surface_record r, int32_t method, int32_t options, std::span<const float> X,
                          int32_t c) {
  std::vector<float> work;
  if (method == 3) {
    work.assign(static_cast<size_t>(knot_removal_fairing_work_words(c)), 0.0f);
    if (!fair_net_knot_removal(options, r, X, c, work)) return false;
  }
  if (method == 2) {
    work.assign(static_cast<size_t>(second_derivative_fairing_work_words(r, c)), 0.0f);
    return fair_net_second_derivatives(options, r, X, c, work);
  }
  work.assign(static_cast<size_t>(first_derivative_fairing_work_words(r, c)), 0.0f);
  return fair_net_first_derivatives(options, r, X, c, work);
}

// The grid of the working surface, evaluated with growing limits.
bool evaluate_working_grid(const fit_context& ctx, const_fit_surface_record r, float tolerance,
                           std::vector<int32_t>& grid) {
  int32_t p = 0, q = 0;
  return evaluate_fit_surface_grid(ctx, r, tolerance, p, q, max_result_grid_points, grid) == 0;
}

}  // namespace surface_fit_detail

bool fit_interior_net(fit_surface_record s, std::span<const float> points, std::span<const float> parameters,
                      int64_t n, std::vector<float>& free_directions, int32_t& c) {
  using namespace surface_fit_detail;
  c = 0;
  free_directions.clear();
  const int32_t m1 = s.m1(), m2 = s.m2();
  if (n <= 0 || m1 < 3 || m2 < 3) return true;
  const int32_t P = (m1 - 2) * (m2 - 2);
  std::vector<float> A(static_cast<size_t>(P) * static_cast<size_t>(P)), g(static_cast<size_t>(3 * P));
  std::vector<float> w(static_cast<size_t>(P)), V(A.size()), x(g.size());
  accumulate_interior_equations(s, points, parameters, n, g, A);
  if (singular_value_decomposition(A, P, P, P, w, V, P) != svd_status::converged) return false;
  solve_by_singular_values(A, P, P, P, P, w, V, singular_value_threshold, g, x);
  move_inner_points(s, x);
  // A second pass on the residuals of the corrected net.
  accumulate_interior_equations(s, points, parameters, n, g, {});
  std::fill(x.begin(), x.end(), 0.0f);
  solve_by_singular_values(A, P, P, P, P, w, V, singular_value_threshold, g, x);
  move_inner_points(s, x);
  const float wmax = std::max(0.0f, *std::max_element(w.begin(), w.end()));
  for (int32_t j = 0; j < P; ++j) {
    if (w[static_cast<size_t>(j)] > singular_value_threshold * wmax) continue;
    free_directions.insert(free_directions.end(), V.begin() + int64_t{j} * P, V.begin() + int64_t{j + 1} * P);
    ++c;
  }
  return true;
}

void fit_surface(fit_context& ctx, int32_t method, int32_t options, float& tolerance, int32_t& status,
                 surface_fit_notes* notes) {
  using namespace surface_fit_detail;
  surface_fit_notes local;
  surface_fit_notes& note = notes ? *notes : local;
  note = {};
  auto fail = [&](int32_t code) {
    status = code;
    if (ctx.beep) ctx.beep();
  };
  fit_tail_layout tail = locate_fit_tail(ctx.ws.array(run::ws_slot::point_sets));
  if (!tail.has_boundary_fit()) {
    status = surface_fit_no_boundary_fit;
    return;
  }
  // The fit input of the surface points and the tolerance rule.
  fit_boundaries bounds;
  {
    const point_set_record set{ctx.ws.array(run::ws_slot::point_sets)};
    check_fit_boundaries(set, ctx.picks, bounds, status);
  }
  if (status != 0) {
    if (ctx.beep) ctx.beep();
    return;
  }
  const int64_t input_words = fit_input_words(bounds) + fit_input_scratch_words(bounds);
  if (ctx.ws.get_ws_array_length(run::ws_slot::surface_store) < input_words &&
      !ctx.ws.resize_ws_array(run::ws_slot::surface_store, input_words)) {
    fail(surface_fit_work_space_full);
    return;
  }
  {
    const point_set_record set{ctx.ws.array(run::ws_slot::point_sets)};
    build_fit_input(set, ctx.picks, ctx.snap_spacing, bounds, ctx.ws.array(run::ws_slot::surface_store), status);
  }
  if (status != 0) return;
  const fit_input input{ctx.ws.array(run::ws_slot::surface_store)};
  tolerance = apply_fit_tolerance_rule(tolerance, boundary_radius(input));
  const int64_t n = input.interior_count();
  std::vector<float> points(static_cast<size_t>(3 * n)), parameters(static_cast<size_t>(2 * n), 0.0f);
  for (int64_t p = 0; p < n; ++p)
    for (int c = 0; c < 3; ++c) points[static_cast<size_t>(3 * p + c)] = input.interior_coordinate(p, c);

  // The working surface starts as the surface of the boundary fit.
  tail = locate_fit_tail(ctx.ws.array(run::ws_slot::point_sets));
  working_surface work;
  {
    const std::span<const int32_t> slot = ctx.ws.array(run::ws_slot::point_sets);
    const auto s0 = slot.subspan(static_cast<size_t>(tail.boundary_surface_start),
                                 static_cast<size_t>(tail.boundary_surface_words));
    work.words.assign(s0.begin(), s0.end());
  }
  std::vector<int32_t> grid;
  if (n > 0) {
    boundary_samples samples;
    sample_net_boundaries(work.record(), samples);
    if (build_boundary_grid(ctx, samples, grid)) {
      parameterise_points_on_grid(fit_point_grid_view{grid}, points, parameters, n, parameterise_both);
      swap_point_parameters(parameters, n);
    }
  }

  int32_t passes = 0, reparameterisations = 0;
  std::vector<float> blend_scratch, free_directions, error_work, knot_scratch;
  for (;;) {
    if (passes == 0) {
      blend_scratch.assign(static_cast<size_t>(blend_net_work_words(work.record())), 0.0f);
      blend_interior_net(work.record(), blend_scratch);
      note.faired_passes = 0;
    }
    ++passes;
    ++note.passes;
    // The normal equations take the words the work space would give them.
    if (n > 0 && !ctx.ws.has_room_for(interior_net_work_words(work.record()))) {
      fail(surface_fit_work_space_full);
      return;
    }
    int32_t c = 0;
    if (!fit_interior_net(work.record(), points, parameters, n, free_directions, c)) {
      fail(surface_fit_decomposition_failed);
      return;
    }
    if (c > 0 && passes <= 3) {
      if (!fair_free_directions(work.record(), method, options, free_directions, c)) {
        fail(surface_fit_decomposition_failed);
        return;
      }
      ++note.faired_passes;
    }
    if (reparameterisations == 0 && n > 0) {
      blend_scratch.assign(static_cast<size_t>(blend_net_work_words(work.record())), 0.0f);
      blend_interior_net(work.record(), blend_scratch);
      if (!evaluate_working_grid(ctx, work.record(), reparameterisation_grid_tolerance, grid)) {
        fail(surface_fit_work_space_full);
        return;
      }
      parameterise_points_on_grid(fit_point_grid_view{grid}, points, parameters, n, parameterise_both);
      reparameterisations = 1;
      passes = 0;
      continue;
    }
    error_work.assign(static_cast<size_t>(fit_error_work_words(work.record())), 0.0f);
    fit_error_report report;
    evaluate_fit_error(work.record(), parameters, points, static_cast<int32_t>(n), error_work, report);
    note.rms_i = report.rms_i;
    note.rms_j = report.rms_j;
    if (!(report.rms_i > tolerance || report.rms_j > tolerance)) break;
    // Refinement stops where no knot can help: after the limit of
    // insertions, or when the worst span holds no two distinct parameters.
    const int d = report.direction == 'j' ? 2 : 1;
    if (note.knots_inserted >= max_surface_knot_insertions ||
        !span_holds_distinct_parameters(work.record(), d, report.knot, parameters, n) ||
        is_existing_knot(work.record(), d, report.knot)) {
      note.tolerance_reached = false;
      break;
    }
    work.make_room_for_one_knot();
    const bool inserted = d == 1 ? insert_knot_direction_1(work.record(), report.knot, knot_scratch)
                                 : insert_knot_direction_2(work.record(), report.knot, knot_scratch);
    if (!inserted) {
      note.tolerance_reached = false;
      break;
    }
    ++note.knots_inserted;
  }

  // The grid of the result, then the new tail behind the boundary-fit results.
  if (!evaluate_working_grid(ctx, work.record(), result_grid_tolerance, grid)) {
    fail(surface_fit_work_space_full);
    return;
  }
  const fit_point_grid_view view{grid};
  const int64_t S = work.length(), G = static_cast<int64_t>(grid.size());
  const int64_t kept = 1 + tail.curves_words + tail.boundary_surface_words;
  const int64_t length = kept + S + 1 + 5 * n + G;
  const int64_t capacity = std::max<int64_t>(ctx.surface_grid_capacity, view.point_count());
  if (capacity > std::numeric_limits<int32_t>::max() / 3 || length > std::numeric_limits<int32_t>::max() / 2) {
    fail(surface_fit_work_space_full);
    return;
  }
  if (ctx.ws.get_ws_array_length(run::ws_slot::display_points) < 3 * capacity &&
      !ctx.ws.resize_ws_array(run::ws_slot::display_points, 3 * capacity)) {
    fail(surface_fit_work_space_full);
    return;
  }
  const int64_t record_words = tail.tail_start;
  if (!ctx.ws.resize_ws_array(run::ws_slot::point_sets, std::max<int64_t>(record_words + length,
                                                                          record_words + tail.tail_length))) {
    fail(surface_fit_work_space_full);
    return;
  }
  ctx.surface_grid_capacity = static_cast<int32_t>(capacity);
  std::span<int32_t> slot = ctx.ws.array(run::ws_slot::point_sets);
  int64_t w = record_words + kept;
  std::copy_n(work.words.begin(), S, slot.begin() + w);
  w += S;
  slot[static_cast<size_t>(w++)] = static_cast<int32_t>(n);
  for (float v : points) slot[static_cast<size_t>(w++)] = std::bit_cast<int32_t>(v);
  for (float v : parameters) slot[static_cast<size_t>(w++)] = std::bit_cast<int32_t>(v);
  std::copy(grid.begin(), grid.end(), slot.begin() + w);
  (void)ctx.ws.resize_ws_array(run::ws_slot::point_sets, record_words + length);
  point_set_record{ctx.ws.array(run::ws_slot::point_sets)}.set_tail_length(length);
  status = 0;
}

}  // namespace hf::geometry
