// Points on several surfaces at once: the curve where two surfaces meet, the
// common point of three, the line through a point meeting a surface, the
// thickness between the two surfaces of a paired definition, and the
// interactive move of a point onto a surface along two planes. Every surface
// is seen only through project_onto_entry, so every surface type takes part.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/local_origin.h"
#include "geometry/projection/surface_entries.h"

namespace hf::geometry {

// What the intersection routines read besides their arguments: the
// projection context, the run's accuracy level (above 0) and the current
// part number for their warnings.
struct intersection_context {
  projection_context projection;
  float accuracy_level = 1.0f;
  int32_t part_number = 0;
};

// Moves p onto the curve where the two surfaces meet, in at most max(10,
// trunc(budget * accuracy)) iterations, tolerances scaled by length. node.i
// at or below 0 suppresses the routine's own warning (at most ten per
// warnings count). at_edge is 1 when a last foot lay on a surface's edge;
// left unchanged when a projection failed (the point then keeps its last
// value). The iteration works about origin (the surfaces' reference points
// moved with it), so that its tolerances relative to the coordinates' size
// follow the geometry's size far from 0; at 0 it works in absolute
// coordinates.
void project_to_two_surfaces(const intersection_context& ctx, point3& p, const surface_entry& first,
                             const surface_entry& second, int32_t budget, float length, const projection_node& node,
                             int32_t& warnings, int32_t& at_edge, const local_origin& origin = {});

// Moves p onto the common point of three surfaces; cap max(10, trunc(4 *
// budget * accuracy)). Its warning is written whatever node.i is. The
// origin as above.
void project_to_three_surfaces(const intersection_context& ctx, point3& p, const surface_entry& first,
                               const surface_entry& second, const surface_entry& third, int32_t budget, float length,
                               const projection_node& node, int32_t& warnings, const local_origin& origin = {});

// A plane through a point with a normal.
struct plane3 {
  point3 point{};
  point3 normal{};
};

// The point common to three planes; false (q untouched) when they are
// dependent (|N1 . N2 x N3| <= 1e-5) or the solution overflows.
[[nodiscard]] bool intersect_three_planes(const plane3& a, const plane3& b, const plane3& c, point3& q);

// The foot of p on the line common to two planes; false when they are
// parallel or the solve fails.
[[nodiscard]] bool project_to_plane_pair_line(const point3& p, const plane3& a, const plane3& b, point3& q);

// Alternating projections onto the entries, at most trunc(budget * accuracy)
// sweeps, until a sweep moves p by at most tolerance. Returns the largest
// distance from p to its feet.
float refine_by_alternating_projection(const intersection_context& ctx, point3& p, int32_t budget,
                                       std::span<const surface_entry> entries, float tolerance);

// Where the line p0 + t d meets the surface: alternating projection and a
// step to the tangent plane along the line, at most 25 iterations, ending
// after 3 without a smaller squared gap or when the gap is within tol. A
// line along the tangent plane keeps the current point (p0 at first).
[[nodiscard]] point3 intersect_line_with_surface(const projection_context& ctx, const point3& p0, const point3& d,
                                                 const surface_entry& surface, float tol);

// The distance along the line between its meetings with the two surfaces
// that paired definition n names in its parameters 4 and 5; 0 when a named
// surface is not defined. length scales the tolerance (1e-5 * length).
[[nodiscard]] float intersect_line_with_paired_surfaces(const projection_context& ctx, const point3& p0,
                                                        const point3& d, int32_t n, float length);

// Moves p onto surface n along the line where the two planes meet: a first
// move by the distance to the surface along the unit direction, the common
// point of the surface and the planes (budget as project_to_three_surfaces),
// then a last projection. Prints nothing. Returns 2 (p unchanged) when n is
// not defined, else 0.
[[nodiscard]] int32_t project_point_to_surfaces(const intersection_context& ctx, point3& p, const point3& direction,
                                                int32_t n, const plane3& first, const plane3& second, int32_t budget);

}  // namespace hf::geometry
