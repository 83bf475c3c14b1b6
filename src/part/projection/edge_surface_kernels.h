// The kernels that place the interior vertex nodes of one edge on its
// surfaces with the edge's spacing ratio: on the curve where two or more
// surfaces meet, on the section of one surface by a plane through the
// edge's chord, or straight onto one surface. Each sweeps the nodes onto
// the surfaces, puts the chain of points in order, redistributes the nodes
// by arc length and corrects their spacing with a tridiagonal system; the
// two end nodes never move.
#pragma once

#include <cstdint>

#include "part/projection/projection_pass.h"

namespace hf::part {

// The edge: full indices of its two ends, differing in one direction.
using edge_bounds = region_bound_block;

// Onto the intersection of entries 1..n of the table (n >= 2).
void place_edge_on_surface_intersection(projection_pass& pass, const edge_bounds& edge,
                                        const surface_candidate_table& table, int32_t n, float ratio);

// Onto the section of entry 1 by the plane through the edge's chord that
// holds the mean normal at its ends. False when the edge does not suit a
// plane section (closed, end normals apart, chord along the normal, a
// failed projection, a section that leaves the surface so that a node ends
// off it): the direct kernel must take over.
[[nodiscard]] bool place_edge_on_surface_section(projection_pass& pass, const edge_bounds& edge,
                                                 const surface_candidate_table& table, float ratio);

// Straight onto entry 1, the nodes moved along the surface to meet the
// spacing; a node of status -6 keeps it.
void place_edge_on_surface(projection_pass& pass, const edge_bounds& edge, const surface_candidate_table& table,
                           float ratio);

}  // namespace hf::part
