// Beam commands ibm, jbm, kbm and their i-forms: bundles of beams along the
// index lines of a region, kept in region list 17 for the beam pass at the
// end of the part.
//
// Record of region list 17: 19 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//    7     beam direction: 1 ibm, 2 jbm, 3 kbm
//   8, 9   beam lines across the lower- and the higher-numbered cross direction
//   10     material number
//   11     orientation direction (1 i, 2 j, 3 k), never the beam direction
//   12     section property number
//   13     first sliding interface number, 0 for none
//   14-18  cross-section area, shear area, Iss, Itt, Irr (reals)
//   19     the command sequence number
#pragma once

#include <cstdint>
#include <string>

#include "part/index_space/region_lists.h"
#include "part/region_commands/face_condition_commands.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int beam_line_record_fields = 18;

// Reads the command of keyword (its first letter gives the direction); with
// progression_flag 1 a progression in place of the region. Raises the
// highest material, and with si the sliding interface count (warning about
// interfaces not of the beam kind). 0 when stored; 1 after an error (reported,
// nothing stored).
[[nodiscard]] int32_t parse_beam_line_command(run::run_context& rc, region_list_context lists,
                                              const face_condition_services& interfaces, const std::string& keyword,
                                              int32_t progression_flag);

}  // namespace hf::part
