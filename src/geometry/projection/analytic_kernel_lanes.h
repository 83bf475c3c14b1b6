// The straight-line analytic kernels (sphere, plane, cylinder, torus, plane
// by coefficients) written once for a value type that is either one float or
// a group of float lanes: the single-point kernels and the batch over many
// points run this same arithmetic, operation for operation, so their feet and
// normals agree bit for bit. Failures are selections, not early returns, so
// that a lane group needs no branch; the failing lanes keep what the single
// kernel leaves (the point, and the normal as that kernel describes).
// Everything here is put in line by force: a lane group handed through
// memory from one call to the next costs more than its arithmetic.
#pragma once

#include <array>
#include <cmath>
#include <experimental/simd>

namespace hf::geometry::lanes {

namespace stdx = std::experimental;

using point3 = std::array<float, 3>;

// Four or eight floats, as the target's vector registers hold.
using float_lanes = stdx::native_simd<float>;

template <class V>
using mask_of = decltype(V{} == V{});

template <class V>
struct triple {
  V x, y, z;
};

[[gnu::always_inline]] inline float lane_sqrt(float v) { return std::sqrt(v); }
[[gnu::always_inline]] inline float_lanes lane_sqrt(const float_lanes& v) { return stdx::sqrt(v); }

// if_true where m holds, if_false elsewhere.
[[gnu::always_inline]] inline float choose(bool m, float if_true, float if_false) { return m ? if_true : if_false; }
[[gnu::always_inline]] inline float_lanes choose(const float_lanes::mask_type& m, const float_lanes& if_true,
                                                 float_lanes if_false) {
  stdx::where(m, if_false) = if_true;
  return if_false;
}

template <class V>
[[gnu::always_inline]] inline triple<V> choose(const mask_of<V>& m, const triple<V>& if_true,
                                               const triple<V>& if_false) {
  return {choose(m, if_true.x, if_false.x), choose(m, if_true.y, if_false.y), choose(m, if_true.z, if_false.z)};
}

template <class V>
[[gnu::always_inline]] inline V dot(const triple<V>& a, const triple<V>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// e . p with a fixed vector e, in the order e0 p0 + e1 p1 + e2 p2.
template <class V>
[[gnu::always_inline]] inline V dot(const point3& e, const triple<V>& p) {
  return e[0] * p.x + e[1] * p.y + e[2] * p.z;
}

// a + s b, b fixed.
template <class V>
[[gnu::always_inline]] inline triple<V> add_scaled(const triple<V>& a, const V& s, const point3& b) {
  return {a.x + s * b[0], a.y + s * b[1], a.z + s * b[2]};
}

// a + s b, s fixed.
template <class V>
[[gnu::always_inline]] inline triple<V> add_scaled(const triple<V>& a, float s, const triple<V>& b) {
  return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

// v through one reciprocal of its length.
template <class V>
[[gnu::always_inline]] inline triple<V> scaled_down(const triple<V>& v, const V& length) {
  const V inverse = 1.0f / length;
  return {v.x * inverse, v.y * inverse, v.z * inverse};
}

// What a kernel leaves: the point, the normal and whether it failed.
template <class V>
struct outcome {
  triple<V> p, n;
  mask_of<V> failed;
};

inline constexpr float tiny_ratio = 3.16e-18f;

// Sphere about the origin; on failure (at or near the centre) the point and
// normal stay.
template <class V>
[[gnu::always_inline]] inline outcome<V> sphere(const triple<V>& p, const triple<V>& n, float radius) {
  const V d2 = dot(p, p);
  const V d = lane_sqrt(d2);
  const mask_of<V> failed = d2 == 0 || d <= tiny_ratio || radius * tiny_ratio >= d;
  const triple<V> unit{p.x / d, p.y / d, p.z / d};
  const triple<V> foot{radius * unit.x, radius * unit.y, radius * unit.z};
  return {choose(failed, p, foot), choose(failed, n, unit), failed};
}

// Plane through the origin with unit normal u; never fails.
template <class V>
[[gnu::always_inline]] inline outcome<V> plane(const triple<V>& p, const point3& u) {
  const V d = p.x * u[0] + p.y * u[1] + p.z * u[2];
  return {add_scaled(p, V(-d), u), {V(u[0]), V(u[1]), V(u[2])}, mask_of<V>(false)};
}

// Cylinder about e; on the axis the point stays and the normal is the (near
// zero) radial vector.
template <class V>
[[gnu::always_inline]] inline outcome<V> cylinder(const triple<V>& p, const point3& e, float radius) {
  const V t = dot(e, p);
  const triple<V> radial = add_scaled(p, V(-t), e);
  const V r2 = dot(radial, radial);
  const mask_of<V> failed = r2 <= tiny_ratio || radius * tiny_ratio >= r2;
  const triple<V> unit = scaled_down(radial, lane_sqrt(r2));
  // t e + 0 e, as the axial point has always been formed.
  const triple<V> axial{t * e[0] + 0.0f * e[0], t * e[1] + 0.0f * e[1], t * e[2] + 0.0f * e[2]};
  const triple<V> foot = add_scaled(axial, radius, unit);
  return {choose(failed, p, foot), choose(failed, radial, unit), failed};
}

// Torus about e: centre circle of radius major at offset along the axis,
// tube radius minor. On the axis the point and normal stay; on the centre
// circle the point stays and the normal is the zero vector.
template <class V>
[[gnu::always_inline]] inline outcome<V> torus(const triple<V>& p, const triple<V>& n, const point3& e, float major,
                                               float offset, float minor) {
  const triple<V> radial = add_scaled(p, V(-dot(e, p)), e);
  const V r2 = dot(radial, radial);
  const V scale = major / lane_sqrt(r2);
  const triple<V> centre{scale * radial.x + offset * e[0], scale * radial.y + offset * e[1],
                         scale * radial.z + offset * e[2]};
  const triple<V> tube = add_scaled(p, -1.0f, centre);
  const V v2 = dot(tube, tube);
  const triple<V> unit = scaled_down(tube, lane_sqrt(v2));
  const triple<V> foot = add_scaled(centre, minor, unit);
  const mask_of<V> off_axis = r2 != 0;
  const mask_of<V> failed = !off_axis || v2 == 0;
  return {choose(failed, p, foot), choose(off_axis, choose(failed, tube, unit), n), failed};
}

// The plane a x + b y + c z = d, with s = a^2 + b^2 + c^2 > 0 and its unit
// normal (a, b, c) / sqrt(s) formed by the caller (they are the surface's).
template <class V>
[[gnu::always_inline]] inline outcome<V> plane_equation(const triple<V>& p, const point3& abc, float d, float s,
                                                        const point3& unit) {
  const V lambda = (d - (abc[0] * p.x + abc[1] * p.y + abc[2] * p.z)) / s;
  return {add_scaled(p, lambda, abc), {V(unit[0]), V(unit[1]), V(unit[2])}, mask_of<V>(false)};
}

}  // namespace hf::geometry::lanes
