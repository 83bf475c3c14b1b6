// Elliptic kernels of a face region of a three-dimensional part: the
// control functions P and Q set up once from the spacing on the face's
// boundary, and one Jacobi sweep of the Winslow equation in each node's
// tangent plane, with a fold-over back-off and a neighbour-average fallback.
// The face is given by its flat direction (0 i, 1 j, 2 k); its free
// directions a and b are the other two in i, j, k order, P belonging to a
// and Q to b.
#pragma once

#include <cstdint>
#include <span>

#include "part/smoothing/elliptic_geometry.h"
#include "part/smoothing/smoothing_regions.h"

namespace hf::part {

// A face in full indices.
struct elliptic_face {
    int flat = 2;
    int32_t fixed = 1;
    int32_t a_lo = 1, a_hi = 1, b_lo = 1, b_hi = 1;
};
[[nodiscard]] elliptic_face elliptic_face_of(const region_bound_block& full);

// The control functions over the full counts of a and b (first index a).
struct face_controls {
    std::span<float> p, q;
    int32_t na = 1, nb = 1;
    float& at_p(int32_t a, int32_t b) const { return p[static_cast<std::size_t>((a - 1) + na * (b - 1))]; }
    float& at_q(int32_t a, int32_t b) const { return q[static_cast<std::size_t>((a - 1) + na * (b - 1))]; }
};

// Clears both arrays, then writes P on the two a-edges' rows and between
// them, and Q on the two b-edges' columns and between them (h the part's
// mean element size, its 1e-5 the noise threshold of the differences).
void elliptic_face_controls(const coordinate_frame& frame, const part_node_arrays& nodes, const elliptic_face& face,
                            const face_controls& controls, float h, int32_t step);

// One sweep of the interior nodes from src into dst (only those entries
// are written; a node at -5 is skipped). w is the weight factor.
void elliptic_face_sweep(const coordinate_frame& frame, const part_node_arrays& nodes, const elliptic_face& face,
                         const coordinate_copy& src, const coordinate_copy& dst, const face_controls& controls,
                         float w, float h, int32_t step);

}  // namespace hf::part
