// Cubic spline numerics: the set-up of an interpolating cubic spline through
// 3D points with a slope or a natural condition at each end, the zero-data
// set-up that closes a spline into a loop, the evaluation at a parameter and
// the adaptive sampling of a spline into a polyline. Single precision; arrays
// hold points interleaved (x, y, z of point 1, then of point 2, ...).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

// An end slope whose x component exceeds this is a natural end.
inline constexpr float natural_end_threshold = 0.99e30f;
inline constexpr float natural_end = 1.0e30f;
// The relative tolerance every caller of the sampling passes.
inline constexpr float spline_sampling_tolerance = 1.0e-5f;
// The sampling stops adding passes before this many samples.
inline constexpr int32_t max_spline_samples = 5000;

// Fills y2 (3 n values) for the spline through the n points p (3 n values) at
// the strictly increasing parameters t, with the end slopes d1 and dn
// (natural where the x component exceeds natural_end_threshold). n >= 2.
void setup_cubic_spline_3d(std::span<const float> t, std::span<const float> p, const std::array<float, 3>& d1,
                           const std::array<float, 3>& dn, std::span<float> y2);

// The scalar spline through zero values at t with end slopes s1 and sn.
void setup_zero_data_spline(std::span<const float> t, float s1, float sn, std::span<float> y2);

// The evaluation bracket kept from one call to the next (indices from 1).
struct spline_bracket {
  int32_t klo = 1;
  int32_t khi = 1;
};

// The spline point at parameter x.
std::array<float, 3> evaluate_cubic_spline_3d(std::span<const float> t, std::span<const float> p,
                                              std::span<const float> y2, float x, spline_bracket& bracket);

// Samples the spline into a polyline whose points follow it within tol times
// its size. kind 2: the spline holds (r, theta in degrees, z) and the points
// are turned Cartesian before they are measured. Returns the points
// interleaved (x, y, z).
std::vector<float> place_points_on_3d_curve(std::span<const float> t, std::span<const float> p,
                                            std::span<const float> y2, float tol, int32_t kind);

}  // namespace hf::geometry
