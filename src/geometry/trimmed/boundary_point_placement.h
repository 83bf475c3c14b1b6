// Boundary points of a surface mesh on its trimming curves: a loop's dense
// polyline (from the loop builder, within its chord tolerance of the curve)
// gives the lengths and turns, and the points themselves are evaluated on
// the trimming curve at the parameters where the boundary element size and
// the curvature limit put them. Corners keep their point.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/trimmed/trimmed_surface_loops.h"

namespace hf::geometry::trimmed {

// The spacing of the boundary points, in model units and radians. size is
// the longest segment (positive); max_turn the largest turn between
// neighbouring segments away from corners (0 or less: no limit). A point of
// the dense polyline is a corner, kept as it is, where the curve itself
// turns by at least min_corner_turn and half the polyline's turn there
// within a thousandth of the spans on either side.
struct boundary_spacing {
  double size = 0;
  double max_turn = 0;
};
inline constexpr double min_corner_turn = 0.017453292519943295;  // 1 degree

// The trimming curve and its surface: the curve's (u, v) at normalised
// parameter s, held to the surface's domain, and the model point there
// (false when the curve cannot be evaluated there); and the model point of
// the surface at (u, v), for a closing segment that is no part of the curve.
struct boundary_curve {
  std::function<bool(double s, double& u, double& v, point3d& p)> at_parameter;
  std::function<point3d(double u, double v)> at_surface;
};

// At most this many points a loop.
inline constexpr int64_t max_boundary_points_per_loop = 200'000;
// The most steps a stretch is counted with (1E+12).
inline constexpr int64_t max_counted_stretch_steps = 1'000'000'000'000;

enum class boundary_placement_status : int32_t {
  placed = 0,
  too_many_points = 1,  // the size and the limit ask for more than max_boundary_points_per_loop
  not_evaluated = 2,    // the curve could not be evaluated at a parameter, or the loop has no s or model points
};

struct boundary_placement_result {
  boundary_placement_status status = boundary_placement_status::not_evaluated;
  int64_t points_needed = 0;     // with too_many_points: the count asked for
  // With too_many_points: a stretch asked for more than max_counted_stretch_steps
  // steps, so the real need is beyond points_needed, which counts it as that.
  bool points_needed_is_bound = false;
  int32_t turns_over_limit = 0;  // points away from corners still turning by more than max_turn
};

// The boundary points of the loop `dense` (s, u, v and the model points x,
// y, z; the member starts become the pieces, whose ends are kept): out gets
// them with their s, u, v and model points, one piece per member, the loop
// closed by its first point again, and dense's extent widened by every
// placed point. Each piece is cut at its corners into stretches; a stretch
// gets the fewest even steps of a measure that grows by a span's length over
// size or its turn over max_turn, whichever is larger, so no step is longer
// than size or turns more than max_turn; then points turning by more than
// max_turn still have their segments halved, a few passes at most.
[[nodiscard]] boundary_placement_result place_boundary_points(const trim_loop_samples& dense,
                                                              const boundary_spacing& spacing,
                                                              const boundary_curve& curve, trim_loop_samples& out);

// The turn at b between a -> b and b -> c, in radians; 0 when a segment has
// no length.
[[nodiscard]] double turn_angle(const point3d& a, const point3d& b, const point3d& c);

}  // namespace hf::geometry::trimmed
