// The corners of a part's sub-blocks onto their surfaces: one surface, the
// curve where two meet, the common point of three, or a weighted mean of
// the common points of every three. A corner that follows its sub-block
// (status -6) carries its move along the grid lines to the next corners.
// Also the projection of the sub-block corners inside one region, which
// the smoothing passes ask for after they moved a region.
#pragma once

#include <cstdint>

#include "part/projection/projection_pass.h"

namespace hf::part {

// Moves the interior nodes of the line from start to end (full indices,
// one direction) by (1 - f) d, f the node's arc-length fraction of the
// line measured through the nodes element_order apart; a line without
// length uses m / (n + 1). The two ends do not move.
void blend_line_displacement(projection_pass& pass, const std::array<int32_t, 3>& start,
                             const std::array<int32_t, 3>& end, const geometry::point3& d);

// Moves the sub-block corners strictly inside the region's line or face
// (reduced bounds; a single corner when the region is one) onto their
// surfaces with the budget 1; a volume projects nothing. Four or more
// surfaces give the mean of the feet.
void project_grid_to_surfaces(projection_pass& pass, const region_bound_block& reduced);

}  // namespace hf::part
