// The element patterns of the transition generators, each the last work of
// a generator call once all nodes are placed and numbered. Each returns 0 or
// the status of a failed write (reported; the run has ended).
#pragma once

#include "part/transitions/transition_generator_common.h"

namespace hf::part::transition_detail {

// A shell of a strip: the shell, its key record (negated shell number) and
// its link record on side; ref -1 for dir1, +1 for dir2.
[[nodiscard]] int write_shell_with_records(transition_output& out, const transition_layer_request& rq,
                                           const std::array<entry_ref, 4>& corners, int32_t ref,
                                           const transition_key& side);

// Ratio 2 and ratio 3 strips of shells (the single row at subscript 1).
[[nodiscard]] int ratio2_shells(transition_output& out, const transition_face_group& fine,
                                const transition_face_group& coarse, const transition_face_group& middle,
                                const transition_layer_request& rq, bool along_second);
[[nodiscard]] int ratio3_shells(transition_output& out, const transition_face_group& fine,
                                const transition_face_group& coarse, const transition_face_group& middle,
                                const transition_layer_request& rq, bool along_second);

// Ratio 3 hexahedra, four a cell, coarsening along direction 1.
[[nodiscard]] int ratio3_solids_dir1(transition_output& out, const transition_face_group& fine,
                                     const transition_face_group& coarse, const transition_face_group& middle,
                                     const transition_layer_request& rq);

}  // namespace hf::part::transition_detail
