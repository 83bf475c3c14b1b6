// Face load commands: ndl and ndli put a uniform load normal to a face
// region (region list 31); the end of the part turns it into consistent
// nodal forces.
//
// Record of region list 31 (distributed_loads): 14 fields.
//   FIELD  CONTENT
//   1-6    the face (reduced indices)
//    7     load curve or set number (0 or more)
//    8     amplitude (real)
//    9     0
//   10-12  the orientation point x, y, z (reals; set only when its mode is not 0)
//   13     the orientation mode (real: 1.0 "+", -1.0 "-", 2.0 "flip", 0.0 "off")
//   14     not set
#pragma once

#include <array>
#include <cstdint>

#include "part/region_commands/material_commands.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int distributed_load_record_fields = 14;

struct face_load_command_context {
    run::run_context& rc;  // io, state word 1 (output format)
    region_list_context lists;
    const std::array<float, 4>& orientation_point;  // mode, x, y, z
    const material_command_services& load_curves;
};

// ndl   region       load-curve amplitude
// ndli  progression  load-curve amplitude
//
// The selection must be a face (" error - illegal selection for nodal
// distributed loads"); a negative curve is refused; an undefined curve is
// warned about under the formats where field 7 is a curve. Returns 0 when
// stored, 1 otherwise (reported).
[[nodiscard]] int32_t parse_ndl_command(face_load_command_context& ctx, int32_t progression_flag);

}  // namespace hf::part
