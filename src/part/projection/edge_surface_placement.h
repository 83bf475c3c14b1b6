// The edges of a part onto their surfaces: every edge of the reduced index
// space that lies in regions of list 8 gets its interior vertex nodes on
// its surface or on the intersection of its surfaces, with its spacing
// ratio kept; and, in a quadratic part, the mid-side nodes of those edges.
#pragma once

#include "part/projection/projection_pass.h"
#include "part/interpolation/lin_region_pass.h"
#include "part/spacing/edge_distribution.h"

namespace hf::part {

// Visits the i-, j- and k-edges in turn; an edge whose ends are live, whose
// first interior node may move (status -4 or above, -6 or -10) and whose
// ratio is not -1 (placed by the edge distribution) goes to the kernel of
// its surfaces. After each, the mid-edge nodes around the edge are reset.
void place_edges_on_surfaces(const end_of_part_pass_context& ctx, const edge_spacing_ratio_tables& ratios);

// The interior vertex nodes of one edge (full bounds) onto every distinct
// surface whose region holds the edge: one surface, the intersection of two
// or three (budget 1), or the mean of the feet of more. Statuses stay.
void project_edge_vertex_nodes(projection_pass& pass, const region_bound_block& edge);

// The usable reduced edges on the interior grid lines of a face region
// (reduced bounds; a block uses its faces at jmin and imin) handed to
// project_edge_vertex_nodes: both ends live, the first interior vertex
// neither fixed nor at -1000 or below.
void project_face_line_nodes(projection_pass& pass, const region_bound_block& face);

// The projections that follow a lin line or face on the end of the part:
// the sub-block corners inside it onto their surfaces and the nodes of its
// interior grid lines onto theirs. Valid while ctx lives.
[[nodiscard]] lin_follow_up_projections lin_projections_of(const end_of_part_pass_context& ctx);

// The projectors of the edge distribution's spaced lines: the averaged
// projection, and the two- and three-surface solvers, with the run's
// accuracy and the part number in their warnings. Valid while ctx lives.
[[nodiscard]] surface_projection_services edge_line_projectors_of(const end_of_part_pass_context& ctx);

// The mid-side nodes of the quadratic edges in regions of list 8 onto the
// surface of the first region that holds the edge, or onto the
// intersection with the first other surface; their status becomes -10.
// Nothing in a linear part.
void project_quadratic_midside_nodes(const end_of_part_pass_context& ctx);

}  // namespace hf::part
