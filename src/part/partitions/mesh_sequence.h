// Mesh sequence modification ("mseq"): changes the number of elements
// between consecutive reduced indices of one direction, moving the full
// indices after each changed interval; the part loop then re-sizes the
// part's arrays for that direction.
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/part_index_space.h"
#include "run/command_io.h"

namespace hf::part {

// mseq  direction  change1 ... change(n-1)
//
// One change (in elements) per interval of the direction; the live and the
// signed map move by change times element_order from the interval's end on.
// Returns 1, 2 or 3 for the direction changed, 0 when nothing changed: an
// invalid direction (reported with an input error), a direction of fewer
// than two indices, a change that would leave an interval without nodes or
// a null interval with any, a result beyond node_limit nodes in the part
// (each reported), or a read cut short. full_counts are the part's full
// extents (for the node limit only).
[[nodiscard]] int32_t parse_mseq_command(part_index_space& space, run::command_io& io, int32_t element_order,
                                         const std::array<int32_t, 3>& full_counts, int64_t node_limit);

}  // namespace hf::part
