// Prepared words of IGES blocks and curve queries (see the header).
#include "geometry/nurbs/iges_entity_preparation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/nurbs/iges_entity_selection.h"

namespace hf::geometry {
namespace {

// The arc's 2 pi: twice the single-precision pi of the run's constants.
const double arc_two_pi = static_cast<double>(std::numbers::pi_v<float>) * 2.0;

// Rounding can take a quotient just past 1 or -1, where acos would give NaN.
double clamped_acos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }

}  // namespace

// Point 1 is the centre, point 2 the start and point 3 the end. The radius is measured to the
// start only, and the end serves just for its angle. Centre (0, 0), start (1, 0) and end (0, 1)
// give start angle 0, sweep pi/2 and radius 1.
bool prepare_arc(std::span<double, 10> a) {
  const double x1 = a[1], y1 = a[2], x2 = a[3], y2 = a[4], x3 = a[5], y3 = a[6];
  const double r = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  // Written as !(r > 0) so that a NaN radius is refused too.
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(x3) || !std::isfinite(y3)) return false;
  double a1 = clamped_acos((x2 - x1) / r);
  // acos covers only 0 to pi, so a point below the centre gets the negative angle.
  if (y2 < y1) a1 = -a1;
  double a2 = clamped_acos((x3 - x1) / r);
  if (y3 < y1) a2 = -a2;
  // Arcs run counterclockwise, so an end at or before the start gains a turn. Equal angles thus
  // become a full circle, and start pi/2 with end 0 gives a sweep of 3 pi/2.
  if (a2 <= a1) a2 += arc_two_pi;
  // Only the stored start angle is moved to be non-negative. The sweep below is taken from the
  // unshifted a1, which is what a2 was compared with.
  a[7] = a1 < 0 ? a1 + arc_two_pi : a1;
  a[8] = a2 - a1;
  a[9] = r;
  return true;
}

// The slots from d[13] on depend on the kind: an ellipse puts its semi-axes in d[13] and d[14], a
// hyperbola its direction in d[13] and its axes in d[14] and d[15], a parabola its direction alone
// in d[13].
bool prepare_conic(int32_t& kind, std::span<double, 16> d) {
  const double A = d[0], B = d[1], C = d[2], D = d[3], E = d[4], F = d[5];
  const double x1 = d[7], y1 = d[8], x2 = d[9], y2 = d[10];
  const double two_pi = 8.0 * std::atan2(1.0, 1.0);
  // q2 and q1 are the determinants of the quadratic part and of the whole conic matrix. For x² +
  // 4y² - 4 = 0 they are 4 and -16, and q1 (A + C) = -80 makes it an ellipse.
  const double q2 = A * C - B * B / 4.0;
  const double q1 = A * C * F - (A * E * E + C * D * D + F * B * B - B * D * E) / 4.0;
  if (q2 > 0 && q1 * (A + C) < 0) kind = 1;
  else if (q2 < 0 && q1 != 0) kind = 2;
  else if (q2 == 0 && q1 != 0) kind = 3;
  else kind = 0;
  // Keeps ds non-negative whichever way the curve runs. From 3 to 1 it stores start -3, length 2
  // and sign -1: the parameter goes from -3 to -1, and times the sign that is 3 down to 1.
  const auto directed = [&](double e1, double e2) {
    if (e2 > e1) d[11] = e1, d[12] = e2 - e1, d[13] = 1.0;
    else d[11] = -e1, d[12] = e1 - e2, d[13] = -1.0;
  };
  switch (kind) {
    case 1: {
      const double a = std::sqrt(-F / A), b = std::sqrt(-F / C);
      // With x = a cos t and y = b sin t, t is atan2(a y, b x). For a = 2, b = 1 the point (0, 1)
      // gives pi/2.
      double t1 = std::atan2(a * y1, b * x1), t2 = std::atan2(a * y2, b * x2);
      // Both angles are equal here, so without this case a closed ellipse would get length 0.
      if (x1 == x2 && y1 == y2) {
        t2 = t1 + two_pi;  // closed ellipse
      } else {
        if (t2 < t1) t2 += two_pi;
        if (t2 - t1 > two_pi) t1 += two_pi;
      }
      d[11] = t1, d[12] = t2 - t1, d[13] = a, d[14] = b;
      return true;
    }
    case 2: {
      const double a = std::sqrt(std::fabs(F / A)), b = std::sqrt(std::fabs(F / C));
      d[14] = a, d[15] = b;
      // This sign pattern is x²/a² - y²/b² = 1, with the parameter atan(y/b). The next test is the
      // same curve with the axes exchanged, hence atan(x/a) and the negative kind.
      if (F * A < 0 && F * C > 0) {
        directed(std::atan(y1 / b), std::atan(y2 / b));
        return true;
      }
      if (F * A > 0 && F * C < 0) {
        kind = -2;
        directed(std::atan(x1 / a), std::atan(x2 / a));
        return true;
      }
      return false;
    }
    case 3:
      // A parabola with x² and y terms is a function of x, so x itself is the parameter. The
      // mirrored case below uses y.
      if (A != 0 && E != 0) {
        directed(x1, x2);
        return true;
      }
      if (C != 0 && D != 0) {
        kind = -3;
        directed(y1, y2);
        return true;
      }
      return false;
    // A degenerate conic is accepted with its range words left as they came.
    default: return true;
  }
}

void copious_chord_parameters(int32_t n, std::span<const double> p, std::span<double> t) {
  // Arrays that are too small leave t untouched.
  if (n < 1 || t.size() < static_cast<std::size_t>(n) || p.size() < 3 * static_cast<std::size_t>(n)) return;
  t[0] = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const std::size_t a = 3 * static_cast<std::size_t>(i - 1), b = a + 3;
    const double dx = p[b] - p[a], dy = p[b + 1] - p[a + 1], dz = p[b + 2] - p[a + 2];
    t[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(i - 1)] + std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  const double total = t[static_cast<std::size_t>(n - 1)];
  // The total is read before the last entry is replaced, and the loop stops short of that entry.
  // Points at x = 0, 3, 4 give 0, 0.75, 1. If all points coincide the division is skipped and the
  // inner values stay 0.
  if (total > 0) {
    for (int32_t i = 1; i < n - 1; ++i) t[static_cast<std::size_t>(i)] /= total;
  }
  t[static_cast<std::size_t>(n - 1)] = 1.0;
}

double curve_parameter_length(const iges_block& b, int32_t type) {
  switch (type) {
    case iges_circular_arc: return std::fabs(b.double_word(44));
    case iges_conic_arc: return std::fabs(b.double_word(54));
    case iges_copious_data: case iges_line: return 1.0;
    case iges_parametric_spline_curve: {
      // N segments have N + 1 breakpoints from word 30 on; for N = 3 the first and last are at
      // words 30 and 36.
      const int32_t n = b.int_word(28);
      return std::fabs(b.double_at(30, n + 1) - b.double_at(30, 1));
    }
    case iges_bspline_curve: {
      // 5 nc + k doubles from word 32 precede V0. For nc = 4, k = 4, V0 is double 25 at word 80
      // and V1 follows at word 82.
      const int32_t nc = b.int_word(28), k = b.int_word(29);
      return std::fabs(b.double_at(32, 5 * nc + k + 2) - b.double_at(32, 5 * nc + k + 1));
    }
    default: return 0.0;
  }
}

std::array<double, 2> curve_parameter_range(const iges_tables& t, const iges_block& b, int32_t type) {
  (void)t;
  switch (type) {
    case iges_circular_arc: return {b.double_word(42), b.double_word(42) + b.double_word(44)};
    case iges_conic_arc: return {b.double_word(52), b.double_word(52) + b.double_word(54)};
    case iges_parametric_spline_curve: {
      const int32_t n = b.int_word(28);
      return {b.double_at(30, 1), b.double_at(30, n + 1)};
    }
    case iges_bspline_curve: {
      const int32_t nc = b.int_word(28), k = b.int_word(29);
      return {b.double_at(32, 5 * nc + k + 1), b.double_at(32, 5 * nc + k + 2)};
    }
    case iges_composite_curve: {
      const int32_t n = b.int_word(28);
      double sum = 0;
      // The member weights are added up. Their first word is always even: n = 2 and n = 3 both
      // give word 32.
      for (int32_t i = 1; i <= n; ++i) sum += b.double_at(30 + 2 * (n / 2), i);
      return {0.0, sum};
    }
    default: return {0.0, 1.0};
  }
}

std::array<double, 2> curve_parameter_range(const iges_evaluation_context& ctx, int32_t n) {
  // A number outside the list leads to entity 0, an empty block and type 0, so the answer is the
  // default range 0 to 1.
  const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
  return curve_parameter_range(ctx.tables, ctx.tables.entity_block(k), ctx.tables.entity_type(k));
}

bool compute_surface_parameter_range(const iges_tables& t, const iges_block& b, int32_t type,
                                     std::array<double, 4>& range) {
  // Surface blocks refer to their curves by entity index, not by place in the curve list.
  const auto curve_range = [&](int32_t k) { return curve_parameter_range(t, t.entity_block(k), t.entity_type(k)); };
  switch (type) {
    case iges_parametric_spline_surface: {
      const int32_t m = b.int_word(30), n = b.int_word(31);
      // The m + 1 breakpoints in U are followed directly by the n + 1 in V. For m = 2, n = 3 they
      // are doubles 1 to 3 and 4 to 7.
      range = {b.double_at(32, 1), b.double_at(32, m + 1), b.double_at(32, m + 2), b.double_at(32, m + n + 2)};
      return true;
    }
    case iges_ruled_surface: {
      // The last two values are the range of the second curve, whose parameter can differ from
      // that of the first.
      const auto r1 = curve_range(b.int_word(28)), r2 = curve_range(b.int_word(29));
      range = {r1[0], r1[1], r2[0], r2[1]};
      return true;
    }
    case iges_surface_of_revolution: {
      const auto r = curve_range(b.int_word(29));
      range = {r[0], r[1], b.double_word(30), b.double_word(32)};
      return true;
    }
    case iges_tabulated_cylinder: {
      const auto r = curve_range(b.int_word(28));
      range = {r[0], r[1], 0.0, 1.0};
      return true;
    }
    case iges_bspline_surface:
      range = {b.double_word(42), b.double_word(44), b.double_word(46), b.double_word(48)};
      return true;
    default: return false;
  }
}

void copious_vertex_parameters(const iges_evaluation_context& ctx, int32_t n, std::vector<double>& t) {
  const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
  const int32_t count = ctx.tables.entity_block(k).int_word(29);
  t.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  // Spacing is even by index, unlike the chord lengths of copious_chord_parameters. Five vertices
  // give steps of 0.25, and a single vertex gets 0 without a division by zero.
  for (int32_t i = 0; i < count; ++i) t[static_cast<std::size_t>(i)] = count > 1 ? double(i) / (count - 1) : 0.0;
  if (count > 1) t.back() = 1.0;
}

void get_iges_curve_breakpoints(const iges_evaluation_context& ctx, int32_t n, std::vector<double>& list, double& lo,
                                double& hi) {
  list.clear();
  // Set before the look-up, so a missing curve answers an empty list with the range 0 to 1.
  lo = 0.0, hi = 1.0;
  const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
  if (!ctx.tables.has_entity(k)) return;
  const iges_block b = ctx.tables.entity_block(k);
  const int32_t type = ctx.tables.entity_type(k);
  if (type == iges_bspline_curve) {
    select_iges_curve_entity(ctx, n, k);
    const int32_t nc = b.int_word(28), order = b.int_word(29);
    const double v0 = b.double_at(32, 5 * nc + order + 1), v1 = b.double_at(32, 5 * nc + order + 2);
    list.push_back(b.double_at(32, 1));
    for (int32_t i = 2; i <= nc + order; ++i) {
      const double knot = b.double_at(32, i);
      // The first knot at or beyond V1 closes the list. Knots 0 0 0 1 2 2 2 with V1 = 2 give 0, 1,
      // 2; with V1 = 1.5 the list is the same and its last value lies past hi.
      if (knot >= v1) {
        list.push_back(knot);
        break;
      }
      if (knot > list.back()) list.push_back(knot);
    }
    lo = v0, hi = v1;
  } else if (type == iges_copious_data) {
    copious_vertex_parameters(ctx, n, list);
  }
}

int32_t copy_copious_points(const iges_evaluation_context& ctx, int32_t n, std::vector<float>& x,
                            std::vector<float>& y, std::vector<float>& z) {
  const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
  const iges_block b = ctx.tables.entity_block(k);
  const int32_t count = std::max(b.int_word(29), 0);
  x.resize(static_cast<std::size_t>(count)), y.resize(x.size()), z.resize(x.size());
  for (int32_t i = 1; i <= count; ++i) {
    // Point i takes doubles 3i - 2 to 3i, so point 2 starts with double 4 at word 36.
    x[static_cast<std::size_t>(i - 1)] = static_cast<float>(b.double_at(30, 3 * i - 2));
    y[static_cast<std::size_t>(i - 1)] = static_cast<float>(b.double_at(30, 3 * i - 1));
    z[static_cast<std::size_t>(i - 1)] = static_cast<float>(b.double_at(30, 3 * i));
  }
  return count;
}

int32_t size_nurbs_scratch_table(int32_t nurbs_surface_count) { return 4 * (nurbs_surface_count + 1) + 110; }

}  // namespace hf::geometry
