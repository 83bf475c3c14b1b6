// Points and first derivatives of IGES curves (circular arc, composite, conic
// arc, copious data, line, parametric spline, rational B-spline) at a
// normalised parameter t from 0 to 1 over the whole curve, in double
// precision, with the entity's transformation applied.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/nurbs/iges_entity_access.h"

namespace hf::geometry {

// Point of curve n at t. n > 0 selects curve n through the curve list; n <= 0
// evaluates the curve already selected. The curve stays selected. False, after
// the missing-object report, for an entity that is no curve.
bool evaluate_iges_curve(const iges_evaluation_context& ctx, int32_t n, double t, std::array<double, 3>& p);
// Point and dP/dt (the derivative by the rotation only).
bool evaluate_iges_curve_tangent(const iges_evaluation_context& ctx, int32_t n, double t, std::array<double, 3>& p,
                                 std::array<double, 3>& d);

// The curve of one block at t in the block's own coordinates (before its
// transformation); d is filled when not null. False for a type that is no
// single curve form (composites included).
bool native_curve_point(const iges_block& b, int32_t type, double t, std::array<double, 3>& p,
                        std::array<double, 3>* d);

// The composite's member weights, positive ones only counted: the member of
// composite parameter t and its own parameter. False when no member has a
// positive weight (a composite of points).
struct composite_member_choice {
  int32_t member = 0;     // from 1
  double t = 0;           // member parameter
  double scale = 0;       // d(member t)/d(composite t)
};
bool choose_composite_member(const iges_block& composite, double t, composite_member_choice& choice);

}  // namespace hf::geometry
