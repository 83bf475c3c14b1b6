// Linear bricks of a solid box: the element loop of numbering rule 0 for
// 8-node elements, in the form that the large boxes of a block need. The
// records of a stretch of rows are formed on the worker threads, each row into
// its own place in a bounded buffer, and then numbered and appended in the
// loop's order, so the records, numbers and counters are those of one
// write_solid_element call per element position, for any worker count.
#pragma once

#include <cstdint>

#include "part/completion/element_output.h"

namespace hf::part {

// Whether write_linear_box_bricks can take the box: linear elements, no
// volume re-mapping of the material, whole node arrays, and corner offsets
// that keep every element of the box inside the part.
[[nodiscard]] bool can_write_linear_box_bricks(const element_output_context& ctx, const element_writer_state& state,
                                               const region_bound_block& box);

// Writes the box's 8-node elements as write_box_solid_elements does for
// element order 1 (k outermost, i innermost, the layers under a transition
// face left out, face flags 1 on the box's faces and the material-by-volume
// flag elsewhere), with thread_count workers (1 or less: the calling thread
// alone). Only for a box that can_write_linear_box_bricks accepts. False
// when a write failed (reported; the run has ended).
[[nodiscard]] bool write_linear_box_bricks(element_output_context& ctx, element_writer_state& state,
                                           const region_bound_block& box, const transition_face_flags& transitions,
                                           int32_t material, int32_t thread_count);

}  // namespace hf::part
