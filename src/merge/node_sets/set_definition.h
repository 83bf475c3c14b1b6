// Set definitions: the nset command of the merge phase, which defines or
// changes a named node set by a selection of the merged model, by another
// set, or by a list of merged node numbers with ranges.
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"
#include "merge/node_sets/node_set_selection.h"

namespace hf::merge {

// define_node_set
//
//   name  operator  load  kind [number]          loads and conditions
//   name  operator  mt  material
//   name  operator  surface | srf | surf  s  tolerance
//   name  operator  curve | crv  c  tolerance
//   name  operator  s | set  second-name         set to set
//   name  operator  l | list  n [: m] ... ;      merged node numbers
//
// The target exists from the first read on, also when a later step fails;
// errors are input errors and leave the target as far as it was changed.
// A ":" before any number is an illegal list item. False only when the work
// space ran out (reported).
[[nodiscard]] bool define_node_set(node_selection_context& ctx);

// nset: define_node_set, then the displayed-node marks rebuilt; redraws.
[[nodiscard]] merge_command_result define_node_set_command(merge_context& mc);

}  // namespace hf::merge
