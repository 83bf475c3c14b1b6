// The node-set editing commands of the merge phase: onset, mvnset, rvnset,
// adnset and crvnset change the order and membership of one named set by
// sequence positions (counted from 1). A name no set has creates an empty
// set. Every error is an input error; the set is unchanged by a command that
// ends with an error, and a failed read ends the command silently.
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// onset  name  first  last
[[nodiscard]] merge_command_result order_node_set_command(merge_context& mc);

// mvnset  name  first  last  position  before(0, b, before) | after(1, a, after)
[[nodiscard]] merge_command_result move_node_set_command(merge_context& mc);

// rvnset  name  first  last      (last 1 .. first - 1: the two are exchanged)
[[nodiscard]] merge_command_result remove_node_set_command(merge_context& mc);

// adnset  name  position  before | after  merged node numbers ... ;
// Position 0 is the end of the set; a number no node carries is passed over.
[[nodiscard]] merge_command_result add_nodes_to_set_command(merge_context& mc);

// crvnset  name  first  last  3D-curve
[[nodiscard]] merge_command_result sort_node_set_along_curve_command(merge_context& mc);

}  // namespace hf::merge
