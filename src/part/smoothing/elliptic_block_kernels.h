// Elliptic kernels of a block region: control functions P, Q and R set up
// once on the region's six faces from their node spacing, blended inside by
// a Boolean sum, and one Jacobi sweep of the three-dimensional Winslow
// equation over the interior nodes. Bounds are full indices.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "part/smoothing/elliptic_geometry.h"
#include "part/smoothing/smoothing_regions.h"

namespace hf::part {

// One control array over the part's full counts with the direction of its
// faces collapsed to 2 (1 the low face, 2 the high one).
struct face_control_array {
    std::vector<float> values;
    std::array<int32_t, 3> dims{1, 1, 1};
    float& at(std::array<int32_t, 3> n) {
        return values[static_cast<std::size_t>((n[0] - 1) + dims[0] * ((n[1] - 1) + dims[1] * (n[2] - 1)))];
    }
};

// The six arrays: P on the j and k faces, Q on the i and k faces, R on the
// i and j faces.
struct block_controls {
    std::array<face_control_array, 6> w;
};

// Clears and fills the six arrays for the region (h scales the noise
// threshold of the differences).
void elliptic_block_controls(const coordinate_frame& frame, const part_node_arrays& nodes,
                             const region_bound_block& b, block_controls& controls, float h, int32_t step);

// The new Cartesian position of a node from its 18 neighbours (the order of
// elliptic_update.h) and its control values.
[[nodiscard]] point3 elliptic_block_stencil(const std::array<point3, 18>& p, float P, float Q, float R);

// One sweep of the interior nodes from src into dst, its k planes on up to
// `threads` workers (the result does not depend on their number); a node at
// -5 keeps its destination entry.
void elliptic_block_sweep(const coordinate_frame& frame, const part_node_arrays& nodes, const region_bound_block& b,
                          block_controls& controls, const coordinate_copy& src, const coordinate_copy& dst, float w,
                          int32_t step, int32_t threads);

}  // namespace hf::part
