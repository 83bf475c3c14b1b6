// Trimming loops of trimmed IGES surfaces: one trimming curve (a single curve
// or a composite) in the parameter plane of its base surface becomes one
// closed polyline of samples, each with its (u, v) and the model point of the
// surface there, refined until its chords follow the surface image of the
// curve. The base is a NURBS surface or another IGES surface.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/nurbs/nurbs_object_table.h"

namespace hf::geometry {

// Status of a loop build.
constexpr int32_t trim_loop_built = 0;
constexpr int32_t trim_loop_outside_domain = 1;  // a sample left the parameter rectangle
constexpr int32_t trim_loop_knot_breaks = 2;     // built; the surface has full-multiplicity knots
constexpr int32_t trim_loop_refused = 3;         // not built, and the caller's build has said why

// One closed trimming polyline: u, v and the model point x, y, z of each of
// its m points (the last repeats the first unless the curve's own ends
// already meet), and the member starts (1-based point indices: 1, for each
// further member of a composite the last point at or before its start, its
// corner, and m; two entries for a single curve, members + 1 for a
// composite). The vectors are sized by the build.
struct trim_loop_output {
  std::vector<double> s;  // normalised curve parameter (a repeated first point takes the first's)
  std::vector<double> u, v, x, y, z;
  std::vector<int32_t> member_starts;
  int32_t size() const { return static_cast<int32_t>(u.size()); }
};

// trim_loop_extent (the core's header) holds the parameter box, which the
// caller starts empty for each loop, and the model box, which the callers
// start empty (the IGES-surface handler once for all the loops of one
// surface); every evaluated sample widens them.

// The chord tolerance of a loop on a NURBS surface: a fraction of the model
// extent (the trimmed-surface definitions take 5.0e-5), or, when length is
// positive, a length in model units.
struct trim_chord_tolerance {
  float factor = 5.0e-5f;
  double length = 0;
};

// The loop of trimming curve `curve` (an IGES curve number) on the NURBS
// surface, whose parameter rectangle is the surface's u0 .. u1, v0 .. v1.
// The rotation (column by column) and translation place the surface's points
// in the model; the chord tolerance bounds how far a chord's midpoint may lie
// from the curve's point between its ends. Returns
// trim_loop_built, trim_loop_knot_breaks (also built), or
// trim_loop_outside_domain when a sample lies outside the rectangle by 2
// percent of its diagonal or more, or the curve cannot be evaluated (out is
// then left as it was and the extent partly widened). Writes no message.
int32_t build_trim_loops_from_composites(const iges_evaluation_context& ctx, int32_t curve,
                                         const std::array<float, 9>& rotation, const std::array<float, 3>& translation,
                                         const trim_chord_tolerance& chord, loaded_nurbs_surface& surface,
                                         trim_loop_extent& extent, trim_loop_output& out);

// The loop of trimming curve `curve` on IGES surface `surface` (evaluated at
// normalised (u, v)): the curve's x maps to u by u = (x - ua) / (ub - ua) and
// its y to v by v = (y - va) / (vb - va), or x to v and y to u when swap is
// set; the loop comes out in the unit square. Returns trim_loop_built, or
// trim_loop_outside_domain when a sample lies outside the unit square by 0.02
// or more (or the range is degenerate). The handler of trimmed IGES surfaces
// passes a chord factor of 1.0e-5.
int32_t build_trim_loops_on_iges_surface(const iges_evaluation_context& ctx, int32_t curve, int32_t surface,
                                         const std::array<float, 9>& rotation, const std::array<float, 3>& translation,
                                         float chord_factor, double ua, double ub, double va, double vb, bool swap,
                                         trim_loop_extent& extent, trim_loop_output& out);

// a(i) = b(i) for the first n values (n clipped to both sizes).
void copy_doubles(std::span<double> a, std::span<const double> b, std::size_t n);

// 1 when u or v lies outside [ulo, uhi] x [vlo, vhi] by tol or more; else 0
// with u and v clamped onto the rectangle. u is tested (and clamped) first.
int32_t clamp_to_parameter_domain(double& u, double& v, double ulo, double uhi, double vlo, double vhi, double tol);

// The interior knot values of a surface whose multiplicity reaches the order
// in their direction (the last run of each direction is never recorded).
struct surface_knot_breaks {
  std::vector<double> u, v;
  bool any() const { return !u.empty() || !v.empty(); }
};
surface_knot_breaks find_surface_knot_breaks(const nurbs_surface_data& s);

}  // namespace hf::geometry
