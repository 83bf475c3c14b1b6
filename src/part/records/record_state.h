// What the record passes keep for a run: the joint table and the model's
// counts of the record kinds, which start at 0 with every run and only grow.
#pragma once

#include <cstdint>

#include "part/region_commands/joint_commands.h"

namespace hf::part {

struct record_kind_counts {
    int32_t local_constraint_count = 0;      // kind 26
    int32_t prescribed_motion_count = 0;     // kinds 2 and 20 of fvv and vacc
    int32_t smoothing_constraint_count = 0;  // kind 45
    int32_t joint_node_count = 0;            // kind 6
    int32_t refleqs_boundary_count = 0;      // unit-8 kind -30
    int32_t refleqs_porosity_count = 0;      // unit-8 kind -31, 4 for a vc porosity
};

struct part_record_state {
    joint_table joints;
    record_kind_counts counts;
};

}  // namespace hf::part
