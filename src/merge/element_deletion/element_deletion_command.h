// The merge-phase command delem: deletes listed elements of one kind and
// rebuilds what depends on the set of elements (node bits, node sets, face
// tables, the stored tolerance merge or the merged node numbers).
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// delem  lb | ls | lbm | qs | qb  numbers... ;
//
// " error - illegal deletion option" (an input error) for any other option.
// Numbers are sorted, repeats and numbers outside 1 to the live count of the
// kind dropped without a message; an empty list still rebuilds.
merge_command_result delete_merged_elements(merge_context& mc);

}  // namespace hf::merge
