// Interpolation of a rectangular point table by a tensor-product cubic
// B-spline: one curve interpolator for a line of data with a given first
// derivative or the natural condition at each end, run along every column of
// the table and then along every row of the intermediate net.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

using vector3 = std::array<double, 3>;

// A boundary vector whose x is at or above this marks an absent side.
inline constexpr double absent_boundary = 1.0e30;

// The clamped cubic knot vector of parameters tau (m values, increasing):
// tau(1) four times, tau(2) .. tau(m-1) once, tau(m) four times.
std::vector<double> clamped_cubic_knots(std::span<const double> tau);

// The m + 2 control points of the clamped cubic through data (m >= 2) at
// the parameters the knots give. A null end derivative is the natural end.
// False when the system is singular (parameters not increasing).
bool solve_spline_line(std::span<const vector3> data, std::span<const double> knots, const vector3* start_derivative,
                       const vector3* end_derivative, std::vector<vector3>& control);

// A boundary set: one vector per point of its side, or absent.
struct boundary_set {
  std::vector<vector3> vectors;
  bool present() const { return !vectors.empty() && vectors[0][0] < absent_boundary; }
};

// The (R + 2) x (C + 2) control net (first index fastest) of the bicubic
// interpolant of the R x C table (first index fastest) with parameters u
// along the first index and v along the second. b1/b2: derivatives along the
// first index at i = 1 / i = R (C vectors); b3/b4 along the second index at
// j = 1 / j = C (R vectors).
bool fit_bicubic_surface(std::span<const vector3> table, std::span<const double> u, std::span<const double> v,
                         const boundary_set& b1, const boundary_set& b2, const boundary_set& b3,
                         const boundary_set& b4, std::vector<vector3>& net);

}  // namespace hf::geometry
