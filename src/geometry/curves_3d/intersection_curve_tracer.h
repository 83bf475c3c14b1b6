// The tracer of twsurf: a polyline on the curve where two surfaces meet,
// from a list of points near it, dense where the curve bends. Its working
// data, the two projections onto the curve, the refinement of one interval,
// the final corners-and-thinning stage and the whole trace.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "geometry/intersection/surface_intersection.h"

namespace hf::geometry {

// The state of a row of the tracer's point array; the values are fixed.
enum class trace_state : int32_t {
  none = 0,
  kept = 1,     // a point of the curve, never moved again by the passes
  settled = 3,  // a sample of an interval that needs no more splitting; dropped
  fresh = 4,    // a sample of the current pass, not yet judged
  open = 5,     // a sample of an interval to split next pass; kept once split
  kink = 6,     // a sample of an interval with a sharp bend; frozen, dropped
  corner = 7,   // a kept point next to a kink, pulled into the corner
  widened = 8,  // transient mark while corner runs are widened
};

enum class trace_status : int32_t {
  traced = 0,
  too_few_points = 3,  // fewer than two initial points
  no_surface = 4,      // a surface number that names no defined surface
  irregular = 6,       // the curve folds back on itself while it is refined
  no_room = 7,         // the initial samples and the first pass exceed the capacity
};

// Constants of the samples of an interval from A to B with projected middle
// M: 0.7745967 A + 0.2254033 M and 0.2254033 M + 0.7745967 B, the three-point
// Gauss-Legendre parameters of the interval.
inline constexpr float gauss_outer_weight = 0.7745967f;
inline constexpr float gauss_inner_weight = 0.2254033f;

// Smallest and largest x, y, z; empty until a point is added.
struct trace_extent {
  std::array<float, 6> bounds{3.16e18f, -3.16e18f, 3.16e18f, -3.16e18f, 3.16e18f, -3.16e18f};
  void reset(const point3& p);
  void widen(const point3& p);
  float diagonal() const;
  float largest_magnitude() const;  // of the six bounds
};

// max(0.1 min(X, Y, Z), 0.025 D), X the larger magnitude of xmin and xmax
// and D the diagonal: the solvers' length scale.
[[nodiscard]] float trace_projection_scale(const trace_extent& e);
// max(0.0002 D, 0.00002 largest magnitude) / accuracy.
[[nodiscard]] float trace_pass_tolerance(const trace_extent& e, float accuracy);

// The working data of one trace, in the caller's arrays of capacity m rows.
// Rows are numbered from 1 and always hold the points in curve order.
struct intersection_trace {
  const intersection_context& ctx;
  surface_entry first;
  surface_entry second;
  std::span<point3> rows;
  std::span<trace_state> states;
  trace_extent extent;
  float scale = 0.0f;      // s: projection scale
  float tolerance = 0.0f;  // t: pass tolerance
  int32_t pass = 0;        // from 1
  trace_status status = trace_status::traced;

  point3& point(int32_t i) { return rows[static_cast<std::size_t>(i - 1)]; }
  trace_state& state(int32_t i) { return states[static_cast<std::size_t>(i - 1)]; }
  int32_t capacity() const { return static_cast<int32_t>(std::min(rows.size(), states.size())); }
};

// The distance of p from the line through a and b (|b - a| > 0), from the
// cross product in double precision: the difference of squares cancels in
// single precision and leaves errors of about |p - a| times 3e-4.
[[nodiscard]] float distance_from_line(const point3& p, const point3& a, const point3& b);

// Moves q onto the curve where the two surfaces meet; solver warnings silenced.
void project_onto_trace_curve(intersection_trace& tr, point3& q);
// Moves q onto the curve within the plane through q normal to d; the plain
// two-surface projection when d is zero.
void project_across(intersection_trace& tr, point3& q, const point3& d);

// The closest pair of points of the segments a0-a1 and b0-b1, parameters
// clamped to the segments.
void closest_points_of_segments(const point3& a0, const point3& a1, const point3& b0, const point3& b1,
                                point3& on_a, point3& on_b);

// Places the three fresh samples of the interval from row e to row e+4 and
// judges it: settled (rows e+1..e+3 state settled), kink (state kink, from
// pass 4 on) or left fresh. has_neighbours: the rows e-4 and e+8 may be read.
// May set tr.status to irregular (from pass 6 on); the trace then ends.
void refine_trace_interval(intersection_trace& tr, int32_t e, bool has_neighbours);

// The final stage on rows 1 to c: corners pulled together, the kept and
// corner rows compacted, nearly collinear rows thinned out. Returns the
// result count; rows 1 and c remain first and last.
[[nodiscard]] int32_t finish_trace(intersection_trace& tr, int32_t c);

// The number of the n initial points that the tracer keeps: the first, each
// further than the projection scale of their extent from the last kept one,
// and the last; n itself when n is below 2.
[[nodiscard]] int32_t count_kept_initial_points(std::span<const point3> initial);

// The rows that the initial samples and the first pass need for k kept points.
[[nodiscard]] inline int64_t rows_needed_for_trace(int64_t k) { return 16 * k - 15; }

// trace_intersection_curve(s1, s2, P, n, m, F, status)
//
// The curve from the first initial point (rows 1 to n of rows) to the last,
// on surfaces s1 and s2 of the table (1 to surface_count). On traced, n is
// the result count and rows 1 to n the result; on any other status the rows
// are not meaningful. Writes no messages.
[[nodiscard]] trace_status trace_intersection_curve(const intersection_context& ctx, int32_t surface_count,
                                                    int32_t s1, int32_t s2, std::span<point3> rows, int32_t& n,
                                                    std::span<trace_state> states);

}  // namespace hf::geometry
