// The smoothing passes of a two-dimensional (plate or disk) part: the
// transfinite interpolation, relax and elliptic relaxation of the face
// regions of list 10, as the display of such a part runs them in its face
// cycles. They follow the passes of a three-dimensional part in one k layer,
// write their warnings with the four bounds imin, jmin, imax, jmax, and
// re-project nothing (the projections of a plate leave its nodes as they
// are).
#pragma once

#include <cstdint>

#include "part/interpolation/edge_ratios.h"
#include "part/smoothing/smoothing_regions.h"
#include "run/command_io.h"

namespace hf::part {

// What the passes read and write. The list cursor of list 10 and
// current_region belong to the pass while it runs. nodes has nk = 1; copy is
// the second copy of x and y (its z is not used), which the transfinite pass
// also takes as its two parameter arrays.
struct plate_pass_context {
    region_list_context regions;
    run::command_io& io;
    const attribute_reader& attributes;
    part_node_arrays nodes;
    coordinate_copy copy;
    smoothing_settings settings;
    float h = 0.0F;  // the part's mean element size
};

// tf_interpolate_regions_2d  dimension cycle
//
// Fills the interior of the tf faces of list 10 from their edges and marks it
// -9. Warns " warning - cannot tf deleted region " (before the boundary) and
// " warning - tf unassigned boundary nodes in "; passes over silently a
// region of another dimension, one with a fixed (-5) node inside, and a line
// or node. ratios: the part's i and j spacing-ratio tables.
void tf_interpolate_regions_2d(const plate_pass_context& ctx, const edge_ratio_arrays& ratios, int32_t dimension,
                               int32_t cycle);

// relax_regions_2d  dimension cycle
//
// Smooths the relax faces of list 10 by the neighbour average, the nodes of
// deleted cells of the part's plane frozen for the run. Warns " warning -
// relax with unassigned boundary "; a line is passed over silently.
void relax_regions_2d(const plate_pass_context& ctx, int32_t dimension, int32_t cycle);

// elliptic_relax_regions_2d  dimension cycle
//
// Smooths the tme faces of list 10 elliptically. Warns " warning - elliptic
// with unassigned boundary " and " warning - elliptic relaxation on deleted
// regions", leaving such a region unchanged.
void elliptic_relax_regions_2d(const plate_pass_context& ctx, int32_t dimension, int32_t cycle);

}  // namespace hf::part
