// Numerics of the 3D curve pieces: the circular arc through three points of
// space, the evaluation of a B-spline curve at ascending parameters, and the
// adaptive refinement that turns a parametric curve into a polyline.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace hf::geometry {

// The arc from P1 through P2 to P3: C + U cos(theta) + V sin(theta) for theta
// from start_degrees to end_degrees (|end - start| at most 360; it may
// decrease). False when the points are co-linear or two of them coincide.
struct space_arc {
  std::array<float, 3> centre{};
  std::array<float, 3> u{};
  std::array<float, 3> v{};
  float start_degrees = 0;
  float end_degrees = 0;
};
[[nodiscard]] bool arc_through_three_points(std::span<const float, 3> x, std::span<const float, 3> y,
                                            std::span<const float, 3> z, space_arc& arc);

// Evaluates the B-spline curve of knots (count C + k), control points (3C
// reals, x y z each) and weights (C; weights[0] == 0: polynomial, the weights
// unread) at the non-decreasing parameters u; with select 0 every point,
// else only those whose code equals select (the others keep their values).
// The knot span moves only forward from the one found for u[0].
void evaluate_bspline_curve_points(std::span<const float> knots, std::span<const float> control,
                                   std::span<const float> weights, std::span<const int32_t> codes, int32_t select,
                                   std::span<const float> u, std::span<float> x, std::span<float> y,
                                   std::span<float> z);

// One sample of the adaptive refinement: its parameter, point and status.
enum class curve_sample_status : int32_t {
  inserted = 0,  // new position, parameter not yet set
  kept = 1,
  refined = 2,   // a midpoint refined in the pass before
  dropped = 3,   // close enough to its chord
  fresh = 4,     // placed in this pass, to be evaluated and tested
  split = 5,     // off its chord: new samples go on both sides of it
};
struct curve_sample {
  float t = 0;
  std::array<float, 3> s{};
  curve_sample_status status = curve_sample_status::fresh;
};

// How a fresh sample is judged against the midpoint m of its neighbours:
// relative_thresholds also drops it when the neighbours' parameters agree
// within 1e-5 and zeroes each coordinate difference within 1e-5 of the
// coordinate's size; plain compares |s - m| with tol D only.
enum class chord_test { relative_thresholds, plain };

// Evaluates every sample whose status is fresh (their parameters rise).
using curve_sample_evaluator = std::function<void(std::vector<curve_sample>&)>;

// Refines the samples (parameters rising, an odd count, all fresh on entry):
// they are evaluated, marked kept and split alternately from the first, and
// every pass puts a midpoint on each side of a split sample (never the first
// or the last), keeping the midpoints farther than tol D from their chord, D
// the diagonal of the box of the samples evaluated before the pass (1 when
// it is 0). Passes go on while one inserted samples and the count plus twice
// the insertions stays below max_samples. Returns the points kept (kept,
// refined and split samples), interleaved x, y, z.
[[nodiscard]] std::vector<float> refine_curve_samples(std::vector<curve_sample> samples,
                                                      const curve_sample_evaluator& evaluate, float tol,
                                                      chord_test test, int32_t max_samples);

// The polyline of the B-spline or NURBS curve (knots, control points x y z
// each, weights as for evaluate_bspline_curve_points): the knots of its
// parameter range as the first samples (one midpoint added to make their
// count odd), refined as above with relative thresholds. kind 2: the curve
// holds (r, theta in degrees, z), turned Cartesian as it is evaluated.
[[nodiscard]] std::vector<float> place_points_on_nurbs_curve(std::span<const float> knots,
                                                             std::span<const float> control,
                                                             std::span<const float> weights, float tol,
                                                             int32_t kind);

}  // namespace hf::geometry
