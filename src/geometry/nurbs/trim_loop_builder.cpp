// Trimming loops of trimmed IGES surfaces on NURBS and IGES base surfaces
// (see the header).
#include "geometry/nurbs/trim_loop_builder.h"

#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/iges_surface_evaluation.h"

namespace hf::geometry {

namespace {

// The placing transformation from a rotation given column by column.
iges_transform placement_of(const std::array<float, 9>& r, const std::array<float, 3>& t) {
  iges_transform m{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) m[4 * i + j] = r[i + 3 * j];
    m[4 * i + 3] = t[i];
  }
  return m;
}

bool is_kept(sample_code c) {
  return c == sample_code::vertex || c == sample_code::refined || c == sample_code::refine;
}

// The clean-up of a built polyline: the offset samples go (a single curve
// keeps all its points), a kept point with the (u, v) of the kept point
// before it goes (at the last point the earlier one goes instead), the
// first point is repeated at the end when the ends lie further apart in
// (u, v) than the closing diagonal over the sample count, and the member
// starts are found from the breakpoints. The kept points fill out.
void finish_trim_loop(curve_polyline_samples& sm, double closing_diagonal, trim_loop_output& out) {
  using c = sample_code;
  const std::size_t n = sm.s.size();
  for (c& code : sm.code) {
    if (code == c::offset) code = c::dropped;
  }
  std::size_t previous = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (!is_kept(sm.code[i])) continue;
    if (previous < n && sm.uv[i] == sm.uv[previous]) {
      if (i + 1 == n) {
        sm.code[previous] = c::dropped;
      } else {
        sm.code[i] = c::dropped;
        continue;
      }
    }
    previous = i;
  }
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < n; ++i) {
    if (is_kept(sm.code[i])) kept.push_back(i);
  }
  const double du = sm.uv[n - 1][0] - sm.uv[0][0], dv = sm.uv[n - 1][1] - sm.uv[0][1];
  const double gap = std::sqrt(du * du + dv * dv);
  if (gap > closing_diagonal / static_cast<double>(n)) kept.push_back(0);
  const std::size_t m = kept.size();
  out.u.resize(m), out.v.resize(m), out.x.resize(m), out.y.resize(m), out.z.resize(m);
  out.s.resize(m);
  std::vector<double>& s = out.s;
  for (std::size_t j = 0; j < m; ++j) {
    const std::size_t i = kept[j];
    s[j] = sm.s[i];
    out.u[j] = sm.uv[i][0], out.v[j] = sm.uv[i][1];
    out.x[j] = sm.p[i][0], out.y[j] = sm.p[i][1], out.z[j] = sm.p[i][2];
  }
  // Entry k is the last inner point at or before breakpoint B(k) (the
  // first inner one for a breakpoint before it); a breakpoint past every
  // inner point starts at the last inner point.
  const std::size_t members = sm.breaks.size() - 1;
  out.member_starts.assign(members + 1, 1);
  std::size_t k = 1;
  for (std::size_t j = 1; j + 1 < m && k < members; ++j) {
    while (k < members && sm.breaks[k] < s[j + 1]) out.member_starts[k++] = static_cast<int32_t>(j + 1);
  }
  for (; k < members; ++k) out.member_starts[k] = static_cast<int32_t>(m > 1 ? m - 1 : 1);
  out.member_starts[members] = static_cast<int32_t>(m);
}

}  // namespace

int32_t build_trim_loops_from_composites(const iges_evaluation_context& ctx, int32_t curve,
                                         const std::array<float, 9>& rotation, const std::array<float, 3>& translation,
                                         const trim_chord_tolerance& chord, loaded_nurbs_surface& surface,
                                         trim_loop_extent& extent, trim_loop_output& out) {
  const nurbs_surface_data& d = surface.data;
  const double ulo = d.u0, uhi = d.u1, vlo = d.v0, vhi = d.v1;
  const double diagonal = std::sqrt((uhi - ulo) * (uhi - ulo) + (vhi - vlo) * (vhi - vlo));
  const double tol_domain = 0.02 * diagonal;
  curve_polyline_rules rules;
  rules.space = polyline_space::nurbs_surface;
  rules.placement = placement_of(rotation, translation);
  rules.chord_factor = chord.factor;
  rules.chord_length = chord.length;
  rules.span_tolerance = tol_domain * static_cast<double>(1.0e-4f);
  const surface_knot_breaks breaks = find_surface_knot_breaks(d);
  rules.u_breaks = breaks.u;
  rules.v_breaks = breaks.v;
  const curve_sample_function evaluate = [&](double s, polyline_sample& q) {
    point3d c{};
    if (!evaluate_iges_curve(ctx, curve, s, c)) return false;
    q.u = c[0], q.v = c[1];
    if (clamp_to_parameter_domain(q.u, q.v, ulo, uhi, vlo, vhi, tol_domain) != 0) return false;
    evaluate_loaded_nurbs(ctx, surface, std::span<const double>(&q.u, 1), std::span<const double>(&q.v, 1),
                          std::span<double>(&q.p[0], 1), std::span<double>(&q.p[1], 1),
                          std::span<double>(&q.p[2], 1));
    return true;
  };
  int32_t type = 0, word_12 = 0;
  if (!select_iges_curve(ctx, curve, type, word_12)) return trim_loop_outside_domain;
  curve_polyline_samples sm;
  if (!build_curve_polyline(ctx, curve, rules, evaluate, extent, sm)) return trim_loop_outside_domain;
  finish_trim_loop(sm, diagonal, out);
  return breaks.any() ? trim_loop_knot_breaks : trim_loop_built;
}

int32_t build_trim_loops_on_iges_surface(const iges_evaluation_context& ctx, int32_t curve, int32_t surface,
                                         const std::array<float, 9>& rotation, const std::array<float, 3>& translation,
                                         float chord_factor, double ua, double ub, double va, double vb, bool swap,
                                         trim_loop_extent& extent, trim_loop_output& out) {
  // A range of zero width maps no curve into the unit square.
  if (!(std::fabs(ub - ua) > 0.0) || !(std::fabs(vb - va) > 0.0)) return trim_loop_outside_domain;
  const double ru = 1.0 / (ub - ua), rv = 1.0 / (vb - va);
  curve_polyline_rules rules;
  rules.space = polyline_space::iges_surface;
  rules.placement = placement_of(rotation, translation);
  rules.chord_factor = chord_factor;
  const curve_sample_function evaluate = [&](double s, polyline_sample& q) {
    point3d c{};
    if (!evaluate_iges_curve(ctx, curve, s, c)) return false;
    const double x = swap ? c[1] : c[0], y = swap ? c[0] : c[1];
    q.u = (x - ua) * ru, q.v = (y - va) * rv;
    if (clamp_to_parameter_domain(q.u, q.v, 0.0, 1.0, 0.0, 1.0, 0.02) != 0) return false;
    return evaluate_iges_surface(ctx, surface, q.u, q.v, q.p);
  };
  int32_t type = 0, word_12 = 0;
  if (!select_iges_curve(ctx, curve, type, word_12)) return trim_loop_outside_domain;
  curve_polyline_samples sm;
  if (!build_curve_polyline(ctx, curve, rules, evaluate, extent, sm)) return trim_loop_outside_domain;
  finish_trim_loop(sm, std::sqrt(extent.parameter_diagonal_squared()), out);
  return trim_loop_built;
}

void copy_doubles(std::span<double> a, std::span<const double> b, std::size_t n) {
  n = std::min({n, a.size(), b.size()});
  std::copy_n(b.begin(), n, a.begin());
}

int32_t clamp_to_parameter_domain(double& u, double& v, double ulo, double uhi, double vlo, double vhi, double tol) {
  const auto clamp = [tol](double& t, double lo, double hi) {
    if (t < lo) {
      if (t <= lo - tol) return false;
      t = lo;
    }
    if (t > hi) {
      if (t >= hi + tol) return false;
      t = hi;
    }
    return true;
  };
  return clamp(u, ulo, uhi) && clamp(v, vlo, vhi) ? 0 : 1;
}

surface_knot_breaks find_surface_knot_breaks(const nurbs_surface_data& s) {
  surface_knot_breaks out;
  // Runs of equal knots from knot order + 1 to knot count + 1; a run as long
  // as the order records its value, except the last run.
  const auto scan = [](std::span<const double> knots, int32_t order, int32_t count, std::vector<double>& breaks) {
    if (order < 1 || count < 1 || knots.size() < static_cast<std::size_t>(count + 1)) return;
    double current = knots[0];
    int32_t run = 0;
    for (int32_t p = order + 1; p <= count + 1; ++p) {
      const double k = knots[static_cast<std::size_t>(p - 1)];
      if (!(k > current)) {
        ++run;
        continue;
      }
      if (run >= order) breaks.push_back(current);
      current = k;
      run = 1;
    }
  };
  const std::size_t nu_knots = static_cast<std::size_t>(std::max(0, s.nu + s.ou));
  if (s.knots.size() >= nu_knots) scan(s.knots.first(nu_knots), s.ou, s.nu, out.u);
  scan(s.v_knots(), s.ov, s.nv, out.v);
  return out;
}

}  // namespace hf::geometry
