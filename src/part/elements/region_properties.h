// Region property look-ups for one element box: the material, third property
// and shell thickness of the list-7 records (mt, th, tn) that contain it, and
// the shell normal orientation of the n records of list 15. The deletion and
// material-2 tests of lists 4 and 7 are in part/node_arrays/region_containment.h
// (inside_deleted_region, inside_material_two_region).
//
// Record of region list 7 (mt, mti, th, thi, tn, tni, vhg, vhgi): 11 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//    7     kind: 1 material, 2 thickness, 3 third property, 4 heat generation
//    8     kind 1: material number; kind 4: load curve number
//    9     kind 3: the third property (integer)
//   10     kind 2: shell thickness (real); kind 4: multiplier (real)
//   11     not set
//
// Record of region list 15 (n): 12 fields.
//   1-6    the face (reduced indices)
//    7     orientation mode (real): 1.0 "+", -1.0 "-", 2.0 "flip", 0.0 "off"
//   8-10   the reference point x, y, z (reals)
//   11-12  not set
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/region_containment.h"

namespace hf::part {


enum class property_record_kind : int32_t {
    material = 1,
    thickness = 2,
    third_property = 3,
    heat_generation = 4,
};

// The words an element box takes from the property records. The caller sets
// them to the part's values first; a look-up changes only what a record sets.
struct element_properties {
    int32_t material = 0;
    int32_t third = 1;       // the further integer property word
    float thickness = 0.0f;  // shell thickness
};


// box: i1, j1, k1, i2, j2, k2 in full indices. Every list-7 record that
// contains the box (inclusive, in every direction) sets its kind's word; the
// last record of each kind wins. A store refusal ends the walk there.
void lookup_region_properties(region_list_context ctx, const region_bound_block& box,
                              element_properties& properties);

// The material-2 test of the grid formats' boundary faces: walks list 7 and,
// at the records that contain the box (full indices), answers true at an mt
// record of material 2 and false at a th or tn record; an mt record of
// another material lets the walk go on. False when no record decides.
[[nodiscard]] bool box_has_material_2(region_list_context ctx, const region_bound_block& box);

// The orientation of the n record that contains a face.
struct normal_orientation {
    float mode = 0.0f;  // 1.0 "+", -1.0 "-", 2.0 "flip", 0.0 "off"
    std::array<float, 3> point{};
};

// True when an n record of list 15 contains the box; the last such record's
// fields 7-10 are then copied into orientation, which is otherwise untouched.
[[nodiscard]] bool find_normal_orientation(region_list_context ctx, const region_bound_block& box,
                                           normal_orientation& orientation);

}  // namespace hf::part
