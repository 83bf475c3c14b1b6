// Many points onto one surface definition: an analytic surface by the lane
// kernels, the stored grids and facets side by side and in the order of the
// points in space, where workers project copies of the points with a silent
// message output. A point that fails keeps where it began and is projected
// again on the calling thread, in order, with the caller's output and count.
#include "geometry/projection/projection_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// A batch onto a stored surface of at least this many points is projected
// in the order of its points in space: on a large surface that saves more
// in cache misses than the ordering costs.
constexpr std::size_t min_spatial_batch = 2048;

// Spreads the low 10 bits of v to every third bit.
uint64_t spread_bits(uint32_t v) {
  uint64_t x = v & 0x3ffu;
  x = (x | (x << 16)) & 0x30000ffULL;
  x = (x | (x << 8)) & 0x300f00fULL;
  x = (x | (x << 4)) & 0x30c30c3ULL;
  x = (x | (x << 2)) & 0x9249249ULL;
  return x;
}

// The batch positions in the Morton order of a 1024-cell grid over the
// points' box (ties, and points that are not finite, by position), so that
// consecutive projections read neighbouring parts of the surface's tables.
std::vector<int32_t> spatial_order(std::span<const point3> points) {
  std::array<float, 3> low{}, high{};
  low.fill(3.4e38f);
  high.fill(-3.4e38f);
  for (const point3& p : points) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (!std::isfinite(p[k])) continue;
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  std::vector<uint64_t> keyed(points.size());
  for (std::size_t m = 0; m < points.size(); ++m) {
    uint64_t code = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double extent = static_cast<double>(high[k]) - low[k];
      double cell = 0.0;
      if (std::isfinite(points[m][k]) && extent > 0.0) {
        cell = (static_cast<double>(points[m][k]) - low[k]) / extent * 1023.0;
      }
      code |= spread_bits(static_cast<uint32_t>(std::clamp(cell, 0.0, 1023.0))) << k;
    }
    keyed[m] = code << 32 | static_cast<uint32_t>(m);
  }
  // A stable radix sort of the 30-bit codes, 10 bits a pass: equal codes
  // keep the order of their positions.
  std::vector<uint64_t> sorted(points.size());
  for (int shift = 32; shift < 62; shift += 10) {
    std::array<std::size_t, 1025> start{};
    for (const uint64_t k : keyed) ++start[((k >> shift) & 0x3ffu) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const uint64_t k : keyed) sorted[start[(k >> shift) & 0x3ffu]++] = k;
    keyed.swap(sorted);
  }
  std::vector<int32_t> order(points.size());
  for (std::size_t m = 0; m < points.size(); ++m) order[m] = static_cast<int32_t>(keyed[m] & 0xffffffffu);
  return order;
}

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
  const bool stored = projects_side_by_side(type) &&
                      count <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
  const bool wide = stored && thread_count > 1 && count >= 2 * static_cast<std::size_t>(std::max(points_per_worker, 1));
  const bool spatial = stored && count >= min_spatial_batch;
  if (!wide && !spatial) {
    for (std::size_t m = 0; m < count; ++m) one(m);
    return;
  }
  // Each point's projection depends on nothing but the point and the
  // surface, so the points may go in any order and side by side: workers
  // project them in the order of space, silently, and the points that
  // failed are projected again afterwards in batch order on the calling
  // thread, for their warnings and messages.
  std::vector<int32_t> order;
  if (spatial) order = spatial_order(batch.points.first(count));
  run::for_each_row_chunk(wide ? thread_count : 1, static_cast<int32_t>(count), points_per_worker,
                          [&](int32_t first, int32_t last) {
    // A worker's own output: shows nothing, and an internal error that
    // would end the run leaves that to the repeat on the calling thread.
    run::command_io quiet;
    quiet.messages.quiet_flag = 1;
    quiet.run_ended = true;
    const projection_context c{ctx.ws, quiet, ctx.polygon_list_limit, ctx.profiles};
    // The chunk's points are gathered in their order first and scattered
    // back after, so that the projections read and write one run of memory.
    const auto size = static_cast<std::size_t>(last - first);
    const auto position = [&](std::size_t i) {
      const auto at = static_cast<std::size_t>(first) + i;
      return order.empty() ? at : static_cast<std::size_t>(order[at]);
    };
    std::vector<point3> points(size), normals(size);
    std::vector<projection_node> nodes(size);
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t m = position(i);
      points[i] = batch.points[m];
      normals[i] = batch.normals[m];
      nodes[i] = batch.nodes[m];
    }
    std::vector<int32_t> results(size);
    for (std::size_t i = 0; i < size; ++i) {
      int32_t ignored = 0;
      results[i] = project_point_to_surface(c, points[i], normals[i], type, nodes[i], params, ignored);
    }
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t m = position(i);
      batch.results[m] = results[i];
      if (results[i] > 0) continue;
      batch.points[m] = points[i];
      batch.normals[m] = normals[i];
    }
  });
  for (std::size_t m = 0; m < count; ++m) {
    if (batch.results[m] > 0) one(m);
  }
}

}  // namespace hf::geometry
