// The faces of a sub-block that trbb regions turn into transition layers:
// what the driver decides for one accepted face and hands to the assembly
// of its face arrays.
#pragma once

#include <array>
#include <cstdint>

#include "part/completion/later_subsystem_passes.h"
#include "part/interfaces/interface_orientation.h"
#include "part/transitions/transition_records.h"

namespace hf::part {

// One trbb region as list 26 holds it, its box in full indices.
struct transition_region {
    std::array<int32_t, 6> full{};
    int32_t number = 0;
    interface_transform transform;
};

// A face the driver accepted. Directions 0 i, 1 j, 2 k: d the face normal,
// p and q its first and second in-face directions. m1, m2 the master's node
// counts along p and q; the ratios are 1 or the whole ratio of the finer side.
struct transition_face_job {
    transition_region region;
    int d = 0, p = 1, q = 2;
    bool max_side = false;
    int32_t f = 1;  // the sub-block's index along d at the face
    int32_t m1 = 0, m2 = 0;
    int32_t mp = 1, sp = 1, mq = 1, sq = 1;
    int32_t flatness = 0;
    element_corner_offsets corner_offsets;  // of the sub-block's regular elements
    // 1 i-min, 2 i-max, 3 j-min, 4 j-max, 5 k-min, 6 k-max, 7 zeros, 8 the sub-block.
    std::array<transition_key, 8> face_boxes{};
};

enum class face_assembly : int32_t {
    generated = 0,
    refused = 1,       // nothing written: the face keeps its regular elements
    write_failed = 2,  // reported; the run has ended
};

// Lays out the face and layer groups, brings in the master face, reduces
// the face to the sub-block's share, picks the generator and writes the
// numbers it gave back into the part's node values.
[[nodiscard]] face_assembly assemble_transition_face(const end_of_part_pass_context& ctx,
                                                     const region_bound_block& box, const transition_face_job& job,
                                                     transition_record_counts& counts);

}  // namespace hf::part
