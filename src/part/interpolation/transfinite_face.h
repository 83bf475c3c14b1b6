// Transfinite face interpolation of a face region of a three-dimensional
// part, in three steps always run in this order on the same arrays:
//   1. tf_face_edge_parameters_*: every corner node on the four boundary
//      edges gets a parameter from 0 to 1 along its edge, by the spacing law
//      of the edge (its res ratio, or chord lengths);
//   2. tf_face_interior_parameters_*: every interior corner node gets the
//      pair (u, v) where the straight lines joining the parameters of equal
//      index on opposite edges cross;
//   3. tf_face_blend_*: every interior corner node is placed by the Coons
//      patch of the four edges, each edge sampled at the node's parameter,
//      and gets status -10.
// One member per constant direction; u is the face's first and v its second
// in-plane direction in i, j, k order:
//
//   member  constant  u  v
//   _i      i         j  k
//   _j      j         i  k
//   _k      k         i  j
//
// The parameter arrays are two of the part's node scratch arrays (one real
// per node, laid out like the node arrays). Only corner nodes are handled
// (indices min, min + step, ..., max); mid-side nodes are left alone.
// Nothing is allocated and nothing is reported.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/interpolation/edge_ratios.h"
#include "part/interpolation/node_difference_vector.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// A face: its constant index and its u and v ranges.
struct tf_face_bounds {
    int32_t fixed = 1;
    int32_t umin = 1, umax = 1;
    int32_t vmin = 1, vmax = 1;
};

// The parameter arrays along u and along v (for the i member: along j and
// along k), each with one real per node.
struct tf_face_parameters {
    real_words u, v;
};

// Step 1. full and reduced give the face twice. With spacing_flag 1 the
// res, cpl, as and das records of region list 12, the nds and drs records
// of list 22 (both walked from their heads; current_region is left holding
// the last record) and, for a face of one reduced interval in a direction,
// the recorded ratios decide each direction's law; any other flag takes
// chord lengths from the minimum end in both directions. Writes the u
// parameter on the two u-edges and the v parameter on the two v-edges: 0 at
// the edge's starting end, exactly 1 at the other. A face outside the part,
// an extent that is not a whole number of steps, or arrays shorter than the
// part change nothing.
void tf_face_edge_parameters_i(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                               const tf_face_bounds& full, const tf_face_bounds& reduced, tf_face_parameters params,
                               const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                               int32_t spacing_flag);
void tf_face_edge_parameters_j(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                               const tf_face_bounds& full, const tf_face_bounds& reduced, tf_face_parameters params,
                               const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                               int32_t spacing_flag);
void tf_face_edge_parameters_k(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                               const tf_face_bounds& full, const tf_face_bounds& reduced, tf_face_parameters params,
                               const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                               int32_t spacing_flag);

// Step 2: writes both parameters of every interior corner node; the
// orientation of each direction is read from the parameters of the corner
// (umin, vmin).
void tf_face_interior_parameters_i(const part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params,
                                   int32_t step_u, int32_t step_v);
void tf_face_interior_parameters_j(const part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params,
                                   int32_t step_u, int32_t step_v);
void tf_face_interior_parameters_k(const part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params,
                                   int32_t step_u, int32_t step_v);

// Step 3: overwrites x, y, z (the stored coordinates, blended component by
// component) and the status of every interior corner node.
void tf_face_blend_i(part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params, int32_t step_u,
                     int32_t step_v);
void tf_face_blend_j(part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params, int32_t step_u,
                     int32_t step_v);
void tf_face_blend_k(part_node_arrays& nodes, const tf_face_bounds& full, tf_face_parameters params, int32_t step_u,
                     int32_t step_v);

}  // namespace hf::part
