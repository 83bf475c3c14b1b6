// B-spline basis values and surface line evaluation (see the header).
#include "geometry/surfaces/bspline_evaluation.h"

#include <algorithm>

namespace hf::geometry {
namespace {

// T(i), from 1.
double knot(std::span<const double> t, int32_t i) { return t[static_cast<std::size_t>(i - 1)]; }

// Needs T(1) < x < T(n + k + 1), which window_values ensures by handling both ends itself. The
// cache only saves the bisection when x is still in the interval found last.
int32_t find_interval(std::span<const double> t, int32_t n, int32_t k, double x, bspline_interval_cache& cache) {
  const int32_t top = n + k + 1;
  // Also replaces the initial 0 and an index too large for this knot list, so that T(l) and T(l +
  // 1) can be read.
  if (cache.last >= top || cache.last < k + 1) cache.last = k + 1;
  const int32_t l = cache.last;
  if (l + 1 <= top && knot(t, l) <= x && x < knot(t, l + 1)) return l;
  int32_t low = 1, high = top;
  while (high - low > 1) {
    const int32_t mid = (low + high) / 2;
    // Equality moves low, so the search stops at the last of several equal knots and the interval
    // found has a length above zero.
    if (knot(t, mid) > x) high = mid;
    else low = mid;
  }
  cache.last = low;
  return low;
}

// The nonzero basis values at x: values[j] belongs to basis function
// first + j (from 1), j = 0 .. k. Returns the knot interval.
struct basis_window {
  int32_t first = 1;
  std::vector<double> values;
};

int32_t window_values(std::span<const double> t, int32_t n, double x, basis_window& w, bspline_interval_cache& cache) {
  const int32_t k = static_cast<int32_t>(t.size()) - n - 1;
  // One entry more than the k + 1 basis values: it stays 0 and is what local[at + 1] reads when i
  // = l.
  w.values.assign(static_cast<std::size_t>(k + 2), 0.0);
  if (x <= knot(t, 1)) {
    w.first = 1;
    w.values[0] = 1.0;
    return 1;
  }
  // The intervals are half open, so none would contain the last knot; the last basis function
  // takes the whole value there.
  if (x >= knot(t, n + k + 1)) {
    w.first = n;
    w.values[0] = 1.0;
    return n + k;
  }
  const int32_t l = find_interval(t, n, k, x, cache);
  if (l > n) {  // past the last full interval of an unclamped end
    w.first = n;
    w.values[0] = 1.0;
    return l;
  }
  // N(i, j) for i = l - j .. l, kept in values[i - (l - k)], degree by degree.
  std::vector<double>& local = w.values;
  local[static_cast<std::size_t>(k)] = 1.0;
  for (int32_t j = 1; j <= k; ++j) {
    // i has to ascend: local[at + 1] must still hold the value of degree j - 1 when local[at] is
    // overwritten. Knots 0 0 1 1 with n = 2 and x = 0.25 give l = 2 and the values 0.75 and 0.25.
    for (int32_t i = l - j; i <= l; ++i) {
      const std::size_t at = static_cast<std::size_t>(i - (l - k));
      double v = 0.0;
      // Equal knots make the span 0, and the term is dropped instead of dividing by it.
      const double d1 = knot(t, i + j) - knot(t, i);
      if (d1 != 0.0) v += (x - knot(t, i)) / d1 * local[at];
      const double d2 = knot(t, i + j + 1) - knot(t, i + 1);
      if (d2 != 0.0) v += (knot(t, i + j + 1) - x) / d2 * local[at + 1];
      local[at] = v;
    }
  }
  w.first = l - k;
  return l;
}

}  // namespace

int32_t bspline_basis_values(std::span<const double> t, std::span<const double> weights, int32_t n, double x,
                             std::span<double> b, bspline_interval_cache& cache) {
  std::fill(b.begin(), b.begin() + n, 0.0);
  basis_window w;
  const int32_t l = window_values(t, n, x, w, cache);
  for (std::size_t j = 0; j < w.values.size(); ++j) {
    const int32_t i = w.first + static_cast<int32_t>(j);
    // The window can reach past n, through its spare entry or when first is n; those entries have
    // no place in b.
    if (i >= 1 && i <= n) b[static_cast<std::size_t>(i - 1)] = w.values[j];
  }
  // Basis values 0.75 and 0.25 with weights 1 and 3 become 0.75 and 0.75, then 0.5 and 0.5 after
  // division by their sum 1.5.
  if (!weights.empty()) {
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      b[static_cast<std::size_t>(i)] *= weights[static_cast<std::size_t>(i)];
      sum += b[static_cast<std::size_t>(i)];
    }
    if (sum != 0.0) {
      for (int32_t i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] /= sum;
    }
  }
  return l;
}

void load_nurbs_object(const bspline_surface& s, std::span<const double> u, std::span<const double> v,
                       std::vector<std::array<double, 3>>& out) {
  const std::size_t count = std::max(u.size(), v.size());
  out.assign(count, {0.0, 0.0, 0.0});
  bspline_interval_cache cu, cv;
  basis_window bu, bv;
  const bool row = v.size() == 1;  // one v for every u
  // The window of the single parameter is computed once and kept for all points. Both lists need
  // at least one value.
  if (row) window_values(s.v_knots(), s.m2, v[0], bv, cv);
  else window_values(s.u_knots(), s.m1, u[0], bu, cu);
  for (std::size_t p = 0; p < count; ++p) {
    if (row) window_values(s.u_knots(), s.m1, u[p], bu, cu);
    else window_values(s.v_knots(), s.m2, v[p], bv, cv);
    double x = 0, y = 0, z = 0, w = 0;
    for (std::size_t j = 0; j < bv.values.size(); ++j) {
      const int32_t cj = bv.first - 1 + static_cast<int32_t>(j);  // from 0
      if (bv.values[j] == 0.0 || cj < 0 || cj >= s.m2) continue;
      for (std::size_t i = 0; i < bu.values.size(); ++i) {
        const int32_t ci = bu.first - 1 + static_cast<int32_t>(i);
        if (bu.values[i] == 0.0 || ci < 0 || ci >= s.m1) continue;
        const std::size_t c = static_cast<std::size_t>(ci + s.m1 * cj);
        // Weights are read only for a rational surface, so a polynomial one may leave them empty.
        const double f = bu.values[i] * bv.values[j] * (s.polynomial ? 1.0 : s.weights[c]);
        x += f * s.points[c][0];
        y += f * s.points[c][1];
        z += f * s.points[c][2];
        w += f;
      }
    }
    // w is the sum of the weighted factors; a point where it is 0 keeps its undivided sums.
    if (!s.polynomial && w != 0.0) x /= w, y /= w, z /= w;
    out[p] = {x, y, z};
  }
}

}  // namespace hf::geometry
