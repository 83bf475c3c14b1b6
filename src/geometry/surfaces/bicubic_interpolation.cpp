// Cubic spline interpolation of point lines and tables. With the clamped
// knots every inner data point lies on a knot, where only three basis
// functions are nonzero, and each end condition ties the first (or last)
// three control points; so a line is one tridiagonal system, solved by
// elimination with partial pivoting.
#include "geometry/surfaces/bicubic_interpolation.h"

#include <cmath>

#include "geometry/surfaces/bspline_evaluation.h"

namespace hf::geometry {
namespace {

// A tridiagonal system: row r has sub[r] at column r-1, diag[r] at r, sup[r]
// at r+1; three right-hand sides.
struct tridiagonal {
  std::vector<double> sub, diag, sup;
  std::vector<vector3> rhs;
  explicit tridiagonal(std::size_t n) : sub(n, 0.0), diag(n, 0.0), sup(n, 0.0), rhs(n, vector3{0, 0, 0}) {}
};

// Gaussian elimination with partial pivoting (a swap brings a second upper
// diagonal). False on a zero pivot.
bool solve(tridiagonal& s, std::vector<vector3>& x) {
  const std::size_t n = s.diag.size();
  std::vector<double> sup2(n, 0.0);
  for (std::size_t r = 0; r + 1 < n; ++r) {
    if (std::fabs(s.sub[r + 1]) > std::fabs(s.diag[r])) {
      // Swap rows r and r + 1 (columns r .. r + 2).
      std::swap(s.diag[r], s.sub[r + 1]);
      std::swap(s.sup[r], s.diag[r + 1]);
      std::swap(sup2[r], s.sup[r + 1]);
      std::swap(s.rhs[r], s.rhs[r + 1]);
    }
    if (s.diag[r] == 0.0) return false;
    const double f = s.sub[r + 1] / s.diag[r];
    s.sub[r + 1] = 0.0;
    s.diag[r + 1] -= f * s.sup[r];
    s.sup[r + 1] -= f * sup2[r];
    for (std::size_t c = 0; c < 3; ++c) s.rhs[r + 1][c] -= f * s.rhs[r][c];
  }
  if (s.diag[n - 1] == 0.0) return false;
  x.assign(n, vector3{0, 0, 0});
  for (std::size_t r = n; r-- > 0;) {
    for (std::size_t c = 0; c < 3; ++c) {
      double v = s.rhs[r][c];
      if (r + 1 < n) v -= s.sup[r] * x[r + 1][c];
      if (r + 2 < n) v -= sup2[r] * x[r + 2][c];
      x[r][c] = v / s.diag[r];
    }
  }
  return true;
}

}  // namespace

std::vector<double> clamped_cubic_knots(std::span<const double> tau) {
  std::vector<double> t;
  t.reserve(tau.size() + 6);
  t.insert(t.end(), 3, tau.front());
  t.insert(t.end(), tau.begin(), tau.end());
  t.insert(t.end(), 3, tau.back());
  return t;
}

bool solve_spline_line(std::span<const vector3> data, std::span<const double> knots, const vector3* start_derivative,
                       const vector3* end_derivative, std::vector<vector3>& control) {
  const std::size_t m = data.size();
  if (m < 2 || knots.size() != m + 6) return false;
  const std::size_t n = m + 2;
  const auto t = [&knots](std::size_t i) { return knots[i - 1]; };  // T(i), from 1
  const double h1 = t(5) - t(2), h2 = t(6) - t(3);
  const double he = t(n + 3) - t(n), hf = t(n + 2) - t(n - 1);
  if (!(h1 > 0.0) || !(h2 > 0.0) || !(he > 0.0) || !(hf > 0.0)) return false;

  tridiagonal s(n);
  // Row 1 and row n: the curve starts and ends at the end points.
  s.diag[0] = 1.0;
  s.rhs[0] = data[0];
  s.diag[n - 1] = 1.0;
  s.rhs[n - 1] = data[m - 1];
  // Row 2: 3 (P2 - P1) / h1 = G, or the second derivative 0.
  if (start_derivative != nullptr) {
    s.sub[1] = -1.0, s.diag[1] = 1.0;
    for (std::size_t c = 0; c < 3; ++c) s.rhs[1][c] = h1 * (*start_derivative)[c] / 3.0;
  } else {
    s.sub[1] = 1.0 / h1, s.diag[1] = -(1.0 / h1 + 1.0 / h2), s.sup[1] = 1.0 / h2;
  }
  // Row n - 1: 3 (Pn - Pn-1) / he = G, or the second derivative 0.
  if (end_derivative != nullptr) {
    s.diag[n - 2] = -1.0, s.sup[n - 2] = 1.0;
    for (std::size_t c = 0; c < 3; ++c) s.rhs[n - 2][c] = he * (*end_derivative)[c] / 3.0;
  } else {
    s.sub[n - 2] = 1.0 / hf, s.diag[n - 2] = -(1.0 / hf + 1.0 / he), s.sup[n - 2] = 1.0 / he;
  }
  // Rows 3 .. n - 2: the inner data points, each on a knot.
  std::vector<double> b(n);
  bspline_interval_cache cache;
  for (std::size_t j = 2; j + 1 <= m; ++j) {  // data point j (from 1), 2 .. m - 1
    const double tau = t(j + 3);
    bspline_basis_values(knots, {}, static_cast<int32_t>(n), tau, b, cache);
    const std::size_t r = j;  // row j + 1 (from 1): columns j .. j + 2
    s.sub[r] = b[j - 1];
    s.diag[r] = b[j];
    s.sup[r] = b[j + 1];
    s.rhs[r] = data[j - 1];
  }
  return solve(s, control);
}

bool fit_bicubic_surface(std::span<const vector3> table, std::span<const double> u, std::span<const double> v,
                         const boundary_set& b1, const boundary_set& b2, const boundary_set& b3,
                         const boundary_set& b4, std::vector<vector3>& net) {
  const std::size_t rows = u.size(), columns = v.size();
  if (rows < 2 || columns < 2 || table.size() != rows * columns) return false;
  const std::vector<double> uk = clamped_cubic_knots(u), vk = clamped_cubic_knots(v);
  const std::size_t a = rows + 2, b = columns + 2;

  // Along the first index: one line per column, into an a x columns net.
  std::vector<vector3> mid(a * columns);
  std::vector<vector3> line, control;
  for (std::size_t j = 0; j < columns; ++j) {
    line.assign(table.begin() + static_cast<std::ptrdiff_t>(j * rows),
                table.begin() + static_cast<std::ptrdiff_t>((j + 1) * rows));
    if (!solve_spline_line(line, uk, b1.present() ? &b1.vectors[j] : nullptr, b2.present() ? &b2.vectors[j] : nullptr,
                           control)) {
      return false;
    }
    for (std::size_t i = 0; i < a; ++i) mid[i + a * j] = control[i];
  }
  // The derivative sets along the second index, interpolated the same way.
  std::vector<vector3> e3, e4;
  if (b3.present() && !solve_spline_line(b3.vectors, uk, nullptr, nullptr, e3)) return false;
  if (b4.present() && !solve_spline_line(b4.vectors, uk, nullptr, nullptr, e4)) return false;

  // Along the second index: one line per row of the intermediate net.
  net.assign(a * b, vector3{0, 0, 0});
  for (std::size_t i = 0; i < a; ++i) {
    line.resize(columns);
    for (std::size_t j = 0; j < columns; ++j) line[j] = mid[i + a * j];
    if (!solve_spline_line(line, vk, e3.empty() ? nullptr : &e3[i], e4.empty() ? nullptr : &e4[i], control)) {
      return false;
    }
    for (std::size_t j = 0; j < b; ++j) net[i + a * j] = control[j];
  }
  return true;
}

}  // namespace hf::geometry
