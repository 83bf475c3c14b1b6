// Transfinite face interpolation of three-dimensional parts: the members of
// each constant direction, over the kernels written once for all of them.
#include "part/interpolation/transfinite_face.h"

#include "part/interpolation/transfinite_face_kernels.h"

namespace hf::part {

using interpolation_detail::i_face_axes;
using interpolation_detail::j_face_axes;
using interpolation_detail::k_face_axes;

// Binds each constant direction to its axes and forwards to one kernel per step, so a change to
// the interpolation itself belongs in the kernels and reaches all three directions. The bounds do
// not say which direction is constant; only the choice of member does, so a face must go through
// the same suffix in all three steps. Results pass from step to step in params, whose edge values
// are written first, interior values second, and both are read by the blend.
void tf_face_edge_parameters_i(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                               const tf_face_bounds& full, const tf_face_bounds& reduced, tf_face_parameters params,
                               const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                               int32_t spacing_flag) {
    interpolation_detail::face_edge_parameters(lists, frame, nodes, i_face_axes, full, reduced, params, ratios, step_u,
                                               step_v, spacing_flag);
}

// Here u runs along i and v along k: fixed 4, u 1..5 and v 1..3 cover the nodes (1..5, 4, 1..3).
// The same bounds given to the i member would cover (4, 1..5, 1..3).
void tf_face_edge_parameters_j(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                               const tf_face_bounds& full, const tf_face_bounds& reduced, tf_face_parameters params,
                               const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                               int32_t spacing_flag) {
    interpolation_detail::face_edge_parameters(lists, frame, nodes, j_face_axes, full, reduced, params, ratios, step_u,
                                               step_v, spacing_flag);
}

// step_u is the step in i and step_v the step in j, matching the order of the bounds; unequal
// steps given in the wrong order would select other corner nodes.
void tf_face_edge_parameters_k(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                               const tf_face_bounds& full, const tf_face_bounds& reduced, tf_face_parameters params,
                               const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                               int32_t spacing_flag) {
    interpolation_detail::face_edge_parameters(lists, frame, nodes, k_face_axes, full, reduced, params, ratios, step_u,
                                               step_v, spacing_flag);
}

// The nodes are const in this step: only params changes. The edge parameters must already be
// there, since the crossing of the joining lines is computed from them.
void tf_face_interior_parameters_i(const part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params,
                                   int32_t step_u, int32_t step_v) {
    interpolation_detail::face_interior_parameters(nodes, i_face_axes, full, params, step_u, step_v);
}

void tf_face_interior_parameters_j(const part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params,
                                   int32_t step_u, int32_t step_v) {
    interpolation_detail::face_interior_parameters(nodes, j_face_axes, full, params, step_u, step_v);
}

// A direction with a single step has no interior: with u 1..3 and step 2 the corner nodes are 1
// and 3, both on edges, so there is nothing to fill in.
void tf_face_interior_parameters_k(const part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params,
                                   int32_t step_u, int32_t step_v) {
    interpolation_detail::face_interior_parameters(nodes, k_face_axes, full, params, step_u, step_v);
}

// The four edges must hold their final coordinates before this call, because the interior is built
// from them. Moving an edge node later leaves the interior as it was until the steps are run
// again.
void tf_face_blend_i(part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params, int32_t step_u,
                     int32_t step_v) {
    interpolation_detail::face_blend(nodes, i_face_axes, full, params, step_u, step_v);
}

void tf_face_blend_j(part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params, int32_t step_u,
                     int32_t step_v) {
    interpolation_detail::face_blend(nodes, j_face_axes, full, params, step_u, step_v);
}

// Unlike the first step this takes no frame: chords are measured in Cartesian space, while the
// blend combines stored coordinates, angles included.
void tf_face_blend_k(part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params, int32_t step_u,
                     int32_t step_v) {
    interpolation_detail::face_blend(nodes, k_face_axes, full, params, step_u, step_v);
}

}  // namespace hf::part
