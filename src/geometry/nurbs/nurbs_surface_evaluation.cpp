// Rational B-spline surface points and derivatives (see the header). The
// basis is the normalised-integral recurrence followed by its conversion to
// the normalised B-splines; every index counts from 1.
#include "geometry/nurbs/nurbs_surface_evaluation.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

// Reads knot i counted from 1. An index below 1 gives the first knot and one past the end gives
// the last, so the recurrences may reach beyond either end of the list; an empty list reads as 0.
double knot_at(std::span<const double> knots, int32_t i) {
  if (knots.empty()) return 0.0;
  const std::size_t at = static_cast<std::size_t>(std::clamp<int64_t>(i, 1, static_cast<int64_t>(knots.size())) - 1);
  return knots[at];
}

// Besides the index ranges, this requires room for the whole net, nu nv weights followed by 3 nu
// nv coordinates. With a shorter net no entry counts as inside.
bool net_entry_inside(const nurbs_surface_data& s, int32_t i, int32_t j) {
  const std::size_t n = static_cast<std::size_t>(s.nu) * static_cast<std::size_t>(s.nv);
  return i >= 1 && i <= s.nu && j >= 1 && j <= s.nv && s.net.size() >= 4 * n;
}

// A basis row of order k (k values, k + 1 of room).
struct basis_row {
  // A row takes k + 1 values, so orders up to 63 fit here and need no allocation.
  std::array<double, 64> small{};
  std::vector<double> large;
  // The span returned points into this object, so the object must outlive it and stay where it is.
  // Another call hands out the same room again, so each row in use at the same time needs its own
  // basis_row.
  std::span<double> row(int32_t k) {
    const std::size_t n = static_cast<std::size_t>(std::max(k, 0) + 1);
    if (n <= small.size()) return {small.data(), n};
    large.assign(n, 0.0);
    return large;
  }
};

// Sum over the net entries of the span pair of row_a (order ka, in u) and
// row_b (order kb, in v) times q(i, j).
template <class Q>
double span_sum(const nurbs_surface_data& s, int32_t su, int32_t sv, std::span<const double> row_a, int32_t ka,
                std::span<const double> row_b, int32_t kb, Q q) {
  double sum = 0.0;
  for (int32_t jb = 1; jb <= kb; ++jb) {
    // The last basis value belongs to entry sv and the first to sv - kb + 1. With su = 5 and ka =
    // 2 the u entries are 4 and 5.
    const int32_t j = sv - kb + jb;
    for (int32_t ia = 1; ia <= ka; ++ia) {
      const int32_t i = su - ka + ia;
      if (!net_entry_inside(s, i, j)) continue;
      // q receives the net index counted from 1 with u fastest, so a callback reading a vector has
      // to subtract 1.
      sum += row_a[static_cast<std::size_t>(ia - 1)] * row_b[static_cast<std::size_t>(jb - 1)] * q((j - 1) * s.nu + i);
    }
  }
  return sum;
}

// The point of a span pair whose net entries all lie inside the net: the
// sums of evaluate_nurbs_point, term for term, without its index tests. A
// polynomial surface's weights count as 1, and 1 w = w, so they are left out.
template <bool Rational>
void inner_span_point(const nurbs_surface_data& s, int32_t su, int32_t sv, const double* nu_row, const double* nv_row,
                      std::array<double, 3>& p) {
  // The caller must have checked that ou <= su <= nu, that ov <= sv <= nv and that the net is
  // complete. The unsigned arithmetic below would wrap around for a smaller span.
  const std::size_t n = static_cast<std::size_t>(s.nu) * static_cast<std::size_t>(s.nv);
  const double* net = s.net.data();
  const double* pts = net + n;
  double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
  for (int32_t jb = 0; jb < s.ov; ++jb) {
    const double b = nv_row[jb];
    // Index from 0 of the first entry in this net row. With nu = 6, ou = 4, su = 5, ov = 4, sv = 4
    // and jb = 0 it is 0 * 6 + 1 = 1, and the inner loop then reads entries 1 to 4, which are
    // control points 2 to 5.
    const std::size_t first = static_cast<std::size_t>(sv - s.ov + jb) * static_cast<std::size_t>(s.nu) +
                              static_cast<std::size_t>(su - s.ou);
    for (int32_t ia = 0; ia < s.ou; ++ia) {
      const std::size_t e = first + static_cast<std::size_t>(ia);
      const double f = nu_row[ia] * b;
      if constexpr (Rational) {
        const double we = net[e];
        // The weight is multiplied with the coordinate before the basis factor, as in
        // evaluate_nurbs_point. Regrouping the product could change the rounding, and the two
        // routines would no longer agree exactly.
        x += f * (we * pts[3 * e]);
        y += f * (we * pts[3 * e + 1]);
        z += f * (we * pts[3 * e + 2]);
        w += f * we;
      } else {
        x += f * pts[3 * e];
        y += f * pts[3 * e + 1];
        z += f * pts[3 * e + 2];
      }
    }
  }
  p = {x, y, z};
  if constexpr (Rational) {
    // With a weight sum of 0 the weighted sums stay undivided, so no infinity or NaN arises from
    // the division.
    if (w != 0.0) {
      for (double& c : p) c /= w;
    }
  }
}

}  // namespace

// Bisection that never tests lo or hi themselves, so the caller vouches for both ends. For knots 0
// 0 0 1 2 2 2, lo = 1, hi = 5 and t = 1, m = 3 gives res = 3, then m = 4 gives res = 4, the
// result. Equality moves up, so a value on a repeated knot lands on the last of the run below hi.
int32_t knot_span_search(std::span<const double> knots, int32_t lo, int32_t hi, double t) {
  int32_t res = lo, h = hi;
  while (h - res > 1) {
    const int32_t m = (res + h) / 2;
    if (t >= knot_at(knots, m)) res = m;
    else h = m;
  }
  return res;
}

void bspline_basis(std::span<double> row, std::span<const double> knots, double t, int32_t s, int32_t k) {
  // An unusable order or a row that is too short leaves the row as it was, so callers start from
  // zeroed rows.
  if (k < 1 || row.size() < static_cast<std::size_t>(k + 1)) return;
  auto n = [&](int32_t i) -> double& { return row[static_cast<std::size_t>(i - 1)]; };
  // Order 1 needs its own case: the conversion at the end would give (t - knot(s)) / (knot(s + 1)
  // - knot(s)) instead of 1.
  if (k == 1) {
    n(1) = 1.0;
    n(2) = 0.0;
    return;
  }
  for (int32_t i = 1; i < k; ++i) n(i) = 0.0;
  const double first = knot_at(knots, s + 1) - knot_at(knots, s);
  // The recurrence starts from the integral-normalised function of order 1, which is 1 over the
  // interval length. On an empty interval it is 0 and the whole row comes out 0.
  n(k) = first != 0.0 ? 1.0 / first : 0.0;
  // This extra value stands for the function after span s, which is 0 there. It lets the steps
  // below read n(i + 1) at i = k without a special case.
  n(k + 1) = 0.0;
  for (int32_t r = 2; r <= k - 1; ++r) {
    // Each pass raises the order to r in place. i must ascend, because n(i + 1) has to hold the
    // value of order r - 1 when n(i) is formed.
    for (int32_t i = k - r + 1; i <= k; ++i) {
      const int32_t a = s + i - k;
      const double d = knot_at(knots, a + r) - knot_at(knots, a);
      const double w = d != 0.0 ? (t - knot_at(knots, a)) / d : 0.0;
      n(i) = w * n(i) + (1.0 - w) * n(i + 1);
    }
  }
  // The last order step and the conversion in one: the division by the knot difference cancels
  // against the factor that turns the values into functions summing to 1. For k = 2, knots 0 0 1
  // 1, s = 2 and t = 0.25 the row 0, 1, 0 becomes 0.75, 0.25.
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t a = s + i - k;
    n(i) = (t - knot_at(knots, a)) * n(i) + (knot_at(knots, a + k) - t) * n(i + 1);
  }
}

int32_t sample_span(std::span<const double> knots, int32_t n, double t, double t_end, int32_t lo) {
  // Both comparisons are exact. A rectangle that ends before knot(n + 1) goes through the search,
  // even at its end.
  if (t == t_end && t_end == knot_at(knots, n + 1)) return n;
  // The search cannot return more than n, so values beyond the last knot use the last span. Nor
  // can it go back below lo, so a caller passing the previous span must supply ascending values.
  return knot_span_search(knots, lo, n + 1, t);
}

double evaluate_nurbs_point(const nurbs_surface_data& s, int32_t su, int32_t sv, std::span<const double> nu_row,
                            std::span<const double> nv_row, std::array<double, 3>& p) {
  // One pass over the span's net entries fills the three coordinate sums and
  // the weight sum together; each sum adds its terms in the order of
  // span_sum (v outer, u inner), so the results are those of four span_sum
  // calls.
  const std::size_t n = static_cast<std::size_t>(s.nu) * static_cast<std::size_t>(s.nv);
  const bool rational = s.is_rational();
  double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
  // With an incomplete net the sums stay 0: the point is the origin, and the weight sum returned
  // is 0 for a rational surface.
  if (s.net.size() >= 4 * n) {
    const double* net = s.net.data();
    const double* pts = net + n;
    for (int32_t jb = 1; jb <= s.ov; ++jb) {
      const int32_t j = sv - s.ov + jb;
      // A span below the order reaches in front of the first net row; those entries are left out,
      // not clamped to the edge.
      if (j < 1 || j > s.nv) continue;
      const double b = nv_row[static_cast<std::size_t>(jb - 1)];
      for (int32_t ia = 1; ia <= s.ou; ++ia) {
        const int32_t i = su - s.ou + ia;
        if (i < 1 || i > s.nu) continue;
        const std::size_t e = static_cast<std::size_t>((j - 1) * s.nu + i - 1);
        const double f = nu_row[static_cast<std::size_t>(ia - 1)] * b;
        const double we = rational ? net[e] : 1.0;
        x += f * (we * pts[3 * e]);
        y += f * (we * pts[3 * e + 1]);
        z += f * (we * pts[3 * e + 2]);
        w += f * we;
      }
    }
  }
  p = {x, y, z};
  // The polynomial point is returned undivided, whatever the basis values add up to.
  if (!rational) return 1.0;
  if (w != 0.0) {
    for (double& c : p) c /= w;
  }
  return w;
}

void nurbs_derivative_control_points(std::span<const double> knots, std::span<const double> weights,
                                     std::span<const double> points, std::span<double> du_x, std::span<double> dv_x,
                                     std::span<double> du_y, std::span<double> dv_y, std::span<double> du_z,
                                     std::span<double> dv_z, std::span<double> du_w, std::span<double> dv_w, int32_t ku,
                                     int32_t kv, int32_t nu, int32_t nv, int32_t rational_flag) {
  if (nu < 1 || nv < 1) return;
  const std::size_t n = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
  const bool rational = rational_flag == 0;
  // When an array is too short nothing at all is written. The weight arrays are checked only for a
  // rational surface, since a polynomial one does not touch them.
  if (du_x.size() < n || dv_x.size() < n || du_y.size() < n || dv_y.size() < n || du_z.size() < n ||
      dv_z.size() < n || points.size() < 3 * n || (rational && (weights.size() < n || du_w.size() < n || dv_w.size() < n))) {
    return;
  }
  const auto w = [&](std::size_t e) { return rational ? weights[e] : 1.0; };
  // The v knots begin after the nu + ku u knots. If there are none, the empty span makes each v
  // knot read as 0, so the v differences all become 0.
  const std::span<const double> vk = knots.size() > static_cast<std::size_t>(nu + ku)
                                         ? knots.subspan(static_cast<std::size_t>(nu + ku))
                                         : std::span<const double>{};
  // One direction: entry e against its predecessor e - step over knot delta.
  const auto differences = [&](std::span<const double> kn, int32_t order, bool along_u, std::span<double> dx,
                               std::span<double> dy, std::span<double> dz, std::span<double> dw) {
    for (int32_t j = 1; j <= nv; ++j) {
      for (int32_t i = 1; i <= nu; ++i) {
        const std::size_t e = static_cast<std::size_t>((j - 1) * nu + i - 1);
        const int32_t index = along_u ? i : j;
        double delta = 0.0;
        // For order 3 and knots 0 0 0 1 2 2 2, index 2 gives knot(4) - knot(2) = 1 and a factor of
        // 2 / 1 = 2; index 3 gives knot(5) - knot(3) = 2 and a factor of 1.
        if (index >= 2) delta = knot_at(kn, index + order - 1) - knot_at(kn, index);
        if (index < 2 || delta == 0.0) {
          dx[e] = dy[e] = dz[e] = 0.0;
          if (rational) dw[e] = 0.0;
          continue;
        }
        // The neighbour in u is the entry just before; in v it lies a whole row of nu entries
        // back. As index is at least 2 here, the subtraction cannot wrap.
        const std::size_t q = along_u ? e - 1 : e - static_cast<std::size_t>(nu);
        const double f = static_cast<double>(order - 1) / delta;
        // The differences are taken of weight times coordinate, not of the plain points.
        // nurbs_point_and_derivatives applies the quotient rule to them afterwards.
        dx[e] = f * (w(e) * points[3 * e] - w(q) * points[3 * q]);
        dy[e] = f * (w(e) * points[3 * e + 1] - w(q) * points[3 * q + 1]);
        dz[e] = f * (w(e) * points[3 * e + 2] - w(q) * points[3 * q + 2]);
        if (rational) dw[e] = f * (w(e) - w(q));
      }
    }
  };
  differences(knots, ku, true, du_x, du_y, du_z, du_w);
  differences(vk, kv, false, dv_x, dv_y, dv_z, dv_w);
}

void build_nurbs_derivative_nets(const nurbs_surface_data& s, nurbs_derivative_nets& nets) {
  const std::size_t n = static_cast<std::size_t>(std::max(s.nu, 0)) * static_cast<std::size_t>(std::max(s.nv, 0));
  // Zeroing first gives all eight nets their full size even when the net is incomplete, and leaves
  // wu and wv at 0 for a polynomial surface.
  for (auto* a : {&nets.xu, &nets.xv, &nets.yu, &nets.yv, &nets.zu, &nets.zv, &nets.wu, &nets.wv}) a->assign(n, 0.0);
  if (s.net.size() < 4 * n) return;
  nurbs_derivative_control_points(s.knots, s.net.first(n), s.net.subspan(n, 3 * n), nets.xu, nets.xv, nets.yu,
                                  nets.yv, nets.zu, nets.zv, nets.wu, nets.wv, s.ou, s.ov, s.nu, s.nv, s.prop3);
}

void nurbs_point_and_derivatives(const nurbs_surface_data& s, const nurbs_derivative_nets& nets, double u, double v,
                                 std::array<double, 3>& p, std::array<double, 3>& su, std::array<double, 3>& sv) {
  const std::span<const double> vk = s.v_knots();
  // Both searches start from 1, so calls may come in any order of u and v.
  const int32_t spu = sample_span(s.knots, s.nu, u, s.u1, 1);
  const int32_t spv = sample_span(vk, s.nv, v, s.v1, 1);
  basis_row ru, ru1, rv, rv1;
  // A first derivative is a spline of one order less, hence the second row in each direction. At
  // order 1 that row has order 0, span_sum has no terms, and the derivative is 0.
  const std::span<double> nu_row = ru.row(s.ou), nu1_row = ru1.row(s.ou - 1);
  const std::span<double> nv_row = rv.row(s.ov), nv1_row = rv1.row(s.ov - 1);
  bspline_basis(nu_row, s.knots, u, spu, s.ou);
  bspline_basis(nu1_row, s.knots, u, spu, s.ou - 1);
  bspline_basis(nv_row, vk, v, spv, s.ov);
  bspline_basis(nv1_row, vk, v, spv, s.ov - 1);
  const double w = evaluate_nurbs_point(s, spu, spv, nu_row, nv_row, p);
  const std::size_t n = static_cast<std::size_t>(s.nu) * static_cast<std::size_t>(s.nv);
  // Without built nets the point is still valid and both derivatives are returned as 0. Only xu is
  // tested, so the nets must be filled together, as build_nurbs_derivative_nets does.
  if (nets.xu.size() < n) {
    su = sv = {0.0, 0.0, 0.0};
    return;
  }
  const auto partial = [&](bool along_u, const std::array<const std::vector<double>*, 4>& q, std::array<double, 3>& d) {
    const auto sum = [&](const std::vector<double>& net) {
      const auto at = [&](int32_t e) { return net[static_cast<std::size_t>(e - 1)]; };
      // Only the direction being differentiated uses the lower order; the other keeps its full
      // row.
      return along_u ? span_sum(s, spu, spv, nu1_row, s.ou - 1, nv_row, s.ov, at)
                     : span_sum(s, spu, spv, nu_row, s.ou, nv1_row, s.ov - 1, at);
    };
    for (std::size_t c = 0; c < 3; ++c) d[c] = sum(*q[c]);
    if (s.is_rational() && w != 0.0) {
      const double wd = sum(*q[3]);
      // Quotient rule with p already divided by w. A weighted derivative of 6, a weight derivative
      // of 1, p = 2 and w = 2 give (6 - 1 * 2) / 2 = 2.
      for (std::size_t c = 0; c < 3; ++c) d[c] = (d[c] - wd * p[c]) / w;
    }
  };
  partial(true, {&nets.xu, &nets.yu, &nets.zu, &nets.wu}, su);
  partial(false, {&nets.xv, &nets.yv, &nets.zv, &nets.wv}, sv);
}

void determine_offset_sign(const nurbs_surface_data& s, const nurbs_derivative_nets& nets, nurbs_offset& offset) {
  // A sign already set is kept, so it must be put back to 0 if the surface, the reference point or
  // the indicator changes.
  if (offset.sign != 0) return;
  std::array<double, 3> p{}, su{}, sv{};
  nurbs_point_and_derivatives(s, nets, offset.u_ref, offset.v_ref, p, su, sv);
  const double nx = su[1] * sv[2] - su[2] * sv[1];
  const double ny = su[2] * sv[0] - su[0] * sv[2];
  const double nz = su[0] * sv[1] - su[1] * sv[0];
  const double dot = nx * offset.indicator[0] + ny * offset.indicator[1] + nz * offset.indicator[2];
  // A dot product of 0, as from a vanishing normal, counts as +1, so the sign is never left at 0.
  offset.sign = dot < 0.0 ? -1 : 1;
}

void load_nurbs_object(const nurbs_surface_data& s, std::span<const double> u, std::span<const double> v,
                       std::span<double> x, std::span<double> y, std::span<double> z, const nurbs_derivative_nets* nets,
                       nurbs_offset* offset) {
  const std::size_t nu_s = u.size(), nv_s = v.size();
  // Empty lists or too little room in a coordinate array leave all three outputs untouched.
  if (nu_s == 0 || nv_s == 0 || x.size() < nu_s * nv_s || y.size() < nu_s * nv_s || z.size() < nu_s * nv_s) return;
  const auto store = [&](std::size_t j, std::size_t i, const std::array<double, 3>& p) {
    // v runs fastest: with 4 v values, u sample 2 and v sample 1, both counted from 0, go to 2 * 4
    // + 1 = 9.
    const std::size_t at = j * nv_s + i;
    x[at] = p[0];
    y[at] = p[1];
    z[at] = p[2];
  };
  // Both pointers are needed to move the points; with either one null the points of the base
  // surface are stored.
  if (offset != nullptr && nets != nullptr) {
    determine_offset_sign(s, *nets, *offset);
    for (std::size_t i = 0; i < nv_s; ++i) {
      for (std::size_t j = 0; j < nu_s; ++j) {
        std::array<double, 3> p{}, su{}, sv{};
        nurbs_point_and_derivatives(s, *nets, u[j], v[i], p, su, sv);
        const double nx = su[1] * sv[2] - su[2] * sv[1];
        const double ny = su[2] * sv[0] - su[0] * sv[2];
        const double nz = su[0] * sv[1] - su[1] * sv[0];
        const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (l > 0.0) {
          // The normal is not of unit length, so its length is divided out here. For N = (0, 0,
          // 4), distance 2 and sign -1, f is -0.5 and the point moves by -2 in z.
          const double f = offset->sign * offset->distance / l;
          p = {p[0] + f * nx, p[1] + f * ny, p[2] + f * nz};
        }
        store(j, i, p);
      }
    }
    return;
  }
  const std::span<const double> vk = s.v_knots();
  // Basis rows of one direction are computed once per sample, side by side;
  // the other direction's row once per outer step.
  const std::size_t ru = static_cast<std::size_t>(s.ou + 1), rv = static_cast<std::size_t>(s.ov + 1);
  std::array<double, 3> p{};
  // The two branches store the same points in the same places and differ only in which direction's
  // rows are kept. With one or two u values the u rows are kept and v is the outer loop.
  if (nu_s < 3) {
    std::vector<double> rows(ru * nu_s, 0.0);
    std::vector<int32_t> spans(nu_s, 0);
    int32_t lo = 1;
    for (std::size_t j = 0; j < nu_s; ++j) {
      spans[j] = sample_span(s.knots, s.nu, u[j], s.u1, lo);
      // The next search begins at this span, which is why the values must ascend; a smaller value
      // after a larger one would keep the larger one's span.
      lo = spans[j];
      bspline_basis(std::span<double>(rows).subspan(j * ru, ru), s.knots, u[j], spans[j], s.ou);
    }
    std::vector<double> vrow(rv, 0.0);
    int32_t lv = 1;
    for (std::size_t i = 0; i < nv_s; ++i) {
      const int32_t sv = sample_span(vk, s.nv, v[i], s.v1, lv);
      lv = sv;
      bspline_basis(vrow, vk, v[i], sv, s.ov);
      for (std::size_t j = 0; j < nu_s; ++j) {
        evaluate_nurbs_point(s, spans[j], sv, std::span<const double>(rows).subspan(j * ru, ru), vrow, p);
        store(j, i, p);
      }
    }
    return;
  }
  // From three u values on, the v rows are kept, each rv values long, and one u row is overwritten
  // at each outer step.
  std::vector<double> rows(rv * nv_s, 0.0);
  std::vector<int32_t> spans(nv_s, 0);
  int32_t lv = 1;
  for (std::size_t i = 0; i < nv_s; ++i) {
    spans[i] = sample_span(vk, s.nv, v[i], s.v1, lv);
    lv = spans[i];
    bspline_basis(std::span<double>(rows).subspan(i * rv, rv), vk, v[i], spans[i], s.ov);
  }
  std::vector<double> urow(ru, 0.0);
  int32_t lo = 1;
  for (std::size_t j = 0; j < nu_s; ++j) {
    const int32_t su = sample_span(s.knots, s.nu, u[j], s.u1, lo);
    lo = su;
    bspline_basis(urow, s.knots, u[j], su, s.ou);
    for (std::size_t i = 0; i < nv_s; ++i) {
      evaluate_nurbs_point(s, su, spans[i], urow, std::span<const double>(rows).subspan(i * rv, rv), p);
      store(j, i, p);
    }
  }
}

void load_nurbs_lines(const nurbs_surface_data& s, std::span<const double> lines, std::span<const double> across,
                      bool lines_at_u, std::span<std::array<double, 3>> out, nurbs_line_scratch& scratch) {
  const std::size_t count = across.size();
  // Nothing is written unless out can take all the lines.
  if (lines.empty() || count == 0 || out.size() < lines.size() * count) return;
  // A u value's span is searched in the whole knot list, a v value's in the
  // v knots, as load_nurbs_object does; the values across are searched in
  // turn from the span before, each line value from 1.
  const std::span<const double> vk = s.v_knots();
  const std::span<const double> line_knots = lines_at_u ? s.knots : vk, across_knots = lines_at_u ? vk : s.knots;
  const int32_t line_n = lines_at_u ? s.nu : s.nv, across_n = lines_at_u ? s.nv : s.nu;
  const int32_t line_order = lines_at_u ? s.ou : s.ov, across_order = lines_at_u ? s.ov : s.ou;
  const double line_end = lines_at_u ? s.u1 : s.v1, across_end = lines_at_u ? s.v1 : s.u1;
  const std::size_t room = static_cast<std::size_t>(across_order + 1);
  scratch.spans.resize(count);
  // Clearing matters because the scratch may hold rows from another surface, and bspline_basis can
  // leave a row unwritten.
  scratch.rows.assign(room * count, 0.0);
  int32_t lo = 1;
  for (std::size_t i = 0; i < count; ++i) {
    scratch.spans[i] = sample_span(across_knots, across_n, across[i], across_end, lo);
    lo = scratch.spans[i];
    bspline_basis(std::span<double>(scratch.rows).subspan(i * room, room), across_knots, across[i], scratch.spans[i],
                  across_order);
  }
  scratch.line.assign(static_cast<std::size_t>(line_order + 1), 0.0);
  const std::size_t n = static_cast<std::size_t>(s.nu) * static_cast<std::size_t>(s.nv);
  const bool whole_net = s.net.size() >= 4 * n;
  // A span passes when its entries span - order + 1 to span all lie in 1 to count_of. For order 4,
  // span 4 starts at entry 1 and passes, while span 3 would start at entry 0 and fails.
  const auto inside = [](int32_t span, int32_t order, int32_t count_of) { return span >= order && span <= count_of; };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Each line is searched from 1, so unlike the values across, the lines need not ascend.
    const int32_t line_span = sample_span(line_knots, line_n, lines[k], line_end, 1);
    bspline_basis(scratch.line, line_knots, lines[k], line_span, line_order);
    const bool line_inside = whole_net && inside(line_span, line_order, line_n);
    std::array<double, 3>* to = out.data() + k * count;
    for (std::size_t i = 0; i < count; ++i) {
      const int32_t across_span = scratch.spans[i];
      const double* across_row = scratch.rows.data() + i * room;
      // From here on the names mean u and v again, whichever direction the lines take.
      const int32_t su = lines_at_u ? line_span : across_span, sv = lines_at_u ? across_span : line_span;
      const double* nu_row = lines_at_u ? scratch.line.data() : across_row;
      const double* nv_row = lines_at_u ? across_row : scratch.line.data();
      // The checked routine handles spans that reach over the net's edge or a net that is too
      // short. The unchecked one may run only when both directions pass.
      if (!line_inside || !inside(across_span, across_order, across_n)) {
        evaluate_nurbs_point(s, su, sv, std::span<const double>(nu_row, static_cast<std::size_t>(s.ou + 1)),
                             std::span<const double>(nv_row, static_cast<std::size_t>(s.ov + 1)), to[i]);
      } else if (s.is_rational()) {
        // Fixing the rational case as a template argument keeps the test for it out of the sums
        // over the net.
        inner_span_point<true>(s, su, sv, nu_row, nv_row, to[i]);
      } else {
        inner_span_point<false>(s, su, sv, nu_row, nv_row, to[i]);
      }
    }
  }
}

}  // namespace hf::geometry
