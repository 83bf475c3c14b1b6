// Offset of an interface face along its normal: a bb transformation with a
// "normal" distance moves every corner node of the face by that distance
// along the mean unit normal of the cells around it, oriented by the orpt
// setting in force when the command was read.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// A box (full indices) of three real arrays of d1 x d2 x d3 values.
struct offset_grid {
    mutable real_words x, y, z;  // views: the offset writes through them
    int32_t d1 = 1, d2 = 1, d3 = 1;
};

// offset_face_along_normal  grid  box  distance  orientation  step
//
// Does nothing unless the box is a face. Every node at a whole number of
// steps from the box's first index moves by distance along the normal: the
// sum of the unit normals (first in-plane direction x second) of the cells
// around it, all computed from the positions before any node moved. The
// orientation (mode, point) turns it: 2 always, 1 towards the point, -1
// away from it, anything else never. A node whose cells all have no area
// stays.
void offset_face_along_normal(const offset_grid& grid, const std::array<int32_t, 6>& box, float distance,
                              const std::array<float, 4>& orientation, int32_t step);

}  // namespace hf::part
