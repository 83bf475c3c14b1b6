// Projection onto facet surfaces (type code 24): the ring search through the
// block's bucket table, the facets of the nearest points and of the edges
// they land on as candidates, orientation of equally near facet normals,
// and the boundary decision by the block's edge chains.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/projection/surface_projection.h"

namespace hf::geometry {

// pjptply: moves p (relative to the reference point) onto facet surface
// `surface` within reach R and sets the unit normal n. Returns 0 found
// inside, -1 near, -2 on a boundary chain, 1 not found (p unchanged). A
// search that finds nothing although the surface lies in reach writes
// " internal error in routine pjptply" and ends the run (status 1).
[[nodiscard]] int32_t pjptply(const projection_context& ctx, point3& p, point3& n, int32_t surface, float reach,
                              int32_t linear_limit);

// pjptply projecting every candidate facet: a triangle whose corner box lies
// beyond the best distance found is otherwise passed over, which cannot
// change the foot (such a facet fails the nearness test). Kept to check that.
[[nodiscard]] int32_t pjptply_every_candidate(const projection_context& ctx, point3& p, point3& n, int32_t surface,
                                              float reach, int32_t linear_limit);

// Whether corner a (a == b) or edge (a, b) lies on one of the chains of a
// chain list ((m, p1 .. pm) records ended by a word of 0 or less).
[[nodiscard]] bool is_on_edge_chain(int32_t a, int32_t b, std::span<const int32_t> chains);

}  // namespace hf::geometry
