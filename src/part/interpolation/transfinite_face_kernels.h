// The transfinite face kernels written once for every face orientation and
// for two-dimensional parts; the named members of transfinite_face.h and
// transfinite_2d.h fix the directions.
#pragma once

#include <cstdint>

#include "part/interpolation/transfinite_face.h"

namespace hf::part::interpolation_detail {

// The directions of a face (0 i, 1 j, 2 k): u and v in-plane in i, j, k
// order, `fixed` the constant one. A planar face belongs to a
// two-dimensional part (u 0, v 1, fixed 2 at index 1).
struct face_axes {
    int u = 0;
    int v = 1;
    int fixed = 2;
    bool planar = false;
};

inline constexpr face_axes i_face_axes{1, 2, 0, false};
inline constexpr face_axes j_face_axes{0, 2, 1, false};
inline constexpr face_axes k_face_axes{0, 1, 2, false};
inline constexpr face_axes planar_face_axes{0, 1, 2, true};

void face_edge_parameters(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                          const face_axes& axes, const tf_face_bounds& full, const tf_face_bounds& reduced,
                          tf_face_parameters params, const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                          int32_t spacing_flag);

void face_interior_parameters(const part_node_arrays& nodes, const face_axes& axes, const tf_face_bounds& full,
                              tf_face_parameters params, int32_t step_u, int32_t step_v);

void face_blend(part_node_arrays& nodes, const face_axes& axes, const tf_face_bounds& full, tf_face_parameters params,
                int32_t step_u, int32_t step_v);

// Whether the face lies inside the grid of its part with extents that are
// whole numbers of steps, and the parameter arrays hold every node.
bool face_is_usable(const part_node_arrays& nodes, const face_axes& axes, const tf_face_bounds& full,
                    const tf_face_parameters& params, int32_t step_u, int32_t step_v);

}  // namespace hf::part::interpolation_detail
