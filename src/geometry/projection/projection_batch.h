// Many points onto one surface definition: the points of a region pass onto
// an analytic surface by the kernels in vector lanes, onto a stored grid or
// facets on worker threads, with the results, warnings and messages of
// project_point_to_surface called point by point in order.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/projection/surface_projection.h"

namespace hf::geometry {

// One batch: point m (relative to the surface's reference point) and its
// normal in and out, its node for the warnings and its result code out.
// Spans of one length.
struct projection_batch {
  std::span<point3> points;
  std::span<point3> normals;
  std::span<const projection_node> nodes;
  std::span<int32_t> results;
};

// Whether a type's projection reads nothing but the work space's surface
// tables and writes nothing but its point and normal, so that points can
// be projected onto it side by side: the stored grids and the facets.
[[nodiscard]] bool projects_side_by_side(int32_t type);

// Points below this per worker stay on the calling thread.
inline constexpr int32_t min_points_per_worker = 512;

// project_point_to_surface over the batch in order, bit for bit. An
// analytic type goes through project_points_to_analytic_surface. On a type
// that projects side by side, the points are split among up to
// thread_count workers that print nothing, and a batch of a few thousand
// points or more goes in the order of its points in space (on one worker
// too), so that consecutive points read the same parts of the surface's
// tables; the points that failed are then projected again in batch order
// from where they began, on the calling thread, so that their warnings,
// counts and messages are those of the one-by-one loop (an analytic batch
// repeats its failures so too).
void project_points_to_surface(const projection_context& ctx, const projection_batch& batch, int32_t type,
                               const surface_parameter_block& params, int32_t& warnings, int32_t thread_count,
                               int32_t points_per_worker = min_points_per_worker);

}  // namespace hf::geometry
