// The surface of an ssf face: the interpolated surface (kinds 21 and 61)
// that the first ssf or ssfi record of region list 19 holding a box names,
// which the shell writer reads the element thickness through.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"

namespace hf::part {

// The surface number (parameter 4 of the record's surface, made whole) of
// the first list-19 record of kind 21 or 61 that contains the box (full
// indices); 0 when none does. current_region is left as it was.
[[nodiscard]] int32_t find_ssf_surface_number(region_list_context lists, const region_bound_block& box);

}  // namespace hf::part
