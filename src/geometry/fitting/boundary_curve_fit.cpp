// Boundary-curve fit: the least-squares fit of one clamped curve with fixed
// ends (free directions set by the smallest integral of |C'|^2), the error
// of an opposite pair with its refinement location, and the refinement loop
// that inserts mirrored knots into the pairs until both are within the
// tolerance.
#include "geometry/fitting/boundary_curve_fit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/bspline_polyline_numerics.h"
#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/fit_sizes.h"

namespace hf::geometry {

namespace boundary_curve_detail {

// Relative to the largest singular value. The least-squares solve and the choice of free
// directions are given the same ratio, so that a direction the data hardly determine is left to
// the smoothing.
constexpr float relative_singular_threshold = 0.00025f;
// Mirroring a knot as 1 - t rounds, so cuts closer than this count as one; otherwise slivers of
// intervals would appear between a knot and its mirrored partner.
constexpr float same_knot_distance = 1.0e-7f;

// The integer word carries the bit pattern of the float; a numeric conversion here would destroy
// the value.
float curve_word_real(std::span<const int32_t> w, int64_t i) { return std::bit_cast<float>(w[static_cast<size_t>(i)]); }
void set_curve_word_real(std::span<int32_t> w, int64_t i, float v) {
  w[static_cast<size_t>(i)] = std::bit_cast<int32_t>(v);
}

// The curve point at t (x y z).
std::array<float, 3> curve_point(std::span<const float> knots, std::span<const float> control, float t,
                                 std::vector<float>& row) {
  // The degree is not passed in: it follows further down from the knot and point counts. The row
  // is the caller's buffer, reused from one call to the next.
  const auto m = static_cast<int32_t>(control.size() / 3);
  row.assign(static_cast<size_t>(m), 0.0f);
  const int32_t s = bspline_basis_row(knots, {}, m, t, 1, row);
  std::array<float, 3> p{};
  // Without a valid span the origin is returned.
  if (s < 1) return p;
  const int32_t k = static_cast<int32_t>(knots.size()) - m - 1;
  // At most k + 1 basis functions are nonzero at t, those numbered s - k to s, so the sum stops
  // there.
  for (int32_t i = std::max(1, s - k); i <= s; ++i)
    for (int a = 0; a < 3; ++a)
      p[static_cast<size_t>(a)] += row[static_cast<size_t>(i - 1)] * control[static_cast<size_t>(3 * (i - 1) + a)];
  return p;
}

// The free directions of the inner points (the columns of V whose singular
// values lie at or below the threshold) fixed by the smallest integral of
// |C'|^2 over the curve; the result is added to control along them.
bool smooth_free_directions(std::span<const float> knots, int32_t k, std::vector<float>& control,
                            const std::vector<float>& v, const std::vector<float>& w, int32_t mi, float wmax) {
  std::vector<int32_t> free;
  // The negated comparison also takes every direction as free when wmax is 0, and takes a NaN
  // singular value as free.
  for (int32_t j = 0; j < mi; ++j)
    if (!(w[static_cast<size_t>(j)] > relative_singular_threshold * wmax)) free.push_back(j);
  if (free.empty()) return true;
  // The mi unknowns are the inner points; the two fixed ends make up the rest.
  const auto m = mi + 2;
  const auto f = static_cast<int32_t>(free.size());
  // Derivative basis: degree k - 1 over the knots without their first and
  // last, m - 1 functions; C'(t) = sum_l d_l(t) P_l with
  // d_l = k (N_{l-1}/D_{l-1} - N_l/D_l), D_l = t(l+k+1) - t(l+1).
  const std::span<const float> inner_knots = knots.subspan(1, knots.size() - 2);
  auto knot = [&](int32_t i) { return knots[static_cast<size_t>(i - 1)]; };
  // C' has degree k - 1, so its square has degree 2k - 2 on a span, which a k-point Gauss rule
  // integrates exactly up to rounding.
  std::vector<float> nodes(static_cast<size_t>(k)), weights(static_cast<size_t>(k));
  gauss_legendre_rule(0.0f, 1.0f, nodes, weights, k);
  // Normal equations of the smoothing: an f x f matrix and a right side with x, y, z for each free
  // direction.
  std::vector<float> h(static_cast<size_t>(f) * f, 0.0f), rhs(3 * static_cast<size_t>(f), 0.0f);
  std::vector<float> row(static_cast<size_t>(m - 1)), d(static_cast<size_t>(m)), e(static_cast<size_t>(f));
  const auto nk = static_cast<int32_t>(knots.size());
  // Covers the spans between the clamped ends. For k = 3 and 8 knots this is the single span from
  // knot 4 to knot 5.
  for (int32_t span = k + 1; span <= nk - k - 1; ++span) {
    const float a = knot(span), b = knot(span + 1);
    // A repeated knot makes a span of length zero, which adds nothing to the integral.
    if (!(b > a)) continue;
    for (int32_t g = 0; g < k; ++g) {
      const float x = a + (b - a) * nodes[static_cast<size_t>(g)];
      const float wt = (b - a) * weights[static_cast<size_t>(g)];
      std::fill(row.begin(), row.end(), 0.0f);
      bspline_basis_row(inner_knots, {}, m - 1, x, 1, row);
      std::fill(d.begin(), d.end(), 0.0f);
      for (int32_t l = 1; l <= m - 1; ++l) {
        const float dl = knot(l + k + 1) - knot(l + 1);
        // Coinciding knots make D_l zero; the matching lower-degree function vanishes, so its term
        // is dropped instead of divided by zero.
        if (!(dl > 0)) continue;
        const float c = static_cast<float>(k) * row[static_cast<size_t>(l - 1)] / dl;
        d[static_cast<size_t>(l)] += c;      // P_{l+1}
        d[static_cast<size_t>(l - 1)] -= c;  // P_l
      }
      // The current derivative and its part along each free direction.
      std::array<float, 3> c0{};
      // c0 includes the fixed end points, since they shape the derivative too. The free directions
      // below start at d[i + 1] because inner unknown i is control point i + 1 counted from 0.
      for (int32_t l = 0; l < m; ++l)
        for (int q = 0; q < 3; ++q)
          c0[static_cast<size_t>(q)] += d[static_cast<size_t>(l)] * control[static_cast<size_t>(3 * l + q)];
      for (int32_t p = 0; p < f; ++p) {
        float s = 0;
        for (int32_t i = 0; i < mi; ++i)
          s += d[static_cast<size_t>(i + 1)] * v[static_cast<size_t>(free[static_cast<size_t>(p)]) * mi + i];
        e[static_cast<size_t>(p)] = s;
      }
      for (int32_t p = 0; p < f; ++p) {
        for (int32_t q = 0; q < f; ++q)
          h[static_cast<size_t>(q) * f + p] += wt * e[static_cast<size_t>(p)] * e[static_cast<size_t>(q)];
        // Minimizing the integral of |c0 + sum y_p e_p|^2 gives H y = -integral of e c0, hence the
        // minus sign.
        for (int c = 0; c < 3; ++c)
          rhs[3 * static_cast<size_t>(p) + c] -= wt * e[static_cast<size_t>(p)] * c0[static_cast<size_t>(c)];
      }
    }
  }
  std::vector<float> hw(static_cast<size_t>(f)), hv(static_cast<size_t>(f) * f);
  if (singular_value_decomposition(h, f, f, f, hw, hv, f) != svd_status::converged) return false;
  std::vector<float> y(3 * static_cast<size_t>(f), 0.0f);
  solve_by_singular_values(h, f, f, f, f, hw, hv, relative_singular_threshold, rhs, y);
  // Only inner points move, so the ends stay on the chain's ends. The singular values along these
  // directions are tiny, so the least-squares residual hardly changes.
  for (int32_t p = 0; p < f; ++p)
    for (int32_t i = 0; i < mi; ++i) {
      const float vi = v[static_cast<size_t>(free[static_cast<size_t>(p)]) * mi + i];
      for (int c = 0; c < 3; ++c) control[3 * static_cast<size_t>(i + 1) + c] += vi * y[3 * static_cast<size_t>(p) + c];
    }
  return true;
}

// One chain of the fit input: its points and parameters (first 0, last 1).
struct fit_chain {
  std::vector<float> points;
  std::vector<float> t;
};

// b counts from 1. The chain must have at least one point, since the ends are set through front
// and back.
fit_chain read_chain(const fit_input& in, int b) {
  fit_chain c;
  const int64_t first = in.chain_first(b);
  const int32_t cb = in.chain_count(b);
  for (int64_t i = 0; i < cb; ++i) {
    for (int a = 0; a < 3; ++a) c.points.push_back(in.loop_coordinate(first + i, a));
    c.t.push_back(in.parameter(first + i));
  }
  // The ends are set exactly, whatever parameters the input holds there, so that they coincide
  // with the end knots 0 and 1.
  c.t.front() = 0.0f;
  c.t.back() = 1.0f;
  return c;
}

// Whether u can be inserted into the knots and keep the interior knots of
// multiplicity k at most (beyond that the curve would break apart).
bool knot_fits(const std::vector<float>& knots, int32_t k, float u) {
  // Strictly inside the range, because the clamped ends already carry k + 1 equal knots. A NaN
  // fails as well.
  if (!(u > knots.front() && u < knots.back())) return false;
  // Compares exactly, without the tolerance used for cuts. For k = 3 a knot present twice may be
  // inserted once more, but not after that.
  const auto same = std::count(knots.begin(), knots.end(), u);
  return same < k;
}

}  // namespace boundary_curve_detail

// The four counts fill words 0 to 3. b = 5 is allowed and gives the end of the last knot vector:
// with 8 knots a curve, knot_start(3) is 20 and knot_start(5) is 36.
int64_t boundary_curve_record::knot_start(int b) const {
  int64_t s = 4;
  for (int c = 1; c < b; ++c) s += knot_count(c);
  return s;
}

int64_t boundary_curve_record::control_start() const { return knot_start(5); }

// Each earlier curve advances the loop by m - 1 points, as its last point is the first of the next
// curve. For k = 3 and 8 knots a curve, curve 2 starts at point 3.
int64_t boundary_curve_record::curve_first_point(int b, int32_t k) const {
  int64_t first = 0;
  for (int c = 1; c < b; ++c) first += knot_count(c) - k - 2;
  return first;
}

int64_t boundary_curve_record::used_words(int32_t k) const {
  // The three corners between curves 1-2, 2-3 and 3-4 are stored once but counted twice in the
  // sum. For k = 3 and 8 knots a curve that leaves 16 - 3 = 13 points and 36 + 39 = 75 words.
  int64_t points = -3;
  for (int c = 1; c <= 4; ++c) points += knot_count(c) - k - 1;
  return control_start() + 3 * points;
}

std::vector<float> boundary_curve_record::knots(int b) const {
  std::vector<float> t(static_cast<size_t>(knot_count(b)));
  const int64_t s = knot_start(b);
  for (size_t i = 0; i < t.size(); ++i)
    t[i] = boundary_curve_detail::curve_word_real(words, s + static_cast<int64_t>(i));
  return t;
}

// Reads all m points, so the last three values are also the first three of the next curve's
// polygon, except for curve 4.
std::vector<float> boundary_curve_record::control_polygon(int b, int32_t k) const {
  const int64_t m = knot_count(b) - k - 1;
  std::vector<float> p(static_cast<size_t>(3 * m));
  const int64_t s = control_start() + 3 * curve_first_point(b, k);
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = boundary_curve_detail::curve_word_real(words, s + static_cast<int64_t>(i));
  return p;
}

void place_chord_polygon(std::span<const float> knots, int32_t k, std::span<const float> chain,
                         std::vector<float>& control) {
  const auto M = static_cast<int32_t>(knots.size());
  const int32_t m = M - k - 1;
  control.assign(3 * static_cast<size_t>(std::max(m, 0)), 0.0f);
  // The control is already sized and zeroed here, so a chain without a full point gives points at
  // the origin.
  if (m < 1 || chain.size() < 3) return;
  auto t = [&](int32_t i) { return knots[static_cast<size_t>(i - 1)]; };
  const size_t last = chain.size() - 3;
  float total = 0;
  // Differences of neighbouring Greville abscissae, without the common factor 1 / k, which cancels
  // in sum / total. Knots 0 0 0 0 0.5 1 1 1 1 with k = 3 give differences 0.5, 1, 1, 0.5, so the
  // inner points sit at 1/6, 1/2 and 5/6 of the chord.
  for (int32_t i = 1; i <= m - 1; ++i) total += t(i + k + 1) - t(i + 1);
  float sum = 0;
  for (int a = 0; a < 3; ++a) {
    control[static_cast<size_t>(a)] = chain[static_cast<size_t>(a)];
    control[3 * static_cast<size_t>(m - 1) + a] = chain[last + a];
  }
  for (int32_t i = 1; i <= m - 2; ++i) {
    sum += t(i + k + 1) - t(i + 1);
    const float r = total > 0 ? sum / total : 0.0f;
    for (int a = 0; a < 3; ++a)
      control[3 * static_cast<size_t>(i) + a] = (1 - r) * chain[static_cast<size_t>(a)] + r * chain[last + a];
  }
}

bool fit_curve_least_squares(std::span<const float> t, std::span<const float> chain, std::span<const float> knots,
                             int32_t k, std::vector<float>& control) {
  // All work goes into start, so control keeps its old value on every failing return.
  std::vector<float> start;
  place_chord_polygon(knots, k, chain, start);
  const auto m = static_cast<int32_t>(start.size() / 3);
  const int32_t mi = m - 2;
  // With only the two end points there is nothing to solve, and the chord polygon is the result.
  if (mi < 1) {
    control = std::move(start);
    return true;
  }
  const size_t n = static_cast<size_t>(mi);
  std::vector<float> a(n * n, 0.0f), g(3 * n, 0.0f), row(static_cast<size_t>(m));
  // The unknowns are corrections to the chord polygon. Subtracting that polygon's curve from each
  // chain point moves the fixed ends to the right side, so only inner basis functions enter the
  // matrix.
  for (size_t j = 0; j < t.size(); ++j) {
    std::fill(row.begin(), row.end(), 0.0f);
    bspline_basis_row(knots, {}, m, t[j], 1, row);
    std::array<float, 3> r{};
    for (int q = 0; q < 3; ++q) {
      float s = chain[3 * j + static_cast<size_t>(q)];
      for (int32_t i = 0; i < m; ++i) s -= row[static_cast<size_t>(i)] * start[3 * static_cast<size_t>(i) + q];
      r[static_cast<size_t>(q)] = s;
    }
    for (size_t i = 0; i < n; ++i) {
      const float bi = row[i + 1];
      // A point affects only the few rows whose basis function is nonzero at its parameter.
      if (bi == 0.0f) continue;
      for (size_t l = 0; l < n; ++l) a[l * n + i] += bi * row[l + 1];
      for (size_t q = 0; q < 3; ++q) g[3 * i + q] += bi * r[q];
    }
  }
  std::vector<float> w(n), v(n * n);
  // The normal matrix is singular when the chain has fewer points than there are inner control
  // points, which is why singular values are used instead of a direct solve.
  if (singular_value_decomposition(a, mi, mi, mi, w, v, mi) != svd_status::converged) return false;
  float wmax = 0;
  for (float x : w) wmax = std::max(wmax, x);
  std::vector<float> x(3 * n, 0.0f);
  solve_by_singular_values(a, mi, mi, mi, mi, w, v, boundary_curve_detail::relative_singular_threshold, g, x);
  for (size_t i = 0; i < n; ++i)
    for (size_t q = 0; q < 3; ++q) start[3 * (i + 1) + q] += x[3 * i + q];
  // Must follow the correction above, because the smoothing measures the derivative of the curve
  // as it stands in start.
  if (!boundary_curve_detail::smooth_free_directions(knots, k, start, v, w, mi, wmax)) return false;
  control = std::move(start);
  return true;
}

pair_error pair_fit_error(const chain_curve& a, const chain_curve& b, int32_t /*k*/) {
  pair_error result;
  // Cuts at the distinct knots of a and the mirrored knots of b.
  std::vector<float> cuts;
  for (float t : a.knots) cuts.push_back(t);
  for (float t : b.knots) cuts.push_back(1.0f - t);
  std::sort(cuts.begin(), cuts.end());
  std::vector<float> distinct;
  for (float t : cuts)
    if (t >= 0.0f && t <= 1.0f &&
        (distinct.empty() || t - distinct.back() >= boundary_curve_detail::same_knot_distance))
      distinct.push_back(t);
  // Adds the range ends if the knots did not supply them, so the intervals cover all of 0 to 1.
  if (distinct.empty() || distinct.front() > 0.0f) distinct.insert(distinct.begin(), 0.0f);
  if (distinct.back() < 1.0f) distinct.push_back(1.0f);

  // Squared errors of the inner points, at their parameters in a's frame.
  struct inner_point {
    float t, e2;
    bool of_a;
  };
  std::vector<inner_point> pts;
  std::vector<float> row;
  auto add = [&](const chain_curve& c, bool of_a) {
    const size_t cb = c.t.size();
    // The end points are left out: the curve is fixed to them and no knot could improve them. A
    // chain of two points adds nothing.
    for (size_t j = 1; j + 1 < cb; ++j) {
      const auto p = boundary_curve_detail::curve_point(c.knots, c.control, c.t[j], row);
      float e2 = 0;
      for (size_t q = 0; q < 3; ++q) e2 += (c.chain[3 * j + q] - p[q]) * (c.chain[3 * j + q] - p[q]);
      // Points of b are mirrored into the frame of a, so both sides can be sorted and cut
      // together.
      pts.push_back({of_a ? c.t[j] : 1.0f - c.t[j], e2, of_a});
    }
  };
  add(a, true);
  add(b, false);
  std::sort(pts.begin(), pts.end(), [](const inner_point& p, const inner_point& q) { return p.t < q.t; });

  double total = 0, worst = -1, worst_et = 0;
  int32_t worst_side = 0;
  bool any = false;
  size_t from = 0;
  for (size_t c = 0; c + 1 < distinct.size(); ++c) {
    const float lo = distinct[c], hi = distinct[c + 1];
    while (from < pts.size() && pts[from].t < lo) ++from;
    double e2 = 0, e2t = 0;
    int32_t na = 0, nb = 0;
    for (size_t j = from; j < pts.size() && pts[j].t <= hi; ++j) {
      e2 += pts[j].e2;
      e2t += double{pts[j].e2} * pts[j].t;
      (pts[j].of_a ? na : nb) += 1;
    }
    // Added before the test below, so intervals with too few points to be refined still count in
    // the error.
    total += e2;
    // An interval qualifies only if one curve has at least two inner points in it, and only such a
    // curve is marked for a knot. This keeps knots out of places the data cannot support.
    if (na < 2 && nb < 2) continue;
    if (!any || e2 > worst) {
      any = true;
      worst = e2;
      worst_et = e2t;
      worst_side = (na >= 2 ? 1 : 0) + (nb >= 2 ? 2 : 0);
    }
  }
  // With no qualifying interval the defaults stand: error 0 and side 0, which fit_boundary_curves
  // reads as nothing left to refine.
  if (!any || pts.empty()) return result;
  result.error = static_cast<float>(std::sqrt(total / static_cast<double>(pts.size())));
  // The mean parameter weighted by squared error, which pulls the knot toward the worst points:
  // squared errors 1 at 0.2 and 3 at 0.4 give 1.4 / 4 = 0.35. Without any error the middle avoids
  // a division by zero.
  result.tau = worst > 0 ? static_cast<float>(worst_et / worst) : 0.5f;
  result.side = worst_side;
  return result;
}

void fit_boundary_curves(const fit_input& in, float tolerance, int32_t k, std::span<int32_t> record, int64_t capacity,
                         int32_t& status) {
  status = 0;
  std::array<boundary_curve_detail::fit_chain, 4> chains;
  std::array<std::vector<float>, 4> knots, control;
  std::array<bool, 4> flagged{};
  for (int b = 0; b < 4; ++b) {
    chains[static_cast<size_t>(b)] = boundary_curve_detail::read_chain(in, b + 1);
    auto& t = knots[static_cast<size_t>(b)];
    // Each curve starts as a single polynomial span, k + 1 zeros followed by k + 1 ones, and is
    // flagged so that the first pass fits all four.
    t.assign(static_cast<size_t>(k + 1), 0.0f);
    t.insert(t.end(), static_cast<size_t>(k + 1), 1.0f);
    place_chord_polygon(t, k, chains[static_cast<size_t>(b)].points, control[static_cast<size_t>(b)]);
    flagged[static_cast<size_t>(b)] = true;
  }
  // The same total as used_words, taken from the working vectors because the record is not written
  // until the end.
  auto record_end = [&] {
    int64_t words = 4, points = -3;
    for (const auto& t : knots) {
      words += static_cast<int64_t>(t.size());
      points += static_cast<int64_t>(t.size()) - k - 1;
    }
    return words + 3 * points;
  };
  std::array<pair_error, 2> pairs{};
  // A pair whose knot cannot be inserted is refined no further.
  std::array<bool, 2> pair_ended{};
  // Each pass fits the flagged curves, renews the errors of their pairs, then inserts knots into
  // the worse pair only. It ends when no pair is both above the tolerance and open to refinement.
  for (;;) {
    std::array<bool, 4> fitted{};
    for (int b = 0; b < 4; ++b) {
      if (!flagged[static_cast<size_t>(b)]) continue;
      const auto M = static_cast<int32_t>(knots[static_cast<size_t>(b)].size());
      // The capacity has to cover the record at its present size plus the work words of the next
      // fit, though the fit itself allocates its own vectors. Nothing has been written to record
      // at this point.
      if (capacity + 1 < record_end() + curve_fit_work_words(M + 1, M - k) + 4) {
        status = curve_fit_no_room;
        return;
      }
      const auto& c = chains[static_cast<size_t>(b)];
      if (!fit_curve_least_squares(c.t, c.points, knots[static_cast<size_t>(b)], k, control[static_cast<size_t>(b)])) {
        status = curve_fit_not_converged;
        return;
      }
      fitted[static_cast<size_t>(b)] = true;
    }
    for (int p = 0; p < 2; ++p) {
      const auto ia = static_cast<size_t>(p), ib = static_cast<size_t>(p + 2);
      // A pair without a new fit keeps its earlier error, so it can still be chosen later.
      if (!fitted[ia] && !fitted[ib]) continue;
      pairs[ia] = pair_fit_error({chains[ia].t, chains[ia].points, knots[ia], control[ia]},
                                 {chains[ib].t, chains[ib].points, knots[ib], control[ib]}, k);
      flagged[ia] = flagged[ib] = false;
    }
    int chosen = -1;
    float chosen_error = 0;
    for (int p = 0; p < 2; ++p) {
      const float e = pairs[static_cast<size_t>(p)].error;
      // The larger error wins and a tie goes to the first pair. As chosen_error starts at 0, an
      // exact fit is never refined, even with tolerance 0.
      if (!pair_ended[static_cast<size_t>(p)] && e > tolerance && e > chosen_error) {
        chosen = p;
        chosen_error = e;
      }
    }
    if (chosen < 0) break;
    const auto& pe = pairs[static_cast<size_t>(chosen)];
    // The same place on both curves: tau = 0.3 on curve 1 faces 0.7 on curve 3.
    const std::array<std::pair<size_t, float>, 2> inserts{
        {{static_cast<size_t>(chosen), pe.tau}, {static_cast<size_t>(chosen + 2), 1.0f - pe.tau}}};
    bool inserted = false;
    for (int s = 0; s < 2; ++s) {
      if ((pe.side & (1 << s)) == 0) continue;
      const auto [b, u] = inserts[static_cast<size_t>(s)];
      // knot_fits is asked first, so a rejected location never reaches the insertion.
      if (!boundary_curve_detail::knot_fits(knots[b], k, u) || !insert_knot_curve(knots[b], control[b], 3, u)) {
        // One refused side ends the whole pair. If the other side did take its knot, it stays
        // flagged and is still fitted in the next pass.
        pair_ended[static_cast<size_t>(chosen)] = true;
        continue;
      }
      flagged[b] = true;
      inserted = true;
    }
    // Also covers a side of 0. Without this the unchanged pair would be chosen again forever.
    if (!inserted) pair_ended[static_cast<size_t>(chosen)] = true;
  }

  // The record: counts, knots, then the control points as one loop.
  if (static_cast<int64_t>(record.size()) < record_end()) {
    status = curve_fit_no_room;
    return;
  }
  int64_t at = 4;
  for (int b = 0; b < 4; ++b) {
    record[static_cast<size_t>(b)] = static_cast<int32_t>(knots[static_cast<size_t>(b)].size());
    for (float t : knots[static_cast<size_t>(b)]) boundary_curve_detail::set_curve_word_real(record, at++, t);
  }
  for (int b = 0; b < 4; ++b) {
    const auto& p = control[static_cast<size_t>(b)];
    // Curves 2 to 4 skip their first point, the corner already written as the last point of the
    // curve before. The last point of curve 4 is written, so corner 1 appears at both ends of the
    // loop.
    for (size_t i = b == 0 ? 0 : 3; i < p.size(); ++i) boundary_curve_detail::set_curve_word_real(record, at++, p[i]);
  }
}

}  // namespace hf::geometry
