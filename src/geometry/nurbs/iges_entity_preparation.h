// The words of IGES blocks that the reader derives while it stores entities
// (arc angles, conic classes and ranges, chord parameters of copious data,
// composed transformations, member weights of composites, base rectangles of
// surfaces), and the questions answered about a curve without evaluating it:
// its native range, its breakpoints and its points.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"

namespace hf::geometry {

// a: ZT, X1, Y1, X2, Y2, X3, Y3, then the start angle, sweep and radius it
// fills. The sweep lies in (0, 2 pi]; a full circle gets 2 pi. False (nothing
// filled) for a radius of 0 or a value that is not finite: the arc is
// discarded.
bool prepare_arc(std::span<double, 10> a);

// d: A, B, C, D, E, F, ZT, X1, Y1, X2, Y2, then s0, ds, c1, c2, c3 it fills;
// kind: 0 degenerate, 1 ellipse, 2 / -2 hyperbola along x / y, 3 / -3
// parabola. An ellipse whose start equals its end is closed (ds = 2 pi).
// False for a hyperbola or parabola without a range (opening along neither
// axis): the conic is discarded.
bool prepare_conic(int32_t& kind, std::span<double, 16> d);

// t(1) = 0, then the cumulative chord lengths over their total, t(N) = 1.
void copious_chord_parameters(int32_t n, std::span<const double> points, std::span<double> t);

// Transformations are composed by compose_iges_transforms of the records.

// The member weight of a curve: arc |sweep|, conic |ds|, copious data and
// line 1, parametric spline |T(N + 1) - T(1)|, B-spline |V1 - V0|; 0 for any
// other type (a point is never evaluated).
double curve_parameter_length(const iges_block& b, int32_t type);

// The native parameter range of a curve block.
std::array<double, 2> curve_parameter_range(const iges_tables& t, const iges_block& b, int32_t type);
// Of IGES curve n (through the curve list).
std::array<double, 2> curve_parameter_range(const iges_evaluation_context& ctx, int32_t n);

// The base rectangle (U0, U1, V0, V1) of a surface of type 114, 118, 120,
// 122 or 128; false for another type.
bool compute_surface_parameter_range(const iges_tables& t, const iges_block& b, int32_t type,
                                     std::array<double, 4>& range);

// Breakpoints of curve n in its native parameter with its range (lo, hi):
// B-spline curves their distinct knots up to V1, copious data i/(N - 1);
// other types none (lo 0, hi 1). The curve becomes current.
void get_iges_curve_breakpoints(const iges_evaluation_context& ctx, int32_t n, std::vector<double>& list, double& lo,
                                double& hi);

// 0, 1/(N - 1), ..., 1 (the last exactly 1) for a copious data curve.
void copious_vertex_parameters(const iges_evaluation_context& ctx, int32_t n, std::vector<double>& t);

// The stored points of a copious data curve in single precision (without
// the entity's transformation); the point count.
int32_t copy_copious_points(const iges_evaluation_context& ctx, int32_t n, std::vector<float>& x,
                            std::vector<float>& y, std::vector<float>& z);

// Work-space words the reader gives the NURBS scratch table (slot 80).
int32_t size_nurbs_scratch_table(int32_t nurbs_surface_count);

}  // namespace hf::geometry
