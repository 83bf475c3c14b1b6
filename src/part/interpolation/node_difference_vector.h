// Node difference vector: the Cartesian vector from one node of the part to
// a neighbour, whatever the part's coordinate system. Chord lengths along
// grid lines (the transfinite edge parameters, the face arc lengths) are
// measured with it, so every pass that measures a chord agrees on it.
#pragma once

#include <cstdint>

#include "part/index_space/index_lists.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// How the stored coordinates of the part's nodes read as Cartesian points.
struct coordinate_frame {
    part_coordinate_kind kind = part_coordinate_kind::cartesian;
    float degrees_to_radians = 0.0F;  // the factor of math_constants
};

// node_difference_vector  node (i, j, k)  offset (di, dj, dk)  tol
//
// dx, dy, dz := the Cartesian position of node (i + di, j + dj, k + dk)
// minus that of node (i, j, k). A position is the stored (x, y, z) for a
// Cartesian part, (x cos y, x sin y, z) for a cylindrical one and
// (x cos y cos z, x sin y cos z, x sin z) for a spherical one (angles in
// degrees), each value rounded to single precision; the differences are
// double. A component is then set to 0 when its magnitude is at most
// 5.0e-7 times the larger magnitude of its two terms, or at most tol. A
// node outside the arrays gives the zero vector.
void node_difference_vector(const coordinate_frame& frame, const part_node_arrays& nodes, int32_t i, int32_t j,
                            int32_t k, int32_t di, int32_t dj, int32_t dk, double& dx, double& dy, double& dz,
                            double tol);

// The same in a two-dimensional part (x and y, nk = 1): a cylindrical
// (disk) part's (r, theta) is taken to (r cos theta, r sin theta); any other
// kind is used as stored.
void node_difference_vector_2d(const coordinate_frame& frame, const part_node_arrays& nodes, int32_t i, int32_t j,
                               int32_t di, int32_t dj, double& dx, double& dy, double tol);

}  // namespace hf::part
