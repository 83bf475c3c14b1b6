// B-spline and polyline numerics of the fitting, the point-set editor and the
// curve pictures: evaluation of B-spline and NURBS curves at sorted
// parameters, knot insertion into curves and into rows of control nets,
// adaptive and uniform sampling, polyline length, the nearest point of a
// polyline and the ordering of scattered points into a polyline. Nothing here
// writes a message; single precision; indices in results are 1-based.
//
// Knot vectors K(1..nk) are clamped; control points lie point after point
// with dim coordinates each; the degree is p = nk - np - 1. A first weight of
// 0 marks a polynomial curve (the weights unread).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

// c(., k) = the curve point at t(k), the t non-decreasing; dim 1, 2 or 3
// (another dim writes nothing). c holds dim values a parameter.
void evaluate_bspline_points(std::span<const float> knots, std::span<const float> weights,
                             std::span<const float> control, int32_t dim, std::span<const float> t,
                             std::span<float> c);

// Inserts the knot u into the curve (knots and control points grow by one);
// false (nothing changed) when u is not strictly inside the knot range.
[[nodiscard]] bool insert_knot_curve(std::vector<float>& knots, std::vector<float>& control, int32_t dim, float u);

// The same for one row of a control net: control point j of the row (from
// 1) holds d1 values at row[(j - 1) d1 d2 ...]; row must have room for np + 1
// points. knots grows by one.
[[nodiscard]] bool insert_knot_net(std::vector<float>& knots, std::span<float> row, int32_t d1, int32_t np,
                                   int32_t d2, float u);

// The polyline of the polynomial curve (control x, y, z) into t and c (x, y,
// z a point) of capacity n: every midpoint farther than tol from its chord
// is refined (parameter steps down to 1e-5). Returns the point count, or n
// itself when the capacity filled up (the slots then hold the accepted
// samples and the pending ones, parameters rising).
int32_t sample_bspline_curve(std::span<const float> knots, std::span<const float> control, float tol,
                             std::span<float> t, std::span<float> c, int32_t n);

// Both curves (same knots, control x, y, z) at n parameters spread evenly
// from K(1) to K(nk), the last exactly K(nk); n = 1 gives K(1).
void sample_two_bspline_curves(std::span<const float> knots, std::span<const float> control1,
                               std::span<const float> control2, std::span<float> t, std::span<float> c1,
                               std::span<float> c2, int32_t n);

// The length of the polyline (x, y, z points); rmax its largest distance
// from the origin.
[[nodiscard]] float polyline_length_and_radius(std::span<const float> c, float& rmax);

// The nearest point of the polyline c (parameters t) to q: returns its
// parameter, with d2 its squared distance and segment its segment (from 1).
// Ties keep the earlier segment; a segment of no length is met at its middle
// parameter at the distance of its first point.
[[nodiscard]] float nearest_parameter_on_polyline(std::span<const float> t, std::span<const float> c,
                                                  const std::array<float, 3>& q, float& d2, int32_t& segment);
// The same without parameters: returns the fraction (0 to 1) along segment.
[[nodiscard]] float nearest_segment_on_polyline(std::span<const float> c, const std::array<float, 3>& q, float& d2,
                                                int32_t& segment);

// a = the points p (x, y, z) in polyline order, from p's first point to its
// last, placing pass after pass the points that fall strictly inside a
// segment of the polyline of those placed so far. False when a pass places
// none (a holds the polyline reached). a must hold as many points as p.
[[nodiscard]] bool order_points_along_polyline(std::span<float> a, std::span<const float> p);

}  // namespace hf::geometry
