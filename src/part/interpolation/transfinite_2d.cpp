// Transfinite interpolation of two-dimensional regions: the planar member of
// the transfinite face kernels, u along i and v along j.
#include "part/interpolation/transfinite_2d.h"

#include "part/interpolation/transfinite_face_kernels.h"

namespace hf::part {
namespace {

// Treats a plane region as a face of constant index 1, so that the kernels of the
// three-dimensional faces serve plates and disks too. Each function converts its bounds here and
// forwards the call. The steps communicate only through u_par and v_par, so all three need the
// same arrays, full region and steps.
tf_face_bounds face_of(const tf_region_2d& r) { return {1, r.imin, r.imax, r.jmin, r.jmax}; }

}  // namespace

using interpolation_detail::planar_face_axes;

void tf_face_edge_parameters_2d(region_list_context lists, const coordinate_frame& frame,
                                const part_node_arrays& nodes, const tf_region_2d& full, const tf_region_2d& reduced,
                                real_words u_par, real_words v_par, const edge_ratio_arrays& ratios, int32_t step_i,
                                int32_t step_j, int32_t spacing_flag) {
    // The pair is ordered u then v; swapped, the parameters along i would land in the array read
    // for j.
    interpolation_detail::face_edge_parameters(lists, frame, nodes, planar_face_axes, face_of(full), face_of(reduced),
                                               {u_par, v_par}, ratios, step_i, step_j, spacing_flag);
}

void tf_face_interior_parameters_2d(const part_node_arrays& nodes, const tf_region_2d& full, real_words u_par,
                                    real_words v_par, int32_t step_i, int32_t step_j) {
    interpolation_detail::face_interior_parameters(nodes, planar_face_axes, face_of(full), {u_par, v_par}, step_i,
                                                   step_j);
}

void tf_face_blend_2d(part_node_arrays& nodes, const tf_region_2d& full, real_words u_par, real_words v_par,
                      int32_t step_i, int32_t step_j) {
    // No frame is passed, so a disk's r and theta are blended as the plain numbers stored in x and
    // y.
    interpolation_detail::face_blend(nodes, planar_face_axes, face_of(full), {u_par, v_par}, step_i, step_j);
}

}  // namespace hf::part
