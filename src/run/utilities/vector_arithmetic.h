// Vector arithmetic on three coordinates, in single and in double precision.
// Every routine works the components in the order x, y, z, so two passes that
// compute the same quantity through it round alike. Callers outside hf::run
// name the routines they use with using-declarations.
#pragma once

#include <cmath>

#include "run/utilities/numeric_geometry.h"

namespace hf::run {

inline vector3 add(const vector3& a, const vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline vector3 sub(const vector3& a, const vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline vector3 scale(const vector3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline float dot(const vector3& a, const vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline vector3 cross(const vector3& a, const vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline float norm(const vector3& a) { return std::sqrt(dot(a, a)); }
inline float squared_distance(const vector3& a, const vector3& b) { return dot(sub(a, b), sub(a, b)); }
inline float distance(const vector3& a, const vector3& b) { return norm(sub(a, b)); }

inline vector3_double add(const vector3_double& a, const vector3_double& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline vector3_double sub(const vector3_double& a, const vector3_double& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline vector3_double scale(const vector3_double& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double dot(const vector3_double& a, const vector3_double& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline vector3_double cross(const vector3_double& a, const vector3_double& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double norm(const vector3_double& a) { return std::sqrt(dot(a, a)); }

}  // namespace hf::run
