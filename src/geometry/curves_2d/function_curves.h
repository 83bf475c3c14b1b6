// Parametric function curves (2dfunc): x = X(u), z = Z(u) for u from a
// minimum to a maximum, sampled adaptively where the curve bends or leaves
// its chords, keeping only the samples that carry shape.
#pragma once

#include <functional>
#include <vector>

#include "expr/expression_state.h"
#include "geometry/curves_2d/curve_2d_store.h"
#include "run/command_io.h"

namespace hf::geometry {

inline constexpr float function_curve_tolerance = 5.0e-5f;
inline constexpr int function_curve_max_samples = 5000;

// Samples the curve given by `at` from umin to umax (a reversed range runs
// from umin down to umax): seven starting samples, then passes that halve
// the intervals around samples whose midpoints leave the chord by more than
// tol times the diagonal of the points' box or turn by more than about
// acos(1 - 2 tol). Stops at the first pass that leaves 5000 or more samples.
std::vector<point_2d> sample_function_curve_2d(const std::function<point_2d(float u)>& at, float umin, float umax,
                                               float tol);

// 2dfunc  umin umax  X(u)  Z(u)
//
// Reads the range (" minimum u:", " maximum u:") and compiles X, then Z over
// the variable u. A compile error writes its message and the caret and
// returns no points; the run goes on. Domain errors of the evaluation are
// reported by the evaluator and leave that coordinate 0.
std::vector<point_2d> define_function_curve_2d(run::command_io& io, expr::expression_state& expressions);

}  // namespace hf::geometry
