// Partition regions: turns the reduced index maps of the part into the cells
// of region list 2 (a block cell between two partitions in every direction,
// or a face cell lying in a partition given with a negative sign), and drops
// the work-space arrays of a part that is abandoned.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "run/work_space/work_space.h"

namespace hf::part {

// Slots of the part's own work arrays other than the region store and history.

enum class partition_status : int32_t {
    ok = 0,
    bad_counts = 1,        // a reduced count outside 0 to 103 (nothing stored)
    store_refused = 2,     // the region store could not take a record
    history_refused = 3,   // the sequence number could not be advanced
};

// Saves the live maps into signed_index_maps, then appends one 8-field
// record to list 2 for every partition cell (fields 1-6 its reduced bounds,
// field 7 0). The caller empties list 2 first. The records of one rebuild
// carry one new sequence number; a rebuild that stores nothing leaves
// command_sequence_counter unchanged. Writes 0 into the map entry after the
// last one of a direction whose last entry is not positive. The region
// store may move, as may the arrays behind it. On a refusal the records
// appended before it stay.
[[nodiscard]] partition_status rebuild_partition_regions(region_list_context ctx);

// Sets the lengths of slots 1 to 5, 14, 27, 28, 39, 71, 74 and 90 to 0 and
// of the part history (77) to 1, in that order. False when the work space
// refused a length (the slots before it are already set).
[[nodiscard]] bool release_part_work_arrays(run::work_space& ws);

}  // namespace hf::part
