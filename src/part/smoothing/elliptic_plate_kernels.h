// Elliptic kernels of a two-dimensional (plate or disk) part: the control
// functions P (along i) and Q (along j) set up from the spacing on the
// region's edges, and one Jacobi sweep of the Winslow equation in the plane,
// with the fold-over back-off and the neighbour-average fallback of the
// face kernels. A disk part's (r, theta in degrees) is taken to Cartesian
// for the geometry and back, theta kept within half a turn of its old value.
#pragma once

#include <cstdint>
#include <span>

#include "part/smoothing/elliptic_geometry.h"
#include "part/smoothing/smoothing_regions.h"

namespace hf::part {

// The control functions over the part's ni x nj nodes (i fastest).
struct plate_controls {
    std::span<float> p, q;
    int32_t ni = 1;
    float& at_p(int32_t i, int32_t j) const { return p[static_cast<std::size_t>((i - 1) + ni * (j - 1))]; }
    float& at_q(int32_t i, int32_t j) const { return q[static_cast<std::size_t>((i - 1) + ni * (j - 1))]; }
};

// Clears both arrays, then writes P on the edge rows j = jmin and j = jmax
// (its marker runs filled) and blends it across j; Q likewise on the edge
// columns i = imin and i = imax, blended across i. b holds full bounds
// (k 1); h is the part's mean element size, whose 1e-5 is the noise
// threshold of the differences.
void elliptic_face_controls_2d(const coordinate_frame& frame, const part_node_arrays& nodes,
                               const region_bound_block& b, const plate_controls& controls, float h, int32_t step);

// One sweep of the interior nodes from src into dst (x and y; only those
// entries are written, a node at -5 is skipped). w is the weight factor.
void elliptic_face_sweep_2d(const coordinate_frame& frame, const part_node_arrays& nodes, const region_bound_block& b,
                            const coordinate_copy& src, const coordinate_copy& dst, const plate_controls& controls,
                            float w, int32_t step);

}  // namespace hf::part
