// The merge-phase beam command: a run of beams between two end points
// (existing nodes, npm point masses or new points), along a straight line or
// a 3D curve, with the interior nodes spaced as the options ask.
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// bm  options ;
//
// Every check (the end points, the number of beams, the spacing) is made
// before the first node is added, so a refused command leaves the model as
// it was. The new nodes (new end points 1, 2, 3, then the interior nodes) are
// appended to the last part and numbered on from the merged-node count;
// their node-table code is three times the code they were given. Errors:
//   " error - number of beams must be positive"    B below 1
//   " error - number of beams exceeds the work space"
//   " error - illegal node number"                 n1, n2, n3
//   " error - undefined point mass"                pm1, pm2, pm3
//   " error - nodal spacing ratios incompatiable"  drs, das
//   " error - unusable density distribution function"
// each an input error. Material 0 generates nothing and says so.
[[nodiscard]] merge_command_result generate_merge_beams(merge_context& mc);

}  // namespace hf::merge
