// Projection of many points onto one analytic surface: the straight-line
// kernels run over groups of points in vector lanes, the iterative ones
// point by point; both are the arithmetic of a single point's projection.
#include <algorithm>
#include <cstddef>

#include "geometry/projection/analytic_kernel_lanes.h"
#include "geometry/projection/analytic_kernels.h"

namespace hf::geometry {
namespace {

using lanes::float_lanes;
using group = lanes::triple<float_lanes>;

constexpr std::size_t width = float_lanes::size();

// The coordinates of points first .. first + width - 1, one per lane.
[[gnu::always_inline]] inline group gather(std::span<const point3> v, std::size_t first) {
  return {float_lanes([&](std::size_t l) { return v[first + l][0]; }),
          float_lanes([&](std::size_t l) { return v[first + l][1]; }),
          float_lanes([&](std::size_t l) { return v[first + l][2]; })};
}

[[gnu::always_inline]] inline void scatter(const lanes::outcome<float_lanes>& o, std::span<point3> feet,
                                           std::span<point3> normals, std::span<int32_t> fails, std::size_t first) {
  for (std::size_t l = 0; l < width; ++l) {
    feet[first + l] = {o.p.x[l], o.p.y[l], o.p.z[l]};
    normals[first + l] = {o.n.x[l], o.n.y[l], o.n.z[l]};
    fails[first + l] = o.failed[l] ? projection_failed : 0;
  }
}

// kernel(p, n) on whole groups of points, each read whole before it is
// written (so feet may be points); the points past the last whole group go
// one at a time through the single-point kernel.
template <class Kernel>
void project_in_lanes(const analytic_surface& s, std::span<const point3> points, std::span<point3> feet,
                      std::span<point3> normals, std::span<int32_t> fails, const Kernel& kernel) {
  const std::size_t count = points.size();
  std::size_t k = 0;
  for (; k + width <= count; k += width) {
    scatter(kernel(gather(points, k), gather(normals, k)), feet, normals, fails, k);
  }
  project_points_one_by_one(s, points.subspan(k), feet.subspan(k), normals.subspan(k), fails.subspan(k));
}

}  // namespace

void project_points_to_analytic_surface(const analytic_surface& s, std::span<const point3> points,
                                        std::span<point3> feet, std::span<point3> normals, std::span<int32_t> fails) {
  const std::size_t count = std::min({points.size(), feet.size(), normals.size(), fails.size()});
  points = points.first(count);
  feet = feet.first(count);
  normals = normals.first(count);
  fails = fails.first(count);
  const auto run = [&](const auto& kernel) { project_in_lanes(s, points, feet, normals, fails, kernel); };
  switch (s.type) {
    case surface_type::sphere:
      return run([&](const group& p, const group& n) { return lanes::sphere(p, n, s.radius); });
    case surface_type::plane:
      return run([&](const group& p, const group&) { return lanes::plane(p, s.axis); });
    case surface_type::cylinder:
      return run([&](const group& p, const group&) { return lanes::cylinder(p, s.axis, s.radius); });
    case surface_type::torus:
      return run(
          [&](const group& p, const group& n) { return lanes::torus(p, n, s.axis, s.radius, s.offset, s.minor); });
    case surface_type::coefficient_plane:
    case surface_type::iges_plane:
      if (!(s.norm2 > 0)) break;
      return run(
          [&](const group& p, const group&) { return lanes::plane_equation(p, s.axis, s.constant, s.norm2, s.unit); });
    default:
      break;
  }
  project_points_one_by_one(s, points, feet, normals, fails);
}

}  // namespace hf::geometry
