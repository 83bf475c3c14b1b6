// Mending the outer trimming polyline at collapsed surface edges: where a
// side of the parameter rectangle maps to one model point (a pole), a
// trimming curve along that side stands still in model space. Each such
// stretch of samples is replaced by the few samples on the straight
// parameter segment between its neighbours that follow the way the boundary
// turns about the pole.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hf::geometry::trimmed {

// A sampled trimming polyline: parameters u, v and model points x, y, z,
// one entry a sample.
struct trim_polyline {
  std::vector<double> u, v, x, y, z;
  int64_t size() const { return static_cast<int64_t>(u.size()); }
};

// The model point of the surface at (u, v), placed as the polyline's model
// points are.
using surface_point_function = std::function<std::array<double, 3>(double u, double v)>;

struct pole_mending_input {
  float chord_factor = 0.0f;                 // f
  std::array<double, 4> sample_extent{};     // umin, umax, vmin, vmax of the samples
  std::array<double, 4> rectangle{};         // ulo, uhi, vlo, vhi of the surface
  std::array<float, 6> model_extent{};       // xmin, xmax, ymin, ymax, zmin, zmax
  surface_point_function surface;
};

// Replaces the stretches along collapsed edges in place; member starts
// behind a replaced stretch move with the points. A polyline without a
// collapsed edge, one whose points all lie on the collapsed side, and a
// stretch that runs past the last point back to the first are left as they
// are.
void mend_trim_polyline_at_poles(const pole_mending_input& in, trim_polyline& p, std::vector<int32_t>& member_starts);

}  // namespace hf::geometry::trimmed
