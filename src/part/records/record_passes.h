// The end-of-part record passes that the end of a part calls beyond the hooks
// of part/completion/later_subsystem_passes.h.
#pragma once

#include "part/completion/later_subsystem_passes.h"

namespace hf::part {

// The te records of region list 9 as unit-18 temperature records, from an
// array of their own: a part temperature of the run makes no records.
void write_temperature_records(const end_of_part_pass_context& ctx);

}  // namespace hf::part
