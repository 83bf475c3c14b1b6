// Many points onto one surface definition: an analytic surface by the lane
// kernels, the stored grids and facets side by side, where workers project
// copies of the points with a silent message output. A point that fails
// keeps where it began and is projected again on the calling thread, in
// order, with the caller's output and count.
#include "geometry/projection/projection_batch.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "geometry/projection/analytic_kernels.h"
#include "run/utilities/parallel_rows.h"

namespace hf::geometry {
namespace {

// Shorter batches of an analytic surface go point by point: the lanes
// would not fill.
constexpr std::size_t min_analytic_batch = 8;

}  // namespace

bool projects_side_by_side(int32_t type) {
  switch (surface_type{type}) {
    case surface_type::function: case surface_type::mesh: case surface_type::ruled_2d: case surface_type::nurbs:
    case surface_type::swept: case surface_type::iges: case surface_type::interpolated: case surface_type::ruled_3d:
    case surface_type::pipe: case surface_type::blend: case surface_type::bspline: case surface_type::radius_data:
    case surface_type::polygon: case surface_type::polygon_interpolated:
      return true;
    default:
      return false;
  }
}

void project_points_to_surface(const projection_context& ctx, const projection_batch& batch, int32_t type,
                               const surface_parameter_block& params, int32_t& warnings, int32_t thread_count,
                               int32_t points_per_worker) {
  const std::size_t count = std::min({batch.points.size(), batch.normals.size(), batch.nodes.size(),
                                      batch.results.size()});
  // Point m on the calling thread, with the caller's output and count.
  const auto one = [&](std::size_t m) {
    batch.results[m] =
        project_point_to_surface(ctx, batch.points[m], batch.normals[m], type, batch.nodes[m], params, warnings);
  };
  analytic_surface analytic;
  if (count >= min_analytic_batch && decode_analytic_surface(type, params, analytic)) {
    // The lane kernels print nothing: a point that fails starts again from
    // its own point and normal, for its warning.
    const std::vector<point3> from(batch.points.begin(), batch.points.begin() + static_cast<std::ptrdiff_t>(count));
    const std::vector<point3> normals_in(batch.normals.begin(),
                                         batch.normals.begin() + static_cast<std::ptrdiff_t>(count));
    project_points_to_analytic_surface(analytic, from, batch.points.first(count), batch.normals.first(count),
                                       batch.results.first(count));
    for (std::size_t m = 0; m < count; ++m) {
      if (batch.results[m] <= 0) continue;
      batch.points[m] = from[m];
      batch.normals[m] = normals_in[m];
      one(m);
    }
    return;
  }
  const bool wide = thread_count > 1 && projects_side_by_side(type) &&
                    count >= 2 * static_cast<std::size_t>(std::max(points_per_worker, 1)) &&
                    count <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
  if (!wide) {
    for (std::size_t m = 0; m < count; ++m) one(m);
    return;
  }
  run::for_each_row_chunk(thread_count, static_cast<int32_t>(count), points_per_worker, [&](int32_t first, int32_t last) {
    // A worker's own output: shows nothing, and an internal error that
    // would end the run leaves that to the repeat on the calling thread.
    run::command_io quiet;
    quiet.messages.quiet_flag = 1;
    quiet.run_ended = true;
    const projection_context c{ctx.ws, quiet, ctx.polygon_list_limit, ctx.profiles};
    for (auto m = static_cast<std::size_t>(first); m < static_cast<std::size_t>(last); ++m) {
      point3 p = batch.points[m], n = batch.normals[m];
      int32_t ignored = 0;
      const int32_t r = project_point_to_surface(c, p, n, type, batch.nodes[m], params, ignored);
      batch.results[m] = r;
      if (r > 0) continue;
      batch.points[m] = p;
      batch.normals[m] = n;
    }
  });
  for (std::size_t m = 0; m < count; ++m) {
    if (batch.results[m] > 0) one(m);
  }
}

}  // namespace hf::geometry
