// Shell elements of flat element boxes: a sub-block flat in one index
// direction holds one four-node shell (eight-node for quadratic elements)
// per face cell, with the box's material, property word and thickness,
// oriented by the n command and thickened by the ssf command.
//
// Shell record of unit 8 (linear): 17 words.   Shell record of unit 14 (quadratic): 17 words.
//   WORD   CONTENT                               WORD   CONTENT
//   1-4    corner node numbers                   1-8    corners 1-4, mid-side nodes 5-8
//    5     material                               9     material
//    6     property word                         10     face flag sum
//   7-10   corner thicknesses (reals)           11-14   corner thicknesses (reals)
//   11     face flag sum                        15-16   0.0
//  12-17   0                                     17     0
//
// The face flag sum is block_start_flag plus the six face flags, each 2 on
// the faces normal to the flat direction and 1 on the box's other boundary
// faces. Shell numbers go, negated, to scratch array A (i-flat box), B
// (j-flat) or C (k-flat) at the cell's lower corner.
#pragma once

#include <cstdint>

#include "part/completion/element_output.h"

namespace hf::part {

// The flat direction of a box: 3 (k) when k1 = k2, else 2 (j) when j1 = j2,
// else 1 (i) when i1 = i2; 0 for a box that extends in all three.
[[nodiscard]] int32_t flat_direction_of(const region_bound_block& box);

// What the shell writer needs besides the context: the box (full indices),
// its looked-up properties, its transition face flags, the part's mean
// element size (length scale of the ssf thickness) and whether the
// super-block writer numbered the part (and so wrote its shells already).
struct shell_box_request {
    region_bound_block box{};
    element_properties properties;
    transition_face_flags transitions{};
    float mean_element_size = 0.0f;
    bool super_blocks_numbered = false;
};

// Writes the shells of a flat box, state holding the box's orientation and
// block_start_flag (the driver sets it to 1 first), then makes the closing
// calls (epb records and face loads for linear elements, and the boundary
// face nodes unless the super-block writer numbered the part), adding the
// collected count to boundary_face_total. Returns false when a write failed
// (reported by the unit routine, which ended the run). A box that is not
// flat writes nothing and returns true.
[[nodiscard]] bool write_flat_box_shells(element_output_context& ctx, element_writer_state& state,
                                         const shell_box_request& request, int32_t& boundary_face_total);

}  // namespace hf::part
