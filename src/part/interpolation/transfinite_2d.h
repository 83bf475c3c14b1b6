// Transfinite interpolation of a region of a two-dimensional (plate or disk)
// part: the three steps of the transfinite face family with u the i and v
// the j direction, on x and y. Chord lengths convert only cylindrical (disk)
// coordinates; the blend works on the stored values.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/interpolation/edge_ratios.h"
#include "part/interpolation/node_difference_vector.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// A region of a two-dimensional part, its bounds in the order the
// operations take them.
struct tf_region_2d {
    int32_t imin = 1, imax = 1;
    int32_t jmin = 1, jmax = 1;
};

// Step 1 (see tf_face_edge_parameters_i): u_par on the u-edges j = jmin and
// j = jmax, v_par on the v-edges i = imin and i = imax. ratios gives the i
// and j arrays over nri x nrj (nrk 1).
void tf_face_edge_parameters_2d(region_list_context lists, const coordinate_frame& frame,
                                const part_node_arrays& nodes, const tf_region_2d& full, const tf_region_2d& reduced,
                                real_words u_par, real_words v_par, const edge_ratio_arrays& ratios, int32_t step_i,
                                int32_t step_j, int32_t spacing_flag);

// Step 2: the parameters of every interior corner node.
void tf_face_interior_parameters_2d(const part_node_arrays& nodes, const tf_region_2d& full, real_words u_par,
                                    real_words v_par, int32_t step_i, int32_t step_j);

// Step 3: x, y and status (-10) of every interior corner node.
void tf_face_blend_2d(part_node_arrays& nodes, const tf_region_2d& full, real_words u_par, real_words v_par,
                      int32_t step_i, int32_t step_j);

}  // namespace hf::part
