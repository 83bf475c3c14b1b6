// Quadratic nodes: with element order o = 2 the element vertices lie at full
// indices 1, 1 + o, 1 + 2o, ... in each direction and the block
// interpolation places only them. These passes put every mid-edge node that
// is still unplaced (status 0) on the straight line between the two vertex
// nodes of its edge, at equal steps of 1/o (the midpoint for o = 2), with
// status -8; an edge is taken only when both its vertex nodes hold
// coordinates (status -12..-1). Mid-face and centre positions (two or three
// indices off the vertex lattice) are never touched, and element order 1
// changes nothing. Nothing is allocated or reported.
#pragma once

#include <cstdint>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// place_quadratic_nodes
//
// Block and cylinder parts: the i-edges of the vertex lattice (k outermost,
// then j, then i), then the j-edges (k, i, j), then the k-edges (j, i, k).
// Node arrays shorter than the part, or an order below 1, change nothing.
void place_quadratic_nodes(part_node_arrays& nodes, int32_t element_order);

// place_quadratic_nodes_2d
//
// Plate and disk parts (nk 1, x and y only): the i-edges (j outermost), then
// the j-edges (i outermost).
void place_quadratic_nodes_2d(part_node_arrays& nodes, int32_t element_order);

}  // namespace hf::part
