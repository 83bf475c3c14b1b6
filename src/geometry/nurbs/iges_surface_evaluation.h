// Points and first partial derivatives of the IGES surfaces that are not
// B-spline surfaces (parametric spline surface 114, ruled surface 118,
// surface of revolution 120, tabulated cylinder 122, offset surface 140 over
// one) at normalised (u, v) in [0, 1] x [0, 1], their refined point grids,
// and the data of IGES planes (108).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/surfaces/adaptive_bspline_grid.h"

namespace hf::geometry {

// Point of IGES surface n (surface list) in its own coordinates, before its
// transformation (an offset surface: its base transformed, then offset).
// False after the missing-object report.
bool evaluate_iges_surface(const iges_evaluation_context& ctx, int32_t n, double u, double v,
                           std::array<double, 3>& p);

// Point and partial derivatives of the surface of type 114, 118, 120 or 122
// at block position r, with its transformation applied (derivatives by the
// rotation only).
bool iges_surface_derivatives_at(const iges_evaluation_context& ctx, int32_t r, int32_t n, double u, double v,
                                 std::array<double, 3>& p, std::array<double, 3>& su, std::array<double, 3>& sv);
bool iges_surface_derivatives(const iges_evaluation_context& ctx, int32_t n, double u, double v,
                              std::array<double, 3>& p, std::array<double, 3>& su, std::array<double, 3>& sv);

// The transformation of IGES surface n (the entity's own, words 4-27).
bool get_iges_surface_transform(const iges_evaluation_context& ctx, int32_t n, iges_transform& m);

// Refined grid of surface n over [u0, u1] x [v0, v1]: start counts made odd
// and at least 3; lines halved where the surface leaves the chord by more
// than factor times the grid's diagonal, while the grid stays below 10,000
// points. Points with the v index fastest. False when a point could not be
// evaluated.
bool evaluate_iges_surface_grid(const iges_evaluation_context& ctx, int32_t n, double u0, double u1, double v0,
                                double v1, float factor, int32_t start_nv, int32_t start_nu,
                                bspline_point_grid& grid);

// Plane n of the plane list: A, B, C, D of A x + B y + C z = D, the bounding
// curve reference without its sign, its sign (1, -1, 0), the transformation
// and directory word 12 of the entity the reference names (of the plane
// itself without a reference).
struct iges_plane_data {
  std::array<double, 4> coefficients{};
  int32_t reference = 0, reference_sign = 0;
  iges_transform transform{};
  int32_t word_12 = 0;
};
bool get_iges_plane(const iges_evaluation_context& ctx, int32_t n, iges_plane_data& plane);

// Directory word 9 of plane n and the curve of its boundary (-1 for none).
void get_iges_plane_boundary(const iges_evaluation_context& ctx, int32_t n, int32_t& flag, int32_t& curve);

}  // namespace hf::geometry
