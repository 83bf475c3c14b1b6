// Tolerance merge commands of the merge phase: the four merge commands, which
// run the merge at once and record it as the stored merge, and the part and
// part-pair tolerances that the next merge reads.
#pragma once

#include <string>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"
#include "merge/tolerance/tolerance_merge.h"

namespace hf::merge {

// toleranc | tole | t | tp | stoleran | stol | st | stp  tolerance
//
// Puts back the nodes of the last merge, reads " tolerance:" (not while
// rerun_merge_flag is 1: then the stored tolerance is used and the flag is
// cleared), merges and records the command as the stored merge. A model
// without nodes only gets " warning - no merging because there are no nodes".
// Always taken; taken_redraw after a merge.
[[nodiscard]] merge_command_result run_tolerance_merge_command(merge_context& mc, const std::string& keyword,
                                                               const tolerance_merge_links& links);

// rerun_stored_merge
//
// Runs the stored merge (t, tp, st or stp by the stored kind) with the stored
// tolerance and no prompt, as the phase entry and an element deletion do.
// False when no merge is stored (nothing is done).
bool rerun_stored_merge(merge_context& mc, const tolerance_merge_links& links);

// bptol | bpto  first-part second-part tolerance
//
// The tolerance between two parts: a pair given again replaces its entry in
// place; at most 300 entries (the 301st is refused before anything is read).
[[nodiscard]] merge_command_result set_part_pair_merge_tolerance(merge_context& mc);

// ptol  part tolerance
//
// The tolerance of one part for its own nodes, in word 9 of its part extent
// record: 0 none, negative: no two nodes of the part merge.
[[nodiscard]] merge_command_result set_part_merge_tolerance(merge_context& mc);

}  // namespace hf::merge
