// IGES curve points and tangents by entity type (see the header). The forms
// are those of the IGES curve entities; words are block words from 1.
#include "geometry/nurbs/iges_curve_evaluation.h"

#include <cmath>
#include <vector>

#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/nurbs_surface_evaluation.h"

namespace hf::geometry {
namespace {

// Word 42 is the start angle, 44 the sweep and 46 the radius. The tangent is taken by t, hence the
// factor of the sweep: radius 2 about the origin, from angle 0 through pi, gives (0, 2) and
// tangent (-2 pi, 0) at t = 0.5.
void arc_point(const iges_block& b, double t, std::array<double, 3>& p, std::array<double, 3>* d) {
  const double theta = b.double_word(42) + t * b.double_word(44), r = b.double_word(46);
  p = {b.double_word(30) + r * std::cos(theta), b.double_word(32) + r * std::sin(theta), b.double_word(28)};
  if (d) *d = {-b.double_word(44) * r * std::sin(theta), b.double_word(44) * r * std::cos(theta), 0.0};
}

// Maps t linearly to the curve's own parameter s and evaluates an ellipse (kind 1), a hyperbola (2
// and -2) or a parabola (3 and -3), the sign choosing which axis it opens along.
void conic_point(const iges_block& b, double t, std::array<double, 3>& p, std::array<double, 3>* d) {
  const int32_t kind = b.int_word(28);
  const double a_coef = b.double_word(30), c_coef = b.double_word(34), d_coef = b.double_word(36),
               e_coef = b.double_word(38);
  double s = b.double_word(52) + t * b.double_word(54), ds = b.double_word(54);
  const double c1 = b.double_word(56), c2 = b.double_word(58), c3 = b.double_word(60);
  p[2] = b.double_word(42);
  if (d) (*d)[2] = 0.0;
  // A negative c1 reverses the parameter for the open conics; ds turns with it so that the tangent
  // still points the way t runs.
  if ((kind == 2 || kind == -2 || kind == 3 || kind == -3) && c1 < 0) s = -s, ds = -ds;
  // Takes derivatives by s and multiplies them by ds, the chain rule that makes the tangent one by
  // t.
  const auto set = [&](double x, double y, double dx, double dy) {
    p[0] = x, p[1] = y;
    if (d) (*d)[0] = dx * ds, (*d)[1] = dy * ds;
  };
  switch (kind) {
    case 1: set(c1 * std::cos(s), c2 * std::sin(s), -c1 * std::sin(s), c2 * std::cos(s)); break;
    case 2: {
      const double c = std::cos(s);
      set(c2 / c, c3 * std::tan(s), c2 * std::sin(s) / (c * c), c3 / (c * c));
      break;
    }
    case -2: {
      const double c = std::cos(s);
      set(c2 * std::tan(s), c3 / c, c2 / (c * c), c3 * std::sin(s) / (c * c));
      break;
    }
    // Solves a x^2 + e y = 0 for y: with a = 1, e = -4 and s = 2 the point is (2, 1).
    case 3: set(s, -(a_coef / e_coef) * s * s, 1.0, -2.0 * (a_coef / e_coef) * s); break;
    case -3: set(-(c_coef / d_coef) * s * s, s, -2.0 * (c_coef / d_coef) * s, 1.0); break;
    default: break;  // a degenerate conic sets only z
  }
}

void copious_point(const iges_block& b, double t, std::array<double, 3>& p, std::array<double, 3>* d) {
  const int32_t n = b.int_word(29);
  const auto point = [&](int32_t i) -> std::array<double, 3> {
    return {b.double_at(30, 3 * i - 2), b.double_at(30, 3 * i - 1), b.double_at(30, 3 * i)};
  };
  // An empty list leaves both p and the tangent as the caller passed them.
  if (n < 1) return;
  if (d) *d = {0.0, 0.0, 0.0};
  // At or beyond either end the point is held at the end point and the tangent stays zero.
  if (t <= 0 || n == 1) {
    p = point(1);
    return;
  }
  if (t >= 1) {
    p = point(n);
    return;
  }
  // Equal steps of t per segment, whatever their lengths: n = 5 and t = 0.6 give sigma 2.4, so the
  // point lies 0.4 of the way from point 3 to point 4. As t is below 1 here, point i + 2 is still
  // in the list.
  const double sigma = (n - 1) * t;
  const int32_t i = static_cast<int32_t>(sigma);
  const double f = sigma - i;
  const std::array<double, 3> a = point(i + 1), c = point(i + 2);
  for (std::size_t k = 0; k < 3; ++k) {
    p[k] = (1 - f) * a[k] + f * c[k];
    if (d) (*d)[k] = (n - 1) * (c[k] - a[k]);
  }
}

void line_point(const iges_block& b, double t, std::array<double, 3>& p, std::array<double, 3>* d) {
  for (int32_t k = 0; k < 3; ++k) {
    const double a = b.double_at(28, k + 1), c = b.double_at(28, k + 4);
    // t is not clamped, so values outside 0 to 1 continue the line past its ends.
    p[static_cast<std::size_t>(k)] = a + t * (c - a);
    if (d) (*d)[static_cast<std::size_t>(k)] = c - a;
  }
}

void parametric_spline_point(const iges_block& b, double t, std::array<double, 3>& p, std::array<double, 3>* d) {
  const int32_t n = b.int_word(28);
  if (n < 1) return;
  std::vector<double> breaks(static_cast<std::size_t>(n + 1));
  for (int32_t i = 1; i <= n + 1; ++i) breaks[static_cast<std::size_t>(i - 1)] = b.double_at(30, i);
  const double delta = breaks[static_cast<std::size_t>(n)] - breaks[0];
  // The n + 1 breaks come first, then 12 coefficients a segment, four for each axis. With n = 2,
  // the first coefficient of segment 2 is value 16.
  const auto coef = [&](int32_t seg, int32_t c) { return b.double_at(30, n + 1 + 12 * (seg - 1) + c); };
  int32_t seg = n;
  double sigma;
  // At the end a tangent request reads the stored end point and derivative that follow the last
  // segment's coefficients; a point alone is evaluated on the last segment at its full width.
  if (t == 1.0) {
    sigma = breaks[static_cast<std::size_t>(n)] - breaks[static_cast<std::size_t>(n - 1)];
    if (d) {  // the terminal values
      for (int32_t k = 0; k < 3; ++k) {
        p[static_cast<std::size_t>(k)] = b.double_at(30, n + 1 + 12 * n + 4 * k + 1);
        (*d)[static_cast<std::size_t>(k)] = delta * b.double_at(30, n + 1 + 12 * n + 4 * k + 2);
      }
      return;
    }
  } else {
    const double tt = breaks[0] + t * delta;
    seg = knot_span_search(breaks, 1, n + 1, tt);
    sigma = tt - breaks[static_cast<std::size_t>(seg - 1)];
  }
  for (int32_t k = 0; k < 3; ++k) {
    const double a = coef(seg, 4 * k + 1), bb = coef(seg, 4 * k + 2), c = coef(seg, 4 * k + 3),
                 dd = coef(seg, 4 * k + 4);
    // Horner's form of the cubic in the distance from the segment's start; delta in the tangent
    // turns a derivative by the break parameter into one by t.
    p[static_cast<std::size_t>(k)] = ((dd * sigma + c) * sigma + bb) * sigma + a;
    if (d) (*d)[static_cast<std::size_t>(k)] = delta * (bb + 2 * c * sigma + 3 * dd * sigma * sigma);
  }
}

void bspline_curve_point(const iges_block& b, double t, std::array<double, 3>& p, std::array<double, 3>* d) {
  const int32_t nc = b.int_word(28), k = b.int_word(29);
  const bool rational = b.int_word(30) == 0;
  // Counts that cannot form a curve leave p and d unchanged, while native_curve_point still
  // returns true for the type.
  if (nc < 1 || k < 1 || k > nc) return;
  std::vector<double> knots(static_cast<std::size_t>(nc + k));
  for (int32_t i = 1; i <= nc + k; ++i) knots[static_cast<std::size_t>(i - 1)] = b.double_at(32, i);
  const auto weight = [&](int32_t i) { return rational ? b.double_at(32, nc + k + i) : 1.0; };
  // Values from word 32 run as knots, weights, points, then the parameter range. With nc = 4 and k
  // = 4, the knots are values 1 to 8, the weights 9 to 12, the points 13 to 24 and v0 and v1 25
  // and 26.
  const auto coord = [&](int32_t i, int32_t c) { return b.double_at(32, 2 * nc + k + 3 * (i - 1) + c + 1); };
  const double v0 = b.double_at(32, 5 * nc + k + 1), v1 = b.double_at(32, 5 * nc + k + 2);
  const double tt = v0 + t * (v1 - v0);
  const int32_t span = sample_span(knots, nc, tt, v1, 1);
  std::vector<double> row(static_cast<std::size_t>(k + 1), 0.0);
  bspline_basis(row, knots, tt, span, k);
  double w = 0;
  std::array<double, 3> a{};
  for (int32_t i = 1; i <= k; ++i) {
    // Basis value i belongs to control point span - k + i; those outside 1 to nc are skipped.
    const int32_t e = span - k + i;
    if (e < 1 || e > nc) continue;
    const double f = row[static_cast<std::size_t>(i - 1)] * weight(e);
    for (int32_t c = 0; c < 3; ++c) a[static_cast<std::size_t>(c)] += f * coord(e, c);
    w += f;
  }
  if (rational && w != 0.0) {
    for (double& c : a) c /= w;
  }
  p = a;
  if (!d) return;
  // Derivative control points in a work area of this call.
  std::array<double, 3> ad{};
  double wd = 0;
  // The derivative sums differences of neighbouring weighted control points over the basis of
  // order k - 1. Order 1 is piecewise constant, so its tangent stays zero.
  if (k >= 2) {
    std::vector<double> row1(static_cast<std::size_t>(k), 0.0);
    bspline_basis(row1, knots, tt, span, k - 1);
    for (int32_t i = 1; i <= k - 1; ++i) {
      const int32_t e = span - (k - 1) + i;
      if (e < 2 || e > nc) continue;
      const double delta = knots[static_cast<std::size_t>(e + k - 2)] - knots[static_cast<std::size_t>(e - 1)];
      // Repeated knots give an empty interval; its term is dropped rather than divided by zero.
      if (delta == 0.0) continue;
      const double f = row1[static_cast<std::size_t>(i - 1)] * (k - 1) / delta;
      for (int32_t c = 0; c < 3; ++c) {
        ad[static_cast<std::size_t>(c)] += f * (weight(e) * coord(e, c) - weight(e - 1) * coord(e - 1, c));
      }
      wd += f * (weight(e) - weight(e - 1));
    }
  }
  for (std::size_t c = 0; c < 3; ++c) {
    // Quotient rule for a rational curve: p is already divided by w, so the derivative is (ad - wd
    // p) / w.
    const double dc = rational && w != 0.0 ? (ad[c] - wd * p[c]) / w : ad[c];
    (*d)[c] = (v1 - v0) * dc;
  }
}

// The curve of block b (a selected curve or a composite's member), transformed.
bool curve_of_entity(const iges_evaluation_context& ctx, const iges_block& b, int32_t type, int32_t n, double t,
                     std::array<double, 3>& p, std::array<double, 3>* d, int32_t depth) {
  if (type == iges_composite_curve) {
    composite_member_choice choice;
    // Only one level of nesting is followed: a composite inside a composite is reported as a
    // missing object.
    if (depth > 0) {
      report_missing_object(ctx, n, "IGES curve (overwritten data?)");
      return false;
    }
    if (!choose_composite_member(b, t, choice)) return false;  // points only: nothing to evaluate
    const int32_t m = b.int_word(28 + choice.member);
    const iges_block mb = ctx.tables.entity_block(m);
    // The recursive call applies the member's own transform, and the composite's is applied after
    // it below. n is passed on only for the error report.
    if (!curve_of_entity(ctx, mb, ctx.tables.entity_type(m), n, choice.t, p, d, depth + 1)) return false;
    if (d) {
      // The member's tangent is by its own parameter; scale is how fast that parameter runs with
      // the composite's t.
      for (double& c : *d) c *= choice.scale;
    }
  } else if (!native_curve_point(b, type, t, p, d)) {
    report_missing_object(ctx, n, "IGES curve (overwritten data?)");
    return false;
  }
  const iges_transform m = b.transform();
  apply_transform(m, p[0], p[1], p[2]);
  // The tangent is a direction, so it is only rotated, without the shift the point gets.
  if (d) rotate_vector(m, (*d)[0], (*d)[1], (*d)[2]);
  return true;
}

bool evaluate(const iges_evaluation_context& ctx, int32_t n, double t, std::array<double, 3>& p,
              std::array<double, 3>* d) {
  iges_selection_state& s = *ctx.selection;
  // A positive n is looked up and selected; zero or a negative n skips this and evaluates the
  // curve already selected, so some earlier call must have made a selection.
  if (n > 0) {
    const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
    if (!ctx.tables.has_entity(k)) {
      report_missing_object(ctx, n, "IGES curve (overwritten data?)");
      return false;
    }
    select_iges_curve_entity(ctx, n, k);
  }
  const iges_block b = ctx.tables.block_at(s.curve.position);
  return curve_of_entity(ctx, b, s.curve.type, n > 0 ? n : -n, t, p, d, 0);
}

}  // namespace

bool native_curve_point(const iges_block& b, int32_t type, double t, std::array<double, 3>& p,
                        std::array<double, 3>* d) {
  switch (type) {
    case iges_circular_arc: arc_point(b, t, p, d); return true;
    case iges_conic_arc: conic_point(b, t, p, d); return true;
    case iges_copious_data: copious_point(b, t, p, d); return true;
    case iges_line: line_point(b, t, p, d); return true;
    case iges_parametric_spline_curve: parametric_spline_point(b, t, p, d); return true;
    case iges_bspline_curve: bspline_curve_point(b, t, p, d); return true;
    default: return false;
  }
}

bool choose_composite_member(const iges_block& c, double t, composite_member_choice& choice) {
  const int32_t n = c.int_word(28);
  // The member numbers fill words from 29 and the lengths start at the next even word: 32 for both
  // n = 2 and n = 3.
  const int32_t at = 30 + 2 * (n / 2);
  double total = 0;
  for (int32_t i = 1; i <= n; ++i) total += std::max(0.0, c.double_at(at, i));
  // False for an empty composite or one without a positive length; it also keeps the divisions
  // below away from zero.
  if (!(total > 0.0)) return false;
  double s = t * total;
  int32_t last = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double w = c.double_at(at, i);
    if (!(w > 0.0)) continue;  // a point member is never evaluated
    last = i;
    // Walks the members, using up their lengths. Lengths 1 and 3 with t = 0.5 give s = 2, so
    // member 2 is chosen at 1/3 with scale 4/3. A t exactly on a joint stays with the earlier
    // member, at its end.
    if (s > w) {
      s -= w;
      continue;
    }
    choice = {i, s / w, total / w};
    return true;
  }
  // Reached when t is over 1 or rounding leaves a remainder; the end of the last member with a
  // positive length is used. The positive total ensures there is one.
  const double w = c.double_at(at, last);
  choice = {last, 1.0, total / w};
  return true;
}

bool evaluate_iges_curve(const iges_evaluation_context& ctx, int32_t n, double t, std::array<double, 3>& p) {
  return evaluate(ctx, n, t, p, nullptr);
}

bool evaluate_iges_curve_tangent(const iges_evaluation_context& ctx, int32_t n, double t, std::array<double, 3>& p,
                                 std::array<double, 3>& d) {
  // Cleared first, so that a curve type that returns without writing a tangent gives zero instead
  // of the caller's old values.
  d = {0.0, 0.0, 0.0};
  return evaluate(ctx, n, t, p, &d);
}

}  // namespace hf::geometry
