// The set-up of the merge phase at each entry: the merge arrays sized, the
// nodes written since the last visit loaded, the part boxes, the springs and
// the face tables built, the live nodes numbered, the picture words set, a
// tolerance merge stored in the control phase run, and the target masses
// weighed on the mesh as merged.
#pragma once

#include "merge/merge_context.h"

namespace hf::merge {

enum class entry_status : int {
  ready = 0,           // the loop may start
  pending_merge_ran,   // the stored tolerance merge ran; the loop starts at its top
  failed,              // the work space or a scratch file failed (reported; the run has ended)
};

// set_up_merge_phase(return_to_control_flag)
//
// return_to_control_flag: 0 at the first entry of a run (the one-time picture
// set-up runs), non-zero on a re-entry; it is 0 on return.
[[nodiscard]] entry_status set_up_merge_phase(merge_context& mc, int& return_to_control_flag);

}  // namespace hf::merge
