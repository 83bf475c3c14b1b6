// The merge phase: the " merge>" command loop that works on the whole mesh,
// and the state it keeps from one visit of the phase to the next.
#pragma once

#include <memory>
#include <string>

#include "merge/merge_context.h"
#include "run/run_context.h"

namespace hf::merge {

// The merge-phase state of one run: created by the run driver before the
// first merge phase of a run and kept until the run ends, so that a re-entry
// keeps the views, colours and display selections chosen earlier.
class merge_session {
 public:
  merge_session();
  ~merge_session();
  merge_session(const merge_session&) = delete;
  merge_session& operator=(const merge_session&) = delete;

  merge_phase_state& phase() { return *phase_; }
  merge_face_tables& faces() { return *faces_; }
  merge_display_state& display() { return *display_; }

 private:
  std::unique_ptr<merge_phase_state> phase_;
  std::unique_ptr<merge_face_tables> faces_;
  std::unique_ptr<merge_display_state> display_;
};

// run_merge_phase(restart, return_to_control_flag, phase_keyword)
//
// One visit of the merge phase. The run driver has sized material_headers, material_properties, global_nodes and
// 8. The set-up loads the nodes written since the last visit, builds the part
// boxes and the face tables, numbers the live nodes and runs a pending
// tolerance merge; then keywords are read at " merge>" until one leaves:
//   "write"                          return_to_control_flag 1
//   "control" and the part keywords  return_to_control_flag 1, the keyword
//                                    left in phase_keyword
//   "cont", "continue"               return_to_control_flag 0
//   the end keywords                 end_run(1), return_to_control_flag 0
// On entry return_to_control_flag is 0 at the first visit of a run and the
// value the previous visit left on a re-entry. A work-space failure during
// the set-up has been reported and ends the run.
void run_merge_phase(run::run_context& rc, merge_session& session, const merge_hooks& hooks, int& restart,
                     int& return_to_control_flag, std::string& phase_keyword);

}  // namespace hf::merge
