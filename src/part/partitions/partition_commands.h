// The part-loop commands that work on the index space itself: insprt,
// mseq and the grid-line highlight commands, and the highlight filter the
// history listing takes from the part's marks.
#pragma once

#include "part/index_space/part_history.h"
#include "part/part_loop/part_command_handlers.h"

namespace hf::part {

// The listing's filter: a command is shown when its region or progression
// meets the part's highlighted marks (all of the part when nothing is marked).
[[nodiscard]] history_listing_hooks highlight_history_filter(const part_phase_state& state);

}  // namespace hf::part

namespace hf::part::block_commands {

// insprt  sign  type  index  nodes
//
// Brings a stale mesh up to date, inserts the partition and, when it was
// inserted, leaves the loop with the changed direction so that the part's
// arrays are re-sized.
handler insprt_command;

// mseq  direction  changes
handler mseq_command;

// strghl  region | strghli  progression | clrghl
handler grid_highlight_command;

}  // namespace hf::part::block_commands
