// Projection kernels of the analytic surfaces: each moves a point, given
// relative to the surface's reference point, to its nearest point on the
// surface and writes the unit normal there. Axis vectors are used as stored
// (unit vectors); nothing here writes a message.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {

using point3 = std::array<float, 3>;

// Kernel outcome: 0 projected, 1 failed (point left as described per kernel).
inline constexpr int32_t projection_failed = 1;

// Paraboloid of revolution about e with profile r = a t^2 + b t + c; mode 2
// closes it with poles at t_low and t_high (the roots of the profile). Fails
// with the point and normal unchanged on the axis in mode 0, or on the axis
// strictly between the poles in mode 2.
[[nodiscard]] int32_t project_to_paraboloid(point3& p, const point3& e, float a, float b, float c, int32_t mode,
                                            float t_low, float t_high, point3& n);

// Sphere about the origin. Fails (point and normal unchanged) at the centre
// or within radius x 3.16e-18 of it.
[[nodiscard]] int32_t project_to_sphere(point3& p, float radius, point3& n);

// Ellipsoid of revolution about e: semi-axis `along` on the axis, `across`
// normal to it. A point on the axis goes to the pole on its own side (the
// equator plane counts as the positive side). Never fails.
void project_to_ellipsoid(point3& p, const point3& e, float along, float across, point3& n);

// Plane through the origin with unit normal u: n becomes u as given.
void unit_normal_split(point3& p, const point3& u, point3& n);

// Circular cylinder about e. Fails on the axis: the point unchanged, n the
// (near zero) radial vector.
[[nodiscard]] int32_t project_to_cylinder(point3& p, const point3& e, float radius, point3& n);

// Cone with its apex at the origin, axis e, half angle in radians; a point
// below the apex goes to the lower nappe, a point on the axis to the apex
// with normal e.
void project_to_cone(point3& p, const point3& e, float angle, point3& n);

// Torus about e: centre circle of radius major at offset along the axis,
// tube radius minor. Fails on the axis (n unchanged) or on the centre circle
// (n the zero vector).
[[nodiscard]] int32_t project_to_torus(point3& p, const point3& e, float major, float offset, float minor,
                                       point3& n);

// The 20 parameters of a surface definition, as stored.
using analytic_parameters = std::array<float, surface_parameter_words>;

// Parameter word (from 1) and the vector of the three words from it.
inline float value_at(const analytic_parameters& q, int word) { return q[static_cast<std::size_t>(word - 1)]; }
inline point3 vector_at(const analytic_parameters& q, int word) {
  const auto i = static_cast<std::size_t>(word - 1);
  return {q[i], q[i + 1], q[i + 2]};
}

// The kernel of an analytic type code (paraboloid, sphere, ellipsoid,
// planes, cylinder, cone, torus) with its surface's parameters, p relative
// to the reference point: true with the kernel's fail code for those types,
// false with nothing touched for the others. Prints nothing.
[[nodiscard]] bool project_to_analytic_surface(point3& p, point3& n, int32_t type, const analytic_parameters& q,
                                               int32_t& fail);

// Plane a x + b y + c z = d. Fails (point and normal unchanged) when a, b and
// c are all 0, or when the plane lies beyond the 32-bit range.
[[nodiscard]] int32_t project_to_plane_equation(point3& p, float a, float b, float c, float d, point3& n);

// The terms the projection onto the plane a x + b y + c z = d takes. A
// largest coefficient outside 2^-40 to 2^40, whose sum of squares would
// vanish or overflow (the planes 1e-25 x = 1e-25 and 1e20 x = 1e20), is
// brought into [1, 2) by one power of two, with d: the same plane, as a
// power of two changes no ratio. norm2 is 0 (no plane) for a zero normal or
// a plane beyond the 32-bit range.
struct plane_equation_terms {
  point3 abc{};
  float d = 0;
  float norm2 = 0;  // a^2 + b^2 + c^2 of the terms
  point3 unit{};    // (a, b, c) / sqrt(norm2)
};
[[nodiscard]] plane_equation_terms plane_equation_terms_of(float a, float b, float c, float d);

// A paraboloid's terms in its vertex frame, s = t + shift: scale = 1 / 2a^2
// and vertex, the profile's radius at s = 0 (unset when a is 0).
struct paraboloid_terms {
  double shift = 0, scale = 0, vertex = 0;
};

// An analytic surface with its stored words picked out once, in the form its
// kernel takes: a caller that moves many points onto one surface decodes it
// once, not once a point. Only the fields of `type` are set.
struct analytic_surface {
  surface_type type = surface_type::none;
  point3 axis{};      // axis; the unit normal of a plane; (a, b, c) of a plane by coefficients
  float radius = 0;   // sphere, cylinder; the torus's major radius
  float offset = 0;   // torus: the centre circle along the axis
  float minor = 0;    // torus: the tube radius
  float along = 0;    // ellipsoid: the radius along the axis
  float across = 0;   // ellipsoid: the radius normal to it
  float slope = 0;    // cone: tan |half angle|
  float constant = 0; // plane by coefficients: d; a paraboloid's c
  float a = 0, b = 0; // paraboloid profile a t^2 + b t + c
  int32_t mode = 0;   // paraboloid: 2 closes it at t_low and t_high
  float t_low = 0, t_high = 0;
  paraboloid_terms paraboloid;  // paraboloid: its terms worked out from a, b and c
  float norm2 = 0;    // plane by coefficients: a^2 + b^2 + c^2
  point3 unit{};      // plane by coefficients: (a, b, c) / sqrt(norm2)
};

// The decoded form of an analytic type code's parameters; false for the
// other types (s untouched).
[[nodiscard]] bool decode_analytic_surface(int32_t type, const analytic_parameters& q, analytic_surface& s);

// One point (relative to the reference point) onto a decoded surface: the
// kernel's fail code, as project_to_analytic_surface gives it.
[[nodiscard]] int32_t project_to_decoded_surface(const analytic_surface& s, point3& p, point3& n);

// project_to_decoded_surface over every point of `points`, for the batch
// entry's kernels that have no lane form; spans of one length.
void project_points_one_by_one(const analytic_surface& s, std::span<const point3> points, std::span<point3> feet,
                               std::span<point3> normals, std::span<int32_t> fails);

// Every point of `points` (relative to the reference point) onto one decoded
// surface: its foot, normal and fail code go to the same place of `feet`,
// `normals` and `fails`, and are those of project_to_decoded_surface point by
// point, bit for bit (normals comes in as the normal that a failure leaves).
// The straight-line kernels run over groups of points at once. feet may be
// points itself; a shorter output span limits the count. Prints nothing.
void project_points_to_analytic_surface(const analytic_surface& s, std::span<const point3> points,
                                        std::span<point3> feet, std::span<point3> normals,
                                        std::span<int32_t> fails);

}  // namespace hf::geometry
