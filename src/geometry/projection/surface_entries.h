// Surface entries: a surface's type code with its 20 parameters, as the
// projection routines of several surfaces at once keep them, the projection
// of a point onto an entry (with the tangent-plane rule for feet beyond the
// surface's edge), and the averaged projection onto a list of entries.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/projection/surface_projection.h"

namespace hf::geometry {

// Type code 0 marks a point entry in the distance minimisation: params 1-3
// a point, param 4 its weight.
struct surface_entry {
  int32_t type = 0;
  surface_parameter_block params{};
  bool operator==(const surface_entry&) const = default;
};

struct projection_foot {
  point3 point{};
  point3 normal{};
  int32_t status = 0;  // as project_point_to_surface
};

// Surface n as an entry; false (entry untouched) when n is outside the
// tables or not defined.
[[nodiscard]] bool surface_entry_of(run::work_space& ws, int32_t n, surface_entry& entry);

// Projects p (absolute) onto the entry: the reference point (params 1-3) is
// taken off before and added back after.
[[nodiscard]] projection_foot project_onto_entry(const projection_context& ctx, const point3& p,
                                                 const surface_entry& entry, const projection_node& node,
                                                 int32_t& warnings);

// The edge rule for a foot at the edge of the surface's definition (status
// -2): the projection of p onto the tangent plane at the foot, which extends
// the surface beyond its edge.
[[nodiscard]] point3 extend_by_tangent_plane(const point3& p, const projection_foot& foot);

// Moves p to the mean of its feet on the entries (status 0 or less counts
// as a foot), `repetitions` times, each from the point of the one before.
// Messages use the point form and a warning count of this call. Returns
// false when a repetition found no foot: p then keeps its value from the
// repetition before.
[[nodiscard]] bool project_to_surfaces_averaged(const projection_context& ctx, point3& p, int32_t repetitions,
                                                std::span<const surface_entry> entries);

}  // namespace hf::geometry
