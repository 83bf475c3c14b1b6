// B-spline and NURBS evaluation in double precision: the basis values of one
// parameter by the Cox-de Boor recurrence, and the points of a tensor-product
// surface along one grid line (a row at one v, or a column at one u).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

// The interval the last basis search found; a search starts there.
struct bspline_interval_cache {
  int32_t last = 0;  // from 1; 0 none yet
};

// The n basis values of degree k = knots.size() - n - 1 at t into b (n
// values). weights: empty for a plain basis, else n weights and the values are
// weighted and normalised. Returns the knot interval L (from 1) with
// T(L) <= t < T(L+1); t at or below T(1) gives B(1) = 1 and interval 1, t at
// or above the last knot B(n) = 1 and interval n + k.
int32_t bspline_basis_values(std::span<const double> knots, std::span<const double> weights, int32_t n, double t,
                             std::span<double> b, bspline_interval_cache& cache);

// A B-spline or NURBS surface: orders, control point counts (first index
// fastest), the two knot vectors one after the other, weights and points.
struct bspline_surface {
  int32_t ord1 = 0, ord2 = 0;  // degree + 1
  int32_t m1 = 0, m2 = 0;      // control points along u and v
  std::vector<double> knots;   // m1 + ord1 values of u, then m2 + ord2 of v
  std::vector<double> weights; // m1 m2, ignored when polynomial
  std::vector<std::array<double, 3>> points;  // m1 m2, u index fastest
  bool polynomial = true;
  double ua = 0, ub = 1, va = 0, vb = 1;

  std::span<const double> u_knots() const { return {knots.data(), static_cast<std::size_t>(m1 + ord1)}; }
  std::span<const double> v_knots() const {
    return {knots.data() + m1 + ord1, static_cast<std::size_t>(m2 + ord2)};
  }
};

// The points of the surface at the pairs of the two lists, one of which
// holds a single value: list order, into out (resized).
void load_nurbs_object(const bspline_surface& s, std::span<const double> u, std::span<const double> v,
                       std::vector<std::array<double, 3>>& out);

}  // namespace hf::geometry
